/*
 * Holds references given up through autorelease and releases them in batches; the pool retains
 * nothing itself.
 */
#include "engine/base/AutoreleasePool.hpp"

#include <algorithm>

#include "engine/base/Ref.hpp"

namespace vx {

AutoreleasePool& AutoreleasePool::current()
{
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* obj)
{
    if (m_objects.capacity() == 0)
        m_objects.reserve(1024);
    m_objects.push_back(obj);
}

bool AutoreleasePool::contains(const Ref* obj) const
{
    return std::find(m_objects.begin(), m_objects.end(), obj) != m_objects.end();
}

void AutoreleasePool::drain()
{
    while (!m_objects.empty()) {
        // Destructors may add objects during the loop; the swap sends them to the other vector, so
        // the iteration stays valid.
        m_draining.swap(m_objects);
        for (Ref* obj : m_draining)
            obj->release();
        m_draining.clear();
    }
}

} // namespace vx
