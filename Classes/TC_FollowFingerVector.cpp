/*
 * Turns successive finger points into displacements for the target, keeping the previous point in
 * m_lastPoint and resetting it when a touch ends or is cancelled, so two touches are never joined.
 */
#include "TC_FollowFingerVector.hpp"

TC_FollowFingerVector* TC_FollowFingerVector::create() { return vx::createAutoreleased<TC_FollowFingerVector>(); }

void TC_FollowFingerVector::moveTarget(const vx::Point& point)
{
    if (!m_controlTarget)
        return;
    if (!(m_lastPoint == kNoPoint))
        m_controlTarget->moveBy(point - m_lastPoint);
    m_lastPoint = point;
}

void TC_FollowFingerVector::onTouchEnded(const vx::Touch& touch)
{
    TC_FollowFinger::onTouchEnded(touch);
    m_lastPoint = kNoPoint;
}

void TC_FollowFingerVector::onTouchCancelled(const vx::Touch& touch)
{
    TC_FollowFinger::onTouchEnded(touch);
    m_lastPoint = kNoPoint;
}
