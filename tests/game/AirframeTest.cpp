// The enemy: AI names and behaviours, facing, shooting, damage, the lock
// marker, release beyond the margin, activation and death. Frames at 1/60 s.
#include "support/AirframeFixture.hpp"

#include <cmath>

#include "BulletEmitter.hpp"
#include "DropGoodsPool.hpp"
#include "support/LogCapture.hpp"

namespace {

// The start point of most enemies here; expected positions are worked out from it.
constexpr vx::Point kMiddle{240, 500};

struct NamedCode {
    const char* name;
    int code;
};

} // namespace

TEST(AirframeAINames, EveryNameOfTheTableHasItsCodeAndOthersAreUnknown)
{
    // The first sixteen codes add up: 8 for Swing, 4 for FaceToTarget, then 0 for no attack or 1,
    // 2, 3 for Attack5, Attack3, Attack1. Swing_FaceToTarget_Attack3 is 8 + 4 + 2 = 14. The match
    // is exact: a change of case or a trailing space gives -1.
    const NamedCode cases[] = {
        {"Static", 0},
        {"Static_Attack5", 1},
        {"Static_Attack3", 2},
        {"Static_Attack1", 3},
        {"Static_FaceToTarget", 4},
        {"Static_FaceToTarget_Attack5", 5},
        {"Static_FaceToTarget_Attack3", 6},
        {"Static_FaceToTarget_Attack1", 7},
        {"Swing", 8},
        {"Swing_Attack5", 9},
        {"Swing_Attack3", 10},
        {"Swing_Attack1", 11},
        {"Swing_FaceToTarget", 12},
        {"Swing_FaceToTarget_Attack5", 13},
        {"Swing_FaceToTarget_Attack3", 14},
        {"Swing_FaceToTarget_Attack1", 15},
        {"Upwards_Out", 16},
        {"Downwards_OutScene", 17},
        {"Leftwards_OutScene", 18},
        {"Rightwards_OutScene", 19},
        {"static", -1},
        {"Swing ", -1},
        {"", -1},
    };
    for (const NamedCode& c : cases)
        EXPECT_EQ(Airframe::aiCodeOfName(c.name), c.code) << '"' << c.name << '"';
}

TEST_F(AirframeFixture, BuildingPlacesGunsAndHitRectanglesAndReadsTheModel)
{
    // Two guns, the base angle 90, die effect 3, then 7 score and 5 money stars; the expectations
    // below read them back.
    const int id = addModel({{10, 20}, {-5, 0}}, 90, 3, 7, 5);
    AirframeData* data = makeData(id, kMiddle);
    data->setRotate(180);
    // 511 is more than a byte holds; the enemy ends up fully opaque at 255.
    data->setOpacity(0x1ff);
    data->getProperty().asDict()["boss"] = vx::PlistValue::makeString("1");
    Airframe* enemy = addEnemy(data, false);
    ASSERT_EQ(enemy->getEmitters().size(), 2u);
    // The model's y counts downwards, so 20 becomes -20, while x keeps its sign.
    EXPECT_EQ(enemy->getEmitters()[0]->getPosition(), (vx::Point{10, -20})); // no picture: size 0
    EXPECT_EQ(enemy->getEmitters()[1]->getPosition(), (vx::Point{-5, 0}));
    EXPECT_EQ(enemy->getHitRects().size(), 1u);
    EXPECT_EQ(enemy->getChildren().back().get(), enemy->getBulletLayer());
    // The node's rotation is the facing less the base angle: 180 - 90 = 90.
    EXPECT_FLOAT_EQ(enemy->getRotation(), 90);
    EXPECT_FLOAT_EQ(enemy->getFaceRotate(), 180);
    EXPECT_EQ(enemy->getOpacity(), 0xff);
    EXPECT_EQ(enemy->getDieEffect(), 3);
    EXPECT_EQ(enemy->getAddScore(), 7);
    EXPECT_EQ(enemy->getDropMoney(), 5);
    EXPECT_TRUE(enemy->isBoss());
}

