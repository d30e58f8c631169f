/*
 * Drives the application through a run without a window: it launches the app, steps the director
 * frame by frame, then ends both and hands back a result. The outer function owns start and
 * shutdown, while the loop inside it lets the hooks, then the script, act before a frame is drawn,
 * and the hooks and screenshots act after it. Failures travel as text in the result, and the first
 * one found is kept.
 */
#include "host/common/HeadlessRun.hpp"

#include <algorithm>
#include <vector>

#include "engine/director/Director.hpp"
#include "engine/platform/StopRequest.hpp"
#include "engine/textures/PngIO.hpp"
#include "host/common/Replay.hpp"
#include "host/common/SceneInspect.hpp"
#include "host/common/Script.hpp"
#include "host/common/ScriptHooks.hpp"

namespace vxhost {

namespace {

constexpr float kStep = 1.0f / 60.0f;

std::string screenshotFailure(const ScreenshotRequest& shot, const std::string& reason)
{
    return "--screenshot " + std::to_string(shot.frame) + ":" + shot.path + ": " + reason;
}

// Empty on success, else the reason.
std::string writeFrame(const ScreenshotRequest& shot)
{
    vx::Renderer* renderer = vx::Director::shared().getRenderer();
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    if (!renderer || !renderer->readPixels(rgba, width, height))
        return screenshotFailure(shot, "no pixels are available (this renderer does not draw)");
    std::string error;
    if (!vx::writePng(shot.path, width, height, rgba, &error))
        return screenshotFailure(shot, "cannot write the file: " + error);
    return {};
}

// The static lives inside the function so that it is built on first use, whatever the order in
// which other code registers its summary.
RunSummary& runSummary()
{
    static RunSummary summary;
    return summary;
}

// Every return of runFrames passes through here, so the frame count, scene and details are filled
// in for failed runs too. The exit status follows from the failure text, which must be set before
// this call.
HeadlessResult finish(HeadlessResult result, unsigned long frames)
{
    result.frames = frames;
    result.scene = registeredSceneName();
    if (result.scene.empty())
        result.scene = runningSceneClass();
    if (const RunSummary& summary = runSummary())
        result.details = summary();
    if (!result.failure.empty())
        result.status = kExitFailed;
    return result;
}

} // namespace

void registerRunSummary(RunSummary summary) { runSummary() = std::move(summary); }

std::unique_ptr<vx::Renderer> createOffscreenRenderer(int width, int height)
{
    return vx::createHeadlessRenderer(width, height);
}

HeadlessResult runFrames(const Options& options, ScriptPlayer* player, FrameHooks* hooks)
{
    vx::Director& director = vx::Director::shared();
    // The director's count may not start at zero, so frames are measured from here.
    const unsigned long start = director.getTotalFrames();
    // A stage run goes on until the stage ends it (or the cap).
    const unsigned long fallback = options.stage ? Options::kStageFrameCap : Options::kDefaultFrames;
    // With a script and no --frames the target is 0, and the script's end alone stops the loop.
    // With both, the later one decides: --frames 120 and a script done at frame 50 run to 120.
    const unsigned long target = options.frames.value_or(player ? 0 : fallback);
    HeadlessResult result;
    auto framesRun = [&] { return director.getTotalFrames() - start; };
    while (!director.isEnded() && !vx::stopRequested()) {
        // An empty failure text means an ordinary end: the break leads to the checks below the
        // loop, which still report script steps left over. A real failure returns at once.
        if (hooks && (hooks->isFinished(framesRun()) || !hooks->beforeFrame(framesRun()))) {
            result.failure = hooks->failure();
            if (result.failure.empty())
                break;
            return finish(result, framesRun());
        }
        // Due steps run before the end test, so a step due at the last frame is still carried out.
        if (player && !player->runDue()) {
            result.failure = player->failure();
            return finish(result, framesRun());
        }
        const bool scriptDone = !player || player->isFinished();
        if (scriptDone && framesRun() >= target)
            break;
        director.drawFrame(kStep);
        if (hooks && !hooks->afterFrame(framesRun())) {
            result.failure = hooks->failure();
            return finish(result, framesRun());
        }
        for (const ScreenshotRequest& shot : options.screenshots)
            if (shot.frame == framesRun())
                if (std::string failure = writeFrame(shot); !failure.empty()) {
                    result.failure = failure;
                    return finish(result, framesRun());
                }
    }
    const std::string endedAt = "the run ended at frame " + std::to_string(framesRun());
    // The game can end the run (a --stage run at its result): what is left of the script never ran.
    if (player)
        if (const std::string left = player->firstStepLeft(); !left.empty())
            result.failure = left + ": not run: " + endedAt;
    // A screenshot later than the last frame counts as a failure: a request for frame 700 in a run
    // that ended at 600 was not met. An earlier failure is kept instead.
    for (const ScreenshotRequest& shot : options.screenshots)
        if (result.failure.empty() && shot.frame > framesRun()) {
            result.failure = screenshotFailure(shot, endedAt);
            break;
        }
    return finish(result, framesRun());
}

HeadlessResult runHeadless(const Options& options, vx::Application& app, ScriptPlayer* player, vx::Renderer* renderer,
                           FrameHooks* hooks)
{
    vx::Director& director = vx::Director::shared();
    if (renderer)
        director.setRenderer(renderer);
    if (hooks)
        hooks->attach(app);
    HeadlessResult result;
    if (!app.applicationDidFinishLaunching()) {
        result.status = kExitFailed;
        result.failure = "the application did not start";
    } else {
        result = runFrames(options, player, hooks);
    }
    app.applicationWillTerminate();
    // The frames' own failure takes precedence over one from the ending. The status is set by hand
    // because finish() has already run.
    if (const std::string failure = app.endFailure(); !failure.empty() && result.failure.empty()) {
        result.failure = failure;
        result.status = kExitFailed;
    }
    director.end();
    // The caller owns the renderer and may destroy it after this returns, so the director must not
    // keep the pointer.
    director.setRenderer(nullptr);
    vx::clearStopRequest(); // this run has answered it
    return result;
}

std::string summaryLine(const HeadlessResult& result)
{
    std::string line = "frames=" + std::to_string(result.frames) + " scene=" + result.scene;
    if (!result.details.empty())
        line += " " + result.details;
    return line;
}

} // namespace vxhost
