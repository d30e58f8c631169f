#pragma once
// What a bullet can hit: the player's fighter (hit by enemy bullets) and the
// enemies (hit by the player's). Bullets call these and nothing else of
// their targets, so renaming one fails to compile instead of silently
// stopping the hits. A mix-in interface: it owns nothing and is not
// reference-counted.
#include <limits>

#include "BulletShooter.hpp"
#include "engine/math/Types.hpp"

class Bullet;

class HitTarget : public BulletShooter {
public:
    // A reach for targets that give no bound: every bullet is tested.
    static constexpr float kReachAnywhere = std::numeric_limits<float>::infinity();

    // True when `point` (world coordinates, a sample of the bullet's step) hits.
    virtual bool isHurt(Bullet* bullet, const vx::Point& point) = 0;
    // How far from the target's position isHurt can hold now (negative:
    // nowhere), so that bullets farther off skip the call.
    virtual float getHitReach() const = 0;
    // The hit lands: damage, flashes, sounds.
    virtual void hurtByBullet(Bullet* bullet) = 0;
    // A homing bullet chose this target: shows the lock marker.
    virtual void showLocked() = 0;
};
