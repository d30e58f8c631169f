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
    // The same, written in place (a batch's vertex array).
    void writeQuad(Quad& quad, const AffineTransform& nodeToWorld) const;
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

} // namespace vx
