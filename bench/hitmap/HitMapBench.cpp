// vexaris-bench-hitmap: draws a stage's practice hit map (the stage's map at
// the hit map's scale with a mark for each of a run's hits) several times and
// prints the slowest and the mean drawing, in milliseconds. The goal is at
// most 200 ms a drawing.
//
//     vexaris-bench-hitmap [C:L:D] [--hits N] [--runs N] [--resources DIR]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GameWorld.hpp"
#include "PlayerDatas.hpp"
#include "StageMap.hpp"
#include "StageScene.hpp"
#include "TalvorLevel.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/platform/ScratchDir.hpp"
#include "engine/sprites/SpriteFrame.hpp"

namespace {

constexpr float kStep = 1.0f / 60.0f;
// Only printed beside the result; a slower drawing does not change the exit code.
constexpr double kGoalMs = 200;

// These defaults stand for whatever the command line leaves out.
struct Options {
    int chapter = 0, level = 4, difficulty = 2;
    int hits = 200;
    int runs = 10;
    std::string resources = std::string(VEXARIS_BINARY_DIR) + "/resources";
};

// Fills o from the arguments and returns false if they do not fit the usage line. For "0:4:2
// --hits 50" argc is 4: i goes from 1 to 2 after the stage and to 4 after the pair, which equals
// argc, so parsing succeeds.
bool parse(int argc, char** argv, Options& o)
{
    int i = 1;
    // The stage is optional and only accepted first; a leading dash means the options start right
    // away.
    if (i < argc && argv[i][0] != '-') {
        if (std::sscanf(argv[i], "%d:%d:%d", &o.chapter, &o.level, &o.difficulty) != 3)
            return false;
        ++i;
    }
    // Options are read as key and value pairs. A last key without a value stops the loop with i
    // one short of argc, so the final comparison rejects it.
    for (; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        // atoi yields 0 for text that is not a number, which gives no hits or, through the lower
        // bound, one run. At least one run is needed because the mean divides by the count.
        if (key == "--hits")
            o.hits = std::max(0, std::atoi(argv[i + 1]));
        else if (key == "--runs")
            o.runs = std::max(1, std::atoi(argv[i + 1]));
        else if (key == "--resources")
            o.resources = argv[i + 1];
        else
            return false;
    }
    return i == argc;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parse(argc, argv, o)) {
        std::fputs("usage: vexaris-bench-hitmap [C:L:D] [--hits N] [--runs N] [--resources DIR]\n", stderr);
        return 2;
    }
    const vx::ScratchDir scratch("vexaris-bench-hitmap-");
    if (!scratch.ok()) {
        std::fprintf(stderr, "vexaris-bench-hitmap: %s\n", scratch.error().c_str());
        return 2;
    }
    vx::setMinLogLevel(vx::LogLevel::Error);
    // A fixed seed makes the random marks start from the same sequence on each launch, so results
    // can be compared.
    vx::seedRandom(7);
    vx::FileUtils::shared().setSearchPaths({o.resources});
    vx::FileUtils::shared().setWritablePath(scratch.path());
    vx::Director& director = vx::Director::shared();
    director.setRenderer(nullptr);
    GameWorld* world = GameWorld::shared();
    world->loadingData();
    PlayerDatas* record = PlayerDatas::shared();
    // The chosen stage reaches the game through this shared record, so it must be set before
    // createGaming is called.
    record->setChapterIndex(o.chapter);
    record->setLevelIndex(o.level);
    record->setDifficulty(o.difficulty);
    vx::Scene* scene = world->makeScene(world->createGaming());
    // A stage that cannot be built exits with 1, while bad arguments or a failed scratch directory
    // exit with 2.
    if (!scene || !StageScene::current() || !StageScene::current()->getLevel()) {
        std::fprintf(stderr, "vexaris-bench-hitmap: stage %d:%d:%d could not be built\n", o.chapter, o.level,
                     o.difficulty);
        return 1;
    }
    director.runWithScene(scene);
    director.drawFrame(kStep);
    // Loaded ahead of the timed loop, so this call is not charged to the first drawing.
    vx::SpriteFrameCache::shared().addSpriteFramesWithFile(StageMap::kEnemySheet);
    // A reference into the current scene, so the scene has to stay alive until the last drawing is
    // done.
    const TalvorLevel& level = *StageScene::current()->getLevel();

    std::vector<vx::Point> marks;
    // Scales a random fraction to the level's own size, not the picture's: 0.25 on a level 480
    // wide puts the mark at x = 120.
    for (int i = 0; i < o.hits; ++i)
        marks.push_back({static_cast<float>(vx::random01() * level.getWidth()),
                         static_cast<float>(vx::random01() * level.getHeight())});
    double worst = 0, total = 0;
    int width = 0, height = 0;
    for (int run = 0; run < o.runs; ++run) {
        const auto begin = std::chrono::steady_clock::now();
        std::string why;
        const auto picture = StageMap::draw(level, StageScene::kHitMapScale, marks, why);
        // Measured before the failure check and the bookkeeping, so only the drawing counts.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        if (!picture) {
            std::fprintf(stderr, "vexaris-bench-hitmap: %s\n", why.c_str());
            return 1;
        }
        width = picture->width;
        height = picture->height;
        // The two figures differ when one drawing stalls: nine at 150 ms and one at 250 ms give a
        // slowest of 250 and a mean of 160.
        worst = std::max(worst, ms);
        total += ms;
    }
    std::printf("hit map of %d:%d:%d: %d x %d pixels, %d hits, %d drawings: slowest %.1f ms, mean %.1f ms "
                "(goal: at most %.0f ms)\n",
                o.chapter, o.level, o.difficulty, width, height, o.hits, o.runs, worst, total / o.runs, kGoalMs);
    // The director is ended only after the last use of level, and the pool is drained after that.
    director.end();
    vx::AutoreleasePool::current().drain();
    return 0;
}
