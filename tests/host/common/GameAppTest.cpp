// The game as the hosts run it: however a run ends, it ends through the
// game's shut-down, which saves the record; focus changes reach the world.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "GameWorld.hpp"
#include "PlayerDatas.hpp"
#include "RecordStore.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/platform/StopRequest.hpp"
#include "engine/scheduler/Scheduler.hpp"
#include "host/common/GameApp.hpp"
#include "host/common/HeadlessRun.hpp"
#include "host/desktop/DesktopHostBridge.hpp"
#include "support/GameFixture.hpp"

namespace {

namespace fs = std::filesystem;

constexpr unsigned long kSignalFrame = 20; // well after the loading screen has loaded

class GameAppTest : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        vxtest::GameTest::SetUp();
        useGameResources("game-app-tests/");
        // Removes any record from an earlier run, so a size seen later can only come from a save
        // made by this test.
        fs::remove(RecordStore::recordPath(PlayerDatas::kRecordName));
        vx::Director::shared().reset(); // the application starts its own scene
        vx::AudioEngine::shared().clearRecordedCalls();
        // The stop request belongs to the whole process, and one left over from another test would
        // affect this run.
        vx::clearStopRequest();
        options.headless = true;
        options.mute = true;
    }
    void TearDown() override
    {
        // The scheduled callback captures this fixture, so it must be unscheduled before the
        // fixture is destroyed.
        vx::Scheduler::shared().unscheduleUpdate(&m_hook);
        vx::clearStopRequest();
        vxtest::GameTest::TearDown();
    }
    // Runs `f` at the start of the given frame of the run.
    template <class F>
    void atFrame(unsigned long frame, F f)
    {
        vx::Scheduler::shared().scheduleUpdate(&m_hook, 0, false, [this, frame, f](float) {
            if (++m_frames == frame)
                f();
        });
    }
    static uintmax_t savedSize()
    {
        std::error_code ec;
        const uintmax_t size = fs::file_size(RecordStore::recordPath(PlayerDatas::kRecordName), ec);
        // A missing file gives 0 through the error code instead of an exception, so the caller
        // sees a failed comparison.
        return ec ? 0 : size;
    }

    vxhost::Options options;

private:
    // Only its address matters: it is the key under which the callback is scheduled and
    // unscheduled.
    char m_hook = 0;
    unsigned long m_frames = 0;
};

TEST_F(GameAppTest, ASignalEndsTheRunThroughTheShutDownWhichSavesTheRecord)
{
    const std::unique_ptr<vx::Application> app = vxhost::createGameApplication(options, makeDesktopHostBridge);
    vx::installStopSignals();
    atFrame(kSignalFrame, [] { std::raise(SIGTERM); });
    const vxhost::HeadlessResult result = vxhost::runHeadless(options, *app, nullptr, nullptr);
    EXPECT_EQ(result.frames, kSignalFrame) << "the run stops at the frame of the signal, not at its 600";
    EXPECT_EQ(result.status, vxhost::kExitOk);
    EXPECT_EQ(savedSize(), 562u);
    EXPECT_FALSE(GameWorld::exists()) << "the world is shut down";
    EXPECT_NE(vxhost::summaryLine(result).find("save=" + RecordStore::recordPath(PlayerDatas::kRecordName)),
              std::string::npos)
        << vxhost::summaryLine(result);
    EXPECT_FALSE(vx::stopRequested()) << "the run has answered the request";
}

// A record that cannot be read is not saved over, and the summary says the
// run saved nothing; a state file that cannot be written fails the run.
TEST_F(GameAppTest, WhatARunCannotWriteIsSaidAndFailsItOrIsLeftAlone)
{
    const std::string record = RecordStore::recordPath(PlayerDatas::kRecordName);
    fs::create_directories(record); // there, and no record
    options.frames = kSignalFrame;
    options.extra["state-out"] = (fs::path(record).parent_path() / "no-such-folder" / "state.json").string();
    const std::unique_ptr<vx::Application> app = vxhost::createGameApplication(options, makeDesktopHostBridge);
    const vxhost::HeadlessResult result = vxhost::runHeadless(options, *app, nullptr, nullptr);
    EXPECT_NE(vxhost::summaryLine(result).find("save=none unreadable=" + record), std::string::npos)
        << vxhost::summaryLine(result);
    EXPECT_TRUE(fs::is_directory(record)) << "left as it was";
    EXPECT_EQ(result.status, vxhost::kExitFailed);
    EXPECT_EQ(result.failure.rfind("--state-out " + options.text("state-out") + ": cannot create", 0), 0u)
        << result.failure;
    fs::remove_all(record);
}

TEST_F(GameAppTest, FocusChangesPauseAndResumeTheSound)
{
    const std::unique_ptr<vx::Application> app = vxhost::createGameApplication(options, makeDesktopHostBridge);
    app->applicationDidChangeFocus(false);
    app->applicationDidChangeFocus(true);
    const auto& calls = vx::AudioEngine::shared().recordedCalls();
    std::vector<std::string> ops;
    for (const vx::AudioCall& call : calls)
        ops.push_back(call.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"pauseBackgroundMusic", "pauseAllEffects", "resumeBackgroundMusic",
                                             "resumeAllEffects"}));
}

} // namespace
