/*
 * Moves one control target from two independent inputs. A touch that begins inside the layer's box
 * is tracked until it ends, each point going through the virtual moveTarget in the layer's own
 * coordinates. Separately, update polls keys and stick and shifts the target by a step, so both
 * inputs can act in one frame.
 */
#include "TC_FollowFinger.hpp"

#include "GameWorld.hpp"
#include "engine/input/Keyboard.hpp"

namespace {

// The action's bound key, its letter of WASD (unless another action has
// taken that letter) and the pad's direction.
bool held(const vx::KeyboardDispatcher& keys, const KeyBindings& bindings, KeyAction action, const char* letter,
          const char* pad)
{
    // With "a" bound to another action, "a" no longer steers left, but the bound key and the pad
    // still do.
    return keys.isKeyDown(bindings.of(action)) || (!bindings.isBound(letter) && keys.isKeyDown(letter)) ||
           keys.isKeyDown(pad);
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
    // The bounding box is in the parent's space, so the hit test needs this conversion, while
    // moveTarget gets layer coordinates.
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
    const KeyBindings& bindings = GameWorld::currentOptions().keys;
    if (held(keys, bindings, KeyAction::Left, "a", "pad-left"))
        dir.x -= 1;
    if (held(keys, bindings, KeyAction::Right, "d", "pad-right"))
        dir.x += 1;
    if (held(keys, bindings, KeyAction::Up, "w", "pad-up"))
        dir.y += 1;
    if (held(keys, bindings, KeyAction::Down, "s", "pad-down"))
        dir.y -= 1;
    // Opposite keys cancel to zero and fall through to the stick. Normalizing keeps diagonals no
    // faster: (1, 1) becomes about (0.71, 0.71).
    if (!(dir == vx::Point{}))
        return dir.normalized();

    const vx::Point stick = keys.getStick();
    const float deflection = stick.length();
    if (deflection < kStickDeadZone)
        return {};
    // Only deflections beyond 1 are scaled down; (0.5, 0) stays as is and steers at half speed.
    return deflection > 1 ? stick / deflection : stick;
}

void TC_FollowFinger::update(float dt)
{
    if (!m_controlTarget)
        return;
    const vx::Point dir = desktopDirection();
    if (dir == vx::Point{})
        return;
    // Scaling by dt keeps the speed independent of frame rate: a full deflection over 1/60 s moves
    // 6 points.
    m_controlTarget->moveBy(dir * (kKeySteerSpeed * dt));
}
