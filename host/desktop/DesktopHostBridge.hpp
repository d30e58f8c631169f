#pragma once
// The host bridge of a desktop machine, where no Java VM exists: music
// unless muted, no "more games", exit asks the host to close its window,
// advertisement codes only logged.
#include <memory>

#include "HostBridge.hpp"

class DesktopHostBridge : public HostBridge {
public:
    explicit DesktopHostBridge(bool muted = false, void (*onExit)() = nullptr) : m_muted(muted), m_onExit(onExit) {}
    bool isMusicEnable() override { return !m_muted; }
    void exitGame() override;

private:
    bool m_muted;
    void (*m_onExit)();
};

// The bridge of a run on this machine (a window or headless): the menu's
// close button ends the run the way a closed window does.
std::unique_ptr<HostBridge> makeDesktopHostBridge(bool muted);
