#pragma once
// The pictures of the preparation screens (title bar, stage choice, plane
// and guarder choices with their details panel, materials supply) that the
// rest of the generator does not draw, by UI sprite-sheet group.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace art {

struct PrepPicture {
    std::string name;
    int w, h;
    std::function<void(cairo_t*, double w, double h)> paint;
};

// The group's extra pictures ("ui2", "ui3", "ui4"); none for other groups.
std::vector<PrepPicture> prepPictures(const std::string& group);

} // namespace art
