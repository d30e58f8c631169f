#pragma once
// A window's focus and minimised state as the application hears of it. The
// application is in the background while the window is minimised or has lost
// the focus; each change of the background reaches it once, before the focus
// change that caused it. Every call goes through the input journal
// (dispatchWindowEvent), so that a recording keeps it and a replay makes the
// same calls in the same order. The desktop window and the headless scripts
// both drive one; a window starts focused and shown.
#include "engine/platform/Application.hpp"

namespace vx {

class WindowFocus {
public:
    explicit WindowFocus(Application& app) : m_app(app) {}

    // False when the window already had that focus (nothing is told).
    bool setFocused(bool focused);
    void setMinimised(bool minimised);
    bool isFocused() const { return m_focused; }

private:
    void updateBackground();

    Application& m_app;
    bool m_focused = true;
    bool m_minimised = false;
    bool m_background = false;
};

} // namespace vx
