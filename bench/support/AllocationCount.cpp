/*
 * Replaces the global operator new and delete so that heap allocations can be counted. The new
 * forms go through counted or countedAligned, which raise one shared counter and then take memory
 * from the C heap; the throwing forms add orThrow, while the nothrow forms hand a null back to the
 * caller. The delete forms only free, so the counter gives requests made, not blocks still alive.
 */
#include "AllocationCount.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant initialisation sets this before constructors of static objects run, so allocations made
// during startup are counted too.
std::atomic<size_t> g_count{0};

void* counted(std::size_t size) noexcept
{
    // A request counts even if malloc then fails. Relaxed order is enough because the counter
    // orders no other memory.
    g_count.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which orThrow would turn into bad_alloc.
    return std::malloc(size ? size : 1);
}

void* countedAligned(std::size_t size, std::align_val_t alignment) noexcept
{
    g_count.fetch_add(1, std::memory_order_relaxed);
    // Size 20 with alignment 16 gives (20 + 15) / 16 * 16 = 32; size 0 counts as 1 and gives 16.
    const auto a = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(a, ((size ? size : 1) + a - 1) / a * a);
}

void* orThrow(void* p)
{
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

// Every form is replaced, so each allocation is paired with our own delete
// (the sanitizers check the pairing).
void* operator new(std::size_t size) { return orThrow(counted(size)); }
void* operator new[](std::size_t size) { return orThrow(counted(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new(std::size_t size, std::align_val_t a) { return orThrow(countedAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return orThrow(countedAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return countedAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return countedAligned(size, a);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
// free also releases memory from aligned_alloc, so the aligned forms need no separate path.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace vxalloc {

size_t count() { return g_count.load(std::memory_order_relaxed); }

} // namespace vxalloc
