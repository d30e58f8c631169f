#pragma once
// The host layer's five calls, behind one interface: on Android they go to
// the Java host through JNI (host/android), on the desktop to the desktop
// bridge (host/desktop). Each host installs its own at start-up; until one
// does (tests, tools) the answers are those of a machine with no host layer:
// music on, no logo scene, no "more games", exit ignored, advertisement
// codes only logged.
#include <memory>

class HostBridge {
public:
    virtual ~HostBridge() = default;
    virtual bool isMusicEnable() { return true; }
    virtual bool isEnterLogoScene() { return false; }
    virtual bool isShowMoreGame() { return false; }
    // A store page to rate the game in (advertisement code 10 opens it):
    // only the Android host has one.
    virtual bool canRate() { return false; }
    virtual void exitGame() {}
    virtual void showAD(int code);

    // The bridge in use: the one installed, else the host-less answers.
    static HostBridge& current();
    // Replaces the bridge; null restores the host-less answers.
    static void install(std::unique_ptr<HostBridge> bridge);
};
