#pragma once
// The one process-wide instance of a concrete pool (bullets, explosions,
// debris, drops): made on first use, destroyed by the pool's purge. Written
// once here for the four pools.
//
// Ownership: the instance holds one reference to the pool from shared() to
// destroyShared(); the pool owns its objects (BasePool).
#include <vector>

#include "extension/advance/BasePool.hpp"

template <class Derived>
class SharedPool : public BasePool {
public:
    static Derived* shared()
    {
        if (!s_single) {
            s_single = new Derived();
            s_single->init();
        }
        return s_single;
    }
    static bool exists() { return s_single != nullptr; }

protected:
    SharedPool() = default;
    ~SharedPool() override = default;

    // Runs `takeDown` on every object (over a copy of the references: an
    // object taken off its layer must not go mid-loop), then destroys the
    // pool; nothing when there is none.
    template <class Object, class TakeDown>
    static void destroyShared(TakeDown takeDown)
    {
        if (!s_single)
            return;
        const std::vector<vx::RefPtr<vx::Ref>> objects = s_single->getArray();
        for (const auto& object : objects)
            if (object)
                takeDown(static_cast<Object*>(object.get()));
        Derived* pool = s_single;
        s_single = nullptr;
        pool->release();
    }

    // The usual take-down: stopped, and off the screen with its clean-up.
    template <class Object>
    static void stopAndRemove(Object* object)
    {
        object->stopAllActions();
        if (object->getParent())
            object->removeFromParentAndCleanup(true);
    }

private:
    static inline Derived* s_single = nullptr;
};
