#pragma once
// The page's host: an SDL2 window on the page's canvas with a WebGL (OpenGL
// ES 2) context, at the design size; the page's style scales the canvas to
// fill the screen with bars that keep 3:5. The browser's animation frame
// drives the frame loop at fixed 1/60 s steps. Touch (one finger at a time)
// and the mouse become the single touch, the keys reach the keyboard
// dispatcher, and hiding the page puts the game in the background (a stage
// pauses with its panel).
#include <functional>
#include <string>

#include "engine/platform/Application.hpp"

namespace vxweb {

struct WebHostOptions {
    // After each frame's steps, with the frames run so far (may be empty).
    std::function<void(unsigned long frames)> afterFrames;
    // When the page is hidden and when the run ends (may be empty).
    std::function<void()> onHidden;
};

// Opens the window, launches the application and hands the loop to the
// browser: returns at once (true) while the frames go on, or false when the
// window, the context or the launch failed. The application and the options
// must outlive the page.
bool startWebHost(vx::Application& app, const WebHostOptions& options);

// The time of each frame of the page's loop (update and drawing) since the
// last call, as FrameTimer::figures() gives it; the count starts again.
std::string takeFrameFigures();

} // namespace vxweb
