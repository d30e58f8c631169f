#pragma once
// A bullet's hit explosion as one action: it scales the bullet to
// Bullet::kExplodeGrow and fades it out over Bullet::kExplodeTime, and calls
// Bullet::onExplodeFinished once Bullet::kExplodeDie has passed. Each frame
// it does what a scale-to, a fade-to and a sequence of a delay and a call,
// run in that order, would do, with the same arithmetic, so the bullet looks
// the same to the last bit and dies in the same frame; but the action
// manager steps one action instead of three (every hit runs one for nine
// frames, and a crowded screen has dozens running).
#include "engine/actions/Action.hpp"

class BulletExplosion final : public vx::FiniteTimeAction {
public:
    static BulletExplosion* create();
    bool init();

    void startWithTarget(vx::Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_shown && m_finished; }

private:
    double m_time = 0; // summed in double, as interval actions sum theirs
    float m_startScaleX = 1, m_startScaleY = 1;
    float m_startOpacity = 255;
    bool m_shown = false; // grown and faded
    bool m_finished = false;
};
