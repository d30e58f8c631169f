#include "engine/base/SlabArena.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Slots are aligned, distinct, writable whole, and counted; freed ones come
// back before new memory is cut, across several chunks.
TEST(SlabArenaTest, HandsOutAlignedDistinctSlotsAndReusesFreedOnes)
{
    constexpr size_t kSlot = 200; // rounded up to the alignment
    constexpr size_t kAlign = 64;
    vx::SlabArena arena(kSlot, kAlign);
    EXPECT_EQ(arena.slotSize(), 256u);
    // Enough for more than the first chunk.
    const size_t count = 3 * vx::SlabArena::kFirstChunk / arena.slotSize();
    std::vector<void*> slots;
    std::set<void*> seen;
    for (size_t i = 0; i < count; ++i) {
        void* slot = arena.allocate();
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(slot) % kAlign, 0u);
        std::memset(slot, static_cast<int>(i & 0xff), kSlot);
        EXPECT_TRUE(seen.insert(slot).second);
        slots.push_back(slot);
    }
    EXPECT_EQ(arena.slotsInUse(), count);
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(static_cast<unsigned char*>(slots[i])[kSlot - 1], static_cast<unsigned char>(i & 0xff));

    arena.free(slots[5]);
    arena.free(nullptr); // nothing
    EXPECT_EQ(arena.slotsInUse(), count - 1);
    const size_t chunks = arena.chunkCount();
    void* again = arena.allocate();
    EXPECT_EQ(arena.slotsInUse(), count);
    EXPECT_EQ(arena.chunkCount(), chunks);
    if (vx::SlabArena::carvesChunks()) {
        EXPECT_EQ(again, slots[5]);
        EXPECT_GE(chunks, 2u);
    }
    slots[5] = again;
    for (void* slot : slots)
        arena.free(slot);
    EXPECT_EQ(arena.slotsInUse(), 0u);
}

} // namespace
