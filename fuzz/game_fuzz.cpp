// Plays the game on fuzzed data: the first 562 bytes are the player's record,
// the rest a level file. The record and the level are read by the game's own
// readers, the stage is built from them with the shipped content (project
// file, catalogues, pictures) and the autopilot flies it for 600 frames. Any
// crash, read past the data, undefined behaviour or runaway allocation in the
// code that uses the values read is a finding.
//
// The content comes from $VEXARIS_FUZZ_RESOURCES (a built resource tree),
// else from the build tree this target was configured in.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Autopilot.hpp"
#include "GameWorld.hpp"
#include "PlayerDatas.hpp"
#include "StageScene.hpp"
#include "TalvorLevel.hpp"
#include "TalvorLoader.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/platform/ScratchDir.hpp"
#include "engine/scene/Scene.hpp"
#include "extension/io/IOHelper.hpp"

namespace {

constexpr size_t kRecordBytes = PlayerDatas::kRecordSize;
constexpr unsigned kPlayFrames = 600;
constexpr float kDesignWidth = 480;
constexpr float kDesignHeight = 800;
constexpr double kFrameInterval = 1.0 / 60.0;

std::string resourceTree()
{
    const char* env = std::getenv("VEXARIS_FUZZ_RESOURCES");
    return env && *env ? env : VEXARIS_BINARY_DIR "/resources";
}

bool setUp()
{
    vx::setLogSink([](vx::LogLevel, const std::string&) {});
    vx::FileUtils& files = vx::FileUtils::shared();
    files.setSearchPaths({VEXARIS_SOURCE_DIR "/content/static", resourceTree()});
    // The copies and saves of every input land here; it goes when the fuzzer exits.
    static const vx::ScratchDir writable("vexaris-game-fuzz-");
    if (!writable.ok())
        std::abort();
    files.setWritablePath(writable.path());
    vx::Clock::fix({1, 0}); // every input plays the same way every time
    vx::Director& director = vx::Director::shared();
    director.setAnimationInterval(kFrameInterval);
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, vx::ResolutionPolicy::ExactFit);
    director.runWithScene(vx::Scene::create());
    GameWorld::shared()->loadingData();
    return true;
}

void readRecord(const uint8_t* data, size_t size)
{
    PlayerDatas::purge();
    FILE* in = IOHelper::openMemory(data, size);
    if (!in)
        return;
    PlayerDatas::shared()->readRecord(in, "fuzz record");
    std::fclose(in);
}

vx::RefPtr<TalvorLevel> readLevel(const uint8_t* data, size_t size)
{
    FILE* in = IOHelper::openMemory(data, size);
    if (!in)
        return nullptr;
    // Whatever was read is played, a damaged level too: that is where the
    // values read meet the code that uses them.
    vx::RefPtr<TalvorLevel> level = TalvorLoader::create()->readLevel(in, "fuzz level");
    std::fclose(in);
    return level;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = setUp();
    (void)ready;
    const size_t recordSize = size < kRecordBytes ? size : kRecordBytes;
    readRecord(data, recordSize);
    vx::RefPtr<TalvorLevel> level = readLevel(data + recordSize, size - recordSize);
    vx::Director& director = vx::Director::shared();
    if (StageScene* stage = level ? StageScene::createStage(level, "") : nullptr) {
        director.replaceScene(GameWorld::shared()->makeScene(stage));
        director.stepFrames(1); // the stage enters
        Autopilot::attachTo(stage);
        director.stepFrames(kPlayFrames);
    }
    // Whatever screen the play ended on goes, and everything it held with it.
    director.replaceScene(vx::Scene::create());
    director.stepFrames(1);
    level = nullptr;
    vx::AutoreleasePool::current().drain();
    return 0;
}