// A placement's own star counts (a harder stage's) replace its model's; one it lacks keeps the model's.
TEST_F(AirframeFixture, APlacementsStarsReplaceItsModels)
{
    const int id = addModel({{0, 0}}, 90, 3, 7, 5);
    AirframeData* data = makeData(id, kMiddle);
    // Property values are strings and are parsed as numbers, here to 21.
    data->getProperty().asDict()["add_score"] = vx::PlistValue::makeString("21");
    Airframe* enemy = addEnemy(data, false);
    EXPECT_EQ(enemy->getAddScore(), 21);
    EXPECT_EQ(enemy->getDropMoney(), 5);
}

// The hit rectangle spans (-20, -20)..(20, 20) around the centre; its edges do not count.
TEST_F(AirframeFixture, HitsCountOnlyStrictlyInsideAHitRectangle)
{
    Airframe* enemy = addEnemy(makeData(addModel(), kMiddle), false);
    const struct {
        vx::Point offset;
        // The second case lies near a corner but inside on both axes. The third and fourth lie
        // exactly on an edge and miss.
        bool hurt;
    } cases[] = {{{0, 0}, true}, {{19.5f, -19.5f}, true}, {{20, 0}, false}, {{0, -20}, false}, {{25, 0}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(enemy->isHurt(nullptr, kMiddle + c.offset), c.hurt) << c.offset.x << ", " << c.offset.y;
}

// After one second of each behaviour, where has the enemy gone from (240, 500)?
TEST_F(AirframeFixture, EachBehaviourMovesTheEnemyItsWay)
{
    // This first model gets id 0, which the rows below pass to makeData(); other tests here do the
    // same.
    addModel();
    enum Way { Hover, Up, Down, Left, Right };
    // An unknown name flies down like Downwards_OutScene. Swing picks its side from the start
    // point: from x = 100 it goes right, from x = 400 left.
    const struct {
        const char* ai;
        vx::Point at;
        Way way;
    } cases[] = {
        {"Static", kMiddle, Hover},
        {"Static_FaceToTarget_Attack1", kMiddle, Hover},
        {"Upwards_Out", kMiddle, Up},
        {"Downwards_OutScene", kMiddle, Down},
        {"Leftwards_OutScene", kMiddle, Left},
        {"Rightwards_OutScene", kMiddle, Right},
        {"NoSuchBehaviour", kMiddle, Down},
        {"Swing", {100, 500}, Right},
        {"Swing_FaceToTarget_Attack3", {400, 500}, Left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ai);
        Airframe* enemy = addEnemy(makeData(0, c.at, c.ai, 120));
        step(60);
        const vx::Point d = enemy->getPosition() - c.at;
        switch (c.way) {
        case Hover:
            // Hovering is measured from the home position, which must itself stay where the enemy
            // was placed.
            EXPECT_EQ(enemy->getHomePosition(), c.at);
            EXPECT_LE(std::fabs(d.x), Airframe::kHoverRange);
            EXPECT_LE(std::fabs(d.y), Airframe::kHoverRange);
            break;
        case Up:
            EXPECT_GT(d.y, 1);
            EXPECT_NEAR(d.x, 0, 1e-3);
            break;
        case Down:
            EXPECT_LT(d.y, -1);
            EXPECT_NEAR(d.x, 0, 1e-3);
            break;
        case Left:
            EXPECT_LT(d.x, -1);
            // Swing rows share this branch with Leftwards_OutScene, so a small vertical drift has
            // to be allowed; Up and Down allow no sideways one.
            EXPECT_LE(std::fabs(d.y), Airframe::kSwingDrift);
            break;
        case Right:
            EXPECT_GT(d.x, 1);
            EXPECT_LE(std::fabs(d.y), Airframe::kSwingDrift);
            break;
        }
        enemy->removeFromParentAndCleanup(true);
    }
}

TEST_F(AirframeFixture, LeavingTheScreenTakes4096PointsAtTheEnemysSpeedSineEased)
{
    addModel();
    // At 4096 points a second the 4096-point way takes exactly one second, which makes the
    // fractions below easy to follow.
    Airframe* enemy = addEnemy(makeData(0, kMiddle, "Leftwards_OutScene", 4096));
    step(15); // a quarter of the one-second move
    // (1 - cos 45°) / 2 is about 0.146, so the enemy has moved about 600 points to x = -360, still
    // inside the margin.
    const float eased = (1 - std::cos(vx::kPi / 4)) / 2;
    EXPECT_NEAR(enemy->getPositionX(), kMiddle.x - 4096 * eased, 0.05);
    EXPECT_FALSE(enemy->isReleased());
    // At 25 of 60 frames the eased part is about 0.371, or 1518 points: x is near -1278, past the
    // limit.
    step(10);
    EXPECT_TRUE(enemy->isReleased()) << "beyond -1024";
}

// Shots counted as single bullets over 200 frames (the first shot is immediate).
TEST_F(AirframeFixture, AttackBehavioursShootAtTheirIntervals)
{
    addModel();
    addPattern("pattern");
    const struct {
        const char* ai;
        int shots;
    } cases[] = {
        {"Static", 0},
        {"Static_Attack5", 1},
        {"Static_Attack3", 2},
        {"Static_Attack1", 4},
        {"Static_FaceToTarget_Attack1", 4},
        {"Swing_Attack5", 4}, // every second, like Swing_Attack1
        {"Swing_Attack3", 2},
        {"Swing_Attack1", 4},
        {"Swing_FaceToTarget_Attack5", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ai);
        // Shots are counted as bullets on stage, so those of the previous row have to go first.
        BulletPool::shared()->clear();
        Airframe* enemy = addEnemy(makeData(0, kMiddle, c.ai, 60));
        // 200 frames are 3.3 s: a one-second interval shoots in frames 1, 61, 121 and 181, a
        // three-second one in 1 and 181, a five-second one in frame 1 alone.
        step(200);
        EXPECT_EQ(bulletsOnStage(), c.shots);
        enemy->removeFromParentAndCleanup(true);
    }
}

TEST_F(AirframeFixture, SwingAttack5FiresEverySecondFromTheFirstFrame)
{
    addModel();
    addPattern("pattern");
    addEnemy(makeData(0, kMiddle, "Swing_Attack5", 60));
    std::vector<int> shotFrames;
    int seen = 0;
    for (int frame = 1; frame <= 130; ++frame) {
        step();
        // The emitter fires its volley in the frame of the shot.
        if (bulletsOnStage() > seen)
            shotFrames.push_back(frame);
        // Kept up to date in every frame, so a shot shows as a rise over the frame before.
        seen = bulletsOnStage();
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{1, 61, 121}));
}

TEST_F(AirframeFixture, GunsFireTheModelsOfTheirIndexOnly)
{
    // Guns and bullet models pair up by index as far as both lists reach. With 3 guns and 2 models
    // the third gun stays silent; with 1 gun and 3 models the last two models go unused.
    const struct {
        int guns;
        int models;
        std::vector<bool> shooting;
    } cases[] = {{3, 2, {true, true, false}}, {1, 3, {true}}, {2, 2, {true, true}}, {0, 2, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.guns) + " guns, " + std::to_string(c.models) + " models");
        // Each row registers the same name again with another number of models, so the previous
        // pattern has to be dropped first.
        Danmaku::purgeData();
        addPattern("pattern", c.models);
        const int id = addModel(std::vector<vx::Point>(static_cast<size_t>(c.guns), vx::Point{0, 0}));
        Airframe* enemy = addEnemy(makeData(id, kMiddle), false);
        enemy->shoot(Danmaku::get("pattern"));
        std::vector<bool> shooting;
        for (const auto& emitter : enemy->getEmitters())
            shooting.push_back(emitter->isShooting());
        EXPECT_EQ(shooting, c.shooting);
        // Stops at the shorter of the two lists. Pointers are compared: an emitter uses the
        // pattern's own model object, not a copy.
        for (size_t i = 0; i < shooting.size() && i < static_cast<size_t>(c.models); ++i)
            EXPECT_EQ(enemy->getEmitters()[i]->getModel(), Danmaku::get("pattern")->getBulletModels()[i].get());
    }
}

