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

void Ref::retain()
{
    VX_ASSERT(m_refCount > 0, "reference count should be greater than 0");
    ++m_refCount;
}

void Ref::release()
{
    VX_ASSERT(m_refCount > 0, "reference count should be greater than 0");
    if (m_refCount == 0)
        return; // already gone; refusing beats a double delete
    if (--m_refCount == 0)
        delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::current().addObject(this);
    return this;
}

} // namespace vx
