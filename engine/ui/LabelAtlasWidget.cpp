/*
 * Shows text through a LabelAtlas child and sizes the widget by arithmetic on the text and glyph
 * size, not by asking the child. setProperty decides whether the child must be rebuilt, then hands
 * the text to setStringValue, which also refreshes the size.
 */
#include "engine/ui/LabelAtlasWidget.hpp"

namespace vx::ui {

LabelAtlasWidget* LabelAtlasWidget::create() { return createAutoreleased<LabelAtlasWidget>(); }

LabelAtlasWidget* LabelAtlasWidget::create(const std::string& text, const std::string& charMapFile, unsigned glyphWidth,
                                           unsigned glyphHeight, char startChar)
{
    return createAutoreleased<LabelAtlasWidget>(text, charMapFile, glyphWidth, glyphHeight, startChar);
}

bool LabelAtlasWidget::init()
{
    if (!Widget::init())
        return false;
    m_sizeFollowsContent = true;
    return true;
}

bool LabelAtlasWidget::init(const std::string& text, const std::string& charMapFile, unsigned glyphWidth,
                            unsigned glyphHeight, char startChar)
{
    if (!init())
        return false;
    setProperty(text, charMapFile, glyphWidth, glyphHeight, startChar);
    return true;
}

void LabelAtlasWidget::setProperty(const std::string& text, const std::string& charMapFile, unsigned glyphWidth,
                                   unsigned glyphHeight, char startChar)
{
    // Compared before the members are overwritten below. A change of text alone reuses the
    // existing label, and a missing label is tried again on each call.
    const bool remake = !m_label || charMapFile != m_charMap || glyphWidth != m_glyphWidth ||
                        glyphHeight != m_glyphHeight || startChar != m_startChar;
    m_charMap = charMapFile;
    m_glyphWidth = glyphWidth;
    m_glyphHeight = glyphHeight;
    m_startChar = startChar;
    if (remake) {
        LabelAtlas* label =
            LabelAtlas::create(text, charMapFile, glyphWidth, glyphHeight, static_cast<unsigned char>(startChar));
        replacePicture(m_label.get(), label);
        m_label = label;
    }
    // Needed after a rebuild too, since this is where m_text is stored and the size is refreshed.
    setStringValue(text);
}

void LabelAtlasWidget::setStringValue(const std::string& text)
{
    m_text = text;
    if (m_label)
        m_label->setString(text);
    refreshSize();
}

void LabelAtlasWidget::forEachPicture(const std::function<void(Node*)>& fn) const
{
    if (m_label)
        fn(m_label.get());
}

// Ignores the requested size and recomputes the one that follows from the text.
void LabelAtlasWidget::setSize(Size /*size*/) { refreshSize(); }

Size LabelAtlasWidget::contentNaturalSize() const
{
    // Four characters of 10 by 16 glyphs measure 40 by 16. The count is in bytes, and empty text
    // has zero width but keeps the glyph height.
    return {static_cast<float>(m_text.size() * m_glyphWidth), static_cast<float>(m_glyphHeight)};
}

} // namespace vx::ui
