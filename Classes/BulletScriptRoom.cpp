/*
 * Serves blocks from one arena per power-of-two size, made on first use, and packs each block's
 * address and size index into one word, from which giveBack finds the arena to return it to.
 */
#include "BulletScriptRoom.hpp"

#include <array>
#include <cstddef>
#include <memory>

#include "engine/base/SlabArena.hpp"

namespace {

struct Sizes {
    std::array<std::unique_ptr<vx::SlabArena>, BulletScriptRoom::kSizes> arenas;
    size_t inUse = 0;
};

Sizes& sizes()
{
    // Never destroyed: a bullet released during exit still gives its block back.
    static auto* kept = new Sizes();
    return *kept;
}

} // namespace

BulletScriptRoom::Block& BulletScriptRoom::Block::operator=(Block&& other) noexcept
{
    // Moving a block onto itself must not free the room it still holds.
    if (this != &other) {
        giveBack();
        m_bits = other.m_bits;
        other.m_bits = 0;
    }
    return *this;
}

void BulletScriptRoom::Block::giveBack()
{
    if (!m_bits)
        return;
    Sizes& s = sizes();
    s.arenas[m_bits & kSizeMask]->free(data());
    --s.inUse;
    m_bits = 0;
}

BulletScriptRoom::Block BulletScriptRoom::take(size_t bytes)
{
    Block block;
    size_t size = 0;
    // The smallest size that fits: 100 bytes stop at index 1, a 128-byte block; 0 bytes still get
    // 64.
    while (size < kSizes && (kSmallest << size) < bytes)
        ++size;
    if (size == kSizes)
        return block;
    Sizes& s = sizes();
    auto& arena = s.arenas[size];
    if (!arena)
        arena = std::make_unique<vx::SlabArena>(kSmallest << size, kAlignment);
    void* data = arena->allocate();
    if (!data)
        return block;
    ++s.inUse;
    block.m_bits = reinterpret_cast<uintptr_t>(data) | size;
    return block;
}

size_t BulletScriptRoom::blocksInUse() { return sizes().inUse; }
