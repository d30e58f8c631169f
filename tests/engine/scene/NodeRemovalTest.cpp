// Child removal leaves an empty slot that later reads compact away: the order
// seen through getChildren(), the count, lookups, drawing order and further
// removals must be the same as if the child had been erased at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.hpp"
#include "engine/scene/Node.hpp"

namespace {

class NodeRemoval : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_live = vx::Ref::liveObjects();
        root = vx::Node::create();
    }
    void TearDown() override
    {
        root = nullptr;
        vx::AutoreleasePool::current().drain();
        EXPECT_EQ(vx::Ref::liveObjects(), m_live) << "objects leaked";
    }
    vx::Node* add(const std::string& name, int z)
    {
        vx::Node* n = vx::Node::create();
        n->setName(name);
        root->addChild(n, z);
        return n;
    }
    std::string order() const
    {
        std::string out;
        for (const auto& c : root->getChildren())
            out += c->getName();
        return out;
    }

    vx::RefPtr<vx::Node> root;

private:
    long m_live = 0;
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
    EXPECT_EQ(root->getChildrenCount(), 3u) << "counted before any read compacts";
    add("f", 2); // appended after e
    add("g", 0); // goes in the middle, past the emptied slots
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
    for (int i = 0; i < 40; ++i)
        nodes.push_back(add(std::to_string(i % 10), i % 3));
    // Oldest first for a while (the bullets' pattern), then newest first.
    for (int i = 0; i < 25; ++i)
        nodes[static_cast<size_t>(i)]->removeFromParent();
    EXPECT_EQ(root->getChildrenCount(), 15u);
    for (int i = 39; i >= 25; --i) {
        nodes[static_cast<size_t>(i)]->removeFromParent();
        EXPECT_EQ(root->getChildrenCount(), static_cast<size_t>(i - 25));
        EXPECT_EQ(nodes[static_cast<size_t>(i)]->getParent(), nullptr);
    }
    EXPECT_TRUE(root->getChildren().empty());
    add("x", 0);
    EXPECT_EQ(order(), "x");
}

TEST_F(NodeRemoval, RemovingANodeThatIsNotAChildChangesNothing)
{
    add("a", 0);
    vx::Node* b = add("b", 0);
    vx::RefPtr<vx::Node> stranger = vx::Node::create();
    root->removeChild(stranger);
    b->removeFromParent();
    root->removeChild(b); // again: already gone
    EXPECT_EQ(order(), "a");
}

} // namespace
