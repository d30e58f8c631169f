// The autopilot on a running stage with no enemies of its own: it takes fewer
// hits than a fighter standing still under the same aimed fire while moving
// no further a frame than a finger would, it presses a skill button only when
// cornered and only one that takes a touch, and it collects a star when safe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Autopilot.hpp"
#include "Bullet.hpp"
#include "BulletModel.hpp"
#include "BulletPool.hpp"
#include "DropGoodsPool.hpp"
#include "Fighter.hpp"
#include "MathHelper.hpp"
#include "PlayerDatas.hpp"
#include "StageScene.hpp"
#include "TalvorLevel.hpp"
#include "UIGaming.hpp"
#include "engine/base/Random.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "support/GameFixture.hpp"

namespace {

constexpr const char* kEnemyFrame = "bullet_01.png";
constexpr long kSeed = 11;
constexpr int kLives = 9;

// Aimed fire: a bullet every 10 frames from one of four muzzles along the top.
constexpr int kFireEvery = 10;
constexpr float kAimedSpeed = 300;
constexpr float kFastAimedSpeed = 700; // the casual pilot dodges the slower fire unhurt
constexpr float kMuzzleY = 760;
constexpr float kMuzzleXs[] = {60, 180, 300, 420};
constexpr int kFireFrames = 900;

class AutopilotFixture : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        useGameResources("autopilot-tests");
        for (const char* sheet : {"pic/dropitems.plist", "ui_res/gameData.plist", "bullet/bullet.plist"})
            ASSERT_TRUE(vx::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
        PlayerDatas::shared()->setItemCount(PlayerDatas::kItemLife, kLives, true);
        level = stillLevel(800);
    }
    void TearDown() override
    {
        stage = nullptr;
        level = nullptr;
        scene->removeAllChildren();
        GameTest::TearDown();
    }

    // Skill charges are read by the HUD when the stage is built.
    void start(int bombs = 0, int shields = 0)
    {
        PlayerDatas::shared()->setItemCount(PlayerDatas::kItemBomb, bombs, true);
        PlayerDatas::shared()->setItemCount(PlayerDatas::kItemShield, shields, true);
        stage = StageScene::createStage(level, "");
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(stage->getPlayer(), nullptr);
        scene->addChild(stage);
        vx::seedRandom(kSeed);
    }

    Fighter* fighter() const { return stage->getPlayer(); }

    // An enemy bullet from the pool, in the stage's batch like an emitter's shot.
    void fire(vx::Point at, float direction, float speed)
    {
        BulletModel* model = BulletModel::create();
        model->setBulletTextureName(kEnemyFrame);
        model->setBulletSpeed(speed);
        model->setBulletLifeDuration(10);
        model->setBulletScale(1);
        BulletPool::shared()->getBullet()->shoot(nullptr, model, at, direction, true, Bullet::kKindPlain);
    }

    // Hits seen from outside: a fresh invincibility on a live fighter, or a death.
    struct HitCounter {
        int hits = 0;
        bool wasDead = false;
        float lastInvincible = 0;
        void observe(const Fighter& f)
        {
            if (f.isDead() && !wasDead)
                ++hits;
            else if (!f.isDead() && !wasDead && f.getInvincibleTime() > lastInvincible)
                ++hits;
            wasDead = f.isDead();
            lastInvincible = f.getInvincibleTime();
        }
    };
    struct RunOutcome {
        int hits = 0;
        float longestStep = 0;
    };

    // Aimed fire for a fixed run; the longest step is taken over the frames
    // the fighter is free to steer (not locked, not dead).
    RunOutcome underAimedFire(float speed = kAimedSpeed)
    {
        RunOutcome outcome;
        HitCounter counter;
        for (int frame = 0; frame < kFireFrames; ++frame) {
            if (frame % kFireEvery == 0) {
                const vx::Point muzzle{kMuzzleXs[(frame / kFireEvery) % 4], kMuzzleY};
                fire(muzzle, MathHelper::directionToPlayer(muzzle), speed);
            }
            const vx::Point before = fighter()->getPosition();
            const bool free = !fighter()->isDead() && fighter()->getLockTime() <= 0;
            step();
            counter.observe(*fighter());
            if (free && !fighter()->isDead() && fighter()->getLockTime() <= 0)
                outcome.longestStep = std::max(outcome.longestStep, fighter()->getPosition().distance(before));
        }
        outcome.hits = counter.hits;
        return outcome;
    }

