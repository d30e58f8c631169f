#pragma once
// The small flickering tail some pattern bullets carry below them. A child of
// its bullet (retained by it and by the bullet's tail member) from the shot
// until the bullet explodes or dies, which ends it with over().
#include "engine/sprites/Sprite.hpp"

class BulletTail : public vx::Sprite {
public:
    static constexpr const char* kFrameName = "tail.png";
    static constexpr float kAnchorY = 0.8f;
    static constexpr float kShrinkScale = 0.8f;
    static constexpr float kGrowScale = 1.2f;
    static constexpr float kFlickerStep = 0.05f;

    static BulletTail* create();
    bool init() override;
    // Ends the tail; a second call is reported and ends it again.
    void over();
    virtual void onOver();
    bool isOver() const { return m_over; }

private:
    bool m_over = false;
};
