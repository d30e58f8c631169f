/*
 * Passes the game's exit request to the callback given at construction, and does nothing when that
 * is null.
 */
#include "host/desktop/DesktopHostBridge.hpp"

void DesktopHostBridge::exitGame()
{
    if (m_onExit)
        m_onExit();
}
