#pragma once
// RAII handle for a Ref: retains on construction, copy and assignment, releases
// on destruction and reassignment. Holding members in a RefPtr makes a leak or
// a double release impossible to write by accident.
#include <cstddef>
#include <functional>

namespace vx {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_ptr(p) { retainPtr(); }
    RefPtr(const RefPtr& o) : m_ptr(o.m_ptr) { retainPtr(); }
    RefPtr(RefPtr&& o) noexcept : m_ptr(o.m_ptr) { o.m_ptr = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : m_ptr(o.get())
    {
        retainPtr();
    }
    ~RefPtr() { releasePtr(); }

    // assign() retains before it releases, so assigning a handle to itself is safe.
    RefPtr& operator=(const RefPtr& o) { return assign(o.m_ptr); } // NOLINT(bugprone-unhandled-self-assignment)
    RefPtr& operator=(T* p) { return assign(p); }
    RefPtr& operator=(std::nullptr_t) { return assign(nullptr); }
    RefPtr& operator=(RefPtr&& o) noexcept
    {
        if (this != &o) {
            T* old = m_ptr;
            m_ptr = o.m_ptr;
            o.m_ptr = nullptr;
            if (old)
                old->release();
        }
        return *this;
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    operator T*() const { return m_ptr; }

    void reset() { assign(nullptr); }

private:
    RefPtr& assign(T* p)
    {
        // Retain first: assigning an object to the handle that holds its last
        // reference must not free it midway.
        if (p)
            p->retain();
        T* old = m_ptr;
        m_ptr = p;
        if (old)
            old->release();
        return *this;
    }
    void retainPtr()
    {
        if (m_ptr)
            m_ptr->retain();
    }
    void releasePtr()
    {
        if (m_ptr)
            m_ptr->release();
        m_ptr = nullptr;
    }

    T* m_ptr = nullptr;
};

template <class T, class U>
bool operator==(const RefPtr<T>& a, const RefPtr<U>& b)
{
    return a.get() == b.get();
}
template <class T>
bool operator==(const RefPtr<T>& a, const T* b)
{
    return a.get() == b;
}
template <class T>
bool operator==(const RefPtr<T>& a, std::nullptr_t)
{
    return a.get() == nullptr;
}

} // namespace vx

template <class T>
struct std::hash<vx::RefPtr<T>> {
    size_t operator()(const vx::RefPtr<T>& p) const noexcept { return std::hash<T*>()(p.get()); }
};
