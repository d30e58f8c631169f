/*
 * Counts live objects as they are built and destroyed, and passes autoreleased ones to the pool.
 */
#include "engine/base/Ref.hpp"

#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Log.hpp"

namespace vx {

namespace {
long g_liveObjects = 0;
}

Ref::Ref() { ++g_liveObjects; }

Ref::~Ref() { --g_liveObjects; }

long Ref::liveObjects() { return g_liveObjects; }

void Ref::countError() { VX_ASSERT(false, "reference count should be greater than 0"); }

Ref* Ref::autorelease()
{
    // No retain here: the pool takes over one reference the caller held.
    AutoreleasePool::current().addObject(this);
    return this;
}

} // namespace vx
