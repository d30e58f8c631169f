#pragma once
// Relative finger steering: the target moves by the same displacement as the
// finger, wherever on the screen the finger is. The first point of a touch
// only records where the finger is, so the target never jumps to the finger.
#include "TC_FollowFinger.hpp"

class TC_FollowFingerVector : public TC_FollowFinger {
public:
    // "No finger yet": far outside any screen.
    static constexpr vx::Point kNoPoint{-1000, -1000};

    static TC_FollowFingerVector* create();

    void moveTarget(const vx::Point& point) override;
    void onTouchEnded(const vx::Touch& touch) override;
    void onTouchCancelled(const vx::Touch& touch) override;

    vx::Point getLastPoint() const { return m_lastPoint; }

private:
    vx::Point m_lastPoint = kNoPoint;
};
