/*
 * Turns the game's exit into a stop request; a bridge without a callback ignores it.
 */
#include "host/desktop/DesktopHostBridge.hpp"

#include "engine/platform/StopRequest.hpp"

void DesktopHostBridge::exitGame()
{
    if (m_onExit)
        m_onExit();
}

std::unique_ptr<HostBridge> makeDesktopHostBridge(bool muted)
{
    return std::make_unique<DesktopHostBridge>(muted, [] { vx::requestStop(); });
}
