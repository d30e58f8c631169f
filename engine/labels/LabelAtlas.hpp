#pragma once
// A text drawn from a char-map picture: equally sized glyphs in rows, left
// to right then top to bottom, starting with `startChar`. Content size is
// (glyph count × glyph width, glyph height); anchor (0, 0). Characters the
// picture has no glyph for leave a blank cell. Drawn as one drawQuads call.
//
// Ownership: the label retains its texture. The quad array is a member that
// only grows when the text gets longer.
#include <string>
#include <vector>

#include "engine/base/RefPtr.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Node.hpp"
#include "engine/textures/Texture2D.hpp"

namespace vx {

class LabelAtlas : public Node {
public:
    // A missing picture gives a label that measures its text and draws
    // nothing (the texture cache logs the name).
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, unsigned itemWidth,
                              unsigned itemHeight, unsigned startChar);
    static LabelAtlas* createWithTexture(const std::string& text, Texture2D* texture, unsigned itemWidth,
                                         unsigned itemHeight, unsigned startChar);

    // For subclasses whose create() runs its own init() first.
    bool initWithString(const std::string& text, const std::string& charMapFile, unsigned itemWidth,
                        unsigned itemHeight, unsigned startChar);
    bool initWithTexture(const std::string& text, Texture2D* texture, unsigned itemWidth, unsigned itemHeight,
                         unsigned startChar);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return m_string; }

    Texture2D* getTexture() const { return m_texture.get(); }
    BlendFunc getBlendFunc() const { return m_blend; }
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    unsigned getItemWidth() const { return m_itemWidth; }
    unsigned getItemHeight() const { return m_itemHeight; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // The glyph quads in world space, as draw() sends them.
    const std::vector<Quad>& buildQuads(const AffineTransform& nodeToWorld);

private:
    RefPtr<Texture2D> m_texture;
    std::string m_string;
    unsigned m_itemWidth = 0;
    unsigned m_itemHeight = 0;
    unsigned m_startChar = 0;
    BlendFunc m_blend = BlendFunc::alphaPremultiplied();
    std::vector<Quad> m_quads;
};

} // namespace vx
