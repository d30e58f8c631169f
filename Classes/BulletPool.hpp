#pragma once
// The pool every bullet comes from.
//
// Ownership: the pool owns every bullet from creation to purgeData().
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

protected:
    vx::Ref* createNewObject(int index) override;
    bool isObjectFree(vx::Ref* object) override;
    int indexOfObject(vx::Ref* object) override;

private:
    BulletPool() = default;
    friend class vx::Ref;
    friend class SharedPool<BulletPool>;
};