TEST_F(AirframeFixture, ShootingNeedsAKnownPatternAndALivingEnemy)
{
    addModel();
    addPattern("pattern");
    Airframe* enemy = addEnemy(makeData(0, kMiddle), false);
    enemy->setDanmakuName("");
    enemy->onTraceShoot();
    enemy->setDanmakuName("unknown");
    enemy->onTraceShoot();
    EXPECT_FALSE(enemy->getEmitters()[0]->isShooting());
    // Far more than the enemy's 100 HP. The pattern passed next is a known one, so death alone is
    // what keeps the gun silent.
    enemy->hurtByPower(1000);
    enemy->shoot(Danmaku::get("pattern"));
    EXPECT_FALSE(enemy->getEmitters()[0]->isShooting());
}

TEST_F(AirframeFixture, AnEnemyDestroyedCountsOnceInTheRunsStatistics)
{
    addModel();
    Airframe* enemy = addEnemy(makeData(0, kMiddle), false);
    enemy->hurtByPower(1);
    EXPECT_EQ(stage->getRunStats().enemiesDestroyed, 0) << "hurt, not destroyed";
    enemy->hurtByPower(1000);
    // The second blow falls on a dead enemy and must not count it again.
    enemy->hurtByPower(1000);
    EXPECT_EQ(stage->getRunStats().enemiesDestroyed, 1);
}

