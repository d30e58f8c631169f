#pragma once
// Sprites for widget pictures, from a sprite-frame name or a picture file.
#include <string>

#include "engine/sprites/Sprite.hpp"
#include "engine/ui/Widget.hpp"

namespace vx::ui {

// An autoreleased sprite showing the picture, or null with one log line
// naming the widget and the picture when it cannot be found. An empty name
// is "no picture" and logs nothing.
Sprite* createPicture(const std::string& name, PictureType type, const std::string& owner);

} // namespace vx::ui
