#pragma once
// Words on the HUD and the menus drawn from the text atlas (every sign from
// ' ' to 'Z'; ';' draws a dash): a boss's name, the stage-clear line, the
// carried damage. A plain label atlas; lower case is raised to upper case.
#include <string>

#include "engine/labels/LabelAtlas.hpp"

class HudText {
public:
    static constexpr const char* kAtlas = "UI/font_14x22.png";
    static constexpr unsigned kGlyphWidth = 14;
    static constexpr unsigned kGlyphHeight = 22;
    static constexpr char kFirst = ' ';
    static constexpr char kLast = 'Z';

    // A label of `text`; null when the label cannot be made.
    static vx::LabelAtlas* create(const std::string& text);
    // The same, centred at `at` in `parent`, at that scale.
    static vx::LabelAtlas* addCentred(vx::Node& parent, const std::string& text, vx::Point at, float scale = 1);
    // The text as the atlas draws it: upper case, '_' as a space, signs it
    // lacks as spaces.
    static std::string drawable(const std::string& text);
};
