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
#include "engine/input/InputJournal.hpp"
#include "engine/scheduler/Scheduler.hpp"
#include "host/common/GameApp.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "host/desktop/DesktopHostBridge.hpp"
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

// The window's changes the input journal is told of, by their names in a replay file.
struct WindowEventsHeard {
    WindowEventsHeard()
    {
        vx::setInputListener([this](const vx::InputEvent& e) {
            if (vx::isWindowEvent(e.kind))
                kinds.emplace_back(vx::inputKindName(e.kind));
        });
    }
    ~WindowEventsHeard() { vx::setInputListener({}); }
    std::vector<std::string> kinds;
};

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
    // The game in a small window: `focusEvents` come at kFocusFrame (with the
    // sound on: muted runs load with sound off, which resumes nothing), the
    // window closes at kCloseFrame. Returns the host's status.
    int runGame(const std::vector<SDL_WindowEventID>& focusEvents, bool replaying)
    {
        vxhost::Options options;
        options.mute = true;
        const std::unique_ptr<vx::Application> app = vxhost::createGameApplication(options, makeDesktopHostBridge);
        eachFrame([focusEvents](unsigned long frame) {
            if (frame == kFocusFrame) {
                GameWorld::shared()->setSoundOn(true);
                for (const SDL_WindowEventID id : focusEvents)
                    pushWindowEvent(id);
            }
            if (frame == kCloseFrame)
                pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        });
        vxhost::DesktopOptions desktop;
        desktop.width = 240;
        desktop.ignoreInput = replaying;
        return vxhost::runDesktopHost(*app, desktop);
    }

private:
    char m_hook = 0;
    unsigned long m_frames = 0;
};

TEST_F(DesktopHostTest, AFocusChangeReachesTheWorldAndAWindowCloseSavesTheRecord)
{
    const WindowEventsHeard heard;
    EXPECT_EQ(runGame({SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, false), 0);
    EXPECT_EQ(soundOps(), (std::vector<std::string>{"pauseBackgroundMusic", "pauseAllEffects", "resumeBackgroundMusic",
                                                    "resumeAllEffects"}));
    // What a recording keeps, and a replay calls again in this order.
    EXPECT_EQ(heard.kinds, (std::vector<std::string>{"background", "focus-lost", "foreground", "focus-gained"}));
    std::error_code ec;
    EXPECT_EQ(fs::file_size(RecordStore::recordPath(PlayerDatas::kRecordName), ec), 562u) << ec.message();
    EXPECT_FALSE(GameWorld::exists()) << "the world is shut down";
}

// A replay plays the recorded focus changes: the window's own (the player
// clicking elsewhere while it plays) reach neither the game nor the journal.
TEST_F(DesktopHostTest, AReplaysWindowKeepsItsOwnFocusChangesFromTheGame)
{
    const WindowEventsHeard heard;
    EXPECT_EQ(runGame({SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}, true), 0)
        << "the frames ran on to the close";
    EXPECT_TRUE(soundOps().empty());
    EXPECT_TRUE(heard.kinds.empty());
}

} // namespace
