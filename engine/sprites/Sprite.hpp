#pragma once
// A textured quad node: from a picture file, a texture, or a sprite frame.
// Anchor (0.5, 0.5); content size is the frame's original size; the default
// blend is premultiplied alpha (one, one minus source alpha). A sprite whose
// picture is missing stays in the tree with no picture and draws nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/base/RefPtr.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Node.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "engine/sprites/VertexColor.hpp"

namespace vx {

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture, Rect rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    void setDisplayFrame(SpriteFrame* frame);
    SpriteFrame* displayFrame() const;
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture.get(); }
    void setTextureRect(Rect rect, bool rotated, Size untrimmedSize);
    Rect getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    // Bottom-left of the trimmed picture inside the content box.
    Point getOffsetPosition() const { return m_offset; }

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }

    BlendFunc getBlendFunc() const { return m_blend; }
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // The four corners in world space with colours and texture coordinates:
    // batches gather these instead of drawing each sprite.
    Quad makeQuad(const AffineTransform& nodeToWorld) const;
    // The same, written in place (a batch's vertex array). Inline: a
    // batch writes thousands a frame.
    [[gnu::always_inline]] void writeQuad(Quad& quad, const AffineTransform& nodeToWorld) const;
    // For batches drawn in world space, whose leaf sprites mostly only move:
    // once a leaf has drawn with keepGeometry, its quad comes from its look
    // (keptQuad) and its position, until its shape, anchor, size, picture or
    // children change (canWriteKeptQuad then turns false).
    bool canWriteKeptQuad() const { return m_geometryKept && m_leaf; }

    // The corners' texture coordinates.
    struct TexCoords {
        Point bl, br, tl, tr;
    };
    // The products of the shape with the picture's box and with the anchor
    // that a quad of a sprite neither turned nor skewed adds its position
    // to (the same products, in the same order, as its transform's).
    struct KeptCorners {
        float x0, x1, y0, y1;
        float anchorX, anchorY;
    };
    // Four floats summed and shuffled at once (SSE on x86, NEON on ARM).
    using Floats4 = float __attribute__((vector_size(16)));
    // A kept quad's look: all it is made of but the position, in one line.
    // A batch keeps each distinct look once (KeptLooks), so as to draw such
    // sprites without reading them.
    struct alignas(64) KeptQuad {
        Floats4 corners; // x0, x1, y0, y1: the kept products
        Floats4 uvLow;   // the bottom corners' texture coordinates: bl, br
        Floats4 uvHigh;  // the top ones: tl, tr
        float anchorX, anchorY;
        Color4B color;
    };
    // While canWriteKeptQuad holds.
    KeptQuad keptQuad() const;
    // The quad writeKeptQuad writes, from the kept quad: the same sums.
    [[gnu::always_inline]] static void writeKeptQuad(Quad& quad, const KeptQuad& kept, Point position);
    // After writeQuad with the sprite's own transform (`local`): keeps what
    // writeKeptQuad needs, when it can (a leaf, neither turned nor skewed,
    // placed by its anchor).
    void keepGeometry(const AffineTransform& local) const;
    // Asks for the lines a batch reads to make this sprite's quad, some
    // sprites ahead: the node's first line and the sprite's.
    void prefetchQuad() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_texture);
    }
    // Nearer, once the first line has come: what else the quad will read
    // (the bound position; the transform and picture when nothing is kept).
    void prefetchQuadRest() const
    {
        prefetchPosition();
        if (m_geometryKept)
            return;
        __builtin_prefetch(reinterpret_cast<const char*>(this) + kCacheLine);
        __builtin_prefetch(&m_rect);
    }

private:
    // Worked out when the picture, its rect or a flip changes rather than
    // for every quad of every frame.
    void refreshTexCoords() const;
    // The picture's corners in node space.
    struct Box {
        float x0, y0, x1, y1;
    };
    Box pictureBox() const;
    // writeQuad's corners of a turned or skewed sprite.
    void writeTurnedQuad(Quad& quad, const AffineTransform& t, const Box& box, Color4B color) const;
    Color4B quadColor() const;
    static constexpr size_t kCacheLine = 64;

protected:
    // What a kept quad reads beyond the node's first line, together: the
    // picture, the kept corners and the texture coordinates. Not aligned to
    // a line of its own: a batch draws its kept sprites from their looks
    // without reading them, and the many sprites of a game (tens of
    // thousands of bullets) would pay the padding.
    RefPtr<Texture2D> m_texture;

private:
    mutable KeptCorners m_kept{};
    mutable TexCoords m_texCoords;
    mutable const Texture2D* m_texCoordsFor = nullptr; // null: none yet

