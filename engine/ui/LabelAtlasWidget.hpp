#pragma once
// A widget showing a string in glyphs cut from a character-map picture: the
// picture is a strip of equally sized glyphs for consecutive characters
// beginning at the start character. The widget's size follows the text
// (characters × glyph width by glyph height). Drawing is done by a LabelAtlas
// renderer, remade when the character map or glyph size changes; a missing
// char map is logged by the texture cache and the text still measures.
#include <string>

#include "engine/labels/LabelAtlas.hpp"
#include "engine/ui/Widget.hpp"

namespace vx::ui {

class LabelAtlasWidget : public Widget {
public:
    static LabelAtlasWidget* create();
    static LabelAtlasWidget* create(const std::string& text, const std::string& charMapFile, unsigned glyphWidth,
                                    unsigned glyphHeight, char startChar);
    bool init() override;
    bool init(const std::string& text, const std::string& charMapFile, unsigned glyphWidth, unsigned glyphHeight,
              char startChar);

    void setProperty(const std::string& text, const std::string& charMapFile, unsigned glyphWidth, unsigned glyphHeight,
                     char startChar);
    void setStringValue(const std::string& text);
    const std::string& getStringValue() const { return m_text; }

    const std::string& getCharMapFile() const { return m_charMap; }
    unsigned getGlyphWidth() const { return m_glyphWidth; }
    unsigned getGlyphHeight() const { return m_glyphHeight; }
    char getStartChar() const { return m_startChar; }

    // The size follows the text; an explicit size is not taken.
    void setSize(Size size) override;

    // Null until a char map is set.
    LabelAtlas* getRenderer() const { return m_label.get(); }

protected:
    Size contentNaturalSize() const override;
    void forEachPicture(const std::function<void(Node*)>& fn) const override;

private:
    RefPtr<LabelAtlas> m_label;
    std::string m_text;
    std::string m_charMap;
    unsigned m_glyphWidth = 0;
    unsigned m_glyphHeight = 0;
    char m_startChar = '0';
};

} // namespace vx::ui
