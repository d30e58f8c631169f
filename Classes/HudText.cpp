/*
 * Replaces every sign the atlas lacks before a label is built, so callers may pass any text;
 * nothing is added to the parent when the label cannot be made.
 */
#include "HudText.hpp"

#include <cctype>

vx::LabelAtlas* HudText::create(const std::string& text)
{
    return vx::LabelAtlas::create(drawable(text), kAtlas, kGlyphWidth, kGlyphHeight, kFirst);
}

vx::LabelAtlas* HudText::addCentred(vx::Node& parent, const std::string& text, vx::Point at, float scale)
{
    vx::LabelAtlas* label = create(text);
    if (!label)
        return nullptr;
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(at);
    label->setScale(scale);
    parent.addChild(label);
    return label;
}

std::string HudText::drawable(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        // The cast keeps negative chars out of toupper, where they are undefined.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (c == '_' || c < kFirst || c > kLast)
            c = ' ';
    }
    return out;
}
