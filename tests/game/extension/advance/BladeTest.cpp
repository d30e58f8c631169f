/*
 * Drives a Blade through pushes, pops and scheduler ticks and checks the geometry it builds from
 * them. A pushed point goes to the front of the path, with extra points filling any long gap, and
 * the path is then turned into vertices and texture coordinates that a child TrailStrip also
 * holds. Many tests therefore check the path first and the derived vertices after it. With n
 * points, three or more, the strip has 2n - 2 vertices: one at each end and a pair at each inner
 * point. The fixture supplies the scene that holds the blades and empties it after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/draw/TrailStrip.hpp"
#include "extension/advance/Blade.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

constexpr float kTolerance = 1e-3f;
constexpr const char* kStreakPicture = "pic/streak.png";

class BladeFixture : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        useGameResources();
    }
    void TearDown() override
    {
        // The blades go while the base fixture's state still stands, so this must come before the
        // base TearDown.
        scene->removeAllChildren();
        GameTest::TearDown();
    }
    // The scene holds the blade, so the returned pointer is good until the blade is removed or the
    // test ends.
    Blade* addBlade(float stroke = 8, int limit = 25)
    {
        Blade* blade = Blade::create(kStreakPicture, stroke, limit);
        // ASSERT_NE cannot be used in a function that returns a value, so a failure is only
        // recorded here and callers must stop on null themselves.
        EXPECT_NE(blade, nullptr);
        if (blade)
            scene->addChild(blade);
        return blade;
    }
    // Returns the first child that is a TrailStrip, or null when there is none. The blade keeps
    // ownership.
    static vx::TrailStrip* stripOf(Blade* blade)
    {
        for (const auto& child : blade->getChildren())
            if (auto* strip = dynamic_cast<vx::TrailStrip*>(child.get()))
                return strip;
        return nullptr;
    }
};

void expectPoint(vx::Point actual, vx::Point expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

TEST_F(BladeFixture, AGapIsFilledWithEvenPointsAndTheStripTapersFromTheHead)
{
    Blade* blade = addBlade(8, 25);
    ASSERT_NE(blade, nullptr);
    EXPECT_NE(blade->getTexture(), nullptr);
    blade->push({0, 0});
    blade->push({25, 0});

    const std::vector<vx::Point> path = blade->getPath();
    ASSERT_EQ(path.size(), 4u);
    // Newest first. The gap of 25 takes two extra points, floor(25 / 10), which cut it into three
    // equal steps of 25 / 3 rather than steps of 10 with a short remainder.
    const vx::Point expectedPath[] = {{25, 0}, {50.0f / 3, 0}, {25.0f / 3, 0}, {0, 0}};
    for (size_t i = 0; i < 4; ++i)
        expectPoint(path[i], expectedPath[i], "path " + std::to_string(i));

    // Four points: s = 8 / 4, half-widths 6 and 4 at the two inner points.
    // Each pair straddles its inner point across the leftward segment.
    struct Vertex {
        vx::Point position;
        vx::Point texCoord;
    };
    // The first texture coordinate is the point's index over the point count, so the tail ends at
    // 3 / 4 and not at 1. The second is 0.5 at the two single end vertices and 1 or 0 on the two
    // sides of a pair.
    const Vertex expected[] = {
        {{25, 0}, {0, 0.5f}},         {{50.0f / 3, -6}, {0.25f, 1}}, {{50.0f / 3, 6}, {0.25f, 0}},
        {{25.0f / 3, -4}, {0.5f, 1}}, {{25.0f / 3, 4}, {0.5f, 0}},   {{0, 0}, {0.75f, 0.5f}},
    };
    ASSERT_EQ(blade->getDrawnVertexCount(), 6u);
    vx::TrailStrip* strip = stripOf(blade);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->getVertexCount(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const std::string what = "vertex " + std::to_string(i);
        expectPoint(blade->getVertices()[i], expected[i].position, what);
        expectPoint(blade->getTexCoords()[i], expected[i].texCoord, what);
        // The strip must hold the same positions as the blade's own arrays, otherwise what is
        // drawn would differ from what the blade reports.
        expectPoint({strip->getVertex(i).x, strip->getVertex(i).y}, expected[i].position, what + " in the strip");
    }
}

TEST_F(BladeFixture, PushAddsOnePointBelowTenApartAndFillsLongerGaps)
{
    struct Case {
        float distance;
        size_t pathSize;
    };
    // A push adds 1 + floor(distance / 10) points to the one already there. 9.99 and 10 sit either
    // side of the first fill, and 100 gives 1 + 1 + 10 = 12. A distance of 0 still adds a point,
    // so duplicates are kept.
    const Case cases[] = {{0, 2}, {9.99f, 2}, {10, 3}, {25, 4}, {100, 12}};
    for (const Case& c : cases) {
        // A new blade for each case, so that the path size counts these two pushes alone.
        Blade* blade = addBlade();
        ASSERT_NE(blade, nullptr);
        blade->push({100, 100});
        blade->push({100, 100 + c.distance});
        ASSERT_EQ(blade->getPath().size(), c.pathSize) << c.distance;
        expectPoint(blade->getPath().front(), {100, 100 + c.distance}, "the pushed point is newest");
        for (size_t i = 1; i < c.pathSize; ++i) {
            const vx::Point a = blade->getPath()[i - 1];
            const vx::Point b = blade->getPath()[i];
            // Filled steps come out at or below ten: 10 is split into two steps of 5, and 100 into
            // eleven of about 9.09.
            EXPECT_LE(std::hypot(a.x - b.x, a.y - b.y), 10 + kTolerance) << c.distance;
        }
        blade->removeFromParent();
    }
}

TEST_F(BladeFixture, ThePathKeepsTheNewestPointsUpToItsLimit)
{
    Blade* blade = addBlade(8, 25);
    ASSERT_NE(blade, nullptr);
    blade->push({0, 0});
    blade->push({1000, 0}); // 101 points for the gap
    ASSERT_EQ(blade->getPath().size(), 25u);
    expectPoint(blade->getPath().front(), {1000, 0}, "newest");
    // The limit drops points from the old end even within a single push. The 25 kept points span
    // 24 steps of 1000 / 101, so the oldest lies at about x = 762.4 and the starting point at 0 is
    // gone.
    expectPoint(blade->getPath().back(), {1000 - 24 * 1000.0f / 101, 0}, "oldest kept");
    EXPECT_EQ(blade->getDrawnVertexCount(), 48u);

    // Steps of 5 add one point each, and 40 of them exceed the limit of 25, so the whole earlier
    // path is pushed out one point at a time.
    for (int i = 1; i <= 40; ++i)
        blade->push({1000, static_cast<float>(i * 5)});
    EXPECT_EQ(blade->getPath().size(), 25u);
    expectPoint(blade->getPath().front(), {1000, 200}, "newest after short pushes");
}

TEST_F(BladeFixture, HalfWidthsTaperByStrokeOverPointCount)
{
    Blade* blade = addBlade(8, 25);
    ASSERT_NE(blade, nullptr);
    for (int i = 0; i < 25; ++i)
        blade->push({100, 100 + static_cast<float>(i) * 5}); // straight up, 5 apart
    ASSERT_EQ(blade->getPath().size(), 25u);
    const auto& v = blade->getVertices();
    for (size_t i = 1; i <= 23; ++i) {
        // The pair of inner point i lies either side of it, perpendicular to the vertical path.
        const float w = 8 - static_cast<float>(i) * 0.32f;
        const vx::Point c = blade->getPath()[i];
        EXPECT_NEAR(std::fabs(v[2 * i - 1].x - c.x), w, kTolerance) << i;
        EXPECT_NEAR(std::fabs(v[2 * i].x - c.x), w, kTolerance) << i;
        EXPECT_NEAR(v[2 * i - 1].y, c.y, kTolerance) << i;
        // The absolute distances above would also match if both vertices lay on the same side. A
        // sum of twice the centre proves that they are on opposite sides.
        EXPECT_NEAR(v[2 * i - 1].x + v[2 * i].x, 2 * c.x, kTolerance) << i;
    }
}

TEST_F(BladeFixture, FewerThanThreePointsDrawNothing)
{
    Blade* blade = addBlade();
    ASSERT_NE(blade, nullptr);
    vx::TrailStrip* strip = stripOf(blade);
    ASSERT_NE(strip, nullptr);
    blade->push({0, 0});
    EXPECT_EQ(blade->getDrawnVertexCount(), 0u);
    blade->push({5, 0});
    EXPECT_EQ(blade->getDrawnVertexCount(), 0u);
    EXPECT_EQ(strip->getVertexCount(), 0u);
    // Only 5 from the previous point, so nothing is filled in and the path has exactly three
    // points, the fewest that draw: 2 * 3 - 2 = 4 vertices.
    blade->push({10, 0});
    EXPECT_EQ(blade->getDrawnVertexCount(), 4u);
    EXPECT_EQ(strip->getVertexCount(), 4u);
    // Popping must rebuild the strip too, or the old four vertices would stay on screen.
    blade->pop(1);
    EXPECT_EQ(blade->getPath().size(), 2u);
    EXPECT_EQ(strip->getVertexCount(), 0u) << "drained below three points";
    // Asking for more points than are left empties the path.
    blade->pop(5);
    EXPECT_TRUE(blade->getPath().empty());
}

TEST_F(BladeFixture, TheDrainDropsTheOldestPointEachTickUntilSwitchedOff)
{
    Blade* blade = addBlade();
    ASSERT_NE(blade, nullptr);
    for (int i = 0; i < 8; ++i)
        blade->push({100, 100 + static_cast<float>(i) * 5});
    blade->setDrainInterval(vxtest::kFrame);
    EXPECT_FLOAT_EQ(blade->getDrainInterval(), vxtest::kFrame);
    step(3);
    ASSERT_EQ(blade->getPath().size(), 5u);
    // Eight points run from y = 100 to 135. Three ticks take 100, 105 and 110, which leaves 115 as
    // the oldest.
    expectPoint(blade->getPath().back(), {100, 115}, "the oldest went first");

    blade->setDrainInterval(0);
    step(5);
    EXPECT_EQ(blade->getPath().size(), 5u) << "no draining at interval 0";

    // Far shorter than a frame, yet a tick still drops one point, not one per elapsed interval:
    // three ticks take 5 points to 2.
    blade->setDrainInterval(0.0001f); // a dying streak's trail
    step(3);
    EXPECT_EQ(blade->getPath().size(), 2u);
    EXPECT_EQ(blade->getDrawnVertexCount(), 0u);
}

TEST_F(BladeFixture, ColourAndOpacityTintTheStrip)
{
    Blade* blade = addBlade();
    ASSERT_NE(blade, nullptr);
    blade->setColor({255, 0, 51});
    blade->setOpacity(64);
    // Channels are scaled from 0..255 to 0..1, so 51 becomes 0.2, and the opacity becomes the
    // alpha.
    const vx::Color4F tint = stripOf(blade)->getTint();
    EXPECT_FLOAT_EQ(tint.r, 1);
    EXPECT_FLOAT_EQ(tint.g, 0);
    EXPECT_FLOAT_EQ(tint.b, 0.2f);
    EXPECT_FLOAT_EQ(tint.a, 64 / 255.0f);
}

TEST_F(BladeFixture, APointLimitBelowThreeIsReported)
{
    // The capture must exist before the blade is created, because the report comes during
    // creation.
    vxtest::LogCapture log;
    Blade* blade = addBlade(8, 2);
    ASSERT_NE(blade, nullptr);
    EXPECT_TRUE(log.contains("Assert failed: point limit should be >= POINT_LIMIT_MIN"))
        << ::testing::PrintToString(log.texts());
    // Pushing into it stays within its arrays.
    for (int i = 0; i < 10; ++i)
        blade->push({0, static_cast<float>(i) * 30});
    EXPECT_LE(blade->getPath().size(), 3u);
}

} // namespace
