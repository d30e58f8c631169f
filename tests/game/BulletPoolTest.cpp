// The bullet pool over its growable base: 64 bullets at start, growing by a
// sixteenth (at least 64) when all fly, the limit of its free stack, clear
// and purge, and the reports for bullets handed back wrongly.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Bullet.hpp"
#include "BulletModel.hpp"
#include "BulletPool.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "support/BulletFixture.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

class BulletPoolFixture : public vxtest::BulletShowTest {
protected:
    void SetUp() override
    {
        BulletShowTest::SetUp();
        model = plainModel();
    }
    void TearDown() override
    {
        model = nullptr;
        BulletShowTest::TearDown();
    }
    // Takes n bullets and puts each in play (in the show layer).
    std::vector<Bullet*> fly(int n)
    {
        std::vector<Bullet*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(fire(model.get(), {100, 100}, 90));
        return out;
    }

    vx::RefPtr<BulletModel> model;
};

std::set<Bullet*> distinct(const std::vector<Bullet*>& bullets) { return {bullets.begin(), bullets.end()}; }

// The pool keeps the set of its free (parentless) bullets itself instead of
// asking each one; whatever takes a bullet's parent away (its death, a plain
// removal, the parent's destruction) or gives it one, the set answers every
// search as asking each bullet would.
TEST_F(BulletPoolFixture, TheKeptFreeSetAnswersEverySearchAsAskingEachBullet)
{
    BulletPool* pool = BulletPool::shared();
    auto same = [pool](const char* after) {
        for (int start = 0; start < pool->getObjectCount(); start += 7)
            ASSERT_EQ(pool->freeOffsetFrom(start), pool->freeOffsetByAsking(start)) << after << ", from " << start;
    };
    same("made");
    std::vector<Bullet*> flying = fly(150); // the pool grows to 192
    same("grown");
    for (size_t i = 0; i < flying.size(); i += 3)
        flying[i]->die();
    same("deaths");
    for (size_t i = 1; i < flying.size(); i += 5)
        flying[i]->removeFromParent();
    same("removed without dying");
    {
        vx::RefPtr<vx::Node> holder = vx::Node::create();
        for (size_t i = 2; i < flying.size(); i += 3)
            if (flying[i]->getParent()) {
                flying[i]->removeFromParentAndCleanup(false);
                holder->addChild(flying[i]);
            }
        same("moved to another parent");
    } // the holder goes with the pool's drain: its bullets lose their parent with it
    vx::AutoreleasePool::current().drain();
    same("parent destroyed");
    fly(40);
    same("taken again");
}

// With thousands in flight a search skips whole words of them: free bullets
// a few at a time, far apart, on either side of where a search starts and
// wraps, are found as asking each bullet finds them.
TEST_F(BulletPoolFixture, SearchesPastThousandsInFlightFindWhatAskingEachFinds)
{
    BulletPool* pool = BulletPool::shared();
    constexpr int kFirst = 16384;
    fly(kFirst);                          // the pool grows past 16,384
    fly(pool->getObjectCount() - kFirst); // and all of it flies
    ASSERT_EQ(pool->freeOffsetFrom(0), -1) << "all in flight";
    auto same = [pool](const char* after) {
        for (int start = 0; start < pool->getObjectCount(); start += 127)
            ASSERT_EQ(pool->freeOffsetFrom(start), pool->freeOffsetByAsking(start)) << after << ", from " << start;
    };
    auto dieAt = [pool](int index) { static_cast<Bullet*>(pool->getArray()[static_cast<size_t>(index)].get())->die(); };
    dieAt(12000);
    same("one free");
    for (const int index : {63, 64, 4095, 4096, 8191, 16383})
        dieAt(index);
    same("free at the edges of words");
}

// Past its first blocks the pool grows by a sixteenth (by 64 before: at most a
// quarter from 256 on), and a bullet
// keeps its address and its flight record however the pool grows.
TEST_F(BulletPoolFixture, GrowsByASixteenthWithoutMovingABullet)
{
    BulletPool* pool = BulletPool::shared();
    std::vector<Bullet*> flying = fly(64);
    std::vector<const BulletFlight*> records;
    for (Bullet* b : flying)
        records.push_back(&b->flight());
    std::vector<int> counts{pool->getObjectCount()};
    while (pool->getObjectCount() < 2000) {
        flying.push_back(fire(model.get(), {100, 100}, 90));
        if (pool->getObjectCount() != counts.back())
            counts.push_back(pool->getObjectCount());
    }
    EXPECT_EQ((std::vector<int>(counts.begin(), counts.begin() + 6)), (std::vector<int>{64, 128, 192, 256, 320, 384}));
    for (size_t i = 4; i < counts.size(); ++i)
        EXPECT_LE(counts[i], counts[i - 1] + counts[i - 1] / 4) << i;
    EXPECT_EQ(counts.back(), 2113) << "from 1,024 on, by a sixteenth: 1,088, 1,156, ... 1,989, 2,113";
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(flying[i]->getParent(), show) << "still in flight";
        EXPECT_EQ(&flying[i]->flight(), records[i]);
        EXPECT_EQ(pool->getArray()[static_cast<size_t>(flying[i]->getIndex())].get(), flying[i]);
    }
}

