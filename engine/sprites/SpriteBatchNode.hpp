#pragma once
// Draws all its sprite children (and the sprites nested under them) with one
// texture, handing the renderer their quads in runs of kQuadsPerRun (which
// it joins into one draw: same texture, same blend). Children must share
// the batch's texture; a sprite with another texture is refused with an
// assertion line. Children that only move are drawn from what the batch
// keeps of them (their look and where their position is), not read.
//
// Ownership: the batch retains its texture and its children. The vertex
// array is a member that only grows, up to one run, and what it keeps of
// its children grows with them, so a warm batch allocates nothing per
// frame.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/RefPtr.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Node.hpp"
#include "engine/sprites/KeptLooks.hpp"
#include "engine/sprites/Sprite.hpp"
#include "engine/textures/Texture2D.hpp"

namespace vx {

class SpriteBatchNode : public Node {
public:
    static constexpr size_t kDefaultCapacity = 29;

    // Through the texture cache; a missing picture gives null (logged by the cache).
    static SpriteBatchNode* create(const std::string& file, size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, size_t capacity = kDefaultCapacity);
    using Node::init; // the plain init stays reachable beside this one
    bool init(Texture2D* texture, size_t capacity);

    using Node::addChild;
    // Only sprites of the batch's texture are accepted.
    void addChild(Node* child, int zOrder, int tag) override;

    Texture2D* getTexture() const { return m_texture.get(); }
    BlendFunc getBlendFunc() const { return m_blend; }
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }

    // A run of quads: written and read again while it is in the cache,
    // where the quads of a frame of 50,000 sprites (4 MB) would not be.
    static constexpr size_t kQuadsPerRun = 512;

    // Quads the vertex array holds without growing (at most one run).
    size_t getCapacity() const { return m_quads.size(); }
    void reserveCapacity(size_t quads)
    {
        quads = std::min(quads, kQuadsPerRun);
        if (quads > m_quads.size())
            resizeQuads(quads);
    }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    void dropChildDrawing(size_t slot) const override
    {
        if (slot >= m_kept.size() || !m_kept[slot].at)
            return;
        m_looks.release(m_kept[slot].look);
        m_kept[slot].at = nullptr;
    }

private:
    // How many sprites ahead their lines are asked for (measured: 16 halves
    // the gathering of 50,000 against 8).
    static constexpr size_t kPrefetchAhead = 16;
    static constexpr size_t kPrefetchNear = 8;
    // A kept slot asks for its position only, further ahead (measured at
    // 50,000: 32 takes a tenth off the drawing against 16).
    static constexpr size_t kPrefetchKeptAhead = 32;
    // From this many children on they no longer stay in the cache between
    // frames, and their lines are asked for ahead.
    static constexpr size_t kPrefetchFrom = 4096;
    template <bool Prefetch, bool Identity>
    void gatherAll(const AffineTransform& world);
    void prefetchChild(size_t i, size_t count) const;
    // A visible direct child: a sprite by construction, so no cast. Identity: the
    // batch draws in world space (the usual case), so no product.
    // Out of line: the loop keeps the kept quads' path inline and small.
    template <bool Identity>
    [[gnu::noinline]] void gatherSprite(const Sprite* sprite, const AffineTransform& parentToWorld);
    // The next quad of this run, which grows as needed; a full run goes to
    // the renderer first.
    Quad& nextQuad()
    {
        if (m_quadCount == m_quadRoom)
            makeRoom();
        return m_quads[m_quadCount++];
    }
    void makeRoom();
    void handOverQuads();
    void resizeQuads(size_t quads)
    {
        m_quads.resize(quads);
        m_quadRoom = quads;
    }
    // A nested node, of any class.
    void gather(const Node* node, const AffineTransform& parentToWorld);
    void gatherChildren(const Node* node, const Sprite* sprite, const AffineTransform& world);
    // A child drawn in world space whose quad is kept (Sprite::canWriteKeptQuad)
    // is kept here too, so that its next quads come from its look and its
    // position alone.
    bool canKeep(const Sprite* sprite) const
    {
        return sprite->canWriteKeptQuad() && sprite->getTexture() == m_texture.get();
    }
    void keepChild(size_t slot, const Sprite* sprite, const Sprite::KeptQuad& quad)
    {
        const uint32_t look = m_looks.use(quad);
        if (look == KeptLooks::kNone)
            return; // too many looks at once: drawn the long way
        m_kept[slot] = {sprite->positionSource(), look};
        sprite->noteDrawCached();
    }

    RefPtr<Texture2D> m_texture;
    BlendFunc m_blend = BlendFunc::alphaPremultiplied();
    // Holds this frame's first m_quadCount quads; only grows (its size is
    // the capacity), so that writing a quad is one store per field.
    std::vector<Quad> m_quads;
    size_t m_quadCount = 0;
    size_t m_quadRoom = 0;          // m_quads.size(), kept: a size is a division by the quad's 80 bytes
    Renderer* m_renderer = nullptr; // while visiting
    // By child slot: where a kept child's position is (null: nothing kept
    // for that slot; a change the child would show empties it, see
    // Node::noteDrawCached) and its look. It grows with the children and
    // never shrinks.
    struct KeptSlot {
        const Point* at = nullptr;
        uint32_t look = 0;
    };
    mutable std::vector<KeptSlot> m_kept;
    mutable KeptLooks m_looks;
};

} // namespace vx
