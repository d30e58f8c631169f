// The recycle list behind the game's pooled shells, actions and tails: it
// makes batches when dry, hands back the last object given, and taking
// back what it made never allocates.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/RecycleList.hpp"
#include "engine/scene/Node.hpp"
#include "support/AllocationCounter.hpp"

namespace {

using List = vx::RecycleList<vx::RefPtr<vx::Node>>;

TEST(RecycleListTest, MakesBatchesWhenDryAndHandsOutTheLastGivenFirst)
{
    List list;
    int made = 0;
    const auto make = [&made] {
        ++made;
        return vx::RefPtr<vx::Node>(vx::Node::create());
    };
    vx::RefPtr<vx::Node> first = list.take(make);
    ASSERT_TRUE(first);
    EXPECT_EQ(made, static_cast<int>(List::kMinBatch)) << "one batch";
    EXPECT_EQ(list.size(), List::kMinBatch - 1);

    vx::Node* given = first.get();
    list.give(std::move(first));
    EXPECT_EQ(list.take(make).get(), given) << "last in, first out";

    // Dry again after the batch: the next one is a quarter of those made, at least the minimum.
    std::vector<vx::RefPtr<vx::Node>> out;
    while (list.size() > 0)
        out.push_back(list.take(make));
    out.push_back(list.take(make));
    EXPECT_EQ(made, static_cast<int>(2 * List::kMinBatch));

    list.purge();
    EXPECT_EQ(list.size(), 0u);
    EXPECT_TRUE(list.take([] { return vx::RefPtr<vx::Node>(); }) == nullptr) << "nothing could be made";
    out.clear();
    vx::AutoreleasePool::current().drain();
}

TEST(RecycleListTest, GivingBackWhatItMadeNeverAllocates)
{
    List list;
    const auto make = [] { return vx::RefPtr<vx::Node>(vx::Node::create()); };
    std::vector<vx::RefPtr<vx::Node>> out;
    for (int i = 0; i < 100; ++i)
        out.push_back(list.take(make));
    vxtest::armAllocationCount();
    for (auto& node : out)
        list.give(std::move(node));
    EXPECT_EQ(vxtest::allocationCount(), 0u);
    out.clear();
    list.purge();
    vx::AutoreleasePool::current().drain();
}

} // namespace
