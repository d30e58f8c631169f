#pragma once
// The engine's application object for this game: starts it (loading scene
// first), stops or restarts the frame loop when the app goes to the
// background or comes back, hands focus changes to the game world and shuts
// the game down at the end of the run. Every host (Android, desktop,
// headless) starts and ends the game through it.
#include "StageChoice.hpp"
#include "engine/platform/Application.hpp"

class AppDelegate : public vx::Application {
public:
    static constexpr float kDesignWidth = 480;
    static constexpr float kDesignHeight = 800;
    static constexpr double kFrameInterval = 1.0 / 60;

    // What every start runs before its first scene: the frame interval and
    // the design space.
    static void prepareDirector();

    bool applicationDidFinishLaunching() override;
    // Starts straight in a stage (the hosts' --stage): everything the loading
    // screen loads, the choice into the record, then the stage. False when
    // the stage cannot be built.
    bool startInStage(const StageChoice& choice);
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidChangeFocus(bool focused) override;
    // The game's shut-down (GameWorld::destroyGame), whatever ends the run.
    void applicationWillTerminate() override;
};
