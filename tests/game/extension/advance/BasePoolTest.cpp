// The shared pool logic: start size, hand-out order, growth and the free
// stack's limit, with a minimal node pool (free = no parent).
#include <gtest/gtest.h>

#include "Classes/extension/advance/BasePool.hpp"
#include "engine/scene/Node.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

class IndexedNode : public vx::Node {
public:
    int index = -1;
};

class NodePool : public BasePool {
public:
    static NodePool* create() { return vx::createAutoreleased<NodePool>(); }
    IndexedNode* take() { return static_cast<IndexedNode*>(get()); }
    int made = 0;

protected:
    vx::Ref* createNewObject(int index) override
    {
        auto* node = vx::createAutoreleased<IndexedNode>();
        node->index = index;
        ++made;
        return node;
    }
    bool isObjectFree(vx::Ref* object) override { return static_cast<IndexedNode*>(object)->getParent() == nullptr; }
    int indexOfObject(vx::Ref* object) override { return static_cast<IndexedNode*>(object)->index; }
};

class PoolBaseTest : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        pool = NodePool::create();
        holder = vx::Node::create();
    }
    void TearDown() override
    {
        holder->removeAllChildren();
        holder = nullptr;
        pool = nullptr;
        GameTest::TearDown();
    }
    // Takes n objects and parks them under the holder so they are busy.
    std::vector<int> takeBusy(int n)
    {
        std::vector<int> indices;
        for (int i = 0; i < n; ++i) {
            IndexedNode* node = pool->take();
            holder->addChild(node);
            indices.push_back(node->index);
        }
        return indices;
    }

    vx::RefPtr<NodePool> pool;
    vx::RefPtr<vx::Node> holder;
};

TEST_F(PoolBaseTest, StartsWith64AndHandsOutFromTheTopOfTheStack)
{
    EXPECT_EQ(pool->getObjectCount(), 64);
    EXPECT_EQ(pool->getFreeCount(), 64);
    const std::vector<int> first = takeBusy(3);
    EXPECT_EQ(first, (std::vector<int>{63, 62, 61}));
}

TEST_F(PoolBaseTest, The65thBusyRequestDoublesTo128AndGets127)
{
    takeBusy(64);
    EXPECT_EQ(pool->getFreeCount(), 0);
    IndexedNode* node = pool->take();
    EXPECT_EQ(node->index, 127);
    EXPECT_EQ(pool->getObjectCount(), 128);
    EXPECT_EQ(pool->made, 128);
    // Old objects keep their indices.
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(static_cast<IndexedNode*>(pool->getArray()[static_cast<size_t>(i)].get())->index, i);
}

TEST_F(PoolBaseTest, GrowingFrom128LeavesTheUpperQuarterToTheSearch)
{
    takeBusy(128);
    pool->expansion();
    EXPECT_EQ(pool->getObjectCount(), 256);
    EXPECT_EQ(pool->getFreeCount(), 64);
    const std::vector<int> popped = takeBusy(64);
    EXPECT_EQ(popped.front(), 191);
    EXPECT_EQ(popped.back(), 128);
    // Stack empty: the search finds 192.. with the cursor starting at 0.
    EXPECT_EQ(takeBusy(1).front(), 192);
}

TEST_F(PoolBaseTest, FreeStackRecordsOnly64AndTheRestAreFoundBySearch)
{
    takeBusy(128); // grows once; every object is busy and the stack is empty
    ASSERT_EQ(pool->getFreeCount(), 0);
    std::vector<vx::RefPtr<vx::Node>> released(holder->getChildren().begin(), holder->getChildren().begin() + 65);
    for (const auto& node : released) {
        node->removeFromParent();
        pool->free(node.get());
    }
    EXPECT_EQ(pool->getFreeCount(), 64);
    const int unrecorded = static_cast<IndexedNode*>(released.back().get())->index;
    takeBusy(64);
    EXPECT_EQ(pool->getFreeCount(), 0);
    EXPECT_EQ(takeBusy(1).front(), unrecorded);
    EXPECT_EQ(pool->getObjectCount(), 128);
}

TEST_F(PoolBaseTest, TheSearchStartsAtItsCursorAndKeepsTheOffsetOfItsFind)
{
    takeBusy(64); // the stack is empty: every later get searches
    auto release = [this](int index) {
        for (vx::Node* child : holder->getChildren())
            if (static_cast<IndexedNode*>(child)->index == index) {
                holder->removeChild(child, false); // free, but not on the stack
                return;
            }
    };
    for (int index : {5, 10, 12})
        release(index);
    std::vector<int> found;
    std::vector<int> cursors;
    auto takeOne = [&] {
        found.push_back(takeBusy(1).front());
        cursors.push_back(pool->getSearchCursor());
    };
    takeOne(); // from 0: index 5 at offset 5
    takeOne(); // from 5: index 10 at offset 5
    release(7);
    takeOne(); // from 5: index 7 at offset 2, before 12
    takeOne(); // from 2: index 12 at offset 10
    EXPECT_EQ(found, (std::vector<int>{5, 10, 7, 12}));
    EXPECT_EQ(cursors, (std::vector<int>{5, 5, 2, 10}));
}

TEST_F(PoolBaseTest, FreeingNullIsReportedAndIgnored)
{
    vxtest::LogCapture log;
    pool->free(nullptr);
    EXPECT_TRUE(log.contains("Assert failed: obj is null!"));
    EXPECT_TRUE(log.containsSubstring("Classes/extension/advance/BasePool"));
    EXPECT_EQ(pool->getFreeCount(), 64);
}

} // namespace
