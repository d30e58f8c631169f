/*
 * Replaces the program's global operator new and delete with malloc and free, and counts the
 * allocations made between arming and reading. The throwing and nothrow forms share one counting
 * function, so a request counts the same either way. Frees are not counted.
 */
#include "nodes/AllocationCounter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_armed{false};
std::atomic<size_t> g_count{0};
} // namespace

// Every plain and nothrow form is replaced, so each allocation is paired
// with our own delete (the sanitizer checks the pairing).
namespace {
void* countedAlloc(std::size_t size) noexcept
{
    // Relaxed order is enough, since the counter guards no other data.
    if (g_armed.load(std::memory_order_relaxed))
        g_count.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, so an empty request takes one
    // byte.
    return std::malloc(size ? size : 1);
}
void* countedAllocOrThrow(std::size_t size)
{
    if (void* p = countedAlloc(size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return countedAllocOrThrow(size); }
void* operator new[](std::size_t size) { return countedAllocOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace vxtest {

void armAllocationCount()
{
    // The count is cleared before arming, so nothing counted in between is lost.
    g_count = 0;
    g_armed = true;
}

size_t allocationCount()
{
    g_armed = false;
    return g_count;
}

} // namespace vxtest