// Facing is corrected by the picture's base angle; 90 faces down the screen.
TEST_F(AirframeFixture, FacingThePlayerTurnsWithinAFifthOfASecondAndKeepsTurning)
{
    addModel({{0, 0}}, 90);
    const vx::Point player = stage->getPlayerPosition();
    // Placed 400 points straight above the player, so the facing sought is 90.
    Airframe* enemy = addEnemy(makeData(0, {player.x, player.y + 400}, "Static_FaceToTarget", 0), false);
    enemy->setFaceRotate(0);
    // 0 - 90: the base angle is taken off the facing.
    EXPECT_FLOAT_EQ(enemy->getRotation(), -90);
    enemy->faceToTarget(true);
    // One frame for the call and 12 for the turn, as 0.2 s is 12 frames.
    step(13); // the turn starts the frame after the first facing call
    EXPECT_NEAR(enemy->getFaceRotate(), 90, 1e-3) << "straight down at the player";
    // The tagged action outlives the finished turn, since it goes on to make the next facing
    // calls.
    ASSERT_NE(enemy->getActionByTag(Airframe::kTagFace), nullptr);
    enemy->setPosition({player.x + 400, player.y});
    // The turn needs 12 of these frames; the other 12 leave time for the next facing call to come
    // round.
    step(24); // the next facing call, then its turn
    // The turn may end at -180 or at 180, which are the same direction; adding 360 and taking the
    // remainder gives 180 for both.
    EXPECT_NEAR(std::fmod(enemy->getFaceRotate() + 360, 360), 180, 1e-3) << "left, at the player";
    enemy->faceToTarget(false);
    EXPECT_EQ(enemy->getActionByTag(Airframe::kTagFace), nullptr);
}

// The flash lasts 0.2 s: a hit within it does not restart it.
TEST_F(AirframeFixture, TwoHitsWithinAFifthOfASecondFlashOnce)
{
    addModel();
    Airframe* enemy = addEnemy(makeData(0, kMiddle), false);
    enemy->hurtByPower(10);
    // Frame 6 is half way through the flash, when the colour is fully red.
    step(6);
    EXPECT_EQ(enemy->getColor(), (vx::Color3B{255, 0, 0}));
    enemy->hurtByPower(10);
    // Frame 12 ends the first flash. Had the second hit restarted it, the enemy would be red again
    // here.
    step(6);
    EXPECT_EQ(enemy->getColor(), (vx::Color3B{255, 255, 255}));
    EXPECT_FALSE(enemy->isHurtFlashRunning());
    // Both hits cost HP though one flash was shown: 100 - 10 - 10.
    EXPECT_EQ(enemy->getHP(), 80);
    enemy->hurtByPower(10);
    EXPECT_TRUE(enemy->isHurtFlashRunning());
}

