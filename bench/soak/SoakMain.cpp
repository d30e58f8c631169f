// vexaris-soak: the autopilot plays every stage of the catalogue, one after
// the other, in a loop, in one process with the null renderer, for a number
// of minutes; every sample period it prints the process's resident memory,
// the heap in use, the live engine objects and the frame times (the thread's
// CPU time per frame) of that period. At the end it compares the memory
// after the first loop (once every stage and pool has been made) with the
// memory at the end, and the loops' mean frame times early in the run with
// those late in it (medians over a third of the loops each; every loop plays
// the same stages, so the same work): a leak or a slow drift shows in either.
//
//   vexaris-soak [--minutes M] [--sample-seconds S] [--resources DIR]
//
// Exit status 0 when the memory grew by less than 2 MB after the first loop
// and the late loops' frames are at most 10 % slower than the early ones', 1
// otherwise, 2 for a bad command line or content that cannot be played.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "Autopilot.hpp"
#include "GameWorld.hpp"
#include "PlayerDatas.hpp"
#include "StageDatas.hpp"
#include "StageScene.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Ref.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/platform/ScratchDir.hpp"
#include "engine/scene/Scene.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kStep = 1.0f / 60.0f;
constexpr double kFrameInterval = 1.0 / 60.0;
constexpr float kDesignWidth = 480;
constexpr float kDesignHeight = 800;
// A stage that has not ended after half an hour of play is abandoned.
constexpr unsigned long kStageFrameCap = 60UL * 60 * 30;
// After the stage ends: its one-second delay and the fade to the result
// take about 90 frames; the next stage starts only once this one is gone,
// since a stage made while the old one still runs (in the fade) becomes
// the current stage under the old one's objects.
constexpr unsigned kFramesAfterEndCap = 60 * 10;
constexpr long kMaxGrowthKb = 2048;
constexpr double kMaxDrift = 0.10;
constexpr int kBadUsage = 2;

struct Settings {
    double minutes = 60;
    double sampleSeconds = 60;
    std::string resources = VEXARIS_BINARY_DIR "/resources";
};

long heapKb() { return long(mallinfo2().uordblks / 1024); }

long residentKb()
{
    FILE* statm = std::fopen("/proc/self/statm", "r");
    long pages = 0;
    long resident = 0;
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Frame times of one stretch of play.
struct Times {
    unsigned long frames = 0;
    double totalUs = 0;
    double maxUs = 0;
    void add(double us)
    {
        ++frames;
        totalUs += us;
        maxUs = std::max(maxUs, us);
    }
    double meanUs() const { return frames ? totalUs / double(frames) : 0; }
};

bool parse(int argc, char** argv, Settings& s)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--minutes" && hasValue)
            s.minutes = std::atof(argv[++i]);
        else if (a == "--sample-seconds" && hasValue)
            s.sampleSeconds = std::atof(argv[++i]);
        else if (a == "--resources" && hasValue)
            s.resources = argv[++i];
        else
            return false;
    }
    return s.minutes > 0 && s.sampleSeconds > 0;
}

bool setUp(const Settings& s, const std::string& writable)
{
    vx::setMinLogLevel(vx::LogLevel::Error);
    vx::FileUtils& files = vx::FileUtils::shared();
    files.setSearchPaths({VEXARIS_SOURCE_DIR "/content/static", s.resources});
    files.setWritablePath(writable);
    vx::Clock::fix({7, 0});
    vx::Director& director = vx::Director::shared();
    director.setAnimationInterval(kFrameInterval);
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, vx::ResolutionPolicy::ExactFit);
    director.runWithScene(vx::Scene::create());
    GameWorld::shared()->loadingData();
    return StageDatas::shared()->getStageCount() > 0;
}

class Soak {
public:
    explicit Soak(const Settings& s) : m_settings(s), m_start(Clock::now()), m_nextSample(m_start) {}

