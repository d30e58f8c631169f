#pragma once
// The growable object pool behind the bullet, explosion, debris and drop
// pools. Objects are made once (64 at init, doubling when exhausted unless the pool grows otherwise) and
// handed out again and again; a stack of 64 recently freed indices makes the
// common get() a pop, and a search over the array finds free objects whose
// index did not fit on the stack.
//
// Ownership: the pool retains every object it made for its whole life. A
// concrete pool says what "free" means (usually: the sprite has no parent)
// and how an object knows its index.
#include <vector>

#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"

class BasePool : public vx::Ref {
public:
    static constexpr int START_SIZE = 64;
    static constexpr int STACK_LIMIT = 64;

    // Fills the free stack with 0..63 and makes the first 64 objects.
    bool init();

    // A free object: a stack pop, else a search, else the pool grows.
    vx::Ref* get();
    // Grows the object count (grownCount); the new objects are freed in index order.
    void expansion();
    const std::vector<vx::RefPtr<vx::Ref>>& getArray() const { return m_objects; }

    // Records the object's index on the free stack while it has room.
    virtual void free(vx::Ref* object);

    int getFreeCount() const { return m_freeCount; }
    // Where the next search starts: the offset, from the previous cursor, at
    // which the last search found its object.
    int getSearchCursor() const { return m_searchCursor; }
    int getObjectCount() const { return static_cast<int>(m_objects.size()); }

protected:
    BasePool() = default;
    ~BasePool() override = default;

    // Makes the object for index i (it must report i from indexOfObject).
    virtual vx::Ref* createNewObject(int index) = 0;
    virtual bool isObjectFree(vx::Ref* object) = 0;
    virtual int indexOfObject(vx::Ref* object) = 0;
    // The offset k (0 <= k < object count) of the first free object of
    // index (start + k) mod count, or -1 when none is free. This asks every
    // object in turn; a pool that knows its free objects answers the same
    // faster.
    virtual int freeOffsetFrom(int start);
    // The object count after growing from `count`: doubling, unless a pool
    // of many large objects says otherwise.
    virtual int grownCount(int count) const { return count > 0 ? count * 2 : START_SIZE; }

private:
    vx::Ref* pop();
    vx::Ref* search();

    std::vector<vx::RefPtr<vx::Ref>> m_objects;
    int m_freeStack[STACK_LIMIT] = {};
    int m_freeCount = 0;
    int m_searchCursor = 0;
};
