#pragma once
// Intrusive reference counting. Every engine and game object derives from Ref.
//
// Ownership rules:
//  - `new` gives an object with one reference, owned by whoever called new.
//  - create() factories hand that reference to the autorelease pool, so the
//    caller receives an object that lives until the end of the frame unless
//    something retains it.
//  - Members that keep an object hold it in a RefPtr (see RefPtr.hpp), never
//    as a bare pointer with manual retain/release.
#include <cstdint>
#include <new>
#include <utility>

namespace vx {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Inline: retain and release run for every handle copy in the frame loop.
    void retain()
    {
        if (m_refCount == 0) {
            countError();
            return;
        }
        ++m_refCount;
    }
    // Drops one reference; deletes the object when none is left.
    void release()
    {
        if (m_refCount == 0) {
            countError(); // already gone; refusing beats a double delete
            return;
        }
        if (--m_refCount == 0)
            delete this;
    }
    // Schedules one release for the end of the current frame; returns this.
    Ref* autorelease();

    unsigned int getReferenceCount() const { return m_refCount; }

    // Total number of live Ref objects: tests use it to prove nothing leaks.
    static long liveObjects();

protected:
    Ref();
    virtual ~Ref();

private:
    static void countError();

    unsigned int m_refCount = 1;
};

// Builds T with `new`, runs `init(args...)`, and autoreleases it. Returns
// null (and frees the object) when init fails. Every create() uses this.
template <class T, class... Args>
T* createAutoreleased(Args&&... args)
{
    T* obj = new (std::nothrow) T();
    if (!obj)
        return nullptr;
    if (!obj->init(std::forward<Args>(args)...)) {
        obj->release(); // the last reference: release() deletes it, which the analyser cannot follow
        return nullptr; // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
    }
    obj->autorelease();
    return obj;
}

} // namespace vx
