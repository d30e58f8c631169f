#include "engine/sprites/SpriteBatchNode.hpp"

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
    m_quads.reserve(capacity);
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
    m_quads.clear();
    // Direct children are sprites: addChild refuses anything else. A large
    // batch's sprites are cold: their lines are asked for some sprites ahead.
    if (m_children.size() >= kPrefetchFrom)
        gatherAll<true>(world);
    else
        gatherAll<false>(world);
    if (!m_quads.empty())
        renderer.drawQuads(m_texture.get(), m_blend, m_quads.data(), m_quads.size());
}

template <bool Prefetch>
void SpriteBatchNode::gatherAll(const AffineTransform& world)
{
    const size_t count = m_children.size();
    for (size_t i = 0; i < count; ++i) {
        if constexpr (Prefetch) {
            if (i + kPrefetchAhead < count)
                if (const Node* ahead = m_children[i + kPrefetchAhead].get()) {
                    const char* bytes = reinterpret_cast<const char*>(ahead);
                    for (size_t at = 0; at < sizeof(Sprite); at += kCacheLine)
                        __builtin_prefetch(bytes + at);
                }
        }
        if (Node* child = m_children[i].get())
            gatherSprite(static_cast<Sprite*>(child), world);
    }
}

// Scene-graph order: children below z 0, the node itself, then the rest.
// Nested sprites of another texture cannot join the one call and are skipped.
void SpriteBatchNode::gatherSprite(const Sprite* sprite, const AffineTransform& parentToWorld)
{
    if (!sprite->isVisible())
        return;
    const AffineTransform world = sprite->nodeToParentTransform().concat(parentToWorld);
    if (sprite->getChildrenCount() == 0) {
        if (sprite->getTexture() == m_texture.get())
            m_quads.push_back(sprite->makeQuad(world));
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
        m_quads.push_back(sprite->makeQuad(world));
    for (; i < children.size(); ++i)
        gather(children[i].get(), world);
}

} // namespace vx
