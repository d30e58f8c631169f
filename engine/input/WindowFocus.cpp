/*
 * Turns the window's focused and minimised states into application events, sent only on a real
 * change; a window that is minimised or unfocused counts as in the background.
 */
#include "engine/input/WindowFocus.hpp"

#include "engine/input/InputJournal.hpp"

namespace vx {

bool WindowFocus::setFocused(bool focused)
{
    if (m_focused == focused)
        return false;
    m_focused = focused;
    // Losing focus while not minimised sends Background first, then FocusLost.
    updateBackground();
    dispatchWindowEvent(m_app, focused ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost);
    return true;
}

void WindowFocus::setMinimised(bool minimised)
{
    m_minimised = minimised;
    updateBackground();
}

void WindowFocus::updateBackground()
{
    const bool background = m_minimised || !m_focused;
    if (background == m_background)
        return;
    m_background = background;
    dispatchWindowEvent(m_app, background ? InputEvent::Kind::Background : InputEvent::Kind::Foreground);
}

} // namespace vx
