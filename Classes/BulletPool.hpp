#pragma once
// The pool every bullet comes from.
//
// Ownership: the pool owns every bullet from creation to purgeData().
//
// It also runs them: the bullets that have a layer are kept in the order
// they were put in one, and one per-frame update of the pool, after the
// game's own updates, steps each of them that is running (in a scene that
// is not paused). A bullet at rest in the pool costs the frame nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "BulletFlight.hpp"

#include "extension/advance/SharedPool.hpp"

class Bullet;
namespace vx {
class Node;
}

class BulletPool : public SharedPool<BulletPool> {
public:
    // shared() and exists(): SharedPool.
    // Kills every bullet in play, then destroys the pool and its bullets.
    static void purgeData();

    Bullet* getBullet();
    void freeBullet(Bullet* bullet);
    // Kills every bullet still in play (the stage leaving, the previews).
    void clear();

    // After the game's per-frame updates (priority 0): bullets test where
    // the fighter and the enemies are in this frame. A bullet fired during a
    // frame takes its first step in the next.
    static constexpr int kFlightPriority = 1;

    // A pooled bullet gained or lost its parent (Bullet::parentChanged).
    void noteParent(Bullet* bullet);
    // One frame of every bullet that was in flight at the previous one.
    void updateFlying(float dt);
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
    // By a sixteenth (at least START_SIZE): tens of thousands of bullets are
    // most of the game's memory, and doubling left up to half of them
    // unused. The bullets are made one by one in their arenas, so growing
    // never moves one in flight.
    int grownCount(int count) const override;

private:
    BulletPool() = default;
    ~BulletPool() override;
    bool init();
    void setFree(int index, bool free);
    void startFlying(Bullet* bullet);
    void stopFlying(Bullet* bullet);
    void keep(size_t from, size_t to)
    {
        if (from != to)
            m_flying[to] = m_flying[from];
    }
    void prefetchAhead(size_t i, size_t count) const;
    // Steps the first `count`; returns how many are left, closed up.
    template <bool Prefetch>
    size_t stepFlying(size_t count, float dt);

    // The first free bullet in [from, to), or -1.
    int firstFree(int from, int to) const;

    static constexpr size_t kWordBits = 64;
    static constexpr int kGrowthDivisor = 16;

    // Bit i: bullet i has no parent, which is what "free" means here.
    std::vector<uint64_t> m_freeBits;
    // Bit w: word w of m_freeBits has a free bullet, so that a search past
    // thousands in flight skips 4,096 of them a word.
    std::vector<uint64_t> m_freeWords;
    // How many bullets ahead of the step their memory is asked for: far
    // enough for it to arrive, near enough to stay in the cache (measured:
    // 16 halves the step at 100,000 against 8, and equals 32).
    static constexpr size_t kPrefetchAhead = 16;
    static constexpr size_t kPrefetchNear = 8;
    // From this many bullets in flight on (about 4 MB of them) their lines
    // are asked for ahead; fewer stay in the cache from frame to frame.
    static constexpr size_t kPrefetchFrom = 4096;
    // A bullet in flight and its flight state, read together by the step.
    struct Flying {
        Bullet* bullet; // weak: the pool owns it
        BulletFlight* flight;
        // Weak: the bullet's parent, which holds it while the entry does
        // (leaving it, the bullet leaves the list). A bullet runs when its
        // layer does, so the step need not read the node.
        vx::Node* layer;
        uint16_t ticket; // the state's when listed: a hole once they differ
        bool holds() const { return flight->ticket == ticket; }
    };
    // In the order they were put in a layer; the holes deaths leave stay
    // until the next step closes them.
    std::vector<Flying> m_flying;
    // The bullets from m_joinFrom on were put in a layer during tick m_joinTick.
    unsigned long m_joinTick = 0;
    size_t m_joinFrom = 0;
    friend class vx::Ref;
    friend class SharedPool<BulletPool>;
};
