#pragma once
// The application delegate the hosts drive: the desktop window, the headless
// runner and the Android native entries all call these hooks.
namespace vx {

class Application {
public:
    virtual ~Application() = default;
    // Builds the first scene; false aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The window gained (true) or lost (false) the input focus.
    virtual void applicationDidChangeFocus(bool /*focused*/) {}
    // The run is about to end (the director still runs its scene): every
    // host's last call, however the run ends.
    virtual void applicationWillTerminate() {}
};

} // namespace vx
