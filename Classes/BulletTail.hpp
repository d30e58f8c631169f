#pragma once
// The small flickering tail some pattern bullets carry below them. A child of
// its bullet (retained by it and by the bullet's tail member) from the shot
// until the bullet explodes or dies, which ends it with over().
//
// Ended tails go back to a free list (obtain / recycle), so tailed shots
// allocate nothing once the list is warm; the list retains them until
// purgeFreeList() (the bullet pool's purge).
#include "engine/base/RefPtr.hpp"
#include "engine/sprites/Sprite.hpp"

class BulletTail : public vx::Sprite {
public:
    static constexpr const char* kFrameName = "tail.png";
    static constexpr float kAnchorY = 0.8f;
    static constexpr float kShrinkScale = 0.8f;
    static constexpr float kGrowScale = 1.2f;
    static constexpr float kFlickerStep = 0.05f;

    static BulletTail* create();
    // A tail as create() makes it: from the free list when it has one.
    static vx::RefPtr<BulletTail> obtain();
    // Takes back a tail that has left its bullet; one still in a node is ignored.
    static void recycle(BulletTail* tail);
    static void purgeFreeList();
    static size_t freeListSize();
    bool init() override;
    // Ends the tail; a second call is reported and ends it again.
    void over();
    virtual void onOver();
    bool isOver() const { return m_over; }

private:
    bool m_over = false;
    vx::RefPtr<vx::Ref> m_flicker; // the forever action, run again on reuse
};
