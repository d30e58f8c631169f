/*
 * Plays drops in a running stage, where stars burst from a point, fall, and are either caught near
 * the fighter or returned to the pool. Stars enter the foreground layer by hand through place, or
 * in groups through dropGoods. A catch is booked twice, on the stage's score or money and in the
 * shared pool's own totals, and the pool also counts the stars on screen. The tests call start()
 * before they drop any star, because it builds the stage that holds the layer and the fighter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DropGoods.hpp"
#include "DropGoodsPool.hpp"
#include "Fighter.hpp"
#include "StageScene.hpp"
#include "TalvorLevel.hpp"
#include "engine/base/Random.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "support/GameFixture.hpp"

namespace {

constexpr float kSeconds = 1.0f / 60.0f;
// A fixed seed makes the scatter and the random fall accelerations the same in each run.
constexpr long kSeed = 20240601;
// The point is 220 units from the fighter in x alone, so a star that falls straight down from here
// never comes within the 64-unit reach.
const vx::Point kFarFromFighter{20, 600}; // the fighter starts at (240, 200)

class DropFixture : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        vxtest::GameTest::SetUp();
        // The sheets below are named by relative paths, so the resource folder has to be chosen
        // first.
        useGameResources("drop-tests");
        // Before the pool exists: each star builds its spin from the sheet once.
        for (const char* sheet : {"pic/dropitems.plist", "ui_res/gameData.plist", "bullet/bullet.plist"})
            ASSERT_TRUE(vx::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
        level = stillLevel(800);
    }
    void TearDown() override
    {
        // The fixture gives up its own references first, so the scene holds the stage until
        // removeAllChildren lets it go. That happens before the base class takes down the game
        // support.
        stage = nullptr;
        level = nullptr;
        scene->removeAllChildren();
        vxtest::GameTest::TearDown();
    }
    void start()
    {
        stage = StageScene::createStage(level, "");
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(stage->getPlayer(), nullptr);
        scene->addChild(stage);
        // Seeding comes last, so random numbers drawn while the stage is built do not shift the
        // sequence the test sees.
        vx::seedRandom(kSeed);
    }
    vx::Point fighter() const { return stage->getPlayer()->getPosition(); }

    // A star placed by hand, as dropGoods places one, with its own heading.
    DropGoods* place(vx::Point at, int type, float angle)
    {
        // The frame is the blue one whatever the type, so the picture of a placed star says
        // nothing about what it pays.
        DropGoods* star = DropGoods::createFromPool(DropGoodsPool::kBlueFrame, type);
        star->setPosition(at);
        star->setAngle(angle);
        // Position and heading are set before the reset, and tests that want a still star set its
        // speed to 0 after this method has returned.
        star->reset();
        stage->getForegroundLayer()->addChild(star);
        return star;
    }

    vx::RefPtr<TalvorLevel> level;
    vx::RefPtr<StageScene> stage;
};

TEST_F(DropFixture, CollectedBelow64UnitsFromTheFighterButNotAt64)
{
    struct Case {
        float dx, dy;
        bool caught;
    };
    // The reach is a circle and the comparison is strict. The diagonal case (-45, 45) lies
    // sqrt(4050) = 63.6 units away and is caught, while exactly 64 on an axis is not.
    const Case cases[] = {
        {63.9f, 0, true}, {0, -63.9f, true}, {-45, 45, true}, {0, 0, true},
        {64, 0, false},   {0, 64, false},    {-64, 0, false}, {0, -64.1f, false},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset (" << c.dx << ", " << c.dy << ")");
        DropGoods* star = place(fighter() + vx::Point{c.dx, c.dy}, DropGoods::kTypeScore, 0);
        star->setSpeed(0); // holds the star at its offset through the frame
        // Caught stars of earlier cases have already raised the score, so each case compares with
        // the score just before its own frame.
        const int before = stage->getScore();
        step();
        EXPECT_EQ(star->isCaught(), c.caught);
        EXPECT_EQ(star->getParent() == nullptr, c.caught) << "a caught star leaves the screen";
        EXPECT_EQ(stage->getScore() - before, c.caught ? DropGoods::kScorePerStar : 0);
        // A star that was missed is still in the layer and has to be sent back by hand; a caught
        // one has already gone.
        if (!c.caught)
            star->onFinished();
    }
}

TEST_F(DropFixture, StarsDroppedOnTheFighterPayOnTheirFirstFrameWhileStillAppearing)
{
    DropGoodsPool::shared()->addCaught(1, 1); // a previous run's takings
    start();
    EXPECT_EQ(DropGoodsPool::shared()->getCaughtScore(), 0) << "a stage starts the counters afresh";
    EXPECT_EQ(DropGoodsPool::shared()->getCaughtMoney(), 0);
    const int score = stage->getScore();
    const int money = stage->getMoney();

    // Scattered within 32 units on each axis: always inside the 64-unit reach.
    DropGoodsPool::dropGoods(fighter(), DropGoods::kTypeScore, 3);
    DropGoodsPool::dropGoods(fighter(), DropGoods::kTypeMoney, 2);
    DropGoodsPool::dropGoods(fighter(), 2, 1); // not a star kind: brings nothing
    DropGoodsPool::dropGoods(fighter(), DropGoods::kTypeScore, 0);
    // The drop of type 2 counts as a star on screen although it pays nothing, and a count of 0
    // adds none: 3 + 2 + 1 + 0 = 6.
    EXPECT_EQ(DropGoodsPool::shared()->getStarsOnScreen(), 6);
    step();

    // All six are gone after one frame, the one that pays nothing included.
    EXPECT_EQ(DropGoodsPool::shared()->getStarsOnScreen(), 0);
    EXPECT_EQ(stage->getScore() - score, 3 * 2000);
    EXPECT_EQ(stage->getMoney() - money, 2 * 20);
    EXPECT_EQ(DropGoodsPool::shared()->getCaughtScore(), 6000);
    EXPECT_EQ(DropGoodsPool::shared()->getCaughtMoney(), 40);
    for (const auto& object : DropGoodsPool::shared()->getArray()) {
        auto* star = static_cast<DropGoods*>(object.get());
        // The array also holds stars that were never used, so the loop looks at the caught ones.
        // They keep the state they had when they were caught, and one frame is well inside the 0.2
        // s of appearing.
        if (star->isCaught()) {
            EXPECT_EQ(star->getState(), DropGoods::kStateAppearing);
        }
    }
}

TEST_F(DropFixture, ABlueStarEarnsTheMedalOnTheFrameItIsCaught)
{
    start();
    const int mark = stage->getNextMedalScore();
    // This keeps the amount added below positive when the stage starts from a score of 0.
    ASSERT_GT(mark, DropGoods::kScorePerStar);
    // The score is brought to exactly one star below the mark, so the next catch lands on the mark
    // itself and shows that reaching it is enough.
    stage->addScore(mark - stage->getScore() - DropGoods::kScorePerStar);
    ASSERT_EQ(stage->getEarnedMedals(), 0);

    DropGoods* star = place(fighter() + vx::Point{0, 100}, DropGoods::kTypeScore, -90);
    star->setSpeed(0);
    step(5);
    EXPECT_EQ(stage->getEarnedMedals(), 0) << "out of reach: no score yet";
    // Moving the star from 100 to 50 units above the fighter brings it inside the reach without
    // depending on how it flies.
    star->setPosition(fighter() + vx::Point{0, 50});
    step();
    EXPECT_EQ(stage->getScore(), mark);
    EXPECT_EQ(stage->getEarnedMedals(), 1);
    EXPECT_GT(stage->getNextMedalScore(), mark);
}

TEST_F(DropFixture, AppearsThenFallsAcceleratingAndReturnsToThePoolBelowMinus256)
{
    start();
    DropGoods* star = place(kFarFromFighter, DropGoods::kTypeMoney, 90);
    // Eleven frames are 0.183 s, just short of the 0.2 s scale-in; the twelfth completes it.
    step(11);
    EXPECT_EQ(star->getState(), DropGoods::kStateAppearing);
    EXPECT_GT(star->getPositionY(), kFarFromFighter.y) << "bursts along its heading, up";
    step();
    // The 0.2 s scale-in ends on frame 12 and hands over to the fall.
    EXPECT_EQ(star->getState(), DropGoods::kStateFalling);
    EXPECT_FLOAT_EQ(star->getScale(), 1);
    EXPECT_EQ(star->getOpacity(), 255);
    // The star was launched with heading 90. The fall replaces that heading with straight down.
    EXPECT_EQ(star->getAngle(), -90);
    // The acceleration is drawn at random for each fall, so the test can check only its range.
    EXPECT_GE(star->getASpeed(), 90);
    EXPECT_LE(star->getASpeed(), 110);

    float lastY = star->getPositionY();
    float lastDrop = 0;
    int frames = 0;
    // The cap of 600 frames ends the loop if the star never leaves, and the assertion after it
    // then reports the failure.
    while (star->getParent() && frames < 600) {
        // The height is stored before the step, so after the loop lastY is the last height at
        // which the star was still in play.
        lastY = star->getPositionY();
        step();
        ++frames;
        // In the frame that removes the star the comparison is skipped.
        if (star->getParent()) {
            EXPECT_GT(lastY - star->getPositionY(), lastDrop) << "each frame falls further";
            lastDrop = lastY - star->getPositionY();
        }
    }
    ASSERT_EQ(star->getParent(), nullptr) << "fell off within ten seconds";
    EXPECT_GE(lastY, DropGoods::kFinishY);
    // The star can still be read after it has left the layer, because the pool keeps it, and it
    // holds the position at which it went below the limit.
    EXPECT_LT(star->getPositionY(), DropGoods::kFinishY);
    EXPECT_FALSE(star->isCaught());
    EXPECT_FLOAT_EQ(star->getScale(), DropGoods::kFallScale);
    EXPECT_EQ(stage->getMoney(), 0);
    EXPECT_EQ(DropGoodsPool::shared()->getDropGoods(), star) << "the next star handed out is the one just freed";
}

TEST_F(DropFixture, PoolHandsFreedStarsOutAgainAndDoublesWhenAllAreInPlay)
{
    start();
    DropGoodsPool* pool = DropGoodsPool::shared();
    ASSERT_EQ(pool->getObjectCount(), 64);
    // The pool starts with 64 stars, so the 65th finds none free and makes the pool double to 128.
    DropGoodsPool::dropGoods(kFarFromFighter, DropGoods::kTypeScore, 65);
    EXPECT_EQ(pool->getObjectCount(), 128);
    EXPECT_EQ(pool->getStarsOnScreen(), 65);
    // A star's index must match its place in the array after growth too, for the old half and the
    // new one.
    for (int i = 0; i < pool->getObjectCount(); ++i)
        EXPECT_EQ(static_cast<DropGoods*>(pool->getArray()[static_cast<size_t>(i)].get())->getIndex(), i);

    for (const auto& object : pool->getArray()) {
        auto* star = static_cast<DropGoods*>(object.get());
        // Having a parent is what marks a star as in play; the 63 idle ones must not be returned a
        // second time.
        if (star->getParent())
            star->onFinished();
    }
    EXPECT_EQ(pool->getStarsOnScreen(), 0);

    // A second burst of the same size reuses the stars and their actions: it makes no object.
    step();
    const long live = vx::Ref::liveObjects();
    // This burst uses the other type, so the stars are reused across kinds and not kept apart by
    // type.
    DropGoodsPool::dropGoods(kFarFromFighter, DropGoods::kTypeMoney, 65);
    EXPECT_EQ(vx::Ref::liveObjects(), live);
    EXPECT_EQ(pool->getObjectCount(), 128);
    EXPECT_EQ(pool->getStarsOnScreen(), 65);
}

TEST_F(DropFixture, HeadingsAreCounterClockwiseDegreesWithYUp)
{
    struct Case {
        float angle;
        vx::Point direction;
    };
    // The unit vector at 45 degrees has the components 0.7071 and 0.7071, so a diagonal star
    // covers the same distance as one flying along an axis.
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {0, {1, 0}}, {90, {0, 1}}, {180, {-1, 0}}, {-90, {0, -1}}, {270, {0, -1}}, {45, {h, h}}, {-135, {-h, -h}},
    };
    start();
    // This is the distance a star covers in its first frame while it appears.
    const float frameStep = DropGoods::kAppearSpeed * kSeconds;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle);
        const vx::Point from{100, 600};
        DropGoods* star = place(from, DropGoods::kTypeScore, c.angle);
        step();
        const vx::Point moved = star->getPosition() - from;
        EXPECT_NEAR(moved.x, c.direction.x * frameStep, 1e-3);
        EXPECT_NEAR(moved.y, c.direction.y * frameStep, 1e-3);
        // Each star is returned before the next case so that it does not fly on beside the others.
        star->onFinished();
    }
}

TEST_F(DropFixture, ScatteredStarsHeadAwayFromTheirPointWithinTheRadius)
{
    start();
    const vx::Point centre{120, 500};
    DropGoodsPool::dropGoods(centre, DropGoods::kTypeScore, 20);
    std::vector<std::pair<DropGoods*, vx::Point>> placed;
    for (const auto& child : stage->getForegroundLayer()->getChildren()) {
        // The foreground layer can hold other nodes, and the cast picks out the stars.
        auto* star = dynamic_cast<DropGoods*>(child.get());
        if (!star)
            continue;
        // No frame has run yet, so this offset is the scatter itself.
        const vx::Point offset = star->getPosition() - centre;
        EXPECT_LE(std::fabs(offset.x), DropGoodsPool::kScatterRadius);
        EXPECT_LE(std::fabs(offset.y), DropGoodsPool::kScatterRadius);
        // The heading is the direction of the offset: a star at (-10, 10) from the centre would
        // head to 135 degrees.
        EXPECT_NEAR(star->getAngle(), vx::radiansToDegrees(std::atan2(offset.y, offset.x)), 1e-3);
        EXPECT_EQ(star->getScale(), 0) << "appears from nothing";
        placed.emplace_back(star, offset);
    }
    ASSERT_EQ(placed.size(), 20u);
    // Six frames are 0.1 s, half of the appearing time. After frame 12 the stars turn downwards,
    // and those that had started above the centre would come back towards it.
    step(6);
    for (const auto& [star, offset] : placed)
        EXPECT_GT((star->getPosition() - centre).length(), offset.length()) << "bursts outward";
}

} // namespace
