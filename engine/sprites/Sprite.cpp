#include "engine/sprites/Sprite.hpp"

#include <utility>

#include "engine/sprites/VertexColor.hpp"
#include "engine/textures/TextureCache.hpp"

namespace vx {

namespace {
constexpr Point kCentreAnchor{0.5f, 0.5f};

Rect wholeTextureRect(const Texture2D& texture)
{
    return {0, 0, static_cast<float>(texture.getPixelsWide()), static_cast<float>(texture.getPixelsHigh())};
}
} // namespace

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file)
{
    Sprite* sprite = create();
    if (!sprite)
        return nullptr;
    // A missing picture leaves an empty sprite; the texture cache logged it.
    if (Texture2D* texture = TextureCache::shared().addImage(file))
        sprite->initWithTexture(texture, wholeTextureRect(*texture));
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    Sprite* sprite = create();
    if (sprite && texture)
        sprite->initWithTexture(texture, wholeTextureRect(*texture));
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    Sprite* sprite = create();
    if (sprite && frame)
        sprite->initWithSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    // The cache logs a missing name; the sprite then stays empty.
    return createWithSpriteFrame(SpriteFrameCache::shared().spriteFrameByName(name));
}

bool Sprite::init()
{
    if (!Node::init())
        return false;
    setAnchorPoint(kCentreAnchor);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, Rect rect)
{
    m_texture = texture;
    m_frame = nullptr;
    m_frameOffset = {};
    setTextureRect(rect, false, rect.size);
    return texture != nullptr;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return false;
    setDisplayFrame(frame);
    return true;
}

void Sprite::setDisplayFrame(SpriteFrame* frame)
{
    if (!frame)
        return;
    m_frame = frame;
    m_texture = frame->getTexture();
    m_frameOffset = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

SpriteFrame* Sprite::displayFrame() const
{
    if (m_frame)
        return m_frame.get();
    if (!m_texture)
        return nullptr;
    return SpriteFrame::create(m_texture.get(), m_rect, m_rectRotated, m_frameOffset, getContentSize());
}

void Sprite::setTexture(Texture2D* texture)
{
    m_texture = texture;
    m_texCoords.texture = nullptr;
    if (texture && (m_rect.size.width <= 0 || m_rect.size.height <= 0))
        setTextureRect(wholeTextureRect(*texture), false, texture->getContentSize());
}

void Sprite::setTextureRect(Rect rect, bool rotated, Size untrimmedSize)
{
    m_rect = rect;
    m_rectRotated = rotated;
    m_texCoords.texture = nullptr;
    setContentSize(untrimmedSize);
    m_offset = {(untrimmedSize.width - rect.size.width) * 0.5f + m_frameOffset.x,
                (untrimmedSize.height - rect.size.height) * 0.5f + m_frameOffset.y};
}

void Sprite::setFlipX(bool flip)
{
    m_flipX = flip;
    m_texCoords.texture = nullptr;
}

void Sprite::setFlipY(bool flip)
{
    m_flipY = flip;
    m_texCoords.texture = nullptr;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (!m_texture)
        return;
    const Quad quad = makeQuad(nodeToWorld);
    renderer.drawQuads(m_texture.get(), m_blend, &quad, 1);
}

void Sprite::refreshTexCoords() const
{
    // Texture coordinates: v = 0 is the picture's top row.
    const float w = m_rect.size.width, h = m_rect.size.height;
    Point uvBL, uvBR, uvTL, uvTR;
    if (m_texture) {
        const float tw = static_cast<float>(m_texture->getPixelsWide());
        const float th = static_cast<float>(m_texture->getPixelsHigh());
        const float left = m_rect.origin.x / tw, top = m_rect.origin.y / th;
        if (m_rectRotated) {
            // Stored a quarter turn clockwise: the picture's left edge is the sheet's top edge.
            const float right = (m_rect.origin.x + h) / tw, bottom = (m_rect.origin.y + w) / th;
            uvBL = {left, top};
            uvTL = {right, top};
            uvTR = {right, bottom};
            uvBR = {left, bottom};
        } else {
            const float right = (m_rect.origin.x + w) / tw, bottom = (m_rect.origin.y + h) / th;
            uvBL = {left, bottom};
            uvBR = {right, bottom};
            uvTL = {left, top};
            uvTR = {right, top};
        }
    }
    if (m_flipX) {
        std::swap(uvBL, uvBR);
        std::swap(uvTL, uvTR);
    }
    if (m_flipY) {
        std::swap(uvBL, uvTL);
        std::swap(uvBR, uvTR);
    }

    m_texCoords = {m_texture.get(), uvBL, uvBR, uvTL, uvTR};
}

Quad Sprite::makeQuad(const AffineTransform& nodeToWorld) const
{
    Quad quad;
    writeQuad(quad, nodeToWorld);
    return quad;
}

void Sprite::writeQuad(Quad& quad, const AffineTransform& t) const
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
    auto vertex = [&](Vertex& v, float x, float y, Point uv) { v = {x, y, uv.x, uv.y, color}; };
    if (t.b == 0 && t.c == 0) {
        // Not turned nor skewed (most sprites): the box stays a box.
        const float wx0 = t.a * x0 + t.tx, wx1 = t.a * x1 + t.tx;
        const float wy0 = t.d * y0 + t.ty, wy1 = t.d * y1 + t.ty;
        vertex(quad.bl, wx0, wy0, m_texCoords.bl);
        vertex(quad.br, wx1, wy0, m_texCoords.br);
        vertex(quad.tl, wx0, wy1, m_texCoords.tl);
        vertex(quad.tr, wx1, wy1, m_texCoords.tr);
        return;
    }
    auto corner = [&](Vertex& v, float x, float y, Point uv) {
        const Point p = t.apply({x, y});
        vertex(v, p.x, p.y, uv);
    };
    corner(quad.bl, x0, y0, m_texCoords.bl);
    corner(quad.br, x1, y0, m_texCoords.br);
    corner(quad.tl, x0, y1, m_texCoords.tl);
    corner(quad.tr, x1, y1, m_texCoords.tr);
}

} // namespace vx
