#include "BulletExplosion.hpp"

#include <algorithm>
#include <cstdint>

#include "Bullet.hpp"

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

BulletExplosion* BulletExplosion::create() { return vx::createAutoreleased<BulletExplosion>(); }

bool BulletExplosion::init()
{
    m_duration = std::max(Bullet::kExplodeTime, Bullet::kExplodeDie);
    return true;
}

void BulletExplosion::startWithTarget(vx::Node* target)
{
    vx::FiniteTimeAction::startWithTarget(target);
    m_time = 0;
    m_startScaleX = target->getScaleX();
    m_startScaleY = target->getScaleY();
    m_startOpacity = target->getOpacity();
    m_shown = m_finished = false;
}

void BulletExplosion::step(float dt)
{
    m_time += dt;
    if (!m_shown) {
        // The grow and the fade last as long, so they go as far (the scale
        // first, as the scale-to ran before the fade-to).
        const float t = vx::ActionInterval::progressAt(m_time, Bullet::kExplodeTime);
        m_target->setScaleX(lerp(m_startScaleX, Bullet::kExplodeGrow, t));
        m_target->setScaleY(lerp(m_startScaleY, Bullet::kExplodeGrow, t));
        m_target->setOpacity(static_cast<uint8_t>(lerp(m_startOpacity, 0, t)));
        m_shown = vx::ActionInterval::endedAt(m_time, Bullet::kExplodeTime);
    }
    if (m_finished)
        return;
    // As a sequence of the delay and the call sees its progress: the call
    // runs once the delay's share of the whole has passed.
    const float t = vx::ActionInterval::progressAt(m_time, Bullet::kExplodeDie);
    const float time = t * Bullet::kExplodeDie;
    if (t < 1 && time + vx::ActionInterval::kTimeEpsilon < Bullet::kExplodeDie)
        return;
    m_finished = true;
    static_cast<Bullet*>(m_target)->onExplodeFinished(); // may stop this action
}
