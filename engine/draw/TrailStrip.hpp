#pragma once
// A textured triangle strip tinted by one colour, for ribbon trails. The
// owner writes the vertices (node space) every frame it changes them; the
// array is allocated once for `maxVertices` and never grows. Fewer than 3
// vertices draw nothing.
//
// Ownership: the strip retains its texture.
#include <vector>

#include "engine/base/RefPtr.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Node.hpp"
#include "engine/textures/Texture2D.hpp"

namespace vx {

class TrailStrip : public Node {
public:
    static constexpr size_t kMinVertices = 3;

    static TrailStrip* create(Texture2D* texture, size_t maxVertices);
    using Node::init; // the plain init stays reachable beside this one
    bool init(Texture2D* texture, size_t maxVertices);

    size_t getMaxVertices() const { return m_local.size(); }
    size_t getVertexCount() const { return m_count; }
    // Clamped to getMaxVertices().
    void setVertexCount(size_t count);
    // Index past getMaxVertices() is ignored.
    void setVertex(size_t index, Point position, Point texCoord);
    const Vertex& getVertex(size_t index) const { return m_local[index]; }

    Texture2D* getTexture() const { return m_texture.get(); }
    void setTexture(Texture2D* texture) { m_texture = texture; }
    BlendFunc getBlendFunc() const { return m_blend; }
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    // The one colour of the whole strip, passed to the renderer as it is.
    Color4F getTint() const { return m_tint; }
    void setTint(Color4F tint) { m_tint = tint; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    RefPtr<Texture2D> m_texture;
    BlendFunc m_blend = BlendFunc::alphaPremultiplied();
    Color4F m_tint;
    std::vector<Vertex> m_local; // node space, as the owner set them
    std::vector<Vertex> m_world; // transformed for the renderer, same size
    size_t m_count = 0;
};

} // namespace vx
