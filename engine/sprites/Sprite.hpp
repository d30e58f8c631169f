#pragma once
// A textured quad node: from a picture file, a texture, or a sprite frame.
// Anchor (0.5, 0.5); content size is the frame's original size; the default
// blend is premultiplied alpha (one, one minus source alpha). A sprite whose
// picture is missing stays in the tree with no picture and draws nothing.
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
    // Asks for the lines a batch reads to make this sprite's quad (the
    // node's first two, then makeQuad's fields), some sprites ahead.
    void prefetchQuad() const
    {
        const char* node = reinterpret_cast<const char*>(this);
        __builtin_prefetch(node);
        __builtin_prefetch(node + kCacheLine);
        const char* quad = reinterpret_cast<const char*>(&m_texCoords);
        __builtin_prefetch(quad);
        __builtin_prefetch(reinterpret_cast<const char*>(&m_flipY));
    }

private:
    // The corners' texture coordinates, worked out when the picture, its
    // rect or a flip changes rather than for every quad of every frame.
    struct TexCoords {
        const Texture2D* texture = nullptr; // they belong to; null: none yet
        Point bl, br, tl, tr;
    };
    void refreshTexCoords() const;
    // The picture's corners in node space.
    struct Box {
        float x0, y0, x1, y1;
    };
    // writeQuad's corners of a turned or skewed sprite.
    void writeTurnedQuad(Quad& quad, const AffineTransform& t, const Box& box, Color4B color) const;
    static constexpr size_t kCacheLine = 64;

    // What makeQuad reads comes first: with the node's first two lines, a
    // batch that draws thousands of sprites reads two more per sprite.
    mutable TexCoords m_texCoords;

protected:
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    Point m_offset; // of the trimmed rect inside the content box, bottom-left
    bool m_flipX = false;
    bool m_flipY = false;
    bool m_rectRotated = false;
    RefPtr<SpriteFrame> m_frame;
    Point m_frameOffset; // the frame's trimmed centre relative to the untrimmed centre
    BlendFunc m_blend = BlendFunc::alphaPremultiplied();
};

inline void Sprite::writeQuad(Quad& quad, const AffineTransform& t) const
{
    const float w = m_rect.size.width, h = m_rect.size.height;
    // The trimmed picture's box in node space; a flip mirrors it in the content box.
    float x0 = m_offset.x, y0 = m_offset.y;
    if (m_flipX)
        x0 = getContentSize().width - (x0 + w);
    if (m_flipY)
        y0 = getContentSize().height - (y0 + h);
    const float x1 = x0 + w, y1 = y0 + h;

    if (m_texCoords.texture != m_texture.get())
        refreshTexCoords();
    const uint8_t opacity = getDisplayedOpacity();
    const Color3B rgb = getDisplayedColor();
    // Opaque colours premultiply to themselves.
    const Color4B color = opacity == 255 ? Color4B{rgb.r, rgb.g, rgb.b, 255} : premultipliedColor(rgb, opacity);
    if (!t.keepsAxes()) {
        writeTurnedQuad(quad, t, {x0, y0, x1, y1}, color);
        return;
    }
    // Not turned nor skewed (most sprites): the box stays a box. Field by
    // field: the fewest instructions for thousands of sprites a frame.
    const float wx0 = t.a * x0 + t.tx, wx1 = t.a * x1 + t.tx;
    const float wy0 = t.d * y0 + t.ty, wy1 = t.d * y1 + t.ty;
    const auto vertex = [color](Vertex& v, float x, float y, Point uv) {
        v.x = x;
        v.y = y;
        v.u = uv.x;
        v.v = uv.y;
        v.color = color;
    };
    vertex(quad.bl, wx0, wy0, m_texCoords.bl);
    vertex(quad.br, wx1, wy0, m_texCoords.br);
    vertex(quad.tl, wx0, wy1, m_texCoords.tl);
    vertex(quad.tr, wx1, wy1, m_texCoords.tr);
}

} // namespace vx
