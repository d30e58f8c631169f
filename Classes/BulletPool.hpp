#pragma once
// The pool every bullet comes from.
//
// Ownership: the pool owns every bullet from creation to purgeData().
#include <cstdint>
#include <vector>

#include "extension/advance/SharedPool.hpp"

class Bullet;

class BulletPool : public SharedPool<BulletPool> {
public:
    // shared() and exists(): SharedPool.
    // Kills every bullet in play, then destroys the pool and its bullets.
    static void purgeData();

    Bullet* getBullet();
    void freeBullet(Bullet* bullet);
    // Kills every bullet still in play (the stage leaving, the previews).
    void clear();

    // A pooled bullet gained or lost its parent (Bullet::parentChanged).
    void noteParent(const Bullet* bullet);
    // The search that asks every bullet in turn, which the kept set of
    // free bullets must answer like (the tests compare them).
    int freeOffsetByAsking(int start) { return BasePool::freeOffsetFrom(start); }
    // From the set of free bullets: with tens of thousands in play, asking
    // each one (a load of a cold object) would cost more than its frame.
    int freeOffsetFrom(int start) override;

protected:
    vx::Ref* createNewObject(int index) override;
    bool isObjectFree(vx::Ref* object) override;
    int indexOfObject(vx::Ref* object) override;

private:
    BulletPool() = default;
    void setFree(int index, bool free);

    // Bit i: bullet i has no parent, which is what "free" means here.
    std::vector<uint64_t> m_freeBits;
    friend class vx::Ref;
    friend class SharedPool<BulletPool>;
};
