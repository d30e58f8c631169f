#include "BulletPool.hpp"

#include "Bullet.hpp"
#include "BulletTail.hpp"
#include "engine/base/Log.hpp"

void BulletPool::purgeData()
{
    if (!exists())
        return;
    shared()->clear();
    destroyShared<Bullet>([](Bullet* bullet) {
        bullet->setModel(nullptr);
        bullet->dropEvents();
        bullet->unscheduleUpdate();
        bullet->stopAllActions();
    });
    EventShell::purgeFreeList();
    Bullet::purgeExplodeActions();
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
    bullet->setIndex(index);
    setFree(index, bullet->getParent() == nullptr);
    return bullet;
}

void BulletPool::setFree(int index, bool free)
{
    if (index < 0)
        return;
    const auto word = static_cast<size_t>(index) / 64;
    if (word >= m_freeBits.size())
        m_freeBits.resize(word + 1, 0);
    const uint64_t bit = uint64_t{1} << (static_cast<unsigned>(index) % 64);
    m_freeBits[word] = free ? m_freeBits[word] | bit : m_freeBits[word] & ~bit;
}

void BulletPool::noteParent(const Bullet* bullet)
{
    const int index = bullet->getIndex();
    const auto& objects = getArray();
    // Only the pool's own bullet of that index (a bullet made outside the
    // pool, or one being made, is not in the set).
    if (index < 0 || static_cast<size_t>(index) >= objects.size() ||
        objects[static_cast<size_t>(index)].get() != bullet)
        return;
    setFree(index, bullet->getParent() == nullptr);
}

int BulletPool::freeOffsetFrom(int start)
{
    const int n = getObjectCount();
    if (n == 0)
        return -1;
    // The first set bit in [from, to), or -1.
    auto firstSet = [this](int from, int to) {
        for (int i = from; i < to;) {
            const auto word = static_cast<size_t>(i) / 64;
            const unsigned shift = static_cast<unsigned>(i) % 64;
            const uint64_t bits = word < m_freeBits.size() ? m_freeBits[word] >> shift : 0;
            if (bits != 0) {
                const int found = i + __builtin_ctzll(bits);
                return found < to ? found : -1;
            }
            i += 64 - static_cast<int>(shift);
        }
        return -1;
    };
    int found = firstSet(start, n);
    if (found >= 0)
        return found - start;
    found = firstSet(0, start);
    return found >= 0 ? found + n - start : -1;
}

bool BulletPool::isObjectFree(vx::Ref* object) { return static_cast<Bullet*>(object)->getParent() == nullptr; }

int BulletPool::indexOfObject(vx::Ref* object) { return static_cast<Bullet*>(object)->getIndex(); }
