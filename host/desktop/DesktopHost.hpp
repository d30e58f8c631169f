#pragma once
// The desktop host: an SDL2 window with an OpenGL ES 2 context, at 3:5, that
// runs the application's frame loop until the window closes or the director
// ends. Mouse and touch become the single touch; keys and gamepads reach the
// keyboard dispatcher; focus and minimise reach the application.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Application.hpp"
#include "host/common/Options.hpp"

namespace vxhost {

class FrameHooks;

struct DesktopOptions {
    int width = 0; // 0: fit the screen
    int height = 0;
    bool fullscreen = false;
    // Each writes its frame as a PNG, then the run goes on.
    std::vector<ScreenshotRequest> screenshots;
    unsigned long quitAfterFrames = 0; // 0: run until closed
    // Fullscreen was switched on (true) or off (F11). Empty: nobody is told.
    std::function<void(bool)> onFullscreenChanged;
    // Asked every frame: the fullscreen the game wants now (the options
    // screen's switch), or nothing while it has no say. Empty: never asked.
    std::function<std::optional<bool>()> wantedFullscreen;
    // Asked every frame: the share of real time that becomes game time (1:
    // full speed; 0.5: half as many fixed steps a second). Empty: always 1.
    std::function<double()> pace;
    // A replay's recorder or player, around every frame (may be null).
    FrameHooks* hooks = nullptr;
    // A replay plays its own input: the mouse, touches, keys, pads and the
    // window's focus and minimising are not read, and the frames run on
    // whatever background the recording put the game in.
    bool ignoreInput = false;
};

// Frames count from the first frame after launch: screenshot frame N is the
// picture after N frames, as in the headless runner. The run ends when the
// window is closed, the frames are done, a stop is requested
// (vx::requestStop: SIGINT, SIGTERM, the game) or the director ends; the
// application's applicationWillTerminate is then its last call. Focus
// changes reach applicationDidChangeFocus. Returns the process exit status
// (0; 1 when the window, the context or the launch fails, or a screenshot
// cannot be written).
int runDesktopHost(vx::Application& app, const DesktopOptions& options);

} // namespace vxhost
