/*
 * Checks the quad a single sprite makes: where its corners land, which part of the texture they
 * show and what colour they carry. Most tests call makeQuad directly with a transform and compare
 * the result with numbers worked out by hand; the others visit the sprite with a recording
 * renderer and look at the calls. Texture v runs downwards, so the bottom corners of an unflipped,
 * unrotated picture have the larger v. Sprites without a picture are covered too: they exist but
 * draw nothing.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/sprites/Sprite.hpp"
#include "support/LogCapture.hpp"
#include "support/NodesSupport.hpp"

using namespace vx;
using namespace vxtest;

namespace {

// Two opposite corners are enough to pin the box and its texture area. They are named by their
// place in the unturned picture, so after a rotation `bl` need not be the lower left one.
struct QuadCase {
    const char* name;
    std::function<Sprite*()> make;
    Point bl, tr;     // world positions
    Point uvBL, uvTR; // texture coordinates
};

void expectVertex(const Vertex& v, Point pos, Point uv, const char* name)
{
    EXPECT_NEAR(v.x, pos.x, 1e-4) << name;
    EXPECT_NEAR(v.y, pos.y, 1e-4) << name;
    EXPECT_NEAR(v.u, uv.x, 1e-6) << name;
    EXPECT_NEAR(v.v, uv.y, 1e-6) << name;
}

} // namespace

class SpriteTest : public NodesTest {};

TEST_F(SpriteTest, QuadCornersFollowAnchorScaleRotationFlipAndTrim)
{
    Texture2D* plain = solidTexture(8, 4);
    Texture2D* sheet = solidTexture(16, 16);
    // Trimmed frame: 6 x 8 picture at (2, 4) of a 10 x 14 original, centre shifted (1, -2):
    // its box in the content starts at ((10 - 6) / 2 + 1, (14 - 8) / 2 - 2) = (3, 1).
    SpriteFrame* trimmed = SpriteFrame::create(sheet, {2, 4, 6, 8}, false, {1, -2}, {10, 14});
    // The rect gives the upright size, 6 x 8, while the sheet holds it 8 wide and 6 high. So u
    // ends at (2 + 8) / 16 and v at (4 + 6) / 16, both 10 / 16.
    SpriteFrame* rotated = SpriteFrame::create(sheet, {2, 4, 6, 8}, true, {}, {6, 8});
    auto at = [](Sprite* s, Point p) {
        s->setPosition(p);
        return s;
    };
    const QuadCase cases[] = {
        {"anchor centre",
         [&] {
             return at(Sprite::createWithTexture(plain), {100, 100});
         },
         {96, 98},
         {104, 102},
         {0, 1},
         {1, 0}},
        {"anchor bottom-left",
         [&] {
             Sprite* s = at(Sprite::createWithTexture(plain), {100, 100});
             s->setAnchorPoint({0, 0});
             return s;
         },
         {100, 100},
         {108, 104},
         {0, 1},
         {1, 0}},
        {"scale 2",
         [&] {
             Sprite* s = at(Sprite::createWithTexture(plain), {100, 100});
             s->setScale(2);
             return s;
         },
         {92, 96},
         {108, 104},
         {0, 1},
         {1, 0}},
        // Clockwise quarter turn: (x, y) about the anchor goes to (y, -x).
        {"rotation 90",
         [&] {
             // The bottom-left corner is (-4, -2) from the anchor, which turns to (-2, 4) and
             // lands on (98, 104).
             Sprite* s = at(Sprite::createWithTexture(plain), {100, 100});
             s->setRotation(90);
             return s;
         },
         {98, 104},
         {102, 96},
         {0, 1},
         {1, 0}},
        {"flip x",
         [&] {
             // A flip swaps texture coordinates and leaves the corners of this untrimmed picture
             // where they were.
             Sprite* s = at(Sprite::createWithTexture(plain), {100, 100});
             s->setFlipX(true);
             return s;
         },
         {96, 98},
         {104, 102},
         {1, 1},
         {0, 0}},
        {"flip y",
         [&] {
             Sprite* s = at(Sprite::createWithTexture(plain), {100, 100});
             s->setFlipY(true);
             return s;
         },
         {96, 98},
         {104, 102},
         {0, 0},
         {1, 1}},
        {"trimmed",
         [&] { return Sprite::createWithSpriteFrame(trimmed); },
         {-2, -6},
         {4, 2},
         {2.f / 16, 12.f / 16},
         {8.f / 16, 4.f / 16}},
        // Flipping mirrors the trimmed box inside the content box: x from 10 - (3 + 6) = 1.
        {"trimmed flip x",
         [&] {
             // The anchor is the middle of the original, (5, 7), and sits at the origin. The
             // mirrored box starts at (1, 1), which gives (-4, -6), and ends at (7, 9), which
             // gives (2, 2).
             Sprite* s = Sprite::createWithSpriteFrame(trimmed);
             s->setFlipX(true);
             return s;
         },
         {-4, -6},
         {2, 2},
         {8.f / 16, 12.f / 16},
         {2.f / 16, 4.f / 16}},
        // Stored a quarter turn clockwise: covers 8 x 6 sheet pixels from (2, 4).
        {"rotated in sheet",
         [&] { return Sprite::createWithSpriteFrame(rotated); },
         {-3, -4},
         {3, 4},
         {2.f / 16, 4.f / 16},
         {10.f / 16, 10.f / 16}},
    };
    for (const QuadCase& c : cases) {
        Sprite* s = c.make();
        const Quad q = s->makeQuad(s->nodeToWorldTransform());
        expectVertex(q.bl, c.bl, c.uvBL, c.name);
        expectVertex(q.tr, c.tr, c.uvTR, c.name);
    }
    EXPECT_EQ(Sprite::createWithSpriteFrame(trimmed)->getContentSize(), Size(10, 14));
    EXPECT_EQ(Sprite::createWithTexture(plain)->getAnchorPoint(), Point(0.5f, 0.5f));
}

TEST_F(SpriteTest, VertexColoursAreDisplayedColourPremultipliedByDisplayedOpacity)
{
    Node* parent = Node::create();
    // Without this flag the parent's opacity would not reach the sprite.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    Sprite* s = Sprite::createWithTexture(solidTexture(2, 2));
    parent->addChild(s);
    s->setColor({200, 100, 50});
    // The sprite's own opacity is full, so 128 is what it displays: 200 * 128 / 255 is about 100.4
    // and becomes 100, and likewise 100 gives 50 and 50 gives 25.
    const Quad q = s->makeQuad(s->nodeToWorldTransform());
    for (const Vertex& v : {q.bl, q.br, q.tl, q.tr})
        EXPECT_EQ(v.color, Color4B(100, 50, 25, 128));
    s->setOpacity(0);
    EXPECT_EQ(s->makeQuad({}).bl.color, Color4B(0, 0, 0, 0));
}

TEST_F(SpriteTest, DrawsOneQuadWithItsBlendAndDisplayFrameSwapsPicture)
{
    Texture2D* a = solidTexture(4, 4, "a");
    Texture2D* b = solidTexture(8, 2, "b");
    Sprite* s = Sprite::createWithTexture(a);
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::alphaPremultiplied());
    s->setBlendFunc(BlendFunc::add());
    RecordingRenderer r;
    s->visit(r, {});
    ASSERT_EQ(r.quadCalls.size(), 1u);
    EXPECT_EQ(r.quadCalls[0].texture, a);
    EXPECT_EQ(r.quadCalls[0].blend, BlendFunc::add());
    EXPECT_EQ(r.quadCalls[0].quads.size(), 1u);

    s->setDisplayFrame(SpriteFrame::create(b, {0, 0, 8, 2}));
    EXPECT_EQ(s->getTexture(), b);
    EXPECT_EQ(s->getContentSize(), Size(8, 2));
    EXPECT_EQ(s->displayFrame()->getTexture(), b);
}

// The texture coordinates are kept between quads: every change of the
// picture, its rect, its rotation or a flip after a quad was made shows in
// the next one.
TEST_F(SpriteTest, TextureCoordinatesFollowEveryChangeAfterAQuadWasMade)
{
    Texture2D* sheet = solidTexture(16, 8, "sheet");
    Texture2D* wide = solidTexture(32, 8, "wide");
    Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::create(sheet, {0, 0, 4, 4}));
    auto uvBL = [s] {
        const Quad q = s->makeQuad({});
        return Point{q.bl.u, q.bl.v};
    };
    // This first quad also makes the sprite keep coordinates, so the first step below already has
    // something stale to replace. The rect ends at y 4 of 8, hence v = 0.5.
    EXPECT_EQ(uvBL(), Point(0, 0.5f));
    const struct {
        const char* change;
        std::function<void()> apply;
        Point bl;
    } steps[] = {
        {"another frame",
         [&] {
             // The left edge is 8 / 16 = 0.5 and the bottom (4 + 4) / 8 = 1. The flips that follow
             // move these to the opposite edges, 12 / 16 and 4 / 8.
             s->setDisplayFrame(SpriteFrame::create(sheet, {8, 4, 4, 4}));
         },
         {0.5f, 1}},
        {"flip x", [&] { s->setFlipX(true); }, {0.75f, 1}},
        {"flip y", [&] { s->setFlipY(true); }, {0.75f, 0.5f}},
        {"unflipped", [&] { s->setFlipX(false), s->setFlipY(false); }, {0.5f, 1}},
        {"a rect",
         [&] {
             s->setTextureRect({0, 0, 8, 8}, false, {8, 8});
         },
         {0, 1}},
        {"a rotated rect",
         [&] {
             // Stored turned, the picture's bottom-left corner is at the upper left of its area in
             // the sheet, hence (0, 0).
             s->setTextureRect({0, 0, 8, 4}, true, {8, 4});
         },
         {0, 0}},
        {"another texture",
         [&] {
             // x 16 of 32 gives u = 0.5. The next step changes only the texture, so the same 16 is
             // divided by a width of 16 and gives 1.
             s->setTexture(wide), s->setTextureRect({16, 0, 8, 8}, false, {8, 8});
         },
         {0.5f, 1}},
        {"the same rect on a new texture", [&] { s->setTexture(sheet); }, {1, 1}},
    };
    for (const auto& step : steps) {
        step.apply();
        const Point got = uvBL();
        EXPECT_NEAR(got.x, step.bl.x, 1e-6) << step.change;
        EXPECT_NEAR(got.y, step.bl.y, 1e-6) << step.change;
    }
}

TEST_F(SpriteTest, MissingPictureOrFrameGivesAnEmptySpriteThatDrawsNothing)
{
    LogCapture log;
    Sprite* fromFile = Sprite::create("no/such.png");
    // Unlike SpriteBatchNode::create, a missing picture still gives a sprite, so callers get an
    // object whose texture is null.
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getTexture(), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.containsSubstring("no/such.png"));

    Sprite* fromName = Sprite::createWithSpriteFrameName("ghost.png");
    ASSERT_NE(fromName, nullptr);
    EXPECT_TRUE(log.contains("SpriteFrameCache: frame not found: ghost.png"));
    // The capture spans both attempts: one line for the file and one for the frame name.
    EXPECT_EQ(log.lines.size(), 2u);

    RecordingRenderer r;
    fromFile->visit(r, {});
    fromName->visit(r, {});
    EXPECT_EQ(r.drawCalls(), 0u);
}

TEST_F(SpriteTest, FromFileUsesTheTextureCache)
{
    writePicture("pic/p.png", 6, 3);
    Sprite* s1 = Sprite::create("pic/p.png");
    Sprite* s2 = Sprite::create("pic/p.png");
    ASSERT_NE(s1->getTexture(), nullptr);
    // Equal pointers show that the second sprite shares the cached texture and did not load its
    // own.
    EXPECT_EQ(s1->getTexture(), s2->getTexture());
    EXPECT_EQ(s1->getContentSize(), Size(6, 3));
}
