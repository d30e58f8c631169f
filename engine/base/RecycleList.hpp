#pragma once
// Recycled objects of one kind, handed out last-in first-out.
//
// take() gives back a free object, first making a batch when none is left (a
// quarter of those made so far, at least kMinBatch), so that a warm game soon
// stops allocating; give() takes one back and does not allocate for the
// objects the list made: it keeps room for every one of them.
//
// V is what the list holds: a RefPtr<T> for reference-counted objects (the
// list then retains them), or any movable value.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace vx {

template <class V>
class RecycleList {
public:
    static constexpr size_t kMinBatch = 16;

    // `make()` returns a new V, or an empty one when it cannot; an empty V
    // is returned when nothing could be made.
    template <class Make>
    V take(Make make)
    {
        if (m_free.empty())
            grow(make);
        if (m_free.empty())
            return V{};
        V value = std::move(m_free.back());
        m_free.pop_back();
        return value;
    }

    void give(V value) { m_free.push_back(std::move(value)); }

    // Drops the free objects and forgets how many were made.
    void purge()
    {
        std::vector<V>().swap(m_free);
        m_made = 0;
    }

    size_t size() const { return m_free.size(); }

private:
    template <class Make>
    void grow(Make make)
    {
        const size_t batch = std::max(kMinBatch, m_made / 4);
        if (m_free.capacity() < m_made + batch)
            m_free.reserve(std::max(2 * m_free.capacity(), m_made + batch));
        for (size_t i = 0; i < batch; ++i) {
            V value = make();
            if (!value)
                break;
            m_free.push_back(std::move(value));
            ++m_made;
        }
    }

    std::vector<V> m_free;
    size_t m_made = 0;
};

} // namespace vx
