#include "BulletPool.hpp"

#include <algorithm>
#include <new>

#include "Bullet.hpp"
#include "BulletTail.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/SlabArena.hpp"
#include "engine/scheduler/Scheduler.hpp"

bool BulletPool::init()
{
    vx::Scheduler::shared().scheduleUpdate(
        this, kFlightPriority, false, [](void* pool, float dt) { static_cast<BulletPool*>(pool)->updateFlying(dt); });
    return BasePool::init();
}

void BulletPool::purgeData()
{
    if (!exists())
        return;
    shared()->clear();
    vx::Scheduler::shared().unscheduleUpdate(shared());
    destroyShared<Bullet>([](Bullet* bullet) {
        bullet->setModel(nullptr);
        bullet->dropEvents();
        bullet->stopAllActions();
    });
    EventShell::purgeFreeList();
    Bullet::purgeExplodeActions();
    Bullet::purgeShotStates();
    BulletTail::purgeFreeList();
    BulletCommandAction::purgeFreeList();
    EmitterCommandAction::purgeFreeList();
}

Bullet* BulletPool::getBullet()
{
    auto* bullet = static_cast<Bullet*>(get());
    if (bullet->getParent())
        VX_ASSERT(false, "error!");
    return bullet;
}

void BulletPool::freeBullet(Bullet* bullet)
{
    if (!bullet) {
        VX_ASSERT(false, "bullet is null!");
        return;
    }
    if (bullet->getParent())
        VX_ASSERT(false, "bullet cannot have parent!");
    free(bullet);
}

void BulletPool::clear()
{
    // By index: dying bullets do not change the array, only the free stack.
    const auto& objects = getArray();
    for (size_t i = 0; i < objects.size(); ++i) {
        auto* bullet = static_cast<Bullet*>(objects[i].get());
        bullet->setModel(nullptr);
        if (bullet->getParent())
            bullet->die();
    }
}

vx::Ref* BulletPool::createNewObject(int index)
{
    Bullet* bullet = Bullet::create();
    bullet->makeSlots();
    bullet->setIndex(index);
    setFree(index, bullet->getParent() == nullptr);
    // Room for every bullet twice (the ones stepped this frame and the ones
    // joining during it), made while the pool grows, not while they fly.
    const size_t room = 2 * (static_cast<size_t>(index) + 1);
    if (m_flying.capacity() < room)
        m_flying.reserve(std::max(room, 2 * m_flying.capacity()));
    return bullet;
}

BulletPool::~BulletPool() = default;

void BulletPool::setFree(int index, bool free)
{
    if (index < 0)
        return;
    const auto word = static_cast<size_t>(index) / kWordBits;
    if (word >= m_freeBits.size()) {
        m_freeBits.resize(word + 1, 0);
        m_freeWords.resize(word / kWordBits + 1, 0);
    }
    const uint64_t bit = uint64_t{1} << (static_cast<unsigned>(index) % kWordBits);
    m_freeBits[word] = free ? m_freeBits[word] | bit : m_freeBits[word] & ~bit;
    const uint64_t wordBit = uint64_t{1} << (word % kWordBits);
    uint64_t& words = m_freeWords[word / kWordBits];
    words = m_freeBits[word] != 0 ? words | wordBit : words & ~wordBit;
}

void BulletPool::noteParent(Bullet* bullet)
{
    const int index = bullet->getIndex();
    const auto& objects = getArray();
    // Only the pool's own bullet of that index (a bullet made outside the
    // pool, or one being made, is not in the set).
    if (index < 0 || static_cast<size_t>(index) >= objects.size() ||
        objects[static_cast<size_t>(index)].get() != bullet)
        return;
    const bool free = bullet->getParent() == nullptr;
    setFree(index, free);
    if (free)
        stopFlying(bullet);
    else
        startFlying(bullet);
}

void BulletPool::startFlying(Bullet* bullet)
{
    BulletFlight& flight = bullet->flight();
    if (flight.listed)
        stopFlying(bullet); // moved straight to another layer: listed anew
    // Like a per-frame update scheduled now: put in a layer during a frame,
    // a bullet takes its first step in the next; between frames, in the next.
    const vx::Scheduler& scheduler = vx::Scheduler::shared();
    if (scheduler.inTick() && m_joinTick != scheduler.ticks()) {
        m_joinTick = scheduler.ticks();
        m_joinFrom = m_flying.size();
    }
    flight.listed = true;
    ++flight.ticket;
    m_flying.push_back({bullet, &flight, bullet->getParent(), flight.ticket});
}

