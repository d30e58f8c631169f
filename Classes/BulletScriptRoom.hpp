#pragma once
// Room for a bullet's event shells and running commands beyond the few it
// holds in place, as much as its model needs (BulletScriptNeeds, in
// BulletModel.hpp): blocks of a few fixed sizes (64 bytes to 8 KB) from arenas, handed
// out and taken back through a free list each. Taking a block makes a new
// one only while a size has none to spare: the room grows with the bullets
// that need it, like the pool, and a warm game fires events without
// allocating.
//
// Ownership: a Block owns its room and gives it back when it goes.
#include <cstddef>
#include <cstdint>

#include "BulletModel.hpp"

class BulletScriptRoom {
public:
    static constexpr size_t kSmallest = 64;
    static constexpr size_t kSizes = 8; // 64, 128, ... 8,192 bytes
    static constexpr size_t kLargest = kSmallest << (kSizes - 1);
    static constexpr size_t kAlignment = 16;
    static constexpr uintptr_t kSizeMask = kAlignment - 1;
    static_assert(kSizes <= kAlignment, "the size's index fits below the address");

    // Its size's index is kept in the low bits of its address (blocks are
    // aligned to kAlignment): 8 bytes in every bullet.
    class Block {
    public:
        Block() = default;
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        Block(Block&& other) noexcept : m_bits(other.m_bits) { other.m_bits = 0; }
        Block& operator=(Block&& other) noexcept;
        ~Block() { giveBack(); }
        void* data() const { return reinterpret_cast<void*>(m_bits & ~kSizeMask); }
        size_t bytes() const { return m_bits ? kSmallest << (m_bits & kSizeMask) : 0; }
        explicit operator bool() const { return m_bits != 0; }
        void giveBack();

    private:
        friend class BulletScriptRoom;
        uintptr_t m_bits = 0; // the address, and the size's index below it
    };
    // A block of at least `bytes` (aligned for any value), or an empty one
    // when that is more than kLargest or no memory is left.
    static Block take(size_t bytes);
    // Blocks handed out, of every size (the tests watch them).
    static size_t blocksInUse();
};
