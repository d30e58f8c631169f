// The desktop window's letterbox and its mapping of pixels to design space.
#include <gtest/gtest.h>

#include "host/desktop/Letterbox.hpp"

namespace {

constexpr vx::Size kDesign{480, 800};

TEST(Letterbox, KeepsDesignAspectCentredInAnyDrawable)
{
    struct Case {
        int width, height;
        vx::Viewport expected;
    };
    const Case cases[] = {
        {480, 800, {0, 0, 480, 800}},    // exact
        {1024, 768, {281, 0, 461, 768}}, // wide: bars left and right
        {300, 1000, {0, 250, 300, 500}}, // tall: bars top and bottom
        {0, 0, {0, 0, 0, 0}},            // minimised
    };
    for (const Case& c : cases) {
        const vx::Viewport v = vxhost::letterbox(c.width, c.height, kDesign);
        EXPECT_EQ(v.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(v.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(v.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(v.height, c.expected.height) << c.width << "x" << c.height;
    }
}

TEST(Letterbox, PixelsMapThroughViewportWithYUp)
{
    // 300 x 1000 drawable: viewport 300 x 500 with 250-pixel bars above and below.
    const int height = 1000;
    const vx::Viewport v = vxhost::letterbox(300, height, kDesign);
    struct Case {
        vx::Point pixel; // top-left origin, y down
        vx::Point design;
        bool inside;
    };
    const Case cases[] = {
        {{0, 750}, {0, 0}, true},       // bottom-left of the picture
        {{150, 500}, {240, 400}, true}, // centre
        {{0, 250.5f}, {0, 799.2f}, true},
        {{150, 100}, {240, 1040}, false}, // in the top bar
    };
    for (const Case& c : cases) {
        const vx::Point d = vxhost::drawableToDesign(c.pixel, height, v, kDesign);
        EXPECT_NEAR(d.x, c.design.x, 0.01f) << c.pixel.x << ", " << c.pixel.y;
        EXPECT_NEAR(d.y, c.design.y, 0.01f) << c.pixel.x << ", " << c.pixel.y;
        EXPECT_EQ(vxhost::viewportContains(v, c.pixel, height), c.inside) << c.pixel.x << ", " << c.pixel.y;
    }
}

} // namespace
