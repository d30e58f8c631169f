/*
 * Builds batches of sprites, draws them through a recording or counting renderer and checks the
 * quads that come out. Order is read from the x of each quad's bottom-left corner, which is why
 * most sprites differ by position. The tests of kept quads run a list of changes on one set of
 * sprites, and the effects pile up from step to step. After a change the scene is drawn twice: the
 * first draw has to notice the change, the second has to give the same quads from what the batch
 * kept.
 */
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sprites/Sprite.hpp"
#include "engine/sprites/SpriteBatchNode.hpp"
#include "support/AllocationCounter.hpp"
#include "support/LogCapture.hpp"
#include "support/NodesSupport.hpp"

using namespace vx;
using namespace vxtest;

class BatchTest : public NodesTest {};

namespace {
// Sprites told apart by x position.
Sprite* spriteAt(Texture2D* t, float x)
{
    Sprite* s = Sprite::createWithTexture(t);
    // With the anchor in the corner, bl.x is the position itself. The default centred anchor would
    // give a 2 x 2 sprite placed at 10 a left edge of 9.
    s->setAnchorPoint({0, 0});
    s->setPosition(x, 0);
    return s;
}
} // namespace

TEST_F(BatchTest, OneDrawCallInSceneGraphOrderWithNestedSprites)
{
    Texture2D* t = solidTexture(2, 2);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(t);
    batch->setBlendFunc(BlendFunc::add());
    batch->addChild(spriteAt(t, 10), 1);
    Sprite* mid = spriteAt(t, 20);
    batch->addChild(mid, 0);
    batch->addChild(spriteAt(t, 30), -1);
    batch->addChild(spriteAt(t, 40), 0); // same z: after `mid`, by insertion
    mid->addChild(spriteAt(t, 1), -1);   // world x 21, before mid
    mid->addChild(spriteAt(t, 2), 0);    // world x 22, after mid
    Sprite* hidden = spriteAt(t, 50);
    batch->addChild(hidden, 2);
    hidden->setVisible(false);
    scene->addChild(batch);

    RecordingRenderer r;
    scene->visit(r, {});
    ASSERT_EQ(r.quadCalls.size(), 1u);
    EXPECT_EQ(r.quadCalls[0].texture, t);
    EXPECT_EQ(r.quadCalls[0].blend, BlendFunc::add());
    std::vector<float> xs;
    for (const Quad& q : r.quadCalls[0].quads)
        xs.push_back(q.bl.x);
    // Children go by z, then by insertion, and a nested sprite with negative z goes before its
    // parent: 30 (z -1), the group of `mid` as 21, 20, 22, then 40, and 10 (z 1) last. The hidden
    // 50 is missing.
    EXPECT_EQ(xs, (std::vector<float>{30, 21, 20, 22, 40, 10}));
}

