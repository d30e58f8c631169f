/*
 * Hands out fixed-size slots, first from the free list, then from the unused rest of the newest
 * chunk, then from a new chunk. The free list is threaded through the freed slots themselves, so
 * it needs no memory of its own. In address sanitizer builds both calls go to the heap and only
 * the count of slots in use is kept.
 */
#include "engine/base/SlabArena.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/base/Sanitizer.hpp"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
// Under the address sanitizer every slot is a heap block of its own.
constexpr bool kPlainHeap = vx::kAddressSanitizer;
} // namespace

namespace vx {

// A slot must hold a FreeSlot once freed, and its size is a multiple of the alignment so that its
// neighbour is aligned too: 20 bytes at alignment 16 become 32.
SlabArena::SlabArena(size_t slotSize, size_t alignment, size_t hugeFrom)
    : m_slotSize((std::max(slotSize, sizeof(FreeSlot)) + alignment - 1) / alignment * alignment),
      m_alignment(alignment), m_hugeFrom(hugeFrom)
{}

// Runs no destructors: objects still in slots simply lose their memory with the chunk.
SlabArena::~SlabArena()
{
    for (void* chunk : m_chunks)
        std::free(chunk);
}

bool SlabArena::carvesChunks() { return !kPlainHeap; }

void* SlabArena::allocate()
{
    if constexpr (kPlainHeap) {
        void* slot = ::operator new(m_slotSize, std::align_val_t(m_alignment), std::nothrow);
        if (slot)
            ++m_inUse;
        return slot;
    }
    if (m_free) {
        FreeSlot* slot = m_free;
        // Read the link before handing the slot out, as the caller will overwrite it.
        m_free = slot->next;
        ++m_inUse;
        return slot;
    }
    if ((m_next == nullptr || static_cast<size_t>(m_end - m_next) < m_slotSize) && !addChunk())
        return nullptr;
    void* slot = m_next;
    m_next += m_slotSize;
    ++m_inUse;
    return slot;
}

void SlabArena::free(void* slot)
{
    if (!slot)
        return;
    --m_inUse;
    if constexpr (kPlainHeap) {
        ::operator delete(slot, std::align_val_t(m_alignment));
        return;
    }
    // The link overwrites the slot's first bytes, so the object in it must already be destroyed.
    auto* freed = static_cast<FreeSlot*>(slot);
    freed->next = m_free;
    m_free = freed;
}

bool SlabArena::addChunk()
{
    // At least one slot must fit, even one larger than the planned chunk.
    const size_t size = std::max(m_nextChunkSize, m_slotSize);
    // Aligned to its own size when huge, so that it is made of whole huge pages.
    const size_t alignment = size >= kHugeChunk ? kHugeChunk : std::max<size_t>(m_alignment, 64);
    // aligned_alloc is given a size that is a multiple of the alignment.
    const size_t rounded = (size + alignment - 1) / alignment * alignment;
    void* chunk = std::aligned_alloc(alignment, rounded);
    if (!chunk)
        return false;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (rounded >= kHugeChunk && m_chunkBytes >= m_hugeFrom)
        madvise(chunk, rounded, MADV_HUGEPAGE); // advice: without huge pages it still works
#endif
    m_chunkBytes += rounded;
    m_chunks.push_back(chunk);
    m_next = static_cast<char*>(chunk);
    m_end = m_next + rounded;
    // Sizes run 64 KiB, 128 KiB and so on up to 2 MiB, then stay there.
    m_nextChunkSize = std::min(size * 2, kHugeChunk);
    return true;
}

} // namespace vx
