#pragma once
// Fixed-size slots carved out of large chunks, for objects made by the
// thousand that a frame walks in turn (pooled bullets, their flight state).
//
// Why not the general heap: tens of thousands of such objects spread over
// as many small pages, and a walk over them then waits on the address
// translation of nearly every one. Chunks of kHugeChunk bytes are aligned
// to it and ask the kernel for huge pages, so a walk over 50,000 objects
// touches a handful of pages; the first chunks are small, so a few objects
// cost little.
//
// Slots come back through free() and are reused; chunks are kept until the
// arena goes (the peak is what the game needs again at its next stage).
// Not thread-safe: main thread only. Under the address sanitizer every slot
// is a heap block of its own, so that use after free is still caught.
#include <cstddef>
#include <vector>

namespace vx {

class SlabArena {
public:
    static constexpr size_t kHugeChunk = size_t{2} << 20;
    static constexpr size_t kFirstChunk = size_t{64} << 10;

    // Huge pages are asked for from the first chunk that starts past
    // `hugeFrom` bytes of chunks: a huge page is resident whole once touched,
    // so an arena that asks from its first huge chunk keeps up to a huge
    // page of slots no one has used; one that asks later keeps a smaller
    // share of its memory so.
    SlabArena(size_t slotSize, size_t alignment, size_t hugeFrom = 0);
    ~SlabArena();
    SlabArena(const SlabArena&) = delete;
    SlabArena& operator=(const SlabArena&) = delete;

    // Null when no memory is left.
    void* allocate();
    void free(void* slot);

    size_t slotSize() const { return m_slotSize; }
    // False under the address sanitizer, where slots are heap blocks.
    static bool carvesChunks();
    size_t chunkCount() const { return m_chunks.size(); }
    size_t slotsInUse() const { return m_inUse; }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    bool addChunk();

    size_t m_slotSize;
    size_t m_alignment;
    size_t m_nextChunkSize = kFirstChunk;
    size_t m_hugeFrom = 0;
    size_t m_chunkBytes = 0; // in every chunk so far
    std::vector<void*> m_chunks;
    FreeSlot* m_free = nullptr;
    char* m_next = nullptr; // the unused rest of the newest chunk
    char* m_end = nullptr;
    size_t m_inUse = 0;
};

} // namespace vx
