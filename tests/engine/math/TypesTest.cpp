// Rectangles, affine transforms, colours and blend pairs.
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Types.hpp"

namespace {

// All four edges belong to the rectangle, and two rectangles that share just a corner, as at (40,
// 60), intersect; a gap of one unit is enough to part them.
TEST(Rect, ContainsCountsEdgesAndIntersectsCountsTouching)
{
    const vx::Rect r(10, 20, 30, 40); // x 10..40, y 20..60
    const struct {
        vx::Point p;
        bool in;
    } points[] = {{{10, 20}, true}, {{40, 60}, true}, {{25, 40}, true}, {{9.9f, 30}, false}, {{25, 60.1f}, false}};
    for (const auto& row : points)
        EXPECT_EQ(r.containsPoint(row.p), row.in) << row.p.x << "," << row.p.y;
    const struct {
        vx::Rect other;
        bool hits;
    } rects[] = {{{0, 0, 5, 5}, false},    {{40, 60, 5, 5}, true},  {{20, 30, 1, 1}, true},
                 {{0, 0, 100, 100}, true}, {{41, 20, 5, 5}, false}, {{10, 61, 30, 1}, false}};
    for (const auto& row : rects) {
        EXPECT_EQ(r.intersectsRect(row.other), row.hits);
        EXPECT_EQ(row.other.intersectsRect(r), row.hits) << "symmetric";
    }
    EXPECT_EQ(r.getMidX(), 25);
    EXPECT_EQ(r.getMaxY(), 60);
}

TEST(AffineTransform, ConcatAppliesThisFirstAndInverseUndoes)
{
    const vx::AffineTransform scale{2, 0, 0, 3, 0, 0};
    const vx::AffineTransform move = vx::AffineTransform::translation(5, -1);
    const vx::Point p{1, 1};
    // The order matters: (1, 1) scaled is (2, 3) and then moved is (7, 2), while moved first it is
    // (6, 0) and then scaled is (12, 0).
    EXPECT_EQ(scale.concat(move).apply(p), vx::Point(7, 2)) << "scale, then move";
    EXPECT_EQ(move.concat(scale).apply(p), vx::Point(12, 0)) << "move, then scale";
    // Its determinant is 0.5 * 0.3 + 0.8 * 1.2 = 1.11, far enough from zero for the inverse to
    // stay within the tolerances below.
    const vx::AffineTransform t{0.5f, -0.8f, 1.2f, 0.3f, 7, -9};
    const vx::Point q = t.inverse().apply(t.apply({3, 4}));
    EXPECT_NEAR(q.x, 3, 1e-4);
    EXPECT_NEAR(q.y, 4, 1e-4);
    const vx::AffineTransform id = t.concat(t.inverse());
    EXPECT_NEAR(id.a, 1, 1e-5);
    EXPECT_NEAR(id.b, 0, 1e-5);
    EXPECT_NEAR(id.tx, 0, 1e-4);
    // With a determinant of zero there is no inverse; the identity comes back and the translation
    // (1, 1) is dropped too.
    EXPECT_EQ((vx::AffineTransform{0, 0, 0, 0, 1, 1}).inverse(), vx::AffineTransform::identity()) << "singular";
    EXPECT_EQ(scale.applyToRect({1, 1, 2, 2}), vx::Rect(2, 3, 4, 6));
}

// The rule is a plain comparison with zero. Negative zero passes, so comparing bit patterns would
// be wrong; the smallest denormal fails, so a tolerance would be wrong; NaN equals nothing and
// fails as well.
TEST(AffineTransform, KeepsAxesExactlyWhenBAndCCompareEqualToZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const struct {
        float b, c;
    } rows[] = {{0, 0}, {-0.0f, 0}, {0, -0.0f}, {tiny, 0}, {0, -tiny}, {nan, 0}, {0, nan}, {1, 0}, {0, -1}};
    for (const auto& row : rows) {
        const vx::AffineTransform t{2, row.b, row.c, 3, 4, 5};
        EXPECT_EQ(t.keepsAxes(), row.b == 0 && row.c == 0) << row.b << " " << row.c;
    }
}

TEST(ColourAndBlend, DefaultsAndGlValues)
{
    EXPECT_EQ(vx::Color3B{}, vx::Color3B::white());
    EXPECT_EQ(vx::Color4B(vx::Color3B{1, 2, 3}, 4), vx::Color4B(1, 2, 3, 4));
    EXPECT_EQ(vx::BlendFunc{}, vx::BlendFunc::alphaPremultiplied());
    // The enum values are the OpenGL constants themselves, so they must not be renumbered.
    EXPECT_EQ(static_cast<uint32_t>(vx::BlendFactor::SrcAlpha), 0x0302u);
    EXPECT_EQ(static_cast<uint32_t>(vx::BlendFactor::OneMinusSrcAlpha), 0x0303u);
    EXPECT_EQ(vx::BlendFunc::additive(), (vx::BlendFunc{vx::BlendFactor::SrcAlpha, vx::BlendFactor::One}));
    EXPECT_NEAR(vx::degreesToRadians(180), vx::kPi, 1e-6);
}

} // namespace
