#include "ExplodePool.hpp"

ExplodePool* ExplodePool::s_single = nullptr;

ExplodePool* ExplodePool::shared()
{
    if (!s_single) {
        s_single = new ExplodePool();
        s_single->init();
    }
    return s_single;
}

void ExplodePool::purge()
{
    if (!s_single)
        return;
    // Over a copy of the references: a sprite taken off its layer must not go mid-loop.
    const std::vector<vx::RefPtr<vx::Ref>> sprites = s_single->getArray();
    for (const auto& object : sprites) {
        auto* sprite = static_cast<Explode*>(object.get());
        sprite->stopAllActions();
        if (sprite->getParent())
            sprite->removeFromParentAndCleanup(true);
    }
    ExplodePool* pool = s_single;
    s_single = nullptr;
    pool->release();
}

vx::Ref* ExplodePool::createNewObject(int index)
{
    Explode* sprite = Explode::create();
    sprite->setIndex(index);
    return sprite;
}

bool ExplodePool::isObjectFree(vx::Ref* object) { return static_cast<Explode*>(object)->getParent() == nullptr; }

int ExplodePool::indexOfObject(vx::Ref* object) { return static_cast<Explode*>(object)->getIndex(); }
