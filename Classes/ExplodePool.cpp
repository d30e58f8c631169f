/*
 * Makes the pool's sprites, numbers each with the index the pool passes in, and judges one free by
 * its missing parent.
 */
#include "ExplodePool.hpp"

void ExplodePool::purge() { destroyShared<Explode>(stopAndRemove<Explode>); }

vx::Ref* ExplodePool::createNewObject(int index)
{
    Explode* sprite = Explode::create();
    sprite->setIndex(index);
    return sprite;
}

bool ExplodePool::isObjectFree(vx::Ref* object) { return static_cast<Explode*>(object)->getParent() == nullptr; }

int ExplodePool::indexOfObject(vx::Ref* object) { return static_cast<Explode*>(object)->getIndex(); }
