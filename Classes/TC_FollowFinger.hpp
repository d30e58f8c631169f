#pragma once
// The steering layer: a full-screen layer that takes the touches nothing
// above it claimed and turns them into steering of its control target, and
// on desktops also steers the target with the arrow keys, WASD, the
// gamepad's direction pad and its left stick (docs/controls.md). This base
// sends the target to the finger; TC_FollowFingerVector moves the target by
// the finger's displacement instead.
//
// Ownership: the control target is not owned (the stage owns the fighter and
// this layer alike, in the same gaming layer). Pausing the gaming layer stops
// both touch and key steering.
#include "Control_Protocol.hpp"
#include "engine/scene/Scene.hpp"

class TC_FollowFinger : public vx::Layer {
public:
    static constexpr int kTouchPriority = 3;
    // Key and stick steering speed, in points a second: about what a
    // relaxed finger drag gives.
    static constexpr float kKeySteerSpeed = 360;
    // Stick deflections below this are treated as rest (worn sticks drift).
    static constexpr float kStickDeadZone = 0.2f;
    static constexpr int kUpdatePriority = -1;

    static TC_FollowFinger* create();
    bool init() override;

    virtual void setControlTarget(Control_Protocol* target) { m_controlTarget = target; }
    virtual void moveTarget(const vx::Point& point);

    Control_Protocol* getControlTarget() const { return m_controlTarget; }
    bool isTracking() const { return m_tracking; }

    bool onTouchBegan(const vx::Touch& touch) override;
    void onTouchMoved(const vx::Touch& touch) override;
    void onTouchEnded(const vx::Touch& touch) override;

    // Desktop steering: one step of the keys and the stick.
    void update(float dt) override;
    // Where the keys (else the stick) point, x right and y up, of length at
    // most 1: the keys give a unit vector, the stick its deflection.
    static vx::Point desktopDirection();

protected:
    Control_Protocol* m_controlTarget = nullptr; // weak
    bool m_tracking = false;
};
