#pragma once
// The distinct looks of a batch's kept sprites (Sprite::KeptQuad: all a
// kept quad is made of but the position), each kept once however many
// child slots use it: the bullets of one pattern share a few, so drawing
// them reads a small table instead of a line a bullet.
//
// A look stays findable when its last user lets it go (an exploding bullet
// takes the same few looks frame after frame); the unused ones make room
// only once kMaxLooks are kept. The table is made at the first use, at its
// full size, so that nothing is allocated while the batch draws.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sprites/Sprite.hpp"

namespace vx {

class KeptLooks {
public:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr size_t kMaxLooks = 1024;

    // The look's index, with one more use; kNone when kMaxLooks other looks
    // are all in use (the sprite is then drawn the long way).
    uint32_t use(const Sprite::KeptQuad& look);
    void release(uint32_t look) { --m_uses[look]; }
    const Sprite::KeptQuad& operator[](uint32_t look) const { return m_looks[look]; }
    const Sprite::KeptQuad* data() const { return m_looks.data(); }
    // Looks in the table, used or not.
    size_t size() const { return m_looks.size() - m_free.size(); }
    uint32_t uses(uint32_t look) const { return m_uses[look]; }

private:
    // Open addressing over twice the looks: a probe always ends.
    static constexpr size_t kIndexSize = 2 * kMaxLooks;
    static bool same(const Sprite::KeptQuad& a, const Sprite::KeptQuad& b);
    static size_t hash(const Sprite::KeptQuad& look);
    // The index slot holding `look`, else the empty one where it would go.
    size_t find(const Sprite::KeptQuad& look) const;
    // Frees the unused looks and indexes the rest anew.
    void dropUnused();

    std::vector<Sprite::KeptQuad> m_looks;
    std::vector<uint32_t> m_uses;
    std::vector<uint32_t> m_free;  // indices in m_looks that no index slot names
    std::vector<uint32_t> m_index; // kIndexSize slots: an index in m_looks, or kNone
};

} // namespace vx
