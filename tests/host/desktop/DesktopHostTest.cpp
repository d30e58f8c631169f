// The window host with the game in it, in a real SDL window: needs a display
// (CI runs it under Xvfb) and is skipped without one. Events are pushed into
// SDL's own queue, so they travel the path a window manager's would.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GameWorld.hpp"
#include "PlayerDatas.hpp"
#include "RecordStore.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/scheduler/Scheduler.hpp"
#include "host/common/GameApp.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "support/GameFixture.hpp"

namespace {

namespace fs = std::filesystem;

constexpr unsigned long kFocusFrame = 10;
constexpr unsigned long kCloseFrame = 20;

void pushWindowEvent(SDL_WindowEventID id)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&e);
}

std::vector<std::string> soundOps()
{
    std::vector<std::string> ops;
    for (const vx::AudioCall& call : vx::AudioEngine::shared().recordedCalls())
        if (call.op.rfind("pause", 0) == 0 || call.op.rfind("resume", 0) == 0)
            ops.push_back(call.op);
    return ops;
}

class DesktopHostTest : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display (run under scripts/with-xvfb)";
        vxtest::GameTest::SetUp();
        useGameResources("desktop-host-tests/");
        fs::remove(RecordStore::recordPath(PlayerDatas::kRecordName));
        vx::Director::shared().reset();
        vx::AudioEngine::shared().clearRecordedCalls();
    }
    void TearDown() override
    {
        if (!std::getenv("DISPLAY"))
            return;
        vx::Scheduler::shared().unscheduleUpdate(&m_hook);
        vxtest::GameTest::TearDown();
    }
    void eachFrame(std::function<void(unsigned long)> f)
    {
        vx::Scheduler::shared().scheduleUpdate(&m_hook, 0, false, [this, f](float) { f(++m_frames); });
    }

private:
    char m_hook = 0;
    unsigned long m_frames = 0;
};

TEST_F(DesktopHostTest, AFocusChangeReachesTheWorldAndAWindowCloseSavesTheRecord)
{
    vxhost::Options options;
    options.mute = true;
    const std::unique_ptr<vx::Application> app = vxhost::createGameApplication(options);
    eachFrame([](unsigned long frame) {
        if (frame == kFocusFrame) {
            GameWorld::shared()->setSoundOn(true); // muted runs load with sound off, which resumes nothing
            pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        if (frame == kCloseFrame)
            pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    });
    vxhost::DesktopOptions desktop;
    desktop.width = 240;
    EXPECT_EQ(vxhost::runDesktopHost(*app, desktop), 0);
    EXPECT_EQ(soundOps(), (std::vector<std::string>{"pauseBackgroundMusic", "pauseAllEffects", "resumeBackgroundMusic",
                                                    "resumeAllEffects"}));
    std::error_code ec;
    EXPECT_EQ(fs::file_size(RecordStore::recordPath(PlayerDatas::kRecordName), ec), 562u) << ec.message();
    EXPECT_FALSE(GameWorld::exists()) << "the world is shut down";
}

} // namespace