void BulletPool::stopFlying(Bullet* bullet)
{
    // Its entry becomes a hole, closed by the next step: removing in place
    // would move every later bullet for each death.
    BulletFlight& flight = bullet->flight();
    if (!flight.listed)
        return;
    flight.listed = false;
    ++flight.ticket;
}

void BulletPool::updateFlying(float dt)
{
    // Bullets keep their order: the survivors close up the holes as they
    // are stepped. Those put in a layer earlier in this frame join behind,
    // unstepped: a bullet is seen where it was fired before it moves.
    Bullet::beginFrame();
    const bool joining = m_joinTick == vx::Scheduler::shared().ticks();
    const size_t count = joining ? std::min(m_joinFrom, m_flying.size()) : m_flying.size();
    // Asking for memory ahead pays only when the bullets do not fit the cache.
    size_t kept = count >= kPrefetchFrom ? stepFlying<true>(count, dt) : stepFlying<false>(count, dt);
    for (size_t i = count; i < m_flying.size(); ++i)
        if (m_flying[i].holds())
            keep(i, kept++);
    // Deaths behind the survivors in this frame stay holes until the next.
    m_flying.resize(kept);
}

template <bool Prefetch>
size_t BulletPool::stepFlying(size_t count, float dt)
{
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        if constexpr (Prefetch)
            prefetchAhead(i, count);
        // What the step needs, read before it: a step may fire bullets, and
        // the list may grow and move (keep reads the entry anew).
        const Flying& entry = m_flying[i];
        BulletFlight* flight = entry.flight;
        const uint16_t ticket = entry.ticket;
        if (flight->ticket != ticket)
            continue;
        if (vx::Node* layer = entry.layer; layer->isRunning())
            entry.bullet->stepInline(*flight, layer, dt);
        if (flight->ticket != ticket)
            continue; // left its layer in its step
        keep(i, kept++);
    }
    return kept;
}

// In two stages, the second reading only what the first brought in: the
// flight state, then for bullets with running commands their list.
[[gnu::always_inline]] inline void BulletPool::prefetchAhead(size_t i, size_t count) const
{
    if (i + kPrefetchAhead < count) {
        const Flying& far = m_flying[i + kPrefetchAhead];
        __builtin_prefetch(far.flight, 1);
    }
    if (i + kPrefetchNear < count) {
        const Flying& near = m_flying[i + kPrefetchNear];
        if (near.flight->hasCommands)
            near.bullet->prefetchCommands();
    }
}

int BulletPool::firstFree(int from, int to) const
{
    if (from >= to)
        return -1;
    auto word = static_cast<size_t>(from) / kWordBits;
    if (word >= m_freeBits.size())
        return -1;
    // The bullet of the lowest bit of `bits`, whose bit 0 is bullet `base`.
    auto lowest = [to](size_t base, uint64_t bits) {
        const int at = static_cast<int>(base) + __builtin_ctzll(bits);
        return at < to ? at : -1;
    };
    const auto first = static_cast<size_t>(from);
    if (const uint64_t bits = m_freeBits[word] >> (first % kWordBits); bits != 0)
        return lowest(first, bits);
    // The next word with a free bullet, from the words' own bits.
    for (++word; word < m_freeBits.size();) {
        const uint64_t words = m_freeWords[word / kWordBits] >> (word % kWordBits);
        if (words != 0) {
            word += static_cast<size_t>(__builtin_ctzll(words));
            return lowest(word * kWordBits, m_freeBits[word]);
        }
        word = (word / kWordBits + 1) * kWordBits;
    }
    return -1;
}

int BulletPool::freeOffsetFrom(int start)
{
    const int n = getObjectCount();
    if (n == 0)
        return -1;
    int found = firstFree(start, n);
    if (found >= 0)
        return found - start;
    found = firstFree(0, start);
    return found >= 0 ? found + n - start : -1;
}

int BulletPool::grownCount(int count) const { return count + std::max(START_SIZE, count / kGrowthDivisor); }

bool BulletPool::isObjectFree(vx::Ref* object) { return static_cast<Bullet*>(object)->getParent() == nullptr; }

int BulletPool::indexOfObject(vx::Ref* object) { return static_cast<Bullet*>(object)->getIndex(); }
