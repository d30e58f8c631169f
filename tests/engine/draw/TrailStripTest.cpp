/*
 * Checks that a strip of vertices set by its owner reaches the renderer as one textured, tinted
 * call, moved by the node's position. Also covers too few vertices, a count past the capacity and
 * drawing without allocating.
 */
#include <gtest/gtest.h>

#include "engine/draw/TrailStrip.hpp"
#include "support/AllocationCounter.hpp"
#include "support/NodesSupport.hpp"

using namespace vx;
using namespace vxtest;

class TrailStripTest : public NodesTest {};

TEST_F(TrailStripTest, DrawsTheOwnersVerticesAsOneTintedStrip)
{
    Texture2D* t = solidTexture(4, 4);
    TrailStrip* strip = TrailStrip::create(t, 6);
    strip->setPosition(10, 20);
    strip->setTint({1, 1, 1, 0.25f});
    // Runs two past the six vertices the strip was created with, so indices out of range must be
    // tolerated.
    for (size_t i = 0; i < 8; ++i)
        strip->setVertex(i, {float(i), float(i % 2)}, {0.5f, float(i % 2)});
    strip->setVertexCount(2);
    RecordingRenderer r;
    strip->visit(r, {});
    EXPECT_EQ(r.drawCalls(), 0u); // fewer than 3 vertices

    strip->setVertexCount(9); // clamped to the array
    EXPECT_EQ(strip->getVertexCount(), 6u);
    NullRenderer null;
    // Counted with the null renderer, since the recording one stores vertices itself.
    armAllocationCount();
    strip->visit(null, {});
    EXPECT_EQ(allocationCount(), 0u);
    strip->visit(r, {});
    ASSERT_EQ(r.stripCalls.size(), 1u);
    const auto& call = r.stripCalls[0];
    EXPECT_EQ(call.texture, t);
    EXPECT_EQ(call.tint, (Color4F{1, 1, 1, 0.25f}));
    ASSERT_EQ(call.vertices.size(), 6u);
    // Vertex 3 was set to (3, 1); the position (10, 20) moves it to (13, 21).
    EXPECT_FLOAT_EQ(call.vertices[3].x, 13);
    EXPECT_FLOAT_EQ(call.vertices[3].y, 21);
    EXPECT_FLOAT_EQ(call.vertices[3].v, 1);
}