    // Bullets all round the fighter, converging on it: no move gets out.
    void encircle(int count, float radius, float speed)
    {
        const vx::Point centre = fighter()->getPosition();
        for (int i = 0; i < count; ++i) {
            const float degrees = 360.0f * static_cast<float>(i) / static_cast<float>(count);
            const float radians = degrees * 3.14159265f / 180.0f;
            const vx::Point at = centre + vx::Point{std::cos(radians), std::sin(radians)} * radius;
            fire(at, MathHelper::directionToPlayer(at), speed);
        }
    }

    vx::RefPtr<TalvorLevel> level;
    vx::RefPtr<StageScene> stage;
};

TEST_F(AutopilotFixture, TakesFewerHitsThanStandingStillWithFingerSizedSteps)
{
    start();
    const RunOutcome still = underAimedFire();
    ASSERT_GE(still.hits, 3) << "the aimed fire must threaten a fighter that stands still";

    stage = nullptr;
    scene->removeAllChildren();
    BulletPool::shared()->clear();
    PlayerDatas::shared()->setRemainHp(Fighter::kFullHp);
    start();
    Autopilot* pilot = Autopilot::attachTo(stage);
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(Autopilot::attachTo(stage), pilot) << "one autopilot per stage";
    const RunOutcome steered = underAimedFire();

    EXPECT_LT(steered.hits, still.hits);
    EXPECT_LE(steered.hits, 1);
    EXPECT_EQ(pilot->getHits(), steered.hits);
    EXPECT_GT(steered.longestStep, 0) << "it moved";
    EXPECT_LE(steered.longestStep, Autopilot::kMaxStep + 1e-3f);
    EXPECT_EQ(pilot->getBombsUsed() + pilot->getShieldsUsed(), 0) << "no charges were held";
}

// The casual profile still dodges plain aimed fire with its slower steps, and
// all its randomness comes from the game's generator, so a run repeats.
// (That it plays worse than the exact one shows in docs/balance.md.)
TEST_F(AutopilotFixture, CasualDodgesWithSlowerStepsAndRepeatsItsRun)
{
    const auto run = [this](bool steer, Autopilot::Profile profile) {
        stage = nullptr;
        scene->removeAllChildren();
        BulletPool::shared()->clear();
        PlayerDatas::shared()->setRemainHp(Fighter::kFullHp);
        start();
        Autopilot* pilot = steer ? Autopilot::attachTo(stage, profile) : nullptr;
        const RunOutcome outcome = underAimedFire(kFastAimedSpeed);
        if (pilot) {
            EXPECT_EQ(pilot->getProfile(), profile);
        }
        return outcome;
    };
    const RunOutcome still = run(false, Autopilot::Profile::Exact);
    const RunOutcome casual = run(true, Autopilot::Profile::Casual);
    const RunOutcome again = run(true, Autopilot::Profile::Casual);

    EXPECT_LT(casual.hits, still.hits);
    EXPECT_GT(casual.longestStep, 0);
    EXPECT_LE(casual.longestStep, Autopilot::kCasualMaxStep + 1e-3f);
    EXPECT_EQ(again.hits, casual.hits);
}

// A ring fired now is unseen for a reaction: the casual pilot is hit before
// it would bomb, where the exact one bombs at once (the cornered cases below).
TEST_F(AutopilotFixture, CasualDoesNotSeeFreshBulletsInTime)
{
    start(1, 1);
    Autopilot* pilot = Autopilot::attachTo(stage, Autopilot::Profile::Casual);
    step();
    encircle(24, 50, 250);
    step(Autopilot::kCasualReactionFrames + 2);
    EXPECT_EQ(pilot->getHits(), 1);
    EXPECT_EQ(pilot->getBombsUsed() + pilot->getShieldsUsed(), 0);
}

struct CorneredCase {
    const char* name;
    int bombs;
    int shields;
    bool alreadyInvincible;
    int expectedSkill; // 0 none
};

