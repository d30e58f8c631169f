/*
 * Fits the design rectangle into the drawable and maps pixels through the result. The viewport
 * counts y from the bottom and pixels count it from the top, so the drawable's height is needed to
 * flip y before the two are compared.
 */
#include "host/desktop/Letterbox.hpp"

#include <cmath>

namespace vxhost {

vx::Viewport letterbox(int width, int height, vx::Size design)
{
    if (width <= 0 || height <= 0 || design.width <= 0 || design.height <= 0)
        return {};
    // The smaller ratio is the one at which both sides fit. A 300 x 500 design in 1000 x 1000
    // pixels scales by 2 to 600 x 1000, with 200 pixels of bar left and right.
    const float scale = std::fmin(width / design.width, height / design.height);
    const int w = static_cast<int>(std::lround(design.width * scale));
    const int h = static_cast<int>(std::lround(design.height * scale));
    return {(width - w) / 2, (height - h) / 2, w, h};
}

vx::Point drawableToDesign(vx::Point pixel, int height, const vx::Viewport& viewport, vx::Size design)
{
    if (viewport.width <= 0 || viewport.height <= 0)
        return {};
    const float fromBottom = static_cast<float>(height) - pixel.y;
    // With that viewport, pixel (500, 250) is 750 from the bottom and maps to (150, 375). Points
    // on the bars are not clamped and land outside the design area.
    return {(pixel.x - static_cast<float>(viewport.x)) * design.width / static_cast<float>(viewport.width),
            (fromBottom - static_cast<float>(viewport.y)) * design.height / static_cast<float>(viewport.height)};
}

bool viewportContains(const vx::Viewport& viewport, vx::Point pixel, int height)
{
    const float fromBottom = static_cast<float>(height) - pixel.y;
    return pixel.x >= viewport.x && pixel.x < viewport.x + viewport.width && fromBottom >= viewport.y &&
           fromBottom < viewport.y + viewport.height;
}

} // namespace vxhost
