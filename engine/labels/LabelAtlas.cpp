/*
 * Turns a string into one textured quad for each byte that has a cell in the char-map picture.
 * Both factories end in initWithTexture, which stores the cell size and then lets setString
 * measure the text with it. Nothing is laid out until draw calls buildQuads, which works out the
 * quads afresh from the current text, colour and transform.
 */
#include "engine/labels/LabelAtlas.hpp"

#include "engine/base/Log.hpp"
#include "engine/sprites/VertexColor.hpp"
#include "engine/textures/TextureCache.hpp"

namespace vx {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, unsigned itemWidth,
                               unsigned itemHeight, unsigned startChar)
{
    LabelAtlas* label = createAutoreleased<LabelAtlas>();
    if (label && !label->initWithString(text, charMapFile, itemWidth, itemHeight, startChar))
        return nullptr;
    return label;
}

LabelAtlas* LabelAtlas::createWithTexture(const std::string& text, Texture2D* texture, unsigned itemWidth,
                                          unsigned itemHeight, unsigned startChar)
{
    LabelAtlas* label = createAutoreleased<LabelAtlas>();
    if (label && !label->initWithTexture(text, texture, itemWidth, itemHeight, startChar))
        return nullptr;
    return label;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, unsigned itemWidth,
                                unsigned itemHeight, unsigned startChar)
{
    return initWithTexture(text, TextureCache::shared().addImage(charMapFile), itemWidth, itemHeight, startChar);
}

bool LabelAtlas::initWithTexture(const std::string& text, Texture2D* texture, unsigned itemWidth, unsigned itemHeight,
                                 unsigned startChar)
{
    VX_ASSERT(itemWidth > 0 && itemHeight > 0, "LabelAtlas: glyph size must not be zero");
    // Tested again after the assertion, so a zero size is refused even where the assertion lets
    // the call go on; buildQuads divides by both sizes.
    if (itemWidth == 0 || itemHeight == 0)
        return false;
    m_texture = texture;
    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    m_startChar = startChar;
    // Comes last because setString multiplies the text length by the cell size stored just above.
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text)
{
    m_string = text;
    // One cell per byte: a character of two UTF-8 bytes is two cells wide.
    setContentSize({static_cast<float>(text.size() * m_itemWidth), static_cast<float>(m_itemHeight)});
}

const std::vector<Quad>& LabelAtlas::buildQuads(const AffineTransform& nodeToWorld)
{
    m_quads.clear();
    if (!m_texture)
        return m_quads;
    const unsigned texW = static_cast<unsigned>(m_texture->getPixelsWide());
    const unsigned texH = static_cast<unsigned>(m_texture->getPixelsHigh());
    const unsigned columns = texW / m_itemWidth;
    // Counts whole cells only. A picture narrower than one glyph gives 0 columns and so 0 glyphs,
    // and the range test in the loop then skips every byte before anything is divided by
    // `columns`.
    const unsigned glyphs = columns * (texH / m_itemHeight);
    const float w = static_cast<float>(m_itemWidth), h = static_cast<float>(m_itemHeight);
    const Color4B color = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
    for (size_t i = 0; i < m_string.size(); ++i) {
        const unsigned ch = static_cast<unsigned char>(m_string[i]);
        // The lower bound is tested first, since the unsigned subtraction would wrap for a smaller
        // `ch`.
        if (ch < m_startChar || ch - m_startChar >= glyphs)
            continue; // no glyph: a blank cell
        // For a 160x32 picture, 16x16 glyphs and a start character of 48, byte 60 has index 12:
        // column 2 of row 1, so u0 = 32/160 = 0.2 and v0 = 16/32 = 0.5.
        const unsigned index = ch - m_startChar;
        const float u0 = static_cast<float>((index % columns) * m_itemWidth) / static_cast<float>(texW);
        const unsigned row = index / columns;
        const float v0 = static_cast<float>(row * m_itemHeight) / static_cast<float>(texH);
        const float u1 = u0 + w / static_cast<float>(texW), v1 = v0 + h / static_cast<float>(texH);
        const float x0 = static_cast<float>(i) * w;
        auto corner = [&](float x, float y, float u, float v) {
            const Point p = nodeToWorld.apply({x, y});
            return Vertex{p.x, p.y, u, v, color};
        };
        // The corners at y = 0 take v1, the lower edge of the cell in the picture, because v grows
        // downwards from the first row while y grows upwards.
        m_quads.push_back(
            {corner(x0, 0, u0, v1), corner(x0 + w, 0, u1, v1), corner(x0, h, u0, v0), corner(x0 + w, h, u1, v0)});
    }
    return m_quads;
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const std::vector<Quad>& quads = buildQuads(nodeToWorld);
    if (!quads.empty())
        renderer.drawQuads(m_texture.get(), m_blend, quads.data(), quads.size());
}

} // namespace vx
