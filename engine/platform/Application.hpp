#pragma once
// The application delegate the hosts drive: the desktop window, the headless
// runner and the Android native entries all call these hooks.
#include <string>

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
    // Empty, or one line naming what the application could not finish as it
    // ended (an output file it could not write): the hosts then exit with a
    // failure instead of success. Asked after applicationWillTerminate.
    virtual std::string endFailure() const { return {}; }
};

} // namespace vx
