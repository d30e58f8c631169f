#pragma once
// The pool every bullet comes from.
//
// Ownership: the pool owns every bullet from creation to purgeData().
#include "extension/advance/BasePool.hpp"

class Bullet;

class BulletPool : public BasePool {
public:
    static BulletPool* shared();
    // Kills every bullet in play, then destroys the pool and its bullets.
    static void purgeData();
    static bool exists() { return s_single != nullptr; }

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

    static BulletPool* s_single; // owns one reference while the pool lives
};
