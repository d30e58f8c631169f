#pragma once
// The pool of explosion sprites. A sprite is free while it has no parent.
//
// Ownership: one process-wide pool (shared() makes it on first use; the stage
// makes it when it is built) owns every Explode it made until purge() at
// shut-down.
#include "Explode.hpp"
#include "extension/advance/SharedPool.hpp"

class ExplodePool : public SharedPool<ExplodePool> {
public:
    // shared() and exists(): SharedPool.
    // Stops every sprite, takes those in play off the screen and destroys the pool.
    static void purge();

    Explode* getExplode() { return static_cast<Explode*>(get()); }
    void freeExplode(Explode* sprite) { free(sprite); }

    ExplodePool() = default;

protected:
    ~ExplodePool() override = default;
    vx::Ref* createNewObject(int index) override;
    bool isObjectFree(vx::Ref* object) override;
    int indexOfObject(vx::Ref* object) override;
};
