#include "engine/ui/LabelAtlasWidget.hpp"

namespace vx::ui {

LabelAtlasWidget* LabelAtlasWidget::create() { return createAutoreleased<LabelAtlasWidget>(); }

LabelAtlasWidget* LabelAtlasWidget::create(const std::string& text, const std::string& charMapFile,
                                           unsigned glyphWidth, unsigned glyphHeight, char startChar)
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
    m_charMap = charMapFile;
    m_glyphWidth = glyphWidth;
    m_glyphHeight = glyphHeight;
    m_startChar = startChar;
    setStringValue(text);
}

void LabelAtlasWidget::setStringValue(const std::string& text)
{
    m_text = text;
    refreshSize();
}

void LabelAtlasWidget::setSize(Size /*size*/) { refreshSize(); }

Size LabelAtlasWidget::contentNaturalSize() const
{
    return {static_cast<float>(m_text.size() * m_glyphWidth), static_cast<float>(m_glyphHeight)};
}

} // namespace vx::ui