TEST_F(AirframeFixture, NegativeDamageIsReportedAndStillApplied)
{
    addModel();
    Airframe* enemy = addEnemy(makeData(0, kMiddle), false);
    vxtest::LogCapture log;
    enemy->hurtByPower(-5);
    EXPECT_TRUE(log.contains("Assert failed: power cannot be small then 0."));
    // Taking away -5 raises the HP above its starting 100; the report does not stop the call.
    EXPECT_EQ(enemy->getHP(), 105);
}

TEST_F(AirframeFixture, TheLockMarkerShowsAtMostOnceEveryFiveSeconds)
{
    addModel();
    Airframe* enemy = addEnemy(makeData(0, kMiddle), false);
    // The marker is recognised by its z order alone, so no other child may use kLockZ.
    const auto markers = [enemy] {
        int n = 0;
        for (const auto& child : enemy->getChildren())
            if (child->getZOrder() == Airframe::kLockZ)
                ++n;
        return n;
    };
    enemy->showLocked();
    EXPECT_EQ(markers(), 1);
    step(60);
    // One second in, the first marker is still showing and no second one may join it.
    enemy->showLocked();
    EXPECT_EQ(markers(), 1);
    step(90); // 2.5 s: the marker has faded out and gone
    EXPECT_EQ(markers(), 0);
    step(148); // 4.97 s
    // The marker has been gone for a while, so it is the five-second wait that refuses this
    // request, not a marker still in place.
    enemy->showLocked();
    EXPECT_EQ(markers(), 0);
    // Frame 301, just past the 300 frames of five seconds.
    step(3);
    enemy->showLocked();
    EXPECT_EQ(markers(), 1);
}

TEST_F(AirframeFixture, AnEnemyBeyondTheMarginIsReleasedInThatFrame)
{
    addModel();
    // Both axes share the limits -1024 and 2048, and a position exactly on a limit stays; half a
    // point further is already out.
    const struct {
        vx::Point at;
        bool released;
    } cases[] = {{{240, 2049}, true},   {{240, 2048}, false}, {{-1025, 300}, true},
                 {{-1024, 300}, false}, {{2049, 300}, true},  {{240, -1024.5f}, true}};
    for (const auto& c : cases) {
        Airframe* enemy = addEnemy(makeData(0, {240, 300}, "Static", 0), false);
        // Moved after it was added, so the release has to come from the check made during the next
        // frame.
        enemy->setPosition(c.at);
        step();
        EXPECT_EQ(enemy->isReleased(), c.released) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(enemy->getParent() == nullptr, c.released);
    }
}

TEST_F(AirframeFixture, ActivationWaitsForTheDelayThenStartsThePath)
{
    addModel();
    TraceGroup* group = TraceGroup::create();
    Trace* trace = Trace::create();
    trace->setPosition({100, 700});
    TraceNode* node = TraceNode::create();
    node->setPosition({0, -60});
    trace->addChild(node);
    group->getTraces()["t"] = trace;
    TraceGroup::m_pGroups["g"] = group;

    // Without a delay the path must already be running when activeObject() returns, before any
    // frame.
    for (const float delay : {0.0f, 0.5f}) {
        SCOPED_TRACE(delay);
        AirframeData* data = makeData(0, kMiddle);
        data->setTraceGroupName("g");
        data->setTraceName("t");
        data->setActivateDelay(delay);
        Airframe* enemy = Airframe::create(data);
        held.emplace_back(enemy);
        stage->activeObject(enemy);
        // 0.5 s is 30 frames: after 29 there is no path yet, and the 30th starts it. Rounding
        // keeps a float product just under a whole number from losing a frame.
        const int frames = static_cast<int>(std::lround(delay * 60));
        if (frames > 0) {
            step(frames - 1);
            EXPECT_EQ(enemy->getCurrentTrace(), nullptr);
            step();
        }
        EXPECT_EQ(enemy->getCurrentTrace(), trace);
        // Starting the path moves the enemy from kMiddle to the trace's own position.
        EXPECT_EQ(enemy->getPosition(), (vx::Point{100, 700}));
        EXPECT_TRUE(enemy->isVisible());
        enemy->removeFromParentAndCleanup(true);
    }
}

