// The web build's entry (scripts/web): the page passes its query's `args` as
// the command line (the desktop's options: --stage, --autopilot, --mute,
// --replay FILE --verify, --headless ...). The resources are the preloaded
// /resources, the writable folder the page's lasting /save. Without
// --headless the game runs in the page's canvas; with it, the fixed-step
// runner plays the frames at once (for replays and the speed figures), prints
// the summary and the simulation's frame times, and tells the page.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/GameWorld.hpp"
#include "Classes/PlayerDatas.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/FileUtils.hpp"
#include "host/common/GameApp.hpp"
#include "host/common/GameState.hpp"
#include "host/common/HeadlessRun.hpp"
#include "host/common/HostSetup.hpp"
#include "host/common/Options.hpp"
#include "host/common/ReplaySetup.hpp"
#include "host/common/SceneInspect.hpp"
#include "host/common/Script.hpp"
#include "host/common/ScriptHooks.hpp"
#include "host/desktop/DesktopHostBridge.hpp"
#include "host/web/FrameTimer.hpp"
#include "host/web/LateSound.hpp"
#include "host/web/WebHost.hpp"
#include "host/web/WebStorage.hpp"

// host/web/library.js: the page hears of the end of a run.
extern "C" void vx_web_finished(int status, const char* summary, const char* times);
// host/web/library.js: brings in the runtime functions SDL2's own page code calls.
extern "C" void vx_web_runtime();

namespace {

constexpr const char* kResources = "/resources";
constexpr const char* kSaveFolder = "/save";
constexpr const char* kHeadlessFolder = "/run"; // in memory only
constexpr unsigned long kFlushEveryFrames = 60; // the record is saved and copied out every second
constexpr const char* kStageScreen = "StageScene";
constexpr size_t kTimedFrames = 60UL * 60 * 30; // half an hour of frames

// What the page's run keeps for as long as the tab lives.
struct WebRun {
    vxhost::Options options;
    vxhost::ReplaySetup replay;
    std::unique_ptr<vx::Application> app;
    std::optional<vxhost::ScriptPlayer> player;
    vxweb::WebHostOptions host;
    unsigned long lastFlush = 0;
};

WebRun& run()
{
    static WebRun state;
    return state;
}

int fail(const std::string& message, int status)
{
    std::fprintf(stderr, "vexaris: %s\n", message.c_str());
    vx_web_finished(status, message.c_str(), "");
    return status;
}

// A phone's browser may close a hidden tab without a word, and the desktop's
// save at shut-down never comes: the record is saved through its own path
// when the page is hidden and every second on the menus, where purchases
// happen (a stage's winnings reach the record at its result, which saves).
// Never before the record is read, or a new player's defaults would replace it.
void saveRecord()
{
    if (GameWorld::exists() && GameWorld::shared()->isRecordLoaded())
        PlayerDatas::shared()->saveRecord();
}

void runHeadlessInPage(WebRun& state)
{
    vxweb::FrameTimer timer(state.replay.hooks.get(), kTimedFrames);
    vxhost::HeadlessResult result =
        vxhost::runHeadless(state.options, *state.app, state.player ? &*state.player : nullptr, nullptr, &timer);
    if (result.failure.empty() && !timer.finish(result.frames)) {
        result.failure = timer.failure();
        result.status = vxhost::kExitFailed;
    }
    if (!result.failure.empty())
        std::fprintf(stderr, "%s\n", result.failure.c_str());
    if (state.replay.player && state.options.flag("verify") && result.status == vxhost::kExitOk)
        std::printf("vexaris: the replay matched the recording at all %zu states compared\n",
                    state.replay.player->checkpointsMatched());
    const std::string summary = vxhost::summaryLine(result);
    const std::string times = timer.figures();
    std::printf("%s\nweb: simulation per frame (ms): %s\n", summary.c_str(), times.c_str());
    vx_web_finished(result.status, result.failure.empty() ? summary.c_str() : result.failure.c_str(), times.c_str());
}

void start(bool lasting)
{
    WebRun& state = run();
    if (!lasting)
        std::fprintf(stderr, "vexaris: the browser keeps no storage: the record lives until the page closes\n");
    state.replay = vxhost::prepareReplay(state.options);
    if (!state.replay.error.empty()) {
        fail(state.replay.error, state.replay.status);
        return;
    }
    vxhost::applyHostOptions(state.options);
    vxhost::setAudioBackendFactory([]() -> std::unique_ptr<vx::AudioBackend> {
        std::unique_ptr<vx::AudioBackend> mixer = vx::createMixerBackend();
        if (!mixer)
            return nullptr;
        return std::make_unique<vxweb::LateSoundBackend>(std::move(mixer));
    });
    if (const std::string problem = vx::FileUtils::shared().writablePathProblem(); !problem.empty()) {
        fail(problem, vxhost::kExitFailed);
        return;
    }
    state.app = vxhost::createGameApplication(state.options, makeDesktopHostBridge);
    if (!state.app) {
        fail("the game could not be created", vxhost::kExitFailed);
        return;
    }
    if (!state.options.scriptPath.empty()) {
        vxhost::ParsedScript script = vxhost::loadScript(state.options.scriptPath);
        if (!script.ok()) {
            fail(script.error, vxhost::kExitUsage);
            return;
        }
        state.player.emplace(std::move(script.script), state.app.get());
    }
    if (state.options.headless) {
        runHeadlessInPage(state);
        return;
    }
    state.host.afterFrames = [&state](unsigned long frames) {
        if (frames - state.lastFlush < kFlushEveryFrames)
            return;
        state.lastFlush = frames;
        if (vxhost::screenName() != kStageScreen)
            saveRecord();
        vxweb::flushStorage();
    };
    state.host.onHidden = [] {
        saveRecord();
        vxweb::flushStorage();
    };
    if (!vxweb::startWebHost(*state.app, state.host))
        fail("the game could not start in this page", vxhost::kExitFailed);
}

} // namespace

