// The bomb and the shield on a running stage: their steps frame by frame, the
// bomb's freeze and its pause, what each does to enemy and player bullets, the
// bomb's damage, and the shield's absorption and guarder speed-up.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Airframe.hpp"
#include "AirframeData.hpp"
#include "BaoHuZhaoSkill.hpp"
#include "BiShaSkill.hpp"
#include "Bullet.hpp"
#include "BulletModel.hpp"
#include "BulletPool.hpp"
#include "Fighter.hpp"
#include "GameSound.hpp"
#include "Guarder.hpp"
#include "PlayerDatas.hpp"
#include "StageScene.hpp"
#include "TalvorLevel.hpp"
#include "UIGaming.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/progress/ProgressTimer.hpp"
#include "engine/scene/Action.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "support/GameFixture.hpp"

namespace {

// 0.2 s ring, 1.0 s curtain, 0.2 s ring.
constexpr int kBombFrames = 84;
// 0.2 s opening, 10 s hold, 0.3 s closing ring.
constexpr int kShieldFrames = 630;
constexpr const char* kEnemyFrame = "bullet_01.png";
constexpr const char* kPlayerFrame = "mw1_bullet.png";
// Far from the fighter at its start (240, 200) and from its line of fire.
constexpr vx::Point kFarAway{60, 700};

// Puts a running stage in the scene with both skills in stock. The tests start a skill through the
// stage, count frames with step() and compare against kBombFrames and kShieldFrames, so a change
// to a step's duration must be carried into those constants.
class SkillFixture : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        useGameResources("skill-tests");
        vx::SpriteFrameCache::shared().addSpriteFramesWithFile("bullet/bullet.plist");
        vx::SpriteFrameCache::shared().addSpriteFramesWithFile("ui_res/gameData.plist");
        // "guarder2": its shots keep the model's speed ("guarder1" draws a new one every shot).
        PlayerDatas::shared()->setWeaponLevel(1, 0, true);
        PlayerDatas::shared()->setWeaponIndex(1);
        // Three of each covers the test that starts the most in one run: three shields, one after
        // the other.
        PlayerDatas::shared()->setItemCount(PlayerDatas::kItemBomb, 3, true);
        PlayerDatas::shared()->setItemCount(PlayerDatas::kItemShield, 3, true);

        level = stillLevel(3200);
        stage = StageScene::createStage(level, "");
        ASSERT_NE(stage, nullptr);
        scene->addChild(stage);
        ASSERT_NE(stage->getBombSkill(), nullptr);
        ASSERT_NE(stage->getShieldSkill(), nullptr);
        ASSERT_NE(stage->getPlayer(), nullptr);
    }
    void TearDown() override
    {
        // Drops the fixture's own references first, so that clearing the scene lets go of the
        // stage before the base class tears down the engine.
        stage = nullptr;
        level = nullptr;
        scene->removeAllChildren();
        GameTest::TearDown();
    }

    // A still bullet from the pool, in the stage's batch like any shot.
    Bullet* fire(bool enemy, vx::Point at, float speed = 0)
    {
        // Each shot gets its own model, so a speed set for one bullet cannot change another.
        BulletModel* model = BulletModel::create();
        model->setBulletTextureName(enemy ? kEnemyFrame : kPlayerFrame);
        model->setBulletSpeed(speed);
        // A minute outlasts both skills, the longer taking 10.5 s, so a bullet that disappears in
        // a test did not simply expire.
        model->setBulletLifeDuration(60);
        model->setBulletScale(1);
        Bullet* bullet = BulletPool::shared()->getBullet();
        // The angle follows the side: a player bullet at -90 travels towards greater y, which the
        // bomb test relies on to see it move again.
        bullet->shoot(nullptr, model, at, enemy ? 90 : -90, enemy, Bullet::kKindPlain);
        return bullet;
    }
    // Removal is read from the parent: a killed bullet is no longer a child of the stage's batch.
    bool inBatch(const Bullet* bullet) const { return bullet->getParent() == stage->getBulletBatch(); }

    Airframe* addEnemy(int hp, vx::Point at)
    {
        // Goes straight into the object layer, without a level record or an activation, so the
        // enemy is there from the next frame.
        AirframeData* data = AirframeData::create();
        data->setHP(hp);
        data->setPosition(at);
        Airframe* enemy = Airframe::create(data);
        stage->getObjectLayer()->addChild(enemy);
        return enemy;
    }

    // Steps until the step of `skill` changes `changes` times; gives the frame of each change.
    template <class Skill>
    std::vector<std::pair<int, int>> stepChanges(Skill* skill, int frames)
    {
        // Frame numbers count from this call, not from the start of the skill, and entry 0 holds
        // the step found on entry. {{0, 0}, {12, 1}} means step 0 now and step 1 seen after the
        // 12th frame.
        std::vector<std::pair<int, int>> changes{{0, skill->getStep()}};
        for (int frame = 1; frame <= frames; ++frame) {
            step();
            // Compares after the frame has run, so two changes inside one frame would show as one
            // entry.
            if (skill->getStep() != changes.back().second)
                changes.emplace_back(frame, skill->getStep());
        }
        return changes;
    }

    // The effects played since the last call.
    static std::vector<std::string> takeEffects()
    {
        std::vector<std::string> played;
        for (const vx::AudioCall& call : vx::AudioEngine::shared().recordedCalls())
            if (call.op == "playEffect")
                played.push_back(call.path);
        // Clearing makes each call a fresh window. Tests also call this and ignore the result, to
        // discard sounds from earlier frames.
        vx::AudioEngine::shared().clearRecordedCalls();
        return played;
    }
    static std::vector<std::string> effectFiles(std::initializer_list<int> ids)
    {
        // Turns ids into the file names that the recorded calls carry, in the order given, so the
        // comparison checks order and count as well.
        std::vector<std::string> files;
        for (int id : ids)
            files.emplace_back(GameSound::effectFile(id));
        return files;
    }

    vx::RefPtr<TalvorLevel> level;
    vx::RefPtr<StageScene> stage;
};