TEST_F(AirframeFixture, AnOrdinaryEnemyExplodesDropsAndLeavesInTheFirstFrameAfterDeath)
{
    // One gun, die effect 1, 5 score and 3 money stars.
    addModel({{0, 0}}, 0, 1, 5, 3);
    addPattern("pattern");
    Airframe* enemy = addEnemy(makeData(0, kMiddle, "Static_Attack1"));
    step();
    ASSERT_TRUE(enemy->getEmitters()[0]->isShooting());
    // From here on, only sounds played at or after death are counted.
    vx::AudioEngine::shared().clearRecordedCalls();
    enemy->hurtByPower(100);
    EXPECT_TRUE(enemy->isDead());
    // Guns and actions stop inside the fatal call itself, while release and the explosion wait for
    // the next frame's update.
    EXPECT_FALSE(enemy->getEmitters()[0]->isShooting());
    EXPECT_EQ(enemy->numberOfRunningActions(), 0u);
    EXPECT_FALSE(enemy->isReleased());
    step();
    EXPECT_TRUE(enemy->isReleased());
    EXPECT_EQ(enemy->getParent(), nullptr);
    EXPECT_EQ(effectsPlayed(), 1);
    // Each count is halved by integer division, so the odd star is lost.
    EXPECT_EQ(DropGoodsPool::shared()->getStarsOnScreen(), 2 + 1) << "5 / 2 score and 3 / 2 money stars";
    enemy->hurtByPower(100);
    // HP stays at 0 instead of falling to -100.
    EXPECT_EQ(enemy->getHP(), 0) << "a dead enemy takes no more damage";
}

// Death's update (frame 1) starts ten blasts 0.3 s apart (the first in frame
// 2, the second 17 frames later as the first step already counts), then the
// big blast and the flash, which hands the boss to the stage 1.5 s later.
TEST_F(AirframeFixture, ABossDiesInTenBlastsAndAFlash)
{
    addModel();
    AirframeData* data = makeData(0, kMiddle);
    data->getProperty().asDict()["boss"] = vx::PlistValue::makeString("2");
    Airframe* boss = addEnemy(data);
    boss->hurtByPower(100);
    vx::AudioEngine::shared().clearRecordedCalls();
    std::vector<int> blastFrames;
    int released = 0;
    int seen = 0;
    // Ends at the release; the 300-frame limit lies 29 frames past the expected one, so a boss
    // that is never released fails the test instead of hanging it.
    for (int frame = 1; frame <= 300 && !released; ++frame) {
        step();
        if (effectsPlayed() > seen)
            blastFrames.push_back(frame);
        seen = effectsPlayed();
        if (boss->isReleased())
            released = frame;
    }
    std::vector<int> expected{2};
    // 0.3 s is 18 frames, so the ten blasts fall in frames 2, 19, 37 and so on up to 19 + 18 * 8 =
    // 163.
    for (int i = 1; i < Airframe::kBossBlasts; ++i)
        expected.push_back(19 + 18 * (i - 1));
    ASSERT_GE(blastFrames.size(), expected.size());
    // Later sounds, such as the big blast's, are cut off so that just the first ten are compared.
    blastFrames.resize(expected.size());
    EXPECT_EQ(blastFrames, expected);
    // The big blast follows the tenth by another 18 frames, 163 + 18 = 181, and the 1.5 s to the
    // hand-over are 90 frames, which gives 271.
    EXPECT_EQ(released, 181 + 90);
    EXPECT_EQ(boss->getParent(), nullptr);
}
