/*
 * Each call sets its flag before the hook, so onActivate() and onClose() already see the new
 * state.
 */
#include "IActivateProtocol.hpp"

#include "engine/base/Log.hpp"

void IActivateProtocol::activate()
{
    VX_ASSERT(!m_activated, "already activated!");
    m_activated = true;
    onActivate();
}

void IActivateProtocol::close()
{
    VX_ASSERT(!m_released, "already released!");
    m_released = true;
    onClose();
}
