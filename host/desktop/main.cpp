// The vexaris executable (the desktop host): parses the command line, makes the application,
// and runs it in the desktop window or, with --headless, in the fixed-step
// runner. Exit status: 0 done, 1 a failed expectation or step, 2 bad usage.
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/director/Director.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/platform/StopRequest.hpp"
#include "host/common/GameApp.hpp"
#include "host/common/HeadlessRun.hpp"
#include "host/common/HostSetup.hpp"
#include "host/common/Options.hpp"
#include "host/common/Replay.hpp"
#include "host/common/Script.hpp"
#include "host/common/Settings.hpp"

#include "host/desktop/DesktopHost.hpp"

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
    desktop.onFullscreenChanged = [](bool on) {
        vxhost::updateSettings(vxhost::settingsPath(), [on](vxhost::Settings& s) { s.fullscreen = on; });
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

// --record and --replay: the replay's options, seed and save replace those of
// the command line; a recording without --seed gets one, so that it can be
// played back. Empty on success, else the reason and the exit status.
struct ReplaySetup {
    // A replay's writable directory: removed when the run is over, whatever its end.
    std::optional<vx::ScratchDir> folder;
    std::unique_ptr<vxhost::FrameHooks> hooks;
    vxhost::ReplayPlayer* player = nullptr;
    std::string error;
    int status = vxhost::kExitOk;
};

ReplaySetup prepareReplay(vxhost::Options& options)
{
    ReplaySetup setup;
    const std::string record = options.text("record");
    const std::string replay = options.text("replay");
    const bool verify = options.flag("verify");
    auto fail = [&](const std::string& why, int status) {
        setup.error = why;
        setup.status = status;
        return std::move(setup);
    };
    if (!record.empty() && !replay.empty())
        return fail("--record and --replay cannot be used together", vxhost::kExitUsage);
    if (verify && record.empty() && replay.empty())
        return fail("--verify needs --record or --replay", vxhost::kExitUsage);
    if (!replay.empty()) {
        if (!options.scriptPath.empty())
            return fail("--replay plays the recorded input: it cannot also take --script", vxhost::kExitUsage);
        vxhost::ReplayFile file;
        if (std::string why = vxhost::loadReplay(replay, file); !why.empty())
            return fail(why, vxhost::kExitUsage);
        if (verify && file.checkpoints.empty())
            return fail(replay + ": no states to compare (record it with --verify)", vxhost::kExitUsage);
        vxhost::applyReplayOptions(file, options);
        if (std::string why = vxhost::prepareReplayData(file, options, setup.folder); !why.empty())
            return fail(why, vxhost::kExitFailed);
        auto player = std::make_unique<vxhost::ReplayPlayer>(std::move(file), verify);
        setup.player = player.get();
        setup.hooks = std::move(player);
    }
    if (!record.empty()) {
        if (!options.seed)
            options.seed = static_cast<long>(std::time(nullptr));
        setup.hooks = std::make_unique<vxhost::ReplayRecorder>(record, verify);
    }
    return setup;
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
    ReplaySetup replay = prepareReplay(options);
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
    if (auto* recorder = dynamic_cast<vxhost::ReplayRecorder*>(replay.hooks.get()))
        if (std::string why = recorder->start(options); !why.empty()) {
            std::fprintf(stderr, "vexaris: %s\n", why.c_str());
            return vxhost::kExitFailed;
        }
    // Ctrl+C and SIGTERM end the run through the game's shut-down (the record is saved).
    vx::installStopSignals();
    const std::unique_ptr<vx::Application> app = vxhost::createGameApplication(options);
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
