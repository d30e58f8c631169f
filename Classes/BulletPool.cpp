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
    return bullet;
}

bool BulletPool::isObjectFree(vx::Ref* object) { return static_cast<Bullet*>(object)->getParent() == nullptr; }

int BulletPool::indexOfObject(vx::Ref* object) { return static_cast<Bullet*>(object)->getIndex(); }
