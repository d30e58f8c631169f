#pragma once
// The headless frame loop: the application's frames at fixed 1/60 s steps,
// with no window, an offscreen renderer when one can be made (else the null
// renderer), the script's steps before each frame's update, and the
// --screenshot frames written right after they are drawn.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Application.hpp"
#include "engine/render/Renderer.hpp"
#include "host/common/Options.hpp"

namespace vxhost {

class FrameHooks;
class ScriptPlayer;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1; // an expectation failed or a step could not be carried out
constexpr int kExitUsage = 2;  // bad command line or bad script

struct HeadlessResult {
    int status = kExitOk;
    std::string failure; // one line, set when status is kExitFailed
    unsigned long frames = 0;
    // The screen on top at the end (the registered scene namer's answer),
    // else the running scene's class.
    std::string scene;
    std::string details; // the registered run summary's words, or empty
};

// What the application adds to the summary line ("stage=0:0:0 cleared ...");
// asked once, when the frames are done and before the application ends.
using RunSummary = std::function<std::string()>;
// Registering again replaces it; an empty function removes it.
void registerRunSummary(RunSummary summary);

// The offscreen GL renderer when a context can be made; null otherwise.
std::unique_ptr<vx::Renderer> createOffscreenRenderer(int width, int height);

// Runs frames until the script is done and the --frames count is reached
// (600 without a script). The player may be null. The director must have a
// running scene (or a scene to run); the loop stops early if it ends or a
// stop is requested (vx::requestStop: a signal, the game's own end).
// `hooks` (may be null: a replay's recorder or player) runs before each
// frame's update and after each frame; it can stop the run with a failure.
HeadlessResult runFrames(const Options& options, ScriptPlayer* player, FrameHooks* hooks = nullptr);

// Launches the application on `renderer` (null: the director's null renderer),
// runs the frames, ends the application (applicationWillTerminate, however
// the frames ended) and the director. The renderer must outlive the call.
HeadlessResult runHeadless(const Options& options, vx::Application& app, ScriptPlayer* player, vx::Renderer* renderer,
                           FrameHooks* hooks = nullptr);

// "frames=N scene=NAME", then the details when there are any.
std::string summaryLine(const HeadlessResult& result);

} // namespace vxhost
