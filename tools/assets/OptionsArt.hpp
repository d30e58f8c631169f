#pragma once
// The pictures of the options screen and the main menu's gear that opens it:
// small round buttons (minus, plus, a switch, a key), the reset plate and
// the screen's caption. Names start with "menu_", as the menus' own do.
#include "MenuArt.hpp"

namespace art {

std::vector<MenuPicture> optionsPictures();

} // namespace art
