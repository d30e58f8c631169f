/*
 * Steers a control target from touches and, on every update, from keys or a gamepad stick. A touch
 * that begins inside the layer's box turns tracking on, and its points go through the virtual
 * moveTarget, so a subclass can change what a point means. Key steering calls the target's moveBy
 * directly and bypasses moveTarget.
 */
#include "TC_FollowFinger.hpp"

#include "engine/input/Keyboard.hpp"

namespace {

bool anyDown(const vx::KeyboardDispatcher& keys, const char* a, const char* b, const char* c)
{
    return keys.isKeyDown(a) || keys.isKeyDown(b) || keys.isKeyDown(c);
}

} // namespace

TC_FollowFinger* TC_FollowFinger::create() { return vx::createAutoreleased<TC_FollowFinger>(); }

bool TC_FollowFinger::init()
{
    if (!vx::Layer::init())
        return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // Before the target's own update, so a key press moves it the same frame.
    scheduleUpdateWithPriority(kUpdatePriority);
    return true;
}

void TC_FollowFinger::moveTarget(const vx::Point& point)
{
    if (m_controlTarget)
        m_controlTarget->moveTo(point);
}

bool TC_FollowFinger::onTouchBegan(const vx::Touch& touch)
{
    // The bounding box is in the parent's space, while moveTarget gets points in this layer's own
    // space.
    const vx::Point inParent = getParent() ? getParent()->convertToNodeSpace(touch.getLocation()) : touch.getLocation();
    if (!getBoundingBox().containsPoint(inParent))
        return false;
    m_tracking = true;
    moveTarget(convertToNodeSpace(touch.getLocation()));
    return true;
}

void TC_FollowFinger::onTouchMoved(const vx::Touch& touch)
{
    if (m_tracking)
        moveTarget(convertToNodeSpace(touch.getLocation()));
}

void TC_FollowFinger::onTouchEnded(const vx::Touch&) { m_tracking = false; }

vx::Point TC_FollowFinger::desktopDirection()
{
    const vx::KeyboardDispatcher& keys = vx::KeyboardDispatcher::shared();
    vx::Point dir;
    if (anyDown(keys, "left", "a", "pad-left"))
        dir.x -= 1;
    if (anyDown(keys, "right", "d", "pad-right"))
        dir.x += 1;
    if (anyDown(keys, "up", "w", "pad-up"))
        dir.y += 1;
    if (anyDown(keys, "down", "s", "pad-down"))
        dir.y -= 1;
    // Opposite keys cancel out and fall through to the stick. Up with right gives (1, 1),
    // normalized to about (0.71, 0.71), so diagonals are no faster.
    if (!(dir == vx::Point{}))
        return dir.normalized();

    const vx::Point stick = keys.getStick();
    const float deflection = stick.length();
    if (deflection < kStickDeadZone)
        return {};
    return deflection > 1 ? stick / deflection : stick;
}

void TC_FollowFinger::update(float dt)
{
    if (!m_controlTarget)
        return;
    const vx::Point dir = desktopDirection();
    if (dir == vx::Point{})
        return;
    // A held key at dt = 1/60 moves the target 360 / 60 = 6 points.
    m_controlTarget->moveBy(dir * (kKeySteerSpeed * dt));
}