using Changes = std::vector<std::pair<int, int>>;

// ---- the bomb -------------------------------------------------------------------

TEST_F(SkillFixture, BombStepsRunInOrderWithTheirLayersAndEndAfterOnePointFourSeconds)
{
    BiShaSkill* bomb = stage->getBombSkill();
    EXPECT_FALSE(bomb->isVisible());
    EXPECT_EQ(bomb->getStep(), BiShaSkill::kStepIdle);
    EXPECT_FALSE(bomb->getBandLayer()->isVisible());

    takeEffects();
    stage->useSkill1(true);
    EXPECT_EQ(takeEffects(), effectFiles({GameSound::kEffectBomb}));
    EXPECT_TRUE(bomb->isVisible());
    EXPECT_TRUE(stage->isBombActive());
    EXPECT_TRUE(bomb->getFlashLayer()->isVisible());
    EXPECT_FALSE(bomb->getInvertLayer()->isVisible());
    EXPECT_EQ(bomb->getFlashLayer()->getBlendFunc(), BiShaSkill::kFlashBlend);
    EXPECT_EQ(bomb->getInvertLayer()->getBlendFunc(), BiShaSkill::kInvertBlend);

    // The curtain closes to a band by frame 36 and is gone by frame 72.
    EXPECT_EQ(stepChanges(bomb, 36), (Changes{{0, 0}, {12, 1}}));
    EXPECT_TRUE(bomb->getInvertLayer()->isVisible());
    EXPECT_FLOAT_EQ(bomb->getInvertLayer()->getScaleX(), BiShaSkill::kCurtainBandScale);
    // The curtain lasts 60 frames from frame 12, so it ends at 72, which is the 36th frame of this
    // second call.
    EXPECT_EQ(stepChanges(bomb, 36), (Changes{{0, 1}, {36, 2}}));
    EXPECT_FLOAT_EQ(bomb->getInvertLayer()->getScaleX(), 0);
    EXPECT_TRUE(stage->isBombActive());

    // The closing ring takes the last 12 frames: 12 + 60 + 12 = 84, the value of kBombFrames.
    EXPECT_EQ(stepChanges(bomb, 12), (Changes{{0, 2}, {12, 3}}));
    EXPECT_FALSE(stage->isBombActive());
    EXPECT_FALSE(bomb->isVisible());
    EXPECT_FALSE(bomb->getFlashLayer()->isVisible());
    EXPECT_FALSE(bomb->getInvertLayer()->isVisible());
    EXPECT_FALSE(bomb->getBandLayer()->isVisible());
    step(2);
    EXPECT_EQ(bomb->getChildrenCount(), 3u) << "both rings removed themselves";

    // A second bomb runs the same steps again.
    stage->useSkill1(true);
    // Starting again goes back to the first step at once, before any frame has run.
    EXPECT_EQ(bomb->getStep(), BiShaSkill::kStepFlash);
    step(kBombFrames);
    EXPECT_FALSE(stage->isBombActive());
}

