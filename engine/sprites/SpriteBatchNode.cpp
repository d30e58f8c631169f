#include "engine/sprites/SpriteBatchNode.hpp"

#include <algorithm>

#include "engine/base/Log.hpp"
#include "engine/sprites/Sprite.hpp"
#include "engine/textures/TextureCache.hpp"

namespace vx {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, size_t capacity)
{
    Texture2D* texture = TextureCache::shared().addImage(file);
    if (!texture)
        return nullptr;
    return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity)
{
    return createAutoreleased<SpriteBatchNode>(texture, capacity);
}

bool SpriteBatchNode::init(Texture2D* texture, size_t capacity)
{
    if (!texture || !Node::init())
        return false;
    m_texture = texture;
    resizeQuads(std::min(capacity, kQuadsPerRun));
    return true;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag)
{
    const Sprite* sprite = dynamic_cast<const Sprite*>(child);
    VX_ASSERT(sprite != nullptr, "SpriteBatchNode only supports Sprites as children");
    if (!sprite)
        return;
    VX_ASSERT(sprite->getTexture() == m_texture.get(), "Sprite is not using the same texture id");
    if (sprite->getTexture() != m_texture.get())
        return;
    Node::addChild(child, zOrder, tag);
}

void SpriteBatchNode::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    if (!isVisible())
        return;
    const AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    m_renderer = &renderer;
    m_quadCount = 0;
    // Direct children are sprites: addChild refuses anything else. A large
    // batch's sprites are cold: their lines are asked for some sprites ahead.
    const bool identity = world.isIdentity();
    const bool prefetch = m_children.size() >= kPrefetchFrom;
    if (prefetch)
        identity ? gatherAll<true, true>(world) : gatherAll<true, false>(world);
    else
        identity ? gatherAll<false, true>(world) : gatherAll<false, false>(world);
    handOverQuads();
    m_renderer = nullptr;
}

void SpriteBatchNode::makeRoom()
{
    if (m_quadRoom < kQuadsPerRun) {
        resizeQuads(std::min(std::max<size_t>(2 * m_quads.size(), kDefaultCapacity), kQuadsPerRun));
        return;
    }
    handOverQuads();
}

void SpriteBatchNode::handOverQuads()
{
    if (m_quadCount > 0)
        m_renderer->drawQuads(m_texture.get(), m_blend, m_quads.data(), m_quadCount);
    m_quadCount = 0;
}

template <bool Prefetch, bool Identity>
void SpriteBatchNode::gatherAll(const AffineTransform& world)
{
    const size_t count = m_children.size();
    // kPrefetchKeptAhead slots more, always empty: looking ahead needs no bound.
    if (Identity && m_kept.size() < count + kPrefetchKeptAhead)
        m_kept.resize(count + kPrefetchKeptAhead);
    // In locals, the run's end among them: the quads' stores could otherwise
    // be any member, read anew for every quad.
    const KeptSlot* kept = m_kept.data();
    const Sprite::KeptQuad* looks = m_looks.data();
    Quad* quads = m_quads.data();
    size_t quadCount = m_quadCount, quadRoom = m_quadRoom;
    auto store = [&] { m_quadCount = quadCount; };
    auto load = [&] {
        looks = m_looks.data(); // a new look may have moved them
        quads = m_quads.data();
        quadCount = m_quadCount;
        quadRoom = m_quadRoom;
    };
    for (size_t i = 0; i < count; ++i) {
        // Kept here: the quad from this slot's look and the position, without
        // reading the sprite.
        if constexpr (Identity) {
            if (const Point* at = kept[i].at) {
                if constexpr (Prefetch)
                    if (const Point* ahead = kept[i + kPrefetchKeptAhead].at)
                        __builtin_prefetch(ahead);
                if (quadCount == quadRoom) {
                    store();
                    makeRoom();
                    load();
                }
                Sprite::writeKeptQuad(quads[quadCount++], looks[kept[i].look], *at);
                continue;
            }
        }
        if constexpr (Prefetch)
            prefetchChild(i, count);
        const auto* sprite = static_cast<const Sprite*>(m_children[i].get());
        if (!sprite || !sprite->isVisible())
            continue;
        store();
        // Kept only by leaves of this batch's texture (a change of picture or
        // a child drops it), in world space: the quad from its look, which
        // the slot keeps from then on. The others' first draw may make them
        // keepable.
        if (Identity && canKeep(sprite)) {
            const Sprite::KeptQuad look = sprite->keptQuad();
            Sprite::writeKeptQuad(nextQuad(), look, sprite->getPosition());
            keepChild(i, sprite, look);
        } else {
            gatherSprite<Identity>(sprite, world);
            if (Identity && canKeep(sprite))
                keepChild(i, sprite, sprite->keptQuad());
        }
        load();
    }
    store();
}

[[gnu::always_inline]] inline void SpriteBatchNode::prefetchChild(size_t i, size_t count) const
{
    // From a slot that is not kept (kept slots ask for their positions
    // alone, on their own path): far ahead what the first look at a sprite
    // reads; nearer, once that has come, the rest. A sprite ahead that is
    // kept is asked for all the same: telling would cost every kept slot
    // two more reads.
    const size_t far = i + kPrefetchAhead, near = i + kPrefetchNear;
    if (far < count)
        if (const Node* ahead = m_children[far].get())
            static_cast<const Sprite*>(ahead)->prefetchQuad();
    if (near < count)
        if (const Node* ahead = m_children[near].get())
            static_cast<const Sprite*>(ahead)->prefetchQuadRest();
}

// A visible direct child, in scene-graph order: children below z 0, the
// node itself, then the rest. Nested sprites of another texture cannot join
// the batch's draw and are skipped.
template <bool Identity>
void SpriteBatchNode::gatherSprite(const Sprite* sprite, const AffineTransform& parentToWorld)
{
    const AffineTransform world =
        Identity ? sprite->nodeToParentTransform() : sprite->nodeToParentTransform().concat(parentToWorld);
    if (sprite->hasNoChildren()) {
        if (sprite->getTexture() != m_texture.get())
            return;
        sprite->writeQuad(nextQuad(), world);
        if (Identity)
            sprite->keepGeometry(world);
        return;
    }
    gatherChildren(sprite, sprite, world);
}

void SpriteBatchNode::gather(const Node* node, const AffineTransform& parentToWorld)
{
    if (!node->isVisible())
        return;
    const AffineTransform world = node->nodeToParentTransform().concat(parentToWorld);
    gatherChildren(node, dynamic_cast<const Sprite*>(node), world);
}

void SpriteBatchNode::gatherChildren(const Node* node, const Sprite* sprite, const AffineTransform& world)
{
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        gather(children[i].get(), world);
    if (sprite && sprite->getTexture() == m_texture.get())
        sprite->writeQuad(nextQuad(), world);
    for (; i < children.size(); ++i)
        gather(children[i].get(), world);
}

} // namespace vx
