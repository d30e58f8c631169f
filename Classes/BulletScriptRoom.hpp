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

    class Block {
    public:
        Block() = default;
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        Block(Block&& other) noexcept : m_data(other.m_data), m_size(other.m_size) { other.m_data = nullptr; }
        Block& operator=(Block&& other) noexcept;
        ~Block() { giveBack(); }
        void* data() const { return m_data; }
        size_t bytes() const { return m_data ? kSmallest << m_size : 0; }
        explicit operator bool() const { return m_data != nullptr; }
        void giveBack();

    private:
        friend class BulletScriptRoom;
        void* m_data = nullptr;
        uint32_t m_size = 0; // the size's index
    };

    // A block of at least `bytes` (aligned for any value), or an empty one
    // when that is more than kLargest or no memory is left.
    static Block take(size_t bytes);
    // Blocks handed out, of every size (the tests watch them).
    static size_t blocksInUse();
};