    int run()
    {
        std::printf("%8s %6s %7s %10s %10s %10s %9s %9s %9s\n", "seconds", "loop", "stages", "frames", "rss_kb",
                    "heap_kb", "objects", "mean_us", "max_us");
        m_nextSample += period();
        while (!timeUp()) {
            Times loop;
            for (int slot = 0; slot < PlayerDatas::kStageSlots && !timeUp(); ++slot)
                if (!playStage(slot, loop))
                    return kBadUsage;
            if (timeUp())
                break;
            m_loopTimes.push_back(loop.meanUs());
            if (m_loopTimes.size() == 1)
                m_rssAfterFirstLoop = residentKb();
        }
        return report();
    }

private:
    Clock::duration period() const
    {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m_settings.sampleSeconds));
    }
    bool timeUp() const { return Clock::now() - m_start >= std::chrono::duration<double>(m_settings.minutes * 60); }

    // The stage of one slot of the catalogue, played by the autopilot to its end.
    bool playStage(int slot, Times& loop)
    {
        const int chapter = slot / (PlayerDatas::kLevelCount * PlayerDatas::kDifficultyCount);
        const int level = slot / PlayerDatas::kDifficultyCount % PlayerDatas::kLevelCount;
        PlayerDatas* record = PlayerDatas::shared();
        record->setChapterIndex(chapter);
        record->setLevelIndex(level);
        record->setDifficulty(slot % PlayerDatas::kDifficultyCount);
        record->setRemainHp(PlayerDatas::kFullHp);
        GameWorld* world = GameWorld::shared();
        vx::Scene* scene = world->makeScene(world->createGaming());
        if (!scene) {
            std::fprintf(stderr, "vexaris-soak: stage %d:%d:%d cannot be played\n", chapter, level,
                         slot % PlayerDatas::kDifficultyCount);
            return false;
        }
        vx::Director& director = vx::Director::shared();
        director.replaceScene(scene);
        frame(loop);
        Autopilot::attachTo(StageScene::current());
        unsigned long frames = 0;
        while (frames++ < kStageFrameCap && StageScene::current() && !StageScene::current()->isGameOver())
            frame(loop);
        unsigned after = 0;
        for (; after < kFramesAfterEndCap && StageScene::current(); ++after)
            frame(loop);
        if (StageScene::current())
            std::fprintf(stderr, "vexaris-soak: stage %d:%d:%d still running %u frames after its end\n", chapter, level,
                         slot % PlayerDatas::kDifficultyCount, after);
        ++m_stages;
        return true;
    }

    // The thread's own CPU time: on a shared machine, wall time would measure the neighbours.
    static double cpuMicros()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
    }

    void frame(Times& loop)
    {
        const double before = cpuMicros();
        vx::Director::shared().drawFrame(kStep);
        const double us = cpuMicros() - before;
        loop.add(us);
        m_sample.add(us);
        ++m_frames;
        if (Clock::now() >= m_nextSample)
            printSample();
    }

    void printSample()
    {
        const double seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
        std::printf("%8.0f %6zu %7lu %10lu %10ld %10ld %9ld %9.1f %9.0f\n", seconds, m_loopTimes.size() + 1, m_stages,
                    m_frames, residentKb(), heapKb(), vx::Ref::liveObjects(), m_sample.meanUs(), m_sample.maxUs);
        std::fflush(stdout);
        m_sample = {};
        m_nextSample += period();
    }

    static double median(std::vector<double>::const_iterator first, std::vector<double>::const_iterator last)
    {
        std::vector<double> values(first, last);
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }

    int report() const
    {
        const long rss = residentKb();
        std::printf("loops %zu, stages %lu, frames %lu in %.1f minutes\n", m_loopTimes.size(), m_stages, m_frames,
                    std::chrono::duration<double>(Clock::now() - m_start).count() / 60);
        if (m_loopTimes.size() < 3) {
            std::printf("too few whole loops (%zu) to compare; run longer\n", m_loopTimes.size());
            return 0;
        }
        const long growth = rss - m_rssAfterFirstLoop;
        // Medians of the loops' mean frame times, the first third after loop 1
        // against the last third: one loop alone measures the neighbours of a
        // shared machine as much as the game.
        const size_t third = std::max<size_t>(1, (m_loopTimes.size() - 1) / 3);
        const double early = median(m_loopTimes.begin() + 1, m_loopTimes.begin() + 1 + long(third));
        const double late = median(m_loopTimes.end() - long(third), m_loopTimes.end());
        const double drift = late / early - 1;
        std::printf("rss after loop 1: %ld KB, at the end: %ld KB, growth %ld KB (limit %ld)\n", m_rssAfterFirstLoop,
                    rss, growth, kMaxGrowthKb);
        std::printf("mean frame (median of %zu loops): early %.1f us, late %.1f us, drift %+.1f %% (limit %+.0f %%)\n",
                    third, early, late, drift * 100, kMaxDrift * 100);
        const bool ok = growth < kMaxGrowthKb && drift <= kMaxDrift;
        std::printf("%s\n", ok ? "soak: ok" : "soak: FAILED");
        return ok ? 0 : 1;
    }

    Settings m_settings;
    Clock::time_point m_start;
    Clock::time_point m_nextSample;
    Times m_sample;
    std::vector<double> m_loopTimes; // mean frame time of each whole loop
    long m_rssAfterFirstLoop = 0;
    unsigned long m_stages = 0;
    unsigned long m_frames = 0;
};

} // namespace

int main(int argc, char** argv)
{
    Settings settings;
    if (!parse(argc, argv, settings)) {
        std::fputs("usage: vexaris-soak [--minutes M] [--sample-seconds S] [--resources DIR]\n", stderr);
        return kBadUsage;
    }
    // The run's save and content copies; removed at exit, after the director.
    const vx::ScratchDir writable("vexaris-soak-");
    if (!writable.ok()) {
        std::fprintf(stderr, "vexaris-soak: %s\n", writable.error().c_str());
        return kBadUsage;
    }
    if (!setUp(settings, writable.path())) {
        std::fprintf(stderr, "vexaris-soak: cannot load the content from %s\n", settings.resources.c_str());
        return kBadUsage;
    }
    const int status = Soak(settings).run();
    vx::Director::shared().end();
    vx::AutoreleasePool::current().drain();
    return status;
}
