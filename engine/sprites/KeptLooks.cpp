/*
 * Stores distinct looks with a use count each and finds them through a hash index with linear
 * probing. A look's position in m_looks is its handle and stays valid while it is in use. When the
 * table is full, unused positions are gathered in m_free, the index is rebuilt, and new looks take
 * over those positions.
 */
#include "engine/sprites/KeptLooks.hpp"

#include <cstring>

namespace vx {

namespace {
// The bytes a look is made of: everything before the padding.
constexpr size_t kLookBytes = offsetof(Sprite::KeptQuad, color) + sizeof(Color4B);
// Hashing and comparing read raw bytes, so a gap between fields would let equal looks differ.
static_assert(offsetof(Sprite::KeptQuad, uvLow) == 16 && offsetof(Sprite::KeptQuad, anchorX) == 48,
              "a look's fields lie side by side");
} // namespace

bool KeptLooks::same(const Sprite::KeptQuad& a, const Sprite::KeptQuad& b)
{
    // To the bit: a look is the same only if its quads would be.
    return std::memcmp(&a, &b, kLookBytes) == 0;
}

size_t KeptLooks::hash(const Sprite::KeptQuad& look)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&look);
    uint64_t h = 1469598103934665603ULL; // FNV-1a
    for (size_t i = 0; i < kLookBytes; ++i)
        h = (h ^ bytes[i]) * 1099511628211ULL;
    // The slot comes from the low bits alone, so higher bits are folded into them.
    return static_cast<size_t>(h ^ (h >> 29));
}

size_t KeptLooks::find(const Sprite::KeptQuad& look) const
{
    // Works as a mask because kIndexSize is a power of two: slot 2047 wraps to 0.
    const size_t mask = kIndexSize - 1;
    size_t slot = hash(look) & mask;
    while (m_index[slot] != kNone && !same(m_looks[m_index[slot]], look))
        slot = (slot + 1) & mask;
    return slot;
}

uint32_t KeptLooks::use(const Sprite::KeptQuad& look)
{
    if (m_index.empty()) {
        m_looks.reserve(kMaxLooks);
        m_uses.reserve(kMaxLooks);
        m_free.reserve(kMaxLooks);
        m_index.assign(kIndexSize, kNone);
    }
    size_t slot = find(look);
    if (m_index[slot] != kNone) {
        // The count may be 0 here, which brings an unused look back into use.
        ++m_uses[m_index[slot]];
        return m_index[slot];
    }
    if (m_free.empty() && m_looks.size() == kMaxLooks) {
        dropUnused();
        if (m_free.empty())
            return kNone;
        // The rebuild moved the index entries, so the slot found earlier is stale.
        slot = find(look);
    }
    uint32_t at = 0;
    if (m_free.empty()) {
        at = static_cast<uint32_t>(m_looks.size());
        m_looks.push_back(look);
        m_uses.push_back(0);
    } else {
        at = m_free.back();
        m_free.pop_back();
        m_looks[at] = look;
    }
    m_uses[at] = 1;
    m_index[slot] = at;
    return at;
}

void KeptLooks::dropUnused()
{
    m_free.clear();
    // Emptying single slots would cut probe runs and hide the looks stored beyond them, so the
    // index is refilled from nothing.
    m_index.assign(kIndexSize, kNone);
    for (uint32_t at = 0; at < m_looks.size(); ++at) {
        if (m_uses[at] == 0)
            m_free.push_back(at);
        else
            m_index[find(m_looks[at])] = at;
    }
}

} // namespace vx
