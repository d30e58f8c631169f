/*
 * Merges mouse and finger input into one touch with a strict begin, move, end or cancel sequence.
 * Points arrive in drawable pixels and leave in design space, so setGeometry must have run before
 * the first event.
 */
#include "host/desktop/SingleTouch.hpp"

#include "engine/director/Director.hpp"
#include "engine/input/Touch.hpp"
#include "host/desktop/Letterbox.hpp"

namespace vxhost {

namespace {
constexpr int kTouchId = 0; // mouse and finger are the one touch
} // namespace

void SingleTouch::setGeometry(const vx::Viewport& viewport, int drawableHeight)
{
    m_viewport = viewport;
    m_drawableHeight = drawableHeight;
}

vx::Point SingleTouch::toDesign(vx::Point drawable) const
{
    return drawableToDesign(drawable, m_drawableHeight, m_viewport, vx::Director::shared().getWinSize());
}

void SingleTouch::down(vx::Point drawable)
{
    // A press on the black bars starts nothing, and its later moves and release are then ignored
    // too.
    if (m_touching || !viewportContains(m_viewport, drawable, m_drawableHeight))
        return;
    m_touching = true;
    vx::TouchDispatcher::shared().touchBegan(kTouchId, toDesign(drawable));
}

void SingleTouch::move(vx::Point drawable)
{
    // The viewport is not tested here or in up, so a drag that leaves it still moves and ends
    // properly.
    if (m_touching)
        vx::TouchDispatcher::shared().touchMoved(kTouchId, toDesign(drawable));
}

void SingleTouch::up(vx::Point drawable)
{
    if (!m_touching)
        return;
    m_touching = false;
    vx::TouchDispatcher::shared().touchEnded(kTouchId, toDesign(drawable));
}

void SingleTouch::cancel()
{
    if (!m_touching)
        return;
    m_touching = false;
    // m_last is already in design space, converted when it was noted.
    vx::TouchDispatcher::shared().touchCancelled(kTouchId, m_last);
}

void SingleTouch::finger(const SDL_TouchFingerEvent& f, int drawableWidth, int drawableHeight)
{
    const vx::Point p{f.x * static_cast<float>(drawableWidth), f.y * static_cast<float>(drawableHeight)};
    if (f.type == SDL_FINGERDOWN) {
        if (m_touching)
            return; // one touch at a time
        m_finger = f.fingerId;
        note(p);
        down(p);
        return;
    }
    // Lifting a second finger must not end the first one's touch.
    if (!m_touching || f.fingerId != m_finger)
        return;
    note(p);
    if (f.type == SDL_FINGERMOTION)
        move(p);
    else
        up(p);
}

} // namespace vxhost
