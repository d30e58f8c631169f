// Scene-graph node: child order, lookup, removal, geometry and colour cascading.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.hpp"
#include "engine/scene/Node.hpp"
#include "support/LogCapture.hpp"

namespace {

// Checks a node tree that hangs from a bare root, with no scene or frame loop involved. Tests add
// named children through a helper, change them, and compare the joined child names, the converted
// points or the displayed colours with values worked out by hand. The root and the autorelease
// pool own the nodes, so the raw pointers in a test stay usable until the pool is drained.
// Tear-down releases the root, drains the pool and compares the number of live objects with the
// count from before the test. The removal tests at the end reuse the same fixture.
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before the root is created, so that a leaked root shows up in the final comparison
        // as well.
        m_live = vx::Ref::liveObjects();
        root = vx::Node::create();
    }
    void TearDown() override
    {
        // The order matters: the root lets go of its children, the drain drops the pool's
        // references, and only then is the count meaningful. RefPtr locals of the test body are
        // already gone by now.
        root = nullptr;
        vx::AutoreleasePool::current().drain();
        EXPECT_EQ(vx::Ref::liveObjects(), m_live) << "objects leaked";
    }
    // Returns a plain pointer; the root keeps the node alive for as long as it stays a child.
    vx::Node* child(const std::string& name, int z)
    {
        vx::Node* n = vx::Node::create();
        n->setName(name);
        root->addChild(n, z);
        return n;
    }
    // Joins the names in child order, so one-letter names give a string such as "beacd" that shows
    // the whole order at a glance.
    std::string order() const
    {
        std::string out;
        for (const auto& c : root->getChildren())
            out += c->getName();
        return out;
    }
    // Rotation and skew go through float trigonometry, so points are compared within 0.001 and not
    // for equality.
    static void expectNear(vx::Point got, vx::Point want, const std::string& what)
    {
        EXPECT_NEAR(got.x, want.x, 1e-3) << what;
        EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    }

    vx::RefPtr<vx::Node> root;

private:
    long m_live = 0;
};

TEST_F(NodeTest, ChildrenAreOrderedByZThenInsertionAlsoAfterReorder)
{
    child("a", 0);
    vx::Node* b = child("b", -1);
    child("c", 0);
    child("d", 2);
    vx::Node* e = child("e", -1);
    // b and e share z -1 and keep their order of insertion, then come a and c at 0, then d at 2.
    EXPECT_EQ(order(), "beacd");
    root->reorderChild(b, -1); // same z: goes behind its equals
    EXPECT_EQ(order(), "ebacd");
    // Setting the z on the node itself must also move it within its parent: e goes from the front
    // to behind d, which already has z 2.
    e->setZOrder(2);
    EXPECT_EQ(order(), "bacde");
    EXPECT_EQ(e->getZOrder(), 2);
    root->reorderChild(b, 5);
    EXPECT_EQ(order(), "acdeb");
}

