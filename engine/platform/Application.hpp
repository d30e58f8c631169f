#pragma once
// The application delegate the hosts drive: the desktop window, the headless
// runner and the Android native entries all call these three hooks.
namespace vx {

class Application {
public:
    virtual ~Application() = default;
    // Builds the first scene; false aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The run is about to end (the director still runs its scene).
    virtual void applicationWillTerminate() {}
};

} // namespace vx
