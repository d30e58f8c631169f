/*
 * Checks the shapes a progress timer cuts from its picture, as a radial sweep and as a bar, and
 * then the drawing that results when an action runs the percentage down. The picture is 100 x 100,
 * so a percentage can be read straight off as a coordinate or an area. The two geometry cases call
 * buildQuads on timers outside any scene and compare the quads with a table. The last case puts
 * the timer into the scene, steps time and looks at what visit hands to a recording renderer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/progress/ProgressTimer.hpp"
#include "engine/scene/Action.hpp"
#include "support/NodesSupport.hpp"

using namespace vx;
using namespace vxtest;

class ProgressTimerTest : public NodesTest {
protected:
    ProgressTimer* makeTimer()
    {
        // 100 x 100 picture; the timer's bottom-left at the origin.
        ProgressTimer* t = ProgressTimer::create(Sprite::createWithTexture(solidTexture(100, 100)));
        t->setAnchorPoint({0, 0});
        return t;
    }
    static double area(const std::vector<Quad>& quads)
    {
        double sum = 0;
        for (const Quad& q : quads) { // triangles (bl, br, tl); tr repeats tl
            // Half the cross product of two sides; abs drops the winding, so both sweep directions
            // add up alike. At 25 percent the corners (50,50), (50,100), (100,100) give 1250 and
            // the next triangle another 1250, together 2500.
            sum += std::abs((q.br.x - q.bl.x) * (q.tl.y - q.bl.y) - (q.tl.x - q.bl.x) * (q.br.y - q.bl.y)) / 2;
            EXPECT_EQ(q.tl.x, q.tr.x);
            EXPECT_EQ(q.tl.y, q.tr.y);
        }
        return sum;
    }
    static std::vector<std::pair<float, float>> outline(const std::vector<Quad>& quads)
    {
        std::vector<std::pair<float, float>> pts;
        // Each triangle starts where the one before ended, so br is taken from the first quad
        // alone: n quads give n + 1 points.
        for (const Quad& q : quads) {
            if (pts.empty())
                pts.push_back({q.br.x, q.br.y});
            pts.push_back({q.tl.x, q.tl.y});
        }
        // Rounding to thousandths absorbs float error, so outlines can be compared with ==.
        for (auto& p : pts)
            p = {std::round(p.first * 1000) / 1000, std::round(p.second * 1000) / 1000};
        return pts;
    }
};

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveAndReverseCounterClockwise)
{
    using Pts = std::vector<std::pair<float, float>>;
    const struct {
        float percent;
        bool reverse;
        double area;
        Pts outline;
    } cases[] = {
        {0, false, 0, {}},
        {25, false, 2500, {{50, 100}, {100, 100}, {100, 50}}},
        {50, false, 5000, {{50, 100}, {100, 100}, {100, 0}, {50, 0}}},
        {100, false, 10000, {{50, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}, {50, 100}}},
        {25, true, 2500, {{50, 100}, {0, 100}, {0, 50}}},
        {50, true, 5000, {{50, 100}, {0, 100}, {0, 0}, {50, 0}}},
    };
    for (const auto& c : cases) {
        ProgressTimer* t = makeTimer();
        t->setReverseProgress(c.reverse);
        t->setPercentage(c.percent);
        const auto& quads = t->buildQuads(t->nodeToWorldTransform());
        EXPECT_NEAR(area(quads), c.area, 1e-2) << c.percent << (c.reverse ? " reverse" : "");
        EXPECT_EQ(outline(quads), c.outline) << c.percent << (c.reverse ? " reverse" : "");
        for (const Quad& q : quads) { // every fan starts at the centre, whose uv is the middle
            EXPECT_FLOAT_EQ(q.bl.x, 50);
            EXPECT_FLOAT_EQ(q.bl.u, 0.5f);
            EXPECT_FLOAT_EQ(q.bl.v, 0.5f);
        }
    }
}

TEST_F(ProgressTimerTest, BarGrowsFromItsMidpoint)
{
    // The midpoint stays put and the rate says which axes follow the percentage; at rate 0 an axis
    // keeps its full length. With the midpoint at the right edge, 30 percent spans x from 70 to
    // 100.
    const struct {
        Point midpoint, rate;
        float percent;
        float x0, x1, y0, y1;
    } cases[] = {
        {{0, 0.5f}, {1, 0}, 30, 0, 30, 0, 100},   // from the left
        {{1, 0.5f}, {1, 0}, 30, 70, 100, 0, 100}, // from the right
        {{0.5f, 0.5f}, {1, 1}, 50, 25, 75, 25, 75},
        {{0.5f, 0}, {0, 1}, 100, 0, 100, 0, 100},
    };
    for (const auto& c : cases) {
        ProgressTimer* t = makeTimer();
        t->setType(ProgressTimer::Type::Bar);
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setPercentage(c.percent);
        const auto& quads = t->buildQuads({});
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(quads[0].bl.x, c.x0, 1e-3);
        EXPECT_NEAR(quads[0].tr.x, c.x1, 1e-3);
        EXPECT_NEAR(quads[0].bl.y, c.y0, 1e-3);
        EXPECT_NEAR(quads[0].tr.y, c.y1, 1e-3);
        // v runs down from the top while y runs up: an x0 and y0 of 25 give u 0.25 and v 0.75.
        EXPECT_NEAR(quads[0].bl.u, c.x0 / 100, 1e-5); // the picture is cut, not squeezed
        EXPECT_NEAR(quads[0].bl.v, 1 - c.y0 / 100, 1e-5);
    }
    ProgressTimer* empty = makeTimer();
    empty->setType(ProgressTimer::Type::Bar);
    empty->setMidpoint({0, 0.5f});
    empty->setBarChangeRate({1, 0});
    EXPECT_TRUE(empty->buildQuads({}).empty());
}

TEST_F(ProgressTimerTest, TintAndProgressActionDriveTheDrawing)
{
    ProgressTimer* t = makeTimer();
    t->setColor({0, 0, 0});
    t->setOpacity(150);
    EXPECT_EQ(t->getSprite()->getOpacity(), 150);
    t->setPercentage(150);
    EXPECT_EQ(t->getPercentage(), 100);
    scene->addChild(t);
    t->runAction(ProgressFromTo::create(1.0f, 100, 0));
    // These steps bring the one-second action to about its middle; the 40 further down carry it
    // past its end, where the value is exactly 0.
    step(31);
    EXPECT_NEAR(t->getPercentage(), 50, 2);
    RecordingRenderer r;
    t->visit(r, {});
    ASSERT_EQ(r.quadCalls.size(), 1u);
    EXPECT_EQ(r.quadCalls[0].quads[0].bl.color, Color4B(0, 0, 0, 150));
    step(40);
    EXPECT_EQ(t->getPercentage(), 0);
    r.clear();
    t->visit(r, {});
    EXPECT_EQ(r.drawCalls(), 0u);
}
