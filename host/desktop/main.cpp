// The vexaris executable (the desktop host): parses the command line, makes the application,
// and runs it in the desktop window or, with --headless, in the fixed-step
// runner. Exit status: 0 done, 1 a failed expectation or step, 2 bad usage.
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameWorld.hpp"
#include "StageScene.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/platform/StopRequest.hpp"
#include "host/common/GameApp.hpp"
#include "host/common/HeadlessRun.hpp"
#include "host/common/HostSetup.hpp"
#include "host/common/Options.hpp"
#include "host/common/Replay.hpp"
#include "host/common/ReplaySetup.hpp"
#include "host/common/Script.hpp"
#include "host/common/Settings.hpp"

#include "host/desktop/DesktopHost.hpp"
#include "host/desktop/DesktopHostBridge.hpp"

namespace {

constexpr int kDesignWidth = 480;
constexpr int kDesignHeight = 800;

int usageError(const std::string& message)
{
    std::fprintf(stderr, "vexaris: %s\n", message.c_str());
    return vxhost::kExitUsage;
}

int runWindow(const vxhost::Options& options, vx::Application& app, vxhost::FrameHooks* hooks, bool replaying)
{
    vxhost::DesktopOptions desktop;
    desktop.hooks = hooks;
    desktop.ignoreInput = replaying;
    desktop.quitAfterFrames = options.frames.value_or(0);
    desktop.screenshots = options.screenshots;
    // F11 in one run is fullscreen in the next.
    desktop.fullscreen = vxhost::loadSettings(vxhost::settingsPath()).fullscreen;
    // F11 and the options screen's switch are one setting: the game world keeps it.
    desktop.onFullscreenChanged = [](bool on) {
        if (!GameWorld::exists()) {
            vxhost::updateSettings(vxhost::settingsPath(), [on](vxhost::Settings& s) { s.fullscreen = on; });
            return;
        }
        GameOptions options = GameWorld::shared()->options();
        options.fullscreen = on;
        GameWorld::shared()->setOptions(options);
    };
    desktop.wantedFullscreen = []() -> std::optional<bool> {
        if (!GameWorld::exists() || !GameWorld::shared()->isRecordLoaded())
            return std::nullopt;
        return GameWorld::shared()->options().fullscreen;
    };
    // Game speed slows a stage, not the menus; a replay runs as recorded.
    desktop.pace = [replaying]() {
        if (replaying || !StageScene::current())
            return 1.0;
        return GameWorld::shared()->options().gameSpeed / static_cast<double>(GameOptions::kMaxSpeed);
    };
    return vxhost::runDesktopHost(app, desktop);
}

int runHeadless(const vxhost::Options& options, vx::Application& app, vxhost::ScriptPlayer* player,
                vxhost::FrameHooks* hooks)
{
    const std::unique_ptr<vx::Renderer> renderer =
        options.nullRenderer ? nullptr : vxhost::createOffscreenRenderer(kDesignWidth, kDesignHeight);
    vxhost::HeadlessResult result = vxhost::runHeadless(options, app, player, renderer.get(), hooks);
    if (hooks && result.failure.empty() && !hooks->finish(result.frames)) {
        result.failure = hooks->failure();
        result.status = vxhost::kExitFailed;
    }
    if (!result.failure.empty())
        std::fprintf(stderr, "%s\n", result.failure.c_str());
    std::printf("%s\n", vxhost::summaryLine(result).c_str());
    return result.status;
}

} // namespace

int main(int argc, char** argv)
{
    const vxhost::ParsedOptions parsed = vxhost::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok())
        return usageError(parsed.error);
    vxhost::Options options = parsed.options;
    if (options.help) {
        std::fputs(vxhost::usageText().c_str(), stdout);
        return vxhost::kExitOk;
    }
    // A mistyped folder would otherwise fall back to the shipped content unseen.
    if (const std::string problem = vxhost::resourcesProblem(options); !problem.empty())
        return usageError(problem);
    vxhost::ReplaySetup replay = vxhost::prepareReplay(options);
    if (!replay.error.empty()) {
        std::fprintf(stderr, "vexaris: %s\n", replay.error.c_str());
        return replay.status;
    }
    vxhost::applyHostOptions(options);
    // Nothing could be saved and the content copies would have nowhere to go.
    if (const std::string problem = vx::FileUtils::shared().writablePathProblem(); !problem.empty()) {
        std::fprintf(stderr, "vexaris: %s\n", problem.c_str());
        return vxhost::kExitFailed;
    }
    // An output that cannot be written would be found out only at the end, after the whole run.
    if (const std::string problem = vxhost::outputsProblem(options); !problem.empty()) {
        std::fprintf(stderr, "vexaris: %s\n", problem.c_str());
        return vxhost::kExitFailed;
    }
    if (auto* recorder = dynamic_cast<vxhost::ReplayRecorder*>(replay.hooks.get()))
        if (std::string why = recorder->start(options); !why.empty()) {
            std::fprintf(stderr, "vexaris: %s\n", why.c_str());
            return vxhost::kExitFailed;
        }
    // Ctrl+C and SIGTERM end the run through the game's shut-down (the record is saved).
    vx::installStopSignals();
    const std::unique_ptr<vx::Application> app = vxhost::createGameApplication(options, makeDesktopHostBridge);
    if (!app) {
        std::fprintf(stderr, "vexaris: the game could not be created\n");
        return vxhost::kExitFailed;
    }
    // The whole script is checked before the first frame.
    std::optional<vxhost::ScriptPlayer> player;
    if (!options.scriptPath.empty()) {
        vxhost::ParsedScript script = vxhost::loadScript(options.scriptPath);
        if (!script.ok()) {
            std::fprintf(stderr, "%s\n", script.error.c_str());
            return vxhost::kExitUsage;
        }
        player.emplace(std::move(script.script), app.get());
    }
    int status = vxhost::kExitOk;
    if (!options.headless) {
        if (player)
            return usageError("--script needs --headless");
        status = runWindow(options, *app, replay.hooks.get(), replay.player != nullptr);
        if (const std::string failure = app->endFailure(); status == vxhost::kExitOk && !failure.empty()) {
            std::fprintf(stderr, "vexaris: %s\n", failure.c_str());
            status = vxhost::kExitFailed;
        }
        if (replay.hooks && status == vxhost::kExitOk &&
            !replay.hooks->finish(vx::Director::shared().getTotalFrames())) {
            std::fprintf(stderr, "%s\n", replay.hooks->failure().c_str());
            status = vxhost::kExitFailed;
        }
    } else {
        status = runHeadless(options, *app, player ? &*player : nullptr, replay.hooks.get());
    }
    if (replay.player && options.flag("verify") && status == vxhost::kExitOk)
        std::fprintf(stderr, "vexaris: the replay matched the recording at all %zu states compared\n",
                     replay.player->checkpointsMatched());
    return status;
}
