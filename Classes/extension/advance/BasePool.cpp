/*
 * Hands out pooled objects by index: get() tries the stack of free indices, then the search over
 * the array, and grows the array when both fail. expansion() passes each new object to free(), so
 * a growth normally leaves something to pop at once. An index dropped because the stack is full is
 * not lost, since search() asks isObjectFree() about the objects themselves.
 */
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
    // Needs m_freeCount > 0, which get() checks. The count is one past the top, so it drops first:
    // after init() 64 becomes 63 and object 63 goes out first.
    --m_freeCount;
    return m_objects[static_cast<size_t>(m_freeStack[m_freeCount])].get();
}

vx::Ref* BasePool::search()
{
    const int n = getObjectCount();
    if (n == 0)
        return nullptr;
    // Offset k from the cursor examines index (k + cursor) mod n; the cursor
    // becomes the offset of the find.
    const int start = m_searchCursor < n ? m_searchCursor : 0;
    const int k = freeOffsetFrom(start);
    if (k < 0)
        return nullptr;
    m_searchCursor = k;
    return m_objects[static_cast<size_t>((start + k) % n)].get();
}

int BasePool::freeOffsetFrom(int start)
{
    const int n = getObjectCount();
    // The index wraps by one comparison, not a division per object.
    int i = start;
    for (int k = 0; k < n; ++k) {
        vx::Ref* object = m_objects[static_cast<size_t>(i)].get();
        if (object && isObjectFree(object))
            return k;
        i = i + 1 < n ? i + 1 : 0;
    }
    return -1;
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
    const int newCount = grownCount(oldCount);
    std::vector<vx::RefPtr<vx::Ref>> grown;
    grown.reserve(static_cast<size_t>(newCount));
    for (const auto& object : m_objects)
        grown.push_back(object);
    m_objects.swap(grown);
    // Growing from 128 to 256 with an empty stack, 128..191 fill it and 192..255 are left to
    // search().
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