// Test lists and failures name the case, not its bytes.
void PrintTo(const CorneredCase& c, std::ostream* os) { *os << c.name; }

class AutopilotCornered : public AutopilotFixture, public ::testing::WithParamInterface<CorneredCase> {};

TEST_P(AutopilotCornered, PressesTheSkillButtonThatTakesATouch)
{
    const CorneredCase& c = GetParam();
    start(c.bombs, c.shields);
    Autopilot* pilot = Autopilot::attachTo(stage);
    step(); // the stage and the autopilot settle; nothing threatens yet
    ASSERT_FALSE(pilot->wasCornered());
    if (c.alreadyInvincible)
        fighter()->onHurt();
    encircle(24, 50, 250);
    step();

    EXPECT_TRUE(pilot->wasCornered());
    UIGaming* hud = stage->getUIGamingLayer();
    EXPECT_EQ(stage->isBombActive(), c.expectedSkill == Autopilot::kSkillBomb);
    EXPECT_EQ(stage->isShieldActive(), c.expectedSkill == Autopilot::kSkillShield);
    EXPECT_EQ(pilot->getBombsUsed(), c.expectedSkill == Autopilot::kSkillBomb ? 1 : 0);
    EXPECT_EQ(pilot->getShieldsUsed(), c.expectedSkill == Autopilot::kSkillShield ? 1 : 0);
    // A used skill's button cools down, as when a finger presses it.
    EXPECT_EQ(Autopilot::skillButtonAccepts(hud, Autopilot::kSkillBomb),
              c.bombs > 0 && c.expectedSkill != Autopilot::kSkillBomb);
    EXPECT_EQ(Autopilot::skillButtonAccepts(hud, Autopilot::kSkillShield),
              c.shields > 0 && c.expectedSkill != Autopilot::kSkillShield);
    const int bombsLeft = PlayerDatas::shared()->getItemCount(PlayerDatas::kItemBomb);
    const int shieldsLeft = PlayerDatas::shared()->getItemCount(PlayerDatas::kItemShield);
    EXPECT_EQ(bombsLeft, c.bombs - (c.expectedSkill == Autopilot::kSkillBomb ? 1 : 0));
    EXPECT_EQ(shieldsLeft, c.shields - (c.expectedSkill == Autopilot::kSkillShield ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Charges, AutopilotCornered,
                         ::testing::Values(CorneredCase{"BombFirst", 1, 1, false, Autopilot::kSkillBomb},
                                           CorneredCase{"ShieldWithoutBomb", 0, 2, false, Autopilot::kSkillShield},
                                           CorneredCase{"NoCharge", 0, 0, false, 0},
                                           CorneredCase{"NotWhileInvincible", 1, 1, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutopilotFixture, CorneredWithTheBombCoolingUsesTheShield)
{
    start(2, 1);
    Autopilot* pilot = Autopilot::attachTo(stage);
    UIGaming* hud = stage->getUIGamingLayer();
    hud->onSkill1BtnPressed(hud->getSkill1Button());
    step(90); // the bomb is over; its button still cools down (3 s)
    ASSERT_FALSE(stage->isBombActive());
    ASSERT_FALSE(Autopilot::skillButtonAccepts(hud, Autopilot::kSkillBomb));
    encircle(24, 50, 250);
    step();
    EXPECT_EQ(pilot->getBombsUsed(), 0);
    EXPECT_EQ(pilot->getShieldsUsed(), 1);
    EXPECT_TRUE(stage->isShieldActive());
}

TEST_F(AutopilotFixture, CollectsAStarWhenSafe)
{
    start();
    Autopilot::attachTo(stage);
    DropGoodsPool::dropGoods({400, 420}, DropGoods::kTypeScore, 1);
    ASSERT_EQ(DropGoodsPool::shared()->getStarsOnScreen(), 1);
    // The star falls past the fighter's row in well under 4 s; standing still at x 240 it would miss it.
    for (int frame = 0; frame < 240 && DropGoodsPool::shared()->getCaughtScore() == 0; ++frame)
        step();
    EXPECT_EQ(DropGoodsPool::shared()->getCaughtScore(), DropGoods::kScorePerStar);
    EXPECT_EQ(stage->getScore(), DropGoods::kScorePerStar);
}

} // namespace
