#pragma once
// The engine's application object for this game: starts it (loading scene
// first) and stops or restarts the frame loop when the app goes to the
// background or comes back.
#include "engine/platform/Application.hpp"

class AppDelegate : public vx::Application {
public:
    static constexpr float kDesignWidth = 480;
    static constexpr float kDesignHeight = 800;
    static constexpr double kFrameInterval = 1.0 / 60;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