TEST_F(BatchTest, RefusesSpritesOfAnotherTexture)
{
    Texture2D* t = solidTexture(2, 2, "a");
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(t);
    LogCapture log;
    // A refused child is reported through the log and execution goes on, so one test can check
    // both refusals. The count of 0 shows that neither child was attached.
    batch->addChild(Sprite::createWithTexture(solidTexture(2, 2, "b")));
    batch->addChild(Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_TRUE(log.contains("Assert failed: Sprite is not using the same texture id"));
    EXPECT_TRUE(log.contains("Assert failed: SpriteBatchNode only supports Sprites as children"));
}

TEST_F(BatchTest, GrowsPastItsCapacityAndAllocatesNothingOnceWarm)
{
    Texture2D* t = solidTexture(2, 2);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(t, 4);
    EXPECT_GE(batch->getCapacity(), 4u);
    for (int i = 0; i < 40; ++i)
        batch->addChild(spriteAt(t, float(i)));
    NullRenderer r;
    batch->visit(r, {}); // warms the vertex array
    EXPECT_GE(batch->getCapacity(), 40u);
    // The counts start after the warming visit: 5 frames of 40 quads make the 200 expected below,
    // and the visit above is not among them.
    r.beginFrame({});
    armAllocationCount();
    for (int frame = 0; frame < 5; ++frame)
        batch->visit(r, {});
    EXPECT_EQ(allocationCount(), 0u);
    EXPECT_EQ(r.frameStats().drawCalls, 5u);
    EXPECT_EQ(r.frameStats().quads, 200u);
}

TEST_F(BatchTest, HandsItsQuadsToTheRendererInRunsInOrder)
{
    Texture2D* t = solidTexture(2, 2);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(t);
    const size_t count = 2 * SpriteBatchNode::kQuadsPerRun + 7;
    for (size_t i = 0; i < count; ++i)
        batch->addChild(spriteAt(t, float(i)));
    scene->addChild(batch);
    for (int frame = 0; frame < 2; ++frame) { // the second from kept quads
        RecordingRenderer r;
        scene->visit(r, {});
        ASSERT_EQ(r.quadCalls.size(), 3u);
        // The runs are joined in call order, so a run out of place, or a quad lost or doubled
        // where two runs meet, shows as a wrong x or a wrong count.
        std::vector<float> xs;
        for (const auto& call : r.quadCalls) {
            EXPECT_LE(call.quads.size(), SpriteBatchNode::kQuadsPerRun);
            for (const Quad& q : call.quads)
                xs.push_back(q.bl.x);
        }
        ASSERT_EQ(xs.size(), count);
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(xs[i], float(i)) << "quad " << i << ", frame " << frame;
    }
    // The capacity stays at one run although more than twice as many sprites were drawn, so it
    // does not follow the number of children past that size.
    EXPECT_EQ(batch->getCapacity(), SpriteBatchNode::kQuadsPerRun);
}

TEST_F(BatchTest, FromFileSharesTheCachedTexture)
{
    writePicture("bullet/bullet.png", 4, 4);
    SpriteBatchNode* batch = SpriteBatchNode::create("bullet/bullet.png", 29);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTexture(), TextureCache::shared().textureForKey("bullet/bullet.png"));
    // Capturing starts after the good load, so the one line counted belongs to the missing
    // picture, for which create returns null and no batch.
    LogCapture log;
    EXPECT_EQ(SpriteBatchNode::create("bullet/none.png"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

// A leaf drawn once keeps its corners; whatever changes it next, the batch
// must draw what the sprite's own transform gives, to the bit.
TEST_F(BatchTest, AKeptQuadFollowsEveryChangeOfItsSprite)
{
    Texture2D* t = solidTexture(16, 8);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(t);
    Sprite* s = Sprite::createWithTexture(t);
    // A 6 x 4 part of a 10 x 6 original: the quad lies (10 - 6) / 2 = 2 in from the sides of the
    // content box and (6 - 4) / 2 = 1 from its top and bottom, so mixing up the two sizes shows in
    // the corners.
    s->setTextureRect({2, 1, 6, 4}, false, {10, 6});
    s->setPosition(33.3f, 71.7f);
    batch->addChild(s);
    scene->addChild(batch);
    // The sprite is bound to this variable by address, and a later step writes to it without any
    // call on the sprite. A draw has to read it afresh, and it has to outlive the binding.
    Point record{5, 5};
    Sprite* child = Sprite::createWithTexture(t);

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"moved", [&] { s->setPosition(-12.25f, 400.5f); }},
        {"bound", [&] { s->bindPosition(&record); }},
        {"record moved",
         [&] {
             record = {101.1f, -3.3f};
         }},
        {"coloured",
         [&] {
             s->setColor({10, 200, 30});
         }},
        {"faded", [&] { s->setOpacity(90); }},
        {"turned", [&] { s->setRotation(30); }},
        {"turned back", [&] { s->setRotation(0); }},
        {"scaled", [&] { s->setScale(1.7f); }},
        {"flipped", [&] { s->setFlipX(true); }},
        {"new rect",
         [&] {
             s->setTextureRect({0, 0, 4, 8}, false, {4, 8});
         }},
        {"rotated rect",
         [&] {
             s->setTextureRect({8, 0, 8, 4}, true, {4, 8});
         }},
        {"anchor",
         [&] {
             s->setAnchorPoint({0.2f, 0.9f});
         }},
        {"size",
         [&] {
             s->setContentSize({30, 3});
         }},
        {"anchor ignored", [&] { s->ignoreAnchorPointForPosition(true); }},
        {"anchor used", [&] { s->ignoreAnchorPointForPosition(false); }},
        {"child", [&] { s->addChild(child); }},
        {"child gone", [&] { child->removeFromParent(); }},
        {"unbound", [&] { s->bindPosition(nullptr); }},
        {"moved again", [&] { s->setPosition(1, 2); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        RecordingRenderer r;
        scene->visit(r, {});
        ASSERT_EQ(r.quadCalls.size(), 1u) << what;
        // While the child is attached it adds a quad of its own. It is drawn after its parent, so
        // index 0 below stays the parent's.
        ASSERT_EQ(r.quadCalls[0].quads.size(), child->getParent() == s ? 2u : 1u) << what;
        // Asked for only after the draw, so that making it cannot bring the sprite up to date for
        // the batch. Batch and scene have no transform of their own here, so the transform to the
        // parent gives the drawn position.
        const Quad want = s->makeQuad(s->nodeToParentTransform());
        const Quad& got = r.quadCalls[0].quads.at(0);
        const Vertex* gotCorners[] = {&got.bl, &got.br, &got.tl, &got.tr};
        const Vertex* wantCorners[] = {&want.bl, &want.br, &want.tl, &want.tr};
        for (int v = 0; v < 4; ++v) {
            const Vertex& a = *gotCorners[v];
            const Vertex& b = *wantCorners[v];
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.color == b.color)
                << what << ", corner " << v << ": (" << a.x << ", " << a.y << ") against (" << b.x << ", " << b.y
                << ")";
        }
        // Twice: the second draw is the one from what was kept.
        RecordingRenderer again;
        scene->visit(again, {});
        EXPECT_EQ(again.quadCalls.at(0).quads.size(), r.quadCalls[0].quads.size()) << what;
        // Stricter than the comparison above: memcmp also tells 0 from -0, which == takes as
        // equal, so the second draw must repeat the first exactly.
        EXPECT_EQ(std::memcmp(&again.quadCalls.at(0).quads.at(0), &got, sizeof(Quad)), 0) << what;
    }
}

namespace {
// What every visible child's own transform gives, in the batch's order.
std::vector<Quad> ownQuads(const SpriteBatchNode* batch)
{
    std::vector<Quad> quads; // leaving the empty slots where they are
    // Only the transform to the parent is applied, so this fits sprites put straight into a batch
    // that is itself not moved. The cast relies on the batch refusing children that are not
    // sprites.
    batch->forEachChild([&](const Node* child) {
        if (child->isVisible())
            quads.push_back(static_cast<const Sprite*>(child)->makeQuad(child->nodeToParentTransform()));
    });
    return quads;
}

bool sameBits(const std::vector<Quad>& a, const std::vector<Quad>& b)
{
    // The sizes go first because memcmp reads a.size() quads from both. Two empty lists are
    // settled without it, since data() may then be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Quad)) == 0);
}

// Draws the scene twice (the second time from what the batch kept) and
// compares every quad with the children's own.
void expectOwnQuadsTwice(Scene* scene, const SpriteBatchNode* batch, const std::string& what)
{
    for (int frame = 0; frame < 2; ++frame) {
        RecordingRenderer r;
        scene->visit(r, {});
        std::vector<Quad> drawn;
        for (const auto& call : r.quadCalls)
            drawn.insert(drawn.end(), call.quads.begin(), call.quads.end());
        EXPECT_TRUE(sameBits(drawn, ownQuads(batch))) << what << ", draw " << frame;
    }
}
} // namespace

// The batch keeps its children's quads by slot: whatever moves them between
// slots, hides, shows, tints or removes them, the quads drawn (first after the
// change and again from what was kept) are their own, to the bit.
TEST_F(BatchTest, KeptQuadsFollowTheirSpritesFromSlotToSlot)
{
    Texture2D* t = solidTexture(8, 8);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(t);
    std::vector<Sprite*> s;
    for (int i = 0; i < 12; ++i) {
        s.push_back(spriteAt(t, 10.0f * float(i)));
        batch->addChild(s.back(), 1);
    }
    scene->addChild(batch);
    Point records[3] = {{1, 1}, {2, 2}, {3, 3}};
    s[4]->bindPosition(&records[0]);
    s[7]->bindPosition(&records[1]);
    Sprite* below = spriteAt(t, -5);
    Sprite* other = spriteAt(t, 500);

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"holes",
         [&] {
             s[2]->removeFromParent();
             s[9]->removeFromParent();
         }},
        {"records moved",
         [&] {
             records[0] = {40, 4};
             records[1] = {70, 7};
         }},
        {"below, into a hole", [&] { batch->addChild(below, -1); }},
        {"another below", [&] { batch->addChild(other, -1); }},
        {"reordered", [&] { batch->reorderChild(s[5], 0); }},
        {"removed and back",
         [&] {
             // Removing drops the batch's reference, which may be the last one. The extra retain
             // keeps the sprite alive until the batch holds it again.
             s[4]->retain();
             s[4]->removeFromParent();
             batch->addChild(s[4], 1);
             s[4]->release();
         }},
        {"hidden", [&] { s[7]->setVisible(false); }},
        {"record of a hidden one moved",
         [&] {
             // Nothing is drawn for s[7] while it is hidden, so this move has to come out in the
             // next step, when it reappears at (80, 8).
             records[1] = {80, 8};
         }},
        {"shown", [&] { s[7]->setVisible(true); }},
        {"batch tinted",
         [&] {
             batch->setCascadeColorEnabled(true);
             batch->setColor({200, 100, 50});
         }},
        {"batch faded",
         [&] {
             batch->setCascadeOpacityEnabled(true);
             batch->setOpacity(128);
         }},
        {"closed up",
         [&] {
             // Twelve children are attached at this point: two of the first twelve have left and
             // two were added below. These six and `below` make seven removals, leaving 4, 5, 7,
             // 10 and `other`.
             for (int i : {0, 1, 3, 6, 8, 11}) // more than half: the rest close up
                 s[static_cast<size_t>(i)]->removeFromParent();
             below->removeFromParent();
         }},
        {"moved back to its first slot",
         [&] {
             s[10]->setColor({1, 2, 3}); // changed where it is now
             batch->reorderChild(s[10], -2);
             batch->reorderChild(s[10], 1);
         }},
        {"unbound", [&] { s[4]->bindPosition(nullptr); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        expectOwnQuadsTwice(scene, batch, what);
    }
}

// More looks at once than the batch keeps: those past its table are drawn
// the long way, and a change of every look makes room from the unused ones.
TEST_F(BatchTest, MoreLooksThanItKeepsAreDrawnTheLongWay)
{
    Texture2D* t = solidTexture(8, 8);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(t);
    const int count = static_cast<int>(KeptLooks::kMaxLooks) + 100;
    std::vector<Sprite*> s;
    for (int i = 0; i < count; ++i) {
        s.push_back(spriteAt(t, float(i)));
        // The index is split over two bytes to give each sprite a colour of its own: 300 becomes
        // (44, 1, 7). That stays unique up to 65536 sprites.
        s.back()->setColor({uint8_t(i % 256), uint8_t(i / 256), 7});
        batch->addChild(s.back());
    }
    scene->addChild(batch);
    for (int round = 0; round < 3; ++round) {
        expectOwnQuadsTwice(scene, batch, "round " + std::to_string(round));
        // The third component goes from 7 to 8, 9 and 10, so no earlier colour comes back and the
        // looks of the last round are no longer wanted at the next draw.
        for (int i = 0; i < count; ++i)
            s[static_cast<size_t>(i)]->setColor({uint8_t(i % 256), uint8_t(i / 256), uint8_t(8 + round)});
    }
}