TEST_F(NodeTest, TagsNamesAndLookup)
{
    vx::Node* a = vx::Node::create();
    // The third argument is the tag; b gets its tag only after it was added, and both ways must be
    // found by the lookup.
    root->addChild(a, 0, 11);
    vx::Node* b = child("bee", 0);
    b->setTag(12);
    EXPECT_EQ(root->getChildByTag(11), a);
    EXPECT_EQ(root->getChildByTag(12), b);
    EXPECT_EQ(root->getChildByTag(13), nullptr);
    EXPECT_EQ(root->getChildByName("bee"), b);
    EXPECT_EQ(root->getChildByName("wasp"), nullptr);
    EXPECT_EQ(a->getParent(), root.get());
    root->removeChildByTag(11);
    EXPECT_EQ(root->getChildByTag(11), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    root->removeAllChildren();
    EXPECT_EQ(root->getChildrenCount(), 0u);
    // b has lost its parent but can still be read, because the pool it was created in has not been
    // drained yet.
    EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(NodeTest, AddingAChildTwiceOrANullChildAssertsAndDoesNothing)
{
    // Must exist before the two bad calls, since it is what catches their messages. The failed
    // asserts log and return, so the test carries on.
    vxtest::LogCapture log;
    vx::Node* a = child("a", 0);
    root->addChild(a);
    root->addChild(nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_TRUE(log.contains("Assert failed: child already added. It can't be added again"));
    EXPECT_TRUE(log.contains("Assert failed: Argument must be non-nil"));
}

TEST_F(NodeTest, BoundingBoxFollowsPositionAnchorScaleAndIgnoreAnchor)
{
    vx::Node* n = child("n", 0);
    n->setContentSize({100, 50});
    n->setPosition(200, 300);
    EXPECT_EQ(n->getBoundingBox(), vx::Rect(200, 300, 100, 50)) << "anchor (0, 0) by default";
    n->setAnchorPoint({0.5f, 0.5f});
    EXPECT_EQ(n->getAnchorPointInPoints(), vx::Point(50, 25));
    // The anchor lies at half the size, (50, 25), and is what the position places: 200 - 50 = 150
    // and 300 - 25 = 275.
    EXPECT_EQ(n->getBoundingBox(), vx::Rect(150, 275, 100, 50));
    n->setScaleX(2);
    n->setScaleY(3);
    // Scaling works about the anchor. The size becomes 200 by 150, so the corner is at 200 - 100 =
    // 100 and 300 - 75 = 225.
    EXPECT_EQ(n->getBoundingBox(), vx::Rect(100, 225, 200, 150));
    n->setScale(1);
    n->ignoreAnchorPointForPosition(true);
    EXPECT_EQ(n->getBoundingBox(), vx::Rect(200, 300, 100, 50)) << "the position places the bottom-left corner";
    n->setContentSize({10, 10}); // the anchor in points follows the size
    EXPECT_EQ(n->getAnchorPointInPoints(), vx::Point(5, 5));
}

TEST_F(NodeTest, RotationIsClockwiseInDegreesAboutTheAnchor)
{
    vx::Node* n = child("n", 0);
    // The node has no size yet, so its anchor is its origin and the turn is about (0, 0).
    n->setRotation(90);
    expectNear(n->convertToWorldSpace({1, 0}), {0, -1}, "a point to the right goes down");
    expectNear(n->convertToWorldSpace({0, 1}), {1, 0}, "a point above goes right");
    n->setContentSize({20, 10});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    expectNear(n->convertToWorldSpace({10, 5}), {100, 100}, "the anchor stays put");
    // (20, 5) lies 10 to the right of the anchor (10, 5). A quarter turn clockwise makes that 10
    // downwards, from (100, 100) to (100, 90).
    expectNear(n->convertToWorldSpace({20, 5}), {100, 90}, "right edge midpoint");
    const vx::Rect box = n->getBoundingBox();
    // After a quarter turn the 20 by 10 node covers a box 10 wide and 20 high.
    EXPECT_NEAR(box.size.width, 10, 1e-3);
    EXPECT_NEAR(box.size.height, 20, 1e-3);
}

TEST_F(NodeTest, SkewShearsAlongEachAxis)
{
    vx::Node* n = child("n", 0);
    n->setSkewX(45);
    // The tangent of 45 degrees is 1, so a point at height 10 shifts right by 10.
    expectNear(n->convertToWorldSpace({0, 10}), {10, 10}, "skew x leans the y axis right");
    n->setSkewX(0);
    n->setSkewY(45);
    expectNear(n->convertToWorldSpace({10, 0}), {10, 10}, "skew y lifts the x axis");
    n->setSkewY(0);
    expectNear(n->convertToWorldSpace({10, 0}), {10, 0}, "back to none");
}

TEST_F(NodeTest, ConversionsRoundTripThroughNestedTransforms)
{
    vx::Node* outer = child("outer", 0);
    outer->setPosition(40, 60);
    outer->setRotation(30);
    outer->setScale(2);
    vx::Node* inner = vx::Node::create();
    outer->addChild(inner);
    inner->setContentSize({50, 20});
    // Together with the size this puts the anchor at (25, 20) in points, the values used by the
    // anchor-relative checks below.
    inner->setAnchorPoint({0.5f, 1});
    inner->setPosition(-10, 25);
    inner->setRotation(-75);
    inner->setScaleX(0.5f);
    inner->setSkewY(10);
    // Both directions are tried because rotation, uneven scale and skew are combined here: an
    // inverse that handles only some of them would fail on one of the points.
    for (const vx::Point p : {vx::Point{0, 0}, vx::Point{13, -7}, vx::Point{300, 400}}) {
        expectNear(inner->convertToWorldSpace(inner->convertToNodeSpace(p)), p, "world -> node -> world");
        expectNear(inner->convertToNodeSpace(inner->convertToWorldSpace(p)), p, "node -> world -> node");
        expectNear(inner->convertToWorldSpaceAR(inner->convertToNodeSpaceAR(p)), p, "AR round trip");
    }
    expectNear(inner->convertToNodeSpaceAR(inner->convertToWorldSpace({25, 20})), {0, 0},
               "AR is relative to the anchor");
    expectNear(inner->convertToWorldSpaceAR({0, 0}), inner->convertToWorldSpace({25, 20}), "AR origin is the anchor");
    // The world transform is the parent's applied after the node's own.
    const vx::Point local{3, 4};
    expectNear(inner->convertToWorldSpace(local),
               outer->convertToWorldSpace(inner->nodeToParentTransform().apply(local)), "composition");
}

// The world transforms are cached: every kind of change along the chain of
// ancestors must show in the next conversion, and asking twice in a row
// must give the same answer.
TEST_F(NodeTest, CachedWorldTransformsFollowEveryChangeAlongTheChain)
{
    vx::Node* outer = child("outer", 0);
    vx::Node* middle = vx::Node::create();
    outer->addChild(middle);
    vx::Node* leaf = vx::Node::create();
    middle->addChild(leaf);
    vx::Node* elsewhere = child("elsewhere", 1);
    elsewhere->setPosition(1000, 0);
    const vx::Point p{5, 5};
    expectNear(leaf->convertToWorldSpace(p), p, "all at the origin");
    // Nothing changed since the call above, so this one may be answered from the cache.
    expectNear(leaf->convertToWorldSpace(p), p, "asked again");

    // The changes add up from row to row. Once middle has turned, (5, 5) becomes (5, -5), doubled
    // by outer to (10, -10), plus the root's 10 gives (20, -10). Moving the leaf by 1 makes the
    // point (6, 5), which turns to (5, -6) and lands at (20, -12). Under elsewhere the doubling is
    // gone: 5 + 1000 + 10 = 1015.
    const struct {
        const char* change;
        std::function<void()> apply;
        vx::Point world; // of p, after the change
    } steps[] = {
        {"the root moves", [&] { root->setPosition(10, 0); }, {15, 5}},
        {"the outer node scales", [&] { outer->setScale(2); }, {20, 10}},
        {"the middle node turns", [&] { middle->setRotation(90); }, {20, -10}},
        {"the leaf moves", [&] { leaf->setPosition(1, 0); }, {20, -12}},
        {"the middle node changes parent",
         [&] {
             // Holds middle between the two parents, since removal gives up the old parent's
             // reference before the new one takes its own.
             const vx::RefPtr<vx::Node> keep(middle);
             middle->removeFromParentAndCleanup(true);
             elsewhere->addChild(middle);
         },
         {1015, -6}},
        {"the leaf leaves its parent", [&] { leaf->removeFromParentAndCleanup(true); }, {6, 5}},
    };
    // The last step takes the leaf from its parent, and it is still converted afterwards.
    const vx::RefPtr<vx::Node> keepLeaf(leaf);
    for (const auto& s : steps) {
        s.apply();
        expectNear(leaf->convertToWorldSpace(p), s.world, s.change);
        // The inverse has to follow the same change, so it is asked after each step too.
        expectNear(leaf->convertToNodeSpace(s.world), p, s.change);
    }
}

// A bound node's position lives in a record that a loop moves without the
// node knowing: its position, its transform and the world transforms of its
// children follow the record whenever they are asked, even after they were
// cached and nothing stamped has changed since.
TEST_F(NodeTest, ABoundPositionIsFollowedWhereverItIsReadAndGivenBackWhenUnbound)
{
    vx::Node* mover = child("mover", 0);
    mover->setPosition(3, 4);
    vx::Node* rider = vx::Node::create();
    mover->addChild(rider);
    const vx::Point p{1, 1};

    // Starts with values unlike the node's, so the check after binding shows that binding writes
    // the record and does not read it.
    vx::Point record{-100, -100};
    mover->bindPosition(&record);
    EXPECT_EQ(record, (vx::Point{3, 4})) << "the record starts as the present position";
    expectNear(rider->convertToWorldSpace(p), {4, 5}, "cached once bound");

    // Written directly, with no call on the node. Reads must look at the record each time and
    // cannot rely on being told of a change.
    record = {10, 20};
    EXPECT_EQ(mover->getPosition(), record);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 10);
    EXPECT_FLOAT_EQ(mover->nodeToParentTransform().tx, 10);
    expectNear(rider->convertToWorldSpace(p), {11, 21}, "the record moved unseen");
    expectNear(rider->convertToNodeSpace({11, 21}), p, "the inverse too");

    mover->setPositionY(7);
    EXPECT_EQ(record, (vx::Point{10, 7})) << "a move through the node writes the record";

    // The record is a local that dies before mover does, so the node must be unbound by the end of
    // the test. The write that follows shows that the link is cut.
    mover->bindPosition(nullptr);
    record = {-1, -1};
    EXPECT_EQ(mover->getPosition(), (vx::Point{10, 7})) << "unbound, the node keeps the last position";
    expectNear(rider->convertToWorldSpace(p), {11, 8}, "and caches hold again");
}
TEST_F(NodeTest, ColourAndOpacityCascadeOnlyWhereEnabled)
{
    vx::Node* parent = child("p", 0);
    vx::Node* kid = vx::Node::create();
    parent->addChild(kid);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    EXPECT_EQ(kid->getDisplayedOpacity(), 255) << "no cascade by default";
    EXPECT_EQ(kid->getDisplayedColor(), vx::Color3B::white());

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(kid->getDisplayedOpacity(), 128);
    EXPECT_EQ(kid->getDisplayedColor(), (vx::Color3B{255, 0, 128}));
    kid->setOpacity(128);
    EXPECT_EQ(kid->getOpacity(), 128);
    // The displayed value is the product of both: 128 * 128 / 255 is about 64, while the kid's own
    // opacity stays 128.
    EXPECT_EQ(kid->getDisplayedOpacity(), 64);
    parent->setOpacity(255);
    EXPECT_EQ(kid->getDisplayedOpacity(), 128);

    // A grandchild gets the product only through nodes that cascade.
    vx::Node* grand = vx::Node::create();
    kid->addChild(grand);
    EXPECT_EQ(grand->getDisplayedOpacity(), 255) << "the kid itself does not cascade";
    kid->setCascadeOpacityEnabled(true);
    // The kid now passes on its displayed 128, and the grandchild's own 255 leaves that unchanged.
    EXPECT_EQ(grand->getDisplayedOpacity(), 128);
    parent->setOpacity(0);
    EXPECT_EQ(grand->getDisplayedOpacity(), 0);

    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(kid->getDisplayedColor(), vx::Color3B::white());
    // A child added later picks up the cascaded values at once.
    vx::Node* late = vx::Node::create();
    parent->addChild(late);
    // The parent's opacity is 0 by now and still cascades, so the new child starts out at 0.
    EXPECT_EQ(late->getDisplayedOpacity(), 0);
}

TEST_F(NodeTest, VisibilityAndUserObject)
{
    vx::Node* n = child("n", 0);
    EXPECT_TRUE(n->isVisible());
    n->setVisible(false);
    EXPECT_FALSE(n->isVisible());
    vx::Node* payload = vx::Node::create();
    n->setUserObject(payload);
    // Drops the pool's reference to the payload, leaving the node as its one owner; hence the
    // count of 1.
    vx::AutoreleasePool::current().drain();
    EXPECT_EQ(n->getUserObject(), payload) << "retained by the node";
    EXPECT_EQ(payload->getReferenceCount(), 1u);
}

// Child removal leaves an empty slot that later reads compact away: the order
// seen through getChildren(), the count, lookups, drawing order and further
// removals must be the same as if the child had been erased at once.
class NodeRemoval : public NodeTest {
protected:
    vx::Node* add(const std::string& name, int z) { return child(name, z); }
};

TEST_F(NodeRemoval, MixedRemovalsAndInsertionsKeepZThenArrivalOrder)
{
    vx::Node* a = add("a", 0);
    add("b", 0);
    vx::Node* c = add("c", 1);
    add("d", 1);
    vx::Node* e = add("e", 2);
    a->removeFromParent();
    c->removeFromParent();
    // Must come before order() or a lookup. Two of the five slots are empty here and must not be
    // counted.
    EXPECT_EQ(root->getChildrenCount(), 3u) << "counted before any read compacts";
    add("f", 2); // appended after e
    add("g", 0); // goes in the middle, past the emptied slots
    // g has z 0, so it belongs behind b and before d, and f follows e at z 2.
    EXPECT_EQ(order(), "bgdef");
    e->removeFromParent(); // its slot moved when g went in
    add("h", 1);
    EXPECT_EQ(order(), "bgdhf");
    EXPECT_EQ(root->getChildByName("d")->getZOrder(), 1);
    EXPECT_EQ(root->getChildByName("a"), nullptr);
}

TEST_F(NodeRemoval, RemovingFromTheFrontAndTheBackInAnyOrderEmptiesTheNode)
{
    std::vector<vx::Node*> nodes;
    // The z cycles through 0, 1 and 2, so the oldest nodes are spread over three groups and
    // removal in order of age empties slots in several places.
    for (int i = 0; i < 40; ++i)
        nodes.push_back(add(std::to_string(i % 10), i % 3));
    // Oldest first for a while (the bullets' pattern), then newest first.
    for (int i = 0; i < 25; ++i)
        nodes[static_cast<size_t>(i)]->removeFromParent();
    EXPECT_EQ(root->getChildrenCount(), 15u);
    for (int i = 39; i >= 25; --i) {
        nodes[static_cast<size_t>(i)]->removeFromParent();
        // Asked after each removal: with i = 39 gone, 14 of the 15 nodes are left.
        EXPECT_EQ(root->getChildrenCount(), static_cast<size_t>(i - 25));
        EXPECT_EQ(nodes[static_cast<size_t>(i)]->getParent(), nullptr);
    }
    EXPECT_TRUE(root->getChildren().empty());
    // A node that was emptied by removals must accept children again.
    add("x", 0);
    EXPECT_EQ(order(), "x");
}

// The bullets' batch: enemy shots appended, the oldest dying, one now and
// then in the middle, and every few frames a fighter's shot going in below
// them all, where the deaths left empty slots.
TEST_F(NodeRemoval, InsertionsAmongEmptySlotsKeepTheOrderAndEverySlotKnown)
{
    std::deque<vx::Node*> shots, enemies;
    int serial = 0;
    auto add = [&](int z) { return child(std::to_string(serial++), z); };
    // Removes the child and erases its entry together, so the deques remain the model of what the
    // root should hold.
    auto drop = [](std::deque<vx::Node*>& nodes, size_t i) {
        nodes[i]->removeFromParent();
        nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i));
    };
    // The counter is shared by the whole class, so only its growth during this test counts.
    const uint64_t searches = vx::Node::slotSearches();
    for (int frame = 0; frame < 200; ++frame) {
        for (int i = 0; i < 7; ++i)
            enemies.push_back(add(1));
        if (frame % 3 == 0)
            shots.push_back(add(-1));
        // Enemies first pass the limit in frame 17, with 122 of them, and two are dropped. From
        // then on the oldest leave steadily, which empties slots near the front.
        while (enemies.size() > 120)
            drop(enemies, 0);
        // A single drop is enough, as no frame adds more than one shot. The eleventh comes in
        // frame 30.
        if (shots.size() > 10)
            drop(shots, 0);
        if (frame % 5 == 0)
            drop(enemies, enemies.size() / 2);
        // Walked as drawing walks them, empty slots and all.
        std::vector<vx::Node*> seen;
        root->forEachChild([&](vx::Node* c) { seen.push_back(c); });
        // Shots have z -1 and enemies z 1, so the expected order is the first deque followed by
        // the second, both in order of arrival.
        std::vector<vx::Node*> want(shots.begin(), shots.end());
        want.insert(want.end(), enemies.begin(), enemies.end());
        ASSERT_EQ(seen, want) << "frame " << frame;
    }
    EXPECT_EQ(vx::Node::slotSearches(), searches) << "every removal found its child in the slot it knew";
}

TEST_F(NodeRemoval, RemovingANodeThatIsNotAChildChangesNothing)
{
    add("a", 0);
    vx::Node* b = add("b", 0);
    vx::RefPtr<vx::Node> stranger = vx::Node::create();
    // The stranger never had a parent, while b below was once a child; both calls must leave a in
    // place.
    root->removeChild(stranger);
    b->removeFromParent();
    root->removeChild(b); // again: already gone
    EXPECT_EQ(order(), "a");
}

} // namespace