// The page's looks at the game, for its tests: the screen on top, the centre
// of a shown widget in design space ("x y", empty when not shown), the game's
// state as JSON (with whether the music plays or waits for its file), and the page loop's frame times since the last look. Each
// answer lasts until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vx_web_scene()
{
    static std::string answer;
    answer = vxhost::screenName();
    return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* vx_web_find(const char* name)
{
    static std::string answer;
    answer.clear();
    std::optional<vx::Point> at = vxhost::findRegisteredName(name);
    if (!at)
        at = vxhost::findShownNodeCentre(name);
    if (at)
        answer = std::to_string(at->x) + " " + std::to_string(at->y);
    return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* vx_web_state()
{
    static std::string answer;
    nlohmann::json state = vxhost::gameState();
    state["musicPlaying"] = vx::AudioEngine::shared().isBackgroundMusicPlaying();
    state["musicWaiting"] = vxweb::LateSoundBackend::musicWaiting();
    answer = state.dump();
    return answer.c_str();
}

// The page, once it has written every late file (shell.html).
extern "C" EMSCRIPTEN_KEEPALIVE void vx_web_late_files_arrived() { vxweb::LateSoundBackend::filesArrived(); }

extern "C" EMSCRIPTEN_KEEPALIVE const char* vx_web_frame_times()
{
    static std::string answer;
    answer = vxweb::takeFrameFigures();
    return answer.c_str();
}

int main(int argc, char** argv)
{
    const vxhost::ParsedOptions parsed = vxhost::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok())
        return fail(parsed.error, vxhost::kExitUsage);
    vx_web_runtime();
    WebRun& state = run();
    state.options = parsed.options;
    if (state.options.resourcesDir.empty())
        state.options.resourcesDir = kResources;
    // The headless runner in the page draws nothing and keeps off the
    // player's save: its runs are for replays and figures.
    if (state.options.headless) {
        state.options.nullRenderer = true;
        if (state.options.dataDir.empty())
            state.options.dataDir = kHeadlessFolder;
    }
    if (state.options.dataDir.empty())
        state.options.dataDir = kSaveFolder;
    vxweb::openStorage(kSaveFolder, start);
    return 0;
}
