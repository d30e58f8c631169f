// vexaris-bench-stage: plays one stage with the autopilot, headless and
// undrawn, and prints the wall-clock cost of its frames: the worst frame
// (and when it came), the mean, and the frame count. scripts/balance runs it
// for every stage to find each stage's busiest moment.
//
//     vexaris-bench-stage C:L:D [--seed N] [--resources DIR] [--times-out FILE]
//
// --times-out writes every frame's milliseconds, one a line: the run is the
// same frame for frame with the same seed, so the smallest time of a frame
// over several runs is its cost without what the machine's other work added.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppDelegate.hpp"
#include "Autopilot.hpp"
#include "GameWorld.hpp"
#include "PlayerDatas.hpp"
#include "StageScene.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/platform/ScratchDir.hpp"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr unsigned long kFrameCap = 30UL * 60 * 60; // half an hour of play, as the runner's cap

struct Options {
    int chapter = 0, level = 0, difficulty = 0;
    long seed = 7;
    std::string resources = std::string(VEXARIS_BINARY_DIR) + "/resources";
    std::string timesOut;
};

bool parse(int argc, char** argv, Options& o)
{
    if (argc < 2 || std::sscanf(argv[1], "%d:%d:%d", &o.chapter, &o.level, &o.difficulty) != 3)
        return false;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--seed")
            o.seed = std::atol(argv[i + 1]);
        else if (key == "--resources")
            o.resources = argv[i + 1];
        else if (key == "--times-out")
            o.timesOut = argv[i + 1];
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parse(argc, argv, o)) {
        std::fputs("usage: vexaris-bench-stage C:L:D [--seed N] [--resources DIR] [--times-out FILE]\n", stderr);
        return 2;
    }
    // A fresh save in a scratch folder, so every run starts as a new player; removed at exit.
    const vx::ScratchDir scratch("vexaris-bench-stage-");
    if (!scratch.ok()) {
        std::fprintf(stderr, "vexaris-bench-stage: %s\n", scratch.error().c_str());
        return 2;
    }
    vx::setMinLogLevel(vx::LogLevel::Error);
    vx::FileUtils::shared().setSearchPaths({o.resources});
    vx::FileUtils::shared().setWritablePath(scratch.path());
    vx::Clock::fix({o.seed, 0});
    vx::seedRandomFromClock();

    vx::Director& director = vx::Director::shared();
    AppDelegate::prepareDirector(); // the game's design space, as in play
    director.setRenderer(nullptr);
    GameWorld* world = GameWorld::shared();
    world->loadingData();
    PlayerDatas* record = PlayerDatas::shared();
    record->setChapterIndex(o.chapter);
    record->setLevelIndex(o.level);
    record->setDifficulty(o.difficulty);
    vx::Scene* scene = world->makeScene(world->createGaming());
    if (!scene) {
        std::fprintf(stderr, "vexaris-bench-stage: stage %d:%d:%d could not be built\n", o.chapter, o.level,
                     o.difficulty);
        return 1;
    }
    director.runWithScene(scene);
    director.drawFrame(kStep);
    Autopilot::attachTo(StageScene::current());

    double worst = 0, total = 0;
    unsigned long worstFrame = 0, frames = 0;
    std::vector<double> times;
    times.reserve(kFrameCap / 8);
    while (!world->hasLastResult() && frames < kFrameCap && !director.isEnded()) {
        const auto begin = std::chrono::steady_clock::now();
        director.drawFrame(kStep);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        ++frames;
        if (world->hasLastResult())
            break; // the frame that hands over to the result screen is no stage frame
        total += ms;
        times.push_back(ms);
        if (ms > worst) {
            worst = ms;
            worstFrame = frames;
        }
    }
    std::printf("stage=%d:%d:%d frames=%lu worst_frame_ms=%.3f worst_frame=%lu mean_frame_ms=%.4f\n", o.chapter,
                o.level, o.difficulty, frames, worst, worstFrame, frames ? total / frames : 0.0);
    if (!o.timesOut.empty())
        if (FILE* f = std::fopen(o.timesOut.c_str(), "w")) {
            for (double ms : times)
                std::fprintf(f, "%.4f\n", ms);
            std::fclose(f);
        }
    director.end();
    vx::AutoreleasePool::current().drain();
    return 0;
}
