#pragma once
// The desktop host: an SDL2 window with an OpenGL ES 2 context, at 3:5, that
// runs the application's frame loop until the window closes or the director
// ends. Mouse and touch become the single touch; keys and gamepads reach the
// keyboard dispatcher; focus and minimise reach the application.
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
};

// Returns the process exit status.
int runDesktopHost(vx::Application& app, const DesktopOptions& options);

} // namespace vxhost
