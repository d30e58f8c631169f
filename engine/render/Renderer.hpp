#pragma once
// What nodes draw through. Backends: the OpenGL ES 2 renderer (window and
// headless) and the null renderer for logic tests, which only counts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Types.hpp"

namespace vx {

class Texture2D;

// One corner of a quad or strip, in world (design) space.
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color4B color;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
};

struct RenderStats {
    unsigned drawCalls = 0;
    unsigned quads = 0;
    unsigned stripVertices = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(Color4F clearColor) = 0;
    virtual void endFrame() = 0;
    // A null texture draws untextured (solid colour) quads.
    virtual void drawQuads(const Texture2D* texture, BlendFunc blend, const Quad* quads, size_t count) = 0;
    // A textured strip tinted by one colour (the trail ribbon).
    virtual void drawTriangleStrip(const Texture2D* texture, BlendFunc blend, const Vertex* vertices, size_t count,
                                   Color4F tint) = 0;

    // The last finished frame as RGBA8 rows, top row first. False when the
    // backend has no pixels (the null renderer).
    virtual bool readPixels(std::vector<uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) { return false; }

    const RenderStats& frameStats() const { return m_stats; }

protected:
    RenderStats m_stats;
};

class NullRenderer final : public Renderer {
public:
    void beginFrame(Color4F) override { m_stats = {}; }
    void endFrame() override {}
    void drawQuads(const Texture2D*, BlendFunc, const Quad*, size_t count) override
    {
        ++m_stats.drawCalls;
        m_stats.quads += static_cast<unsigned>(count);
    }
    void drawTriangleStrip(const Texture2D*, BlendFunc, const Vertex*, size_t count, Color4F) override
    {
        ++m_stats.drawCalls;
        m_stats.stripVertices += static_cast<unsigned>(count);
    }
};

// The OpenGL ES 2 renderer on an offscreen EGL context (no display, no GPU
// needed: Mesa's software rasteriser). Null when no context can be made.
std::unique_ptr<Renderer> createHeadlessRenderer(int width, int height);

} // namespace vx
