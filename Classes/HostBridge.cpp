/*
 * One owning slot, filled by install() and read afresh by each current(), decides who answers.
 */
#include "HostBridge.hpp"

#include "engine/base/Log.hpp"

namespace {

std::unique_ptr<HostBridge>& installed()
{
    // Built on first use, so even static initialisers may call install().
    static std::unique_ptr<HostBridge> bridge;
    return bridge;
}

} // namespace

HostBridge& HostBridge::current()
{
    if (installed())
        return *installed();
    static HostBridge hostless;
    return hostless;
}

// Destroys the previous bridge: references from current() must not outlive this.
void HostBridge::install(std::unique_ptr<HostBridge> bridge) { installed() = std::move(bridge); }

void HostBridge::showAD(int code) { VX_LOG_DEBUG("host: advertisement %d", code); }