TEST_F(BulletPoolFixture, StartsWith64IndexedBulletsAndGrowsBy64WhenAllFly)
{
    BulletPool* pool = BulletPool::shared();
    ASSERT_EQ(pool->getObjectCount(), 64);
    for (int i = 0; i < 64; ++i) {
        auto* b = static_cast<Bullet*>(pool->getArray()[static_cast<size_t>(i)].get());
        EXPECT_EQ(b->getIndex(), i);
        EXPECT_EQ(b->getParent(), nullptr);
    }
    vxtest::LogCapture log;
    const std::vector<Bullet*> first = fly(64);
    EXPECT_EQ(distinct(first).size(), 64u);
    EXPECT_EQ(pool->getObjectCount(), 64) << "no growth while one is free";

    const std::vector<Bullet*> more = fly(1);
    EXPECT_EQ(pool->getObjectCount(), 128);
    EXPECT_GE(more[0]->getIndex(), 64) << "a new bullet";
    EXPECT_EQ(distinct(fly(63)).size(), 63u);
    EXPECT_EQ(pool->getObjectCount(), 128);
    EXPECT_EQ(show->getChildrenCount(), 128u);
    EXPECT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.texts());
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(static_cast<Bullet*>(pool->getArray()[static_cast<size_t>(i)].get())->getIndex(), i);
}

TEST_F(BulletPoolFixture, FreedBulletsBeyondTheStacksLimitAreFoundAgainBySearch)
{
    BulletPool* pool = BulletPool::shared();
    fly(128);
    ASSERT_EQ(pool->getObjectCount(), 128);
    pool->clear();
    EXPECT_EQ(show->getChildrenCount(), 0u);
    EXPECT_EQ(pool->getFreeCount(), BasePool::STACK_LIMIT) << "the stack keeps at most 64";

    vxtest::LogCapture log;
    const std::vector<Bullet*> again = fly(128);
    EXPECT_EQ(distinct(again).size(), 128u);
    EXPECT_EQ(pool->getObjectCount(), 128) << "every bullet was free: no growth";
    EXPECT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.texts());
}

TEST_F(BulletPoolFixture, ClearKillsTheBulletsInPlayAndReleasesEveryModel)
{
    BulletPool* pool = BulletPool::shared();
    const std::vector<Bullet*> flying = fly(3);
    Bullet* idle = static_cast<Bullet*>(pool->getArray()[10].get());
    ASSERT_EQ(idle->getParent(), nullptr);
    idle->setModel(model.get());
    const int freeBefore = pool->getFreeCount();
    pool->clear();
    for (Bullet* b : flying) {
        EXPECT_EQ(b->getState(), BulletStates::Dead);
        EXPECT_EQ(b->getParent(), nullptr);
        EXPECT_EQ(b->getModel(), nullptr);
    }
    EXPECT_EQ(idle->getModel(), nullptr);
    EXPECT_EQ(idle->getState(), BulletStates::Flying) << "a free bullet is not killed";
    EXPECT_EQ(pool->getFreeCount(), freeBefore + 3);

    const int allFree = pool->getFreeCount();
    pool->clear();
    EXPECT_EQ(pool->getFreeCount(), allFree) << "nothing in play: nothing changes";
}

TEST_F(BulletPoolFixture, WrongHandBacksAreReported)
{
    BulletPool* pool = BulletPool::shared();
    vxtest::LogCapture log;
    const int freeBefore = pool->getFreeCount();
    pool->freeBullet(nullptr);
    EXPECT_TRUE(log.contains("Assert failed: bullet is null!"));
    EXPECT_EQ(pool->getFreeCount(), freeBefore);

    Bullet* b = fly(1)[0];
    log.lines.clear();
    pool->freeBullet(b);
    EXPECT_TRUE(log.contains("Assert failed: bullet cannot have parent!"));
    EXPECT_EQ(pool->getFreeCount(), freeBefore) << "freed all the same";

    log.lines.clear();
    Bullet* handed = pool->getBullet();
    EXPECT_EQ(handed, b);
    EXPECT_TRUE(log.contains("Assert failed: error!")) << "a pooled bullet that still flies";
}

TEST_F(BulletPoolFixture, PurgeKillsEveryBulletAndForgetsThePool)
{
    const std::vector<Bullet*> flying = fly(5);
    ASSERT_TRUE(BulletPool::exists());
    BulletPool::purgeData();
    EXPECT_FALSE(BulletPool::exists());
    EXPECT_EQ(show->getChildrenCount(), 0u);
    BulletPool::purgeData(); // a second purge does nothing
    EXPECT_EQ(BulletPool::shared()->getObjectCount(), 64) << "a fresh pool on next use";
}

} // namespace
