/*
 * Keeps the owner's vertices in node space and transforms them into a second array of equal size
 * on each draw, so moving the node needs no rewriting of vertices.
 */
#include "engine/draw/TrailStrip.hpp"

#include <algorithm>

namespace vx {

TrailStrip* TrailStrip::create(Texture2D* texture, size_t maxVertices)
{
    return createAutoreleased<TrailStrip>(texture, maxVertices);
}

bool TrailStrip::init(Texture2D* texture, size_t maxVertices)
{
    if (!Node::init())
        return false;
    m_texture = texture;
    m_local.assign(maxVertices, Vertex{});
    m_world.assign(maxVertices, Vertex{});
    return true;
}

// With room for 64 vertices, a count of 100 becomes 64. Lowering the count leaves the vertices
// beyond it stored, and they show again if it is raised.
void TrailStrip::setVertexCount(size_t count) { m_count = std::min(count, m_local.size()); }

void TrailStrip::setVertex(size_t index, Point position, Point texCoord)
{
    if (index >= m_local.size())
        return;
    m_local[index] = {position.x, position.y, texCoord.x, texCoord.y, Color4B{}};
}

void TrailStrip::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (m_count < kMinVertices)
        return;
    for (size_t i = 0; i < m_count; ++i) {
        const Point w = nodeToWorld.apply({m_local[i].x, m_local[i].y});
        // Vertices carry the default colour; the strip's own colour travels separately as the
        // tint.
        m_world[i] = {w.x, w.y, m_local[i].u, m_local[i].v, Color4B{}};
    }
    renderer.drawTriangleStrip(m_texture.get(), m_blend, m_world.data(), m_count, m_tint);
}

} // namespace vx
