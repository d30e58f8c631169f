#pragma once
// The desktop host: an SDL2 window with an OpenGL ES 2 context, at 3:5, that
// runs the application's frame loop until the window closes or the director
// ends. Mouse and touch become the single touch; keys and gamepads reach the
// keyboard dispatcher; focus and minimise reach the application.
#include <functional>
#include <string>

#include "engine/platform/Application.hpp"

namespace vxhost {

struct DesktopOptions {
    int width = 0;  // 0: fit the screen
    int height = 0;
    bool fullscreen = false;
    std::string screenshotPath; // with screenshotFrame > 0: writes that frame, then goes on
    unsigned long screenshotFrame = 0;
    unsigned long quitAfterFrames = 0; // 0: run until closed
    // The window gained (true) or lost (false) the input focus; called after
    // the background/foreground hooks. Empty: nothing is called.
    std::function<void(bool)> onFocusChanged;
};

// Frames count from the first frame after launch: screenshotFrame N is the
// picture after N frames, as in the headless runner. Returns the process
// exit status (0; 1 when the window, the context or the launch fails, or the
// screenshot cannot be written).
int runDesktopHost(vx::Application& app, const DesktopOptions& options);

} // namespace vxhost