protected:
    Rect m_rect;
    Point m_offset; // of the trimmed rect inside the content box, bottom-left
    bool m_flipX = false;
    bool m_flipY = false;
    bool m_rectRotated = false;
    RefPtr<SpriteFrame> m_frame;
    Point m_frameOffset; // the frame's trimmed centre relative to the untrimmed centre
    BlendFunc m_blend = BlendFunc::alphaPremultiplied();

    // The picture changed: texture coordinates and kept corners are made anew.
    void pictureChanged()
    {
        m_texCoordsFor = nullptr;
        m_geometryKept = false;
        dropDrawCache();
    }
};

inline Sprite::Box Sprite::pictureBox() const
{
    const float w = m_rect.size.width, h = m_rect.size.height;
    // The trimmed picture's box in node space; a flip mirrors it in the content box.
    float x0 = m_offset.x, y0 = m_offset.y;
    if (m_flipX)
        x0 = getContentSize().width - (x0 + w);
    if (m_flipY)
        y0 = getContentSize().height - (y0 + h);
    return {x0, y0, x0 + w, y0 + h};
}

inline Color4B Sprite::quadColor() const
{
    const uint8_t opacity = getDisplayedOpacity();
    const Color3B rgb = getDisplayedColor();
    // Opaque colours premultiply to themselves.
    return opacity == 255 ? Color4B{rgb.r, rgb.g, rgb.b, 255} : premultipliedColor(rgb, opacity);
}

namespace sprite_detail {
[[gnu::always_inline]] inline void vertex(Vertex& v, float x, float y, Point uv, Color4B color)
{
    v.x = x;
    v.y = y;
    v.u = uv.x;
    v.v = uv.y;
    v.color = color;
}
} // namespace sprite_detail

inline void Sprite::writeQuad(Quad& quad, const AffineTransform& t) const
{
    const Box box = pictureBox();
    if (m_texCoordsFor != m_texture.get())
        refreshTexCoords();
    const Color4B color = quadColor();
    if (!t.keepsAxes()) {
        writeTurnedQuad(quad, t, box, color);
        return;
    }
    // Not turned nor skewed (most sprites): the box stays a box. Field by
    // field: the fewest instructions for thousands of sprites a frame.
    const float wx0 = t.a * box.x0 + t.tx, wx1 = t.a * box.x1 + t.tx;
    const float wy0 = t.d * box.y0 + t.ty, wy1 = t.d * box.y1 + t.ty;
    sprite_detail::vertex(quad.bl, wx0, wy0, m_texCoords.bl, color);
    sprite_detail::vertex(quad.br, wx1, wy0, m_texCoords.br, color);
    sprite_detail::vertex(quad.tl, wx0, wy1, m_texCoords.tl, color);
    sprite_detail::vertex(quad.tr, wx1, wy1, m_texCoords.tr, color);
}

namespace sprite_detail {
static_assert(offsetof(Vertex, u) == 8 && offsetof(Vertex, color) == 16);
// x, y, u and v in one store, the colour in another.
[[gnu::always_inline]] inline void vertex(Vertex& out, Sprite::Floats4 xyuv, uint32_t color)
{
    std::memcpy(static_cast<void*>(&out), &xyuv, sizeof xyuv);
    std::memcpy(static_cast<void*>(&out.color), &color, sizeof color);
}
} // namespace sprite_detail

inline Sprite::KeptQuad Sprite::keptQuad() const
{
    const TexCoords& uv = m_texCoords;
    KeptQuad kept;
    kept.corners = Floats4{m_kept.x0, m_kept.x1, m_kept.y0, m_kept.y1};
    kept.uvLow = Floats4{uv.bl.x, uv.bl.y, uv.br.x, uv.br.y};
    kept.uvHigh = Floats4{uv.tl.x, uv.tl.y, uv.tr.x, uv.tr.y};
    kept.anchorX = m_kept.anchorX;
    kept.anchorY = m_kept.anchorY;
    kept.color = quadColor();
    return kept;
}

inline void Sprite::writeKeptQuad(Quad& quad, const KeptQuad& kept, Point position)
{
    // What writeQuad computes with the transform nodeToParentTransform would
    // build now, four sums at once: its translation is the position less the
    // anchor's products, each corner its product plus that translation. Then
    // each vertex takes its x and y from them and its texture coordinates
    // from the look.
    const float tx = position.x - kept.anchorX, ty = position.y - kept.anchorY;
    const Floats4 c = kept.corners + Floats4{tx, tx, ty, ty}; // wx0, wx1, wy0, wy1
    uint32_t color;
    std::memcpy(&color, &kept.color, sizeof color);
    sprite_detail::vertex(quad.bl, __builtin_shufflevector(c, kept.uvLow, 0, 2, 4, 5), color);
    sprite_detail::vertex(quad.br, __builtin_shufflevector(c, kept.uvLow, 1, 2, 6, 7), color);
    sprite_detail::vertex(quad.tl, __builtin_shufflevector(c, kept.uvHigh, 0, 3, 4, 5), color);
    sprite_detail::vertex(quad.tr, __builtin_shufflevector(c, kept.uvHigh, 1, 3, 6, 7), color);
}

} // namespace vx
