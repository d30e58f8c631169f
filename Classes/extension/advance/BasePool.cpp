#include "Classes/extension/advance/BasePool.hpp"

#include "engine/base/Log.hpp"

bool BasePool::init()
{
    for (int k = 0; k < STACK_LIMIT; ++k)
        m_freeStack[k] = k;
    m_freeCount = STACK_LIMIT;
    m_objects.reserve(START_SIZE);
    for (int i = 0; i < START_SIZE; ++i)
        m_objects.emplace_back(createNewObject(i));
    return true;
}

vx::Ref* BasePool::pop()
{
    --m_freeCount;
    return m_objects[static_cast<size_t>(m_freeStack[m_freeCount])].get();
}

vx::Ref* BasePool::search()
{
    const int n = getObjectCount();
    for (int k = 0; k < n; ++k) {
        vx::Ref* object = m_objects[static_cast<size_t>((k + m_searchCursor) % n)].get();
        if (object && isObjectFree(object)) {
            // The cursor keeps k, not the absolute index: the established
            // behaviour, kept so that hand-out order stays the same.
            m_searchCursor = k;
            return object;
        }
    }
    return nullptr;
}

vx::Ref* BasePool::get()
{
    if (m_freeCount > 0)
        return pop();
    if (vx::Ref* found = search())
        return found;
    expansion();
    if (m_freeCount > 0)
        return pop();
    return search();
}

void BasePool::expansion()
{
    const int oldCount = getObjectCount();
    const int newCount = oldCount > 0 ? oldCount * 2 : START_SIZE;
    std::vector<vx::RefPtr<vx::Ref>> grown;
    grown.reserve(static_cast<size_t>(newCount));
    for (const auto& object : m_objects)
        grown.push_back(object);
    m_objects.swap(grown);
    for (int i = oldCount; i < newCount; ++i) {
        vx::Ref* object = createNewObject(i);
        m_objects.emplace_back(object);
        free(object);
    }
}

void BasePool::free(vx::Ref* object)
{
    if (!object) {
        VX_ASSERT(false, "obj is null!");
        return;
    }
    if (m_freeCount >= STACK_LIMIT)
        return;
    m_freeStack[m_freeCount] = indexOfObject(object);
    ++m_freeCount;
}
