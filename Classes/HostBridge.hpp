#pragma once
// The host layer's five calls, behind one interface: on Android they go to
// the Java host through JNI; on the desktop, where no Java VM exists, the
// desktop bridge answers them natively.
#include <memory>

class HostBridge {
public:
    virtual ~HostBridge() = default;
    virtual bool isMusicEnable() = 0;
    virtual bool isEnterLogoScene() = 0;
    virtual bool isShowMoreGame() = 0;
    virtual void exitGame() = 0;
    virtual void showAD(int code) = 0;

    // The bridge in use: JNI once a Java VM is known, else the desktop one.
    static HostBridge& current();
    // Replaces the bridge (the desktop host installs its own); null restores the default.
    static void install(std::unique_ptr<HostBridge> bridge);
};

// Answers of a desktop machine: music unless muted, no "more games", exit
// asks the host to close its window, advertisement codes only logged.
class DesktopHostBridge : public HostBridge {
public:
    explicit DesktopHostBridge(bool muted = false, void (*onExit)() = nullptr) : m_muted(muted), m_onExit(onExit) {}
    bool isMusicEnable() override { return !m_muted; }
    bool isEnterLogoScene() override { return false; }
    bool isShowMoreGame() override { return false; }
    void exitGame() override;
    void showAD(int code) override;

private:
    bool m_muted;
    void (*m_onExit)();
};