TEST_F(SkillFixture, BombFreezesEverythingBelowTheGamingLayerFrameByFrame)
{
    // The probe moves 600 units in 600 frames, so a single frame that escaped the freeze would
    // shift it by a whole unit.
    vx::Node* probe = vx::Node::create();
    stage->getBackgroundLayer()->addChild(probe);
    probe->runAction(vx::MoveBy::create(10, {600, 0})); // one unit a frame
    step();
    ASSERT_FLOAT_EQ(probe->getPositionX(), 1);
    const float stageTime = stage->getStageTime();

    stage->useSkill1(true);
    EXPECT_FALSE(stage->getGamingLayer()->isRunning());
    // Checks frames 1 to 83, and the step() after the loop is the 84th, on which the freeze must
    // lift.
    for (int frame = 1; frame < kBombFrames; ++frame) {
        step();
        ASSERT_FLOAT_EQ(probe->getPositionX(), 1) << "frame " << frame;
        ASSERT_TRUE(stage->isBombActive()) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(stage->getStageTime(), stageTime);
    step();
    EXPECT_FALSE(stage->isBombActive());
    EXPECT_TRUE(stage->getGamingLayer()->isRunning());
    step(2);
    EXPECT_GT(probe->getPositionX(), 1);
    EXPECT_GT(stage->getStageTime(), stageTime);
}

TEST_F(SkillFixture, BombHoldsTheHudCoolDownsStill)
{
    UIGaming* hud = stage->getUIGamingLayer();
    ASSERT_NE(hud, nullptr);
    // The shield's cool-down has to be running before the bomb starts, or there would be no moving
    // sweep for the freeze to stop.
    hud->onSkill2BtnPressed(nullptr);
    step(30);
    const float shieldSweep = hud->getSkill2Timer()->getPercentage();
    ASSERT_GT(shieldSweep, 0);

    hud->onSkill1BtnPressed(nullptr);
    ASSERT_TRUE(stage->isBombActive());
    const float bombSweep = hud->getSkill1Timer()->getPercentage();
    step(kBombFrames - 1);
    EXPECT_FLOAT_EQ(hud->getSkill2Timer()->getPercentage(), shieldSweep);
    EXPECT_FLOAT_EQ(hud->getSkill1Timer()->getPercentage(), bombSweep);
    // The first of these frames ends the bomb and the other two let the sweep run down again.
    step(3);
    EXPECT_LT(hud->getSkill2Timer()->getPercentage(), shieldSweep);
}

TEST_F(SkillFixture, PauseDuringTheBombPausesTheBombNodeAndResumeRestartsIt)
{
    BiShaSkill* bomb = stage->getBombSkill();
    stage->useSkill1(true);
    // Thirty frames are 12 of flash and 18 of curtain. The curtain takes 24 frames to close to its
    // band, so its scale is still changing and any movement during the pause would show.
    step(30);
    ASSERT_EQ(bomb->getStep(), BiShaSkill::kStepCurtain);
    const float curtain = bomb->getInvertLayer()->getScaleX();

    stage->gamePause();
    // The gaming layer is already stopped by the bomb, so the pause has to act on the bomb's own
    // node.
    EXPECT_EQ(stage->getPauseTarget(), bomb);
    EXPECT_FALSE(bomb->isRunning());
    // Far more than the 54 frames the bomb has left, so it would have ended if the pause did not
    // hold it.
    step(120);
    EXPECT_EQ(bomb->getStep(), BiShaSkill::kStepCurtain);
    EXPECT_FLOAT_EQ(bomb->getInvertLayer()->getScaleX(), curtain);
    EXPECT_TRUE(stage->isBombActive());

    stage->gameResume();
    EXPECT_TRUE(bomb->isRunning());
    EXPECT_FALSE(stage->getGamingLayer()->isRunning()) << "still frozen by the bomb";
    // 84 - 30 - 1 = 53 frames lead to the last one; the paused frames add nothing.
    step(kBombFrames - 30 - 1);
    EXPECT_TRUE(stage->isBombActive());
    step();
    EXPECT_FALSE(stage->isBombActive());
    EXPECT_TRUE(stage->getGamingLayer()->isRunning());
    // With the bomb over, a later pause acts on the gaming layer again.
    EXPECT_EQ(stage->getPauseTarget(), stage->getGamingLayer());
}

TEST_F(SkillFixture, BombKillsEnemyBulletsAtItsEndAndLeavesThePlayersFlying)
{
    Bullet* enemy1 = fire(true, kFarAway);
    Bullet* enemy2 = fire(true, {420, 600});
    // Speed 60 is one point a frame, enough to tell a frozen bullet from a flying one. The enemy
    // bullets stand still.
    Bullet* mine = fire(false, {420, 300}, 60);
    step();
    const float mineY = mine->getPositionY();

    stage->useSkill1(true);
    step(kBombFrames - 1);
    EXPECT_TRUE(inBatch(enemy1)) << "the bullets go only at the end";
    EXPECT_FLOAT_EQ(mine->getPositionY(), mineY) << "frozen meanwhile";
    step();
    EXPECT_FALSE(inBatch(enemy1));
    EXPECT_FALSE(inBatch(enemy2));
    EXPECT_TRUE(enemy1->getDied());
    EXPECT_EQ(enemy1->getState(), BulletStates::Dead);
    ASSERT_TRUE(inBatch(mine));
    EXPECT_FALSE(mine->getDied());
    step(3);
    EXPECT_GT(mine->getPositionY(), mineY);
}

TEST_F(SkillFixture, BombDeals5000ToEveryLivingEnemy)
{
    struct Case {
        int hp;
        int hpAfter;
        bool survives;
    };
    // The damage is subtracted without a floor, so 800 becomes -4200. Exactly 0 counts as dead,
    // and one point left is alive.
    const Case cases[] = {{5000, 0, false}, {800, -4200, false}, {5001, 1, true}, {12000, 7000, true}};
    // Retained: the ones that die leave the stage.
    std::vector<vx::RefPtr<Airframe>> enemies;
    for (const Case& c : cases)
        enemies.emplace_back(addEnemy(c.hp, kFarAway));

    stage->useSkill1(true);
    step(kBombFrames);
    for (size_t i = 0; i < enemies.size(); ++i) {
        SCOPED_TRACE("hp " + std::to_string(cases[i].hp));
        EXPECT_EQ(enemies[i]->getHP(), cases[i].hpAfter);
        EXPECT_EQ(enemies[i]->isDead(), !cases[i].survives);
    }
}

// ---- the shield -----------------------------------------------------------------

TEST_F(SkillFixture, ShieldStepsRunInOrderAndLastTenAndAHalfSeconds)
{
    BaoHuZhaoSkill* shield = stage->getShieldSkill();
    EXPECT_FALSE(shield->isVisible());
    // As a child of the gaming layer the shield stops whenever play does, whereas the bomb keeps
    // stepping while that layer is stopped.
    EXPECT_EQ(shield->getParent(), stage->getGamingLayer());
    EXPECT_EQ(shield->getZOrder(), StageScene::kShieldZ);

    takeEffects();
    stage->useSkill2(true);
    EXPECT_EQ(takeEffects(), effectFiles({GameSound::kEffectShieldStart}));
    EXPECT_TRUE(shield->isVisible());
    EXPECT_TRUE(stage->isShieldActive());
    EXPECT_EQ(shield->getBlackRing()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(shield->getBlackRing()->getScale(), BaoHuZhaoSkill::kBlackRingStartScale);

    EXPECT_EQ(stepChanges(shield, 12), (Changes{{0, 0}, {12, 1}}));
    EXPECT_EQ(shield->getOuterDisc()->getOpacity(), 255);
    EXPECT_EQ(shield->getInnerDisc()->getOpacity(), 255);
    EXPECT_EQ(shield->getBlackRing()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(shield->getBlackRing()->getScale(), 1);

    EXPECT_EQ(stepChanges(shield, 600), (Changes{{0, 1}, {600, 2}}));
    EXPECT_TRUE(stage->isShieldActive());
    // The closing ring takes 18 frames. After 17 the shield still holds, and the next frame makes
    // 12 + 600 + 18 = 630.
    EXPECT_EQ(stepChanges(shield, 17), (Changes{{0, 2}}));
    EXPECT_TRUE(stage->isShieldActive());
    // Empties the record just before the last frame, so the end sound must come from that frame
    // alone.
    takeEffects();
    step();
    EXPECT_EQ(takeEffects(), effectFiles({GameSound::kEffectShieldEnd}));
    EXPECT_EQ(shield->getStep(), BaoHuZhaoSkill::kStepEffect);
    EXPECT_FALSE(stage->isShieldActive());
    EXPECT_FALSE(shield->isVisible());
}

TEST_F(SkillFixture, ShieldFollowsTheFighterAndPausesWithPlay)
{
    BaoHuZhaoSkill* shield = stage->getShieldSkill();
    stage->useSkill2(true);
    // Moved after the shield has started, so a position copied only at the start would fail; the
    // shield catches up on the next frame.
    stage->getPlayer()->setPosition(100, 300);
    step();
    EXPECT_EQ(shield->getPosition(), (vx::Point{100, 300}));

    step(100);
    stage->gamePause();
    step(60);
    stage->gameResume();
    // 1 + 100 frames have counted so far, so 630 - 101 - 1 = 528 more stop one short of the end.
    step(kShieldFrames - 101 - 1);
    EXPECT_TRUE(stage->isShieldActive()) << "paused frames do not count";
    step();
    EXPECT_FALSE(stage->isShieldActive());
}

TEST_F(SkillFixture, ShieldAbsorbsEnemyBulletsWithinGodModeReachOnly)
{
    Fighter* fighter = stage->getPlayer();
    const vx::Point at = fighter->getPosition();
    const int hp = PlayerDatas::shared()->getRemainHp();
    struct Case {
        bool shield;
        float distance;
        bool absorbed;
    };
    // The reach lies between 63 and 70 points. The last case puts a bullet at 50 without a shield:
    // it flies on and does no harm either, so it is the god mode that widens the reach.
    const Case cases[] = {{true, 50, true}, {true, 63, true}, {true, 70, false}, {false, 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("shield " + std::to_string(c.shield) + " at " + std::to_string(c.distance));
        if (c.shield)
            stage->useSkill2(true);
        step(); // the shield's god mode is on from its start
        EXPECT_EQ(fighter->isGodMode(), c.shield);
        // The bullet has no speed, so its distance stays as given and only the reach decides the
        // result.
        Bullet* bullet = fire(true, {at.x + c.distance, at.y});
        step();
        EXPECT_EQ(bullet->getState() != BulletStates::Flying, c.absorbed);
        EXPECT_EQ(PlayerDatas::shared()->getRemainHp(), hp) << "absorbed bullets do no harm";
        step(kShieldFrames); // the shield's end takes any bullet left
        EXPECT_FALSE(fighter->isGodMode());
    }
}

TEST_F(SkillFixture, ShieldEndKillsEnemyBulletsAndLeavesThePlayersFlying)
{
    stage->useSkill2(true);
    // Fired with ten frames left and out of the shield's reach, so the enemy bullet can only be
    // taken by the shield's end, on the tenth frame.
    step(kShieldFrames - 10);
    Bullet* enemy = fire(true, kFarAway);
    Bullet* mine = fire(false, {420, 300});
    step(9);
    EXPECT_TRUE(inBatch(enemy));
    step();
    EXPECT_FALSE(stage->isShieldActive());
    EXPECT_FALSE(inBatch(enemy));
    EXPECT_TRUE(enemy->getDied());
    EXPECT_TRUE(inBatch(mine));
    EXPECT_FALSE(mine->getDied());
}

TEST_F(SkillFixture, ShieldSpeedsUpBothGuardersAndRestoresTheirSpeed)
{
    std::vector<BulletModel*> models;
    for (Guarder* guarder : {stage->getGuarder1(), stage->getGuarder2()}) {
        ASSERT_NE(guarder, nullptr);
        ASSERT_NE(guarder->getBulletModel(), nullptr);
        // Keeps pointers to the models the guarders hold, so the speeds read later are those of
        // the same objects.
        models.push_back(guarder->getBulletModel());
    }
    std::vector<float> before;
    for (BulletModel* model : models)
        before.push_back(model->getBulletSpeed());

    // The speeds are read before and right after this call with no frame between, so the factor
    // must be applied at the start and not on the first update.
    stage->useSkill2(true);
    for (size_t i = 0; i < models.size(); ++i)
        EXPECT_FLOAT_EQ(models[i]->getBulletSpeed(), before[i] * BaoHuZhaoSkill::kGuarderSpeedFactor);
    // Runs the shield to its end; the speeds must then match the saved ones, so the factor may not
    // linger or build up over repeated shields.
    step(kShieldFrames);
    ASSERT_FALSE(stage->isShieldActive());
    for (size_t i = 0; i < models.size(); ++i)
        EXPECT_FLOAT_EQ(models[i]->getBulletSpeed(), before[i]);
}

} // namespace
