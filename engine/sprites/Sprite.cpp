/*
 * Keeps a sprite's picture state and turns it into textured quads. Textures and frames both end in
 * setTextureRect, which sets the rect, the content size and the trimmed picture's offset. Changes
 * to the picture call pictureChanged, which voids the cached texture coordinates and kept corners;
 * the next quad written works the coordinates out again. draw submits one quad by itself, while
 * makeQuad and keepGeometry serve callers that gather many.
 */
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
    // The sprite is returned even when the picture failed to load, so a non-null result does not
    // mean it has a texture.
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
    // Cleared before setTextureRect, which adds it to m_offset; an earlier frame's trim would
    // otherwise shift the new picture.
    m_frameOffset = {};
    setTextureRect(rect, false, rect.size);
    // A null texture gives false, yet the rect and content size have been set by then.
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
    // Must be set before setTextureRect, which works out m_offset from it.
    m_frameOffset = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

SpriteFrame* Sprite::displayFrame() const
{
    if (m_frame)
        return m_frame.get();
    if (!m_texture)
        return nullptr;
    // With no frame set, one is made from the current texture, rect and trim offset, so the
    // picture can still be passed on as a frame.
    return SpriteFrame::create(m_texture.get(), m_rect, m_rectRotated, m_frameOffset, getContentSize());
}

void Sprite::setTexture(Texture2D* texture)
{
    m_texture = texture;
    // Needed here as well as in setTextureRect, which is not called when the current rect is kept.
    pictureChanged();
    // A rect that already has an area is kept, so swapping textures shows the same region of the
    // new one; only an empty rect grows to the whole texture.
    if (texture && (m_rect.size.width <= 0 || m_rect.size.height <= 0))
        setTextureRect(wholeTextureRect(*texture), false, texture->getContentSize());
}

void Sprite::setTextureRect(Rect rect, bool rotated, Size untrimmedSize)
{
    m_rect = rect;
    m_rectRotated = rotated;
    pictureChanged();
    setContentSize(untrimmedSize);
    // Half the trimmed-away size centres the rect, and the frame's offset then moves it. With an
    // untrimmed width of 100, a rect width of 60 and an offset of 5, x is 20 + 5 = 25.
    m_offset = {(untrimmedSize.width - rect.size.width) * 0.5f + m_frameOffset.x,
                (untrimmedSize.height - rect.size.height) * 0.5f + m_frameOffset.y};
}

void Sprite::setFlipX(bool flip)
{
    m_flipX = flip;
    pictureChanged();
}

void Sprite::setFlipY(bool flip)
{
    m_flipY = flip;
    pictureChanged();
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
        // The rect's size is that of the upright picture, so on the sheet its height runs along x
        // and its width along y. A 30 by 40 rect at (10, 20) covers x 10 to 50 and y 20 to 50.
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
    // Swapping coordinates mirrors the picture inside its box; pictureBox separately mirrors where
    // the trimmed box sits in the content.
    if (m_flipX) {
        std::swap(uvBL, uvBR);
        std::swap(uvTL, uvTR);
    }
    if (m_flipY) {
        std::swap(uvBL, uvTL);
        std::swap(uvBR, uvTR);
    }

    m_texCoords = {uvBL, uvBR, uvTL, uvTR};
    // writeQuad compares this with the current texture and refreshes on a mismatch; pictureChanged
    // resets it to null to force that.
    m_texCoordsFor = m_texture.get();
}

void Sprite::writeTurnedQuad(Quad& quad, const AffineTransform& t, const Box& box, Color4B color) const
{
    // With a turn or skew, a corner's x depends on its y too, so each corner goes through the
    // whole transform. The coordinates are used as they stand: writeQuad refreshes them first.
    auto corner = [&](Vertex& v, float x, float y, Point uv) {
        const Point p = t.apply({x, y});
        v = {p.x, p.y, uv.x, uv.y, color};
    };
    corner(quad.bl, box.x0, box.y0, m_texCoords.bl);
    corner(quad.br, box.x1, box.y0, m_texCoords.br);
    corner(quad.tl, box.x0, box.y1, m_texCoords.tl);
    corner(quad.tr, box.x1, box.y1, m_texCoords.tr);
}

void Sprite::keepGeometry(const AffineTransform& t) const
{
    // Stale texture coordinates also rule a sprite out, because keptQuad copies them without
    // refreshing.
    if (!m_leaf || m_ignoreAnchor || !t.keepsAxes() || m_texCoordsFor != m_texture.get())
        return;
    const Box box = pictureBox();
    const Point anchor = getAnchorPointInPoints();
    // Only the position is left out, so a moved sprite needs just sums. With t.a = 2, box x from 0
    // to 10, anchor x 5 and t.c = 0, the products are 0, 20 and 10; at position x 100 the
    // translation is 90 and the corners land on 90 and 110.
    m_kept = {t.a * box.x0,
              t.a * box.x1,
              t.d * box.y0,
              t.d * box.y1,
              t.a * anchor.x + t.c * anchor.y,
              t.b * anchor.x + t.d * anchor.y};
    // Set last, once m_kept is filled, since canWriteKeptQuad relies on it.
    m_geometryKept = true;
}

Quad Sprite::makeQuad(const AffineTransform& nodeToWorld) const
{
    Quad quad;
    writeQuad(quad, nodeToWorld);
    return quad;
}

} // namespace vx
