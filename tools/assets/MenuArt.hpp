#pragma once
// The pictures of the main menu, the pause panel and the result screen that
// no other group draws: button plates with their captions, round icon
// buttons, the panels, the title and the score bar's frame. Every name
// starts with "menu_" so that the screens' layouts can tell them apart.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace art {

struct MenuPicture {
    std::string name;
    int w, h;
    std::function<void(cairo_t*, double w, double h)> paint;
};

std::vector<MenuPicture> menuPictures();

} // namespace art
