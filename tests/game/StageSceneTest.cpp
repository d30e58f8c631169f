#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "Airframe.hpp"
#include "AirframeData.hpp"
#include "AirframeGroup.hpp"
#include "AirframeGroupData.hpp"
#include "BossBar.hpp"
#include "Fighter.hpp"
#include "GameWorld.hpp"
#include "PlayerDatas.hpp"
#include "StageScene.hpp"
#include "TalvorLevel.hpp"
#include "Trace.hpp"
#include "TraceGroup.hpp"
#include "UIGaming.hpp"
#include "engine/director/Director.hpp"
#include "support/AirframeFixture.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

// Editor y counts down from the top and stage y counts up from the bottom, so a record placed at
// kLevelHeight - 100 ends up at stage y 100.
constexpr int kLevelHeight = 3200; // four screens

// A placed object whose activation test the test decides.
class ProbeObject : public vx::Node, public IActivateProtocol {
public:
    static ProbeObject* create() { return vx::createAutoreleased<ProbeObject>(); }
    // At the record's editor position, as the real objects take it.
    static ProbeObject* createAt(vx::Ref* record)
    {
        ProbeObject* p = create();
        // A record of another kind, such as a group, leaves the probe at its initial position.
        if (auto* a = dynamic_cast<AirframeData*>(record))
            p->setPosition(a->getPosition());
        return p;
    }
    bool activateDecision(int camera) override
    {
        // The camera value is noted before the decision, so a refused activation still shows that
        // the object was asked.
        asked.push_back(camera);
        // Without a decide function the probe refuses, and so stays asleep.
        return decide ? decide(camera) : false;
    }
    // These are counters rather than flags so that a repeated call can be told from a single one.
    void onActivate() override { ++activations; }
    void onClose() override { ++closes; }

    std::function<bool(int)> decide;
    // Camera values in the order they were asked about. Empty means the stage has not asked this
    // object yet.
    std::vector<int> asked;
    int activations = 0;
    int closes = 0;
};

// Holds one level and, after start(), the stage made from it. Both are counted references, so a
// test can keep using them between frames.
class StageFixture : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        vxtest::GameTest::SetUp();
        useGameResources("stage-tests");
        level = TalvorLevel::create();
        level->setWidth(480);
        level->setHeight(kLevelHeight);
        // At 60 frames a second this is 10 units a frame, the figure behind the frame counts and
        // camera targets in these tests.
        level->setCameraSpeed(600); // one screen in 80 frames
        level->setBackgroundTextureName("bg/level_1.png");
    }
    void TearDown() override
    {
        // The factory is static and outlives the test. Its lambdas may capture locals by
        // reference, so it must be cleared before another stage can call it.
        StageScene::setObjectFactory(nullptr);
        // The fixture lets go of its own references first, then the scene drops its children, and
        // the base class tears down last.
        stage = nullptr;
        level = nullptr;
        scene->removeAllChildren();
        vxtest::GameTest::TearDown();
    }

    // Places a record at editor y (counted down from the top of the map).
    AirframeGroupData* addGroup(float editorY, int keepType, float keepDuration = 0)
    {
        AirframeGroupData* g = AirframeGroupData::create();
        g->setPosition({240, editorY});
        g->setKeepType(keepType);
        g->setKeepDuration(keepDuration);
        // The position in this list is the object's index for setLinks, getObject and
        // releaseObject. The list keeps the record alive; the returned pointer is for further
        // setup before start().
        level->getObjects().emplace_back(g);
        return g;
    }
    AirframeData* addEnemy(float editorY)
    {
        // Shares the index sequence with addGroup: an enemy added first is 0 and a group added
        // next is 1.
        AirframeData* a = AirframeData::create();
        a->setPosition({240, editorY});
        level->getObjects().emplace_back(a);
        return a;
    }
    void start()
    {
        stage = StageScene::createStage(level, "");
        // An ASSERT leaves the function with a plain return, which is why this helper returns
        // void.
        ASSERT_NE(stage, nullptr);
        scene->addChild(stage);
    }
    // Runs frames until the camera passes `camera` (at most `limit` frames).
    void stepUntilCamera(float camera, int limit = 2000)
    {
        // The frame limit ends the loop when the camera is held or moves away from the target. The
        // loop stops at the first position that is not below the target, so a target of 101
        // guarantees that stage y 100 has been passed.
        for (int i = 0; i < limit && stage->getCameraPosition() < camera; ++i)
            step();
    }

    vx::RefPtr<TalvorLevel> level;
    vx::RefPtr<StageScene> stage;
};

TEST_F(StageFixture, ObjectsGoToTheRowOfTheirStagePosition)
{
    std::vector<ProbeObject*> probes;
    StageScene::setObjectFactory([&](vx::Ref* record) -> vx::Node* {
        // Probes are stored in the order the factory is called, which the checks below rely on to
        // match them to the two enemies.
        probes.push_back(ProbeObject::createAt(record));
        return probes.back();
    });
    addEnemy(kLevelHeight - 100); // stage y 100: row 0
    addEnemy(kLevelHeight - 900); // stage y 900: row 1
    start();
    EXPECT_EQ(stage->getRowCount(), 5u); // 3200 / 800 + 1
    step();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_FALSE(probes[0]->asked.empty());
    EXPECT_TRUE(probes[1]->asked.empty()) << "row 1 is not asked while the camera is in row 0";
}

// The probe stands in row 0 but accepts a camera of 800 or more, and by then the stage is asking
// row 1. Its chance has gone, because a row is not asked again once the camera has left it.
TEST_F(StageFixture, AnObjectWhoseTestHoldsOnlyAfterItsRowIsNeverActivated)
{
    ProbeObject* probe = nullptr;
    StageScene::setObjectFactory([&](vx::Ref* record) -> vx::Node* {
        probe = ProbeObject::createAt(record);
        probe->decide = [](int camera) { return camera >= 800; }; // first true in row 1
        return probe;
    });
    addEnemy(kLevelHeight - 100);
    start();
    // 1700 lies in row 2, which begins at 1600, so the whole of row 1 has gone by as well.
    stepUntilCamera(1700);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->activations, 0);
    EXPECT_TRUE(stage->getActivatedOrder().empty());
}

TEST_F(StageFixture, KeepTypeZeroWithNoDurationHoldsTheCameraForExactlyOneFrame)
{
    addGroup(kLevelHeight - 100, 0, 0);
    start();
    std::vector<float> cameras;
    // Thirty frames at 10 units cover about 300 units, enough to reach the group at 100, sit out
    // the hold and move on.
    for (int i = 0; i < 30; ++i) {
        step();
        cameras.push_back(stage->getCameraPosition());
    }
    int still = 0;
    // Each pair of equal neighbours is one frame in which the camera stood still, so the
    // comparison starts at the second sample.
    for (size_t i = 1; i < cameras.size(); ++i)
        still += cameras[i] == cameras[i - 1] ? 1 : 0;
    EXPECT_EQ(still, 1);
}

TEST_F(StageFixture, KeepTypeZeroCountsStageTimeNotPausedTime)
{
    // A keep duration of one second is 60 frames of running stage time.
    addGroup(kLevelHeight - 100, 0, 1.0f);
    start();
    stepUntilCamera(101);
    step();
    ASSERT_EQ(stage->getBattleLineCount(), 1u);
    const float held = stage->getCameraPosition();
    stage->gamePause();
    // The pause is twice the keep duration, so the battle line would be gone if paused frames
    // counted.
    step(120); // two seconds of pause
    EXPECT_EQ(stage->getBattleLineCount(), 1u);
    stage->gameResume();
    // One held frame before the pause and 50 after it stay under 60. The 20 that follow bring the
    // total past 60 and free the camera.
    step(50);
    EXPECT_EQ(stage->getCameraPosition(), held) << "still within the second of stage time";
    step(20);
    EXPECT_GT(stage->getCameraPosition(), held);
}

TEST_F(StageFixture, KeepTypesOneAndTwoWaitForTheirEnemies)
{
    // Real objects are needed here because the group has to wake its linked enemy and watch it.
    // The static_cast relies on the level holding just these two kinds of record.
    StageScene::setObjectFactory([](vx::Ref* record) -> vx::Node* {
        if (auto* g = dynamic_cast<AirframeGroupData*>(record))
            return AirframeGroup::create(g);
        return Airframe::create(static_cast<AirframeData*>(record));
    });
    AirframeData* linked = addEnemy(kLevelHeight - 100);
    linked->setLinked(true);
    AirframeGroupData* group = addGroup(kLevelHeight - 100, 1);
    // Link 0 is the enemy, since it was added to the level before the group.
    group->setLinks({0});
    start();
    stepUntilCamera(101);
    step(5);
    EXPECT_EQ(stage->getBattleLineCount(), 1u);
    const float held = stage->getCameraPosition();
    // Releasing the enemy by hand stands for its defeat. The camera may move again once the group
    // sees that no linked enemy is left.
    stage->releaseObject(0);
    step(2);
    EXPECT_EQ(stage->getBattleLineCount(), 0u);
    EXPECT_GT(stage->getCameraPosition(), held);
}

// With no links there is nobody to wait for, yet the battle line is still created when the camera
// arrives. The check on the following frame removes it.
TEST_F(StageFixture, AGroupWithNoLinksAndKeepTypeOneLeavesAtTheFirstCheck)
{
    addGroup(kLevelHeight - 100, 1);
    start();
    stepUntilCamera(101);
    EXPECT_EQ(stage->getBattleLineCount(), 1u);
    step();
    EXPECT_EQ(stage->getBattleLineCount(), 0u);
}

// A group is done once its links are awake and it holds no camera: it
// leaves the object layer like an enemy, so a long stage does not pile up
// groups for every frame to walk past.
TEST_F(StageFixture, GroupsLeaveTheObjectLayerOnceTheirWorkIsDone)
{
    StageScene::setObjectFactory([](vx::Ref* record) -> vx::Node* {
        if (auto* g = dynamic_cast<AirframeGroupData*>(record))
            return AirframeGroup::create(g);
        return Airframe::create(static_cast<AirframeData*>(record));
    });
    addEnemy(kLevelHeight - 100)->setLinked(true);   // 0, woken by 1
    addGroup(kLevelHeight - 100, -1)->setLinks({0}); // 1: no battle line
    addEnemy(kLevelHeight - 100)->setLinked(true);   // 2, woken by 3
    addGroup(kLevelHeight - 100, 1)->setLinks({2});  // 3: holds the camera until 2 is gone
    start();
    stepUntilCamera(101);
    step(2);
    const vx::Node* layer = stage->getObjectLayer();
    // Group 1 has woken its enemy and holds no camera, so it has already left the layer.
    EXPECT_EQ(stage->getObject(1)->getParent(), nullptr);
    EXPECT_EQ(stage->getObject(3)->getParent(), layer) << "a battle line stays while it holds";
    // Enemies 0 and 2 were both woken by their groups and are both still in play.
    EXPECT_EQ(stage->getObjectLayer()->getEnemies().size(), 2u);
    // The list holds object indexes in the order of release, and a finished group is entered just
    // like an enemy.
    EXPECT_EQ(stage->getReleasedOrder(), std::vector<int>{1});
    stage->releaseObject(2);
    step(2);
    EXPECT_EQ(stage->getBattleLineCount(), 0u);
    EXPECT_EQ(stage->getObject(3)->getParent(), nullptr);
    // Enemy 2 goes first, and that frees group 3. Enemy 0 was not released, so it is missing from
    // the list.
    EXPECT_EQ(stage->getReleasedOrder(), (std::vector<int>{1, 2, 3}));
}

// The probe is driven directly, without a stage. A second activate() or close() logs an assert but
// still runs the hook, so onActivate and onClose must cope with being called again.
TEST_F(StageFixture, ActivationTwiceIsReportedAndRunsAgain)
{
    vxtest::LogCapture log;
    ProbeObject* probe = ProbeObject::create();
    probe->activate();
    probe->activate();
    EXPECT_EQ(probe->activations, 2);
    EXPECT_TRUE(log.contains("Assert failed: already activated!"));
    probe->close();
    probe->close();
    EXPECT_EQ(probe->closes, 2);
    EXPECT_TRUE(log.contains("Assert failed: already released!"));
}

TEST_F(StageFixture, MedalsOnePerCallAndNeverAFourth)
{
    start();
    // The stage's medal scores come from the catalogue; set a known ladder.
    const int first = stage->getNextMedalScore();
    // A first medal score of 0 would make the product below 0 as well, and the test would no
    // longer jump past several medals.
    ASSERT_GT(first, 0);
    stage->addScore(first * 10); // passes several medal scores at once
    EXPECT_EQ(stage->getEarnedMedals(), 1);
    // Adding nothing still runs the medal check, so a medal that is already due is awarded on this
    // call.
    stage->addScore(0);
    EXPECT_EQ(stage->getEarnedMedals(), 2);
    stage->addScore(0);
    EXPECT_EQ(stage->getEarnedMedals(), 3);
    // INT_MAX marks that no medal is left to earn.
    EXPECT_EQ(stage->getNextMedalScore(), INT_MAX);
    // Half of INT_MAX is a huge score that still leaves room for the points already added, so the
    // sum does not overflow.
    stage->addScore(INT_MAX / 2);
    EXPECT_EQ(stage->getEarnedMedals(), 3);
}

TEST_F(StageFixture, LosingTheLastLifeEndsTheRunAndRecordsIt)
{
    start();
    PlayerDatas::shared()->setItemCount(PlayerDatas::kItemLife, 0, true);
    PlayerDatas::shared()->setGamePass(true);
    PlayerDatas::shared()->setItemCount(PlayerDatas::kItemBomb, 1, true);
    stage->addScore(7);
    stage->getPlayer()->hurtByBullet(nullptr);
    step(30);
    stage->useSkill1(true);
    const RunStats stats = stage->getRunStats();
    EXPECT_EQ(stats.hitsTaken, 1);
    EXPECT_EQ(stats.bombsUsed, 1);
    EXPECT_NEAR(stats.seconds, stage->getStageTime(), 1e-6);
    EXPECT_GT(stats.seconds, 0.4f);
    stage->heroDied();
    EXPECT_FALSE(PlayerDatas::shared()->getGamePass());
    EXPECT_TRUE(stage->isGameOver());
    EXPECT_FALSE(GameWorld::shared()->hasLastResult());
    step(61);
    ASSERT_TRUE(GameWorld::shared()->hasLastResult());
    const GameResult& r = GameWorld::shared()->lastResult();
    EXPECT_EQ(r.score, 7);
    EXPECT_EQ(r.awardMoney, 1);
    // A loss is played, with its score, but neither passed nor a way on.
    PlayerDatas* record = PlayerDatas::shared();
    EXPECT_TRUE(record->isLevelPlayed(stage->getStageIndex()));
    EXPECT_EQ(record->getLevelRecord(stage->getStageIndex()), 7);
    EXPECT_FALSE(record->isLevelPassed(stage->getStageIndex()));
    const StageChoice choice = record->getStageChoice();
    EXPECT_FALSE(record->isLevelUnlock(
        StageDatas::shared()->getStageIndex(choice.chapter, choice.level + 1, choice.difficulty)));
}

TEST_F(StageFixture, StageOverGroupEndsTheStageWhenTheCameraPassesIt)
{
    AirframeGroupData* over = addGroup(kLevelHeight - 100, -1);
    // The property is compared as exact text: the string 1 ends the stage, and the same digit
    // after a blank does not.
    over->getProperty().asDict()["stageover"] = vx::PlistValue::makeString("1");
    AirframeGroupData* notOver = addGroup(kLevelHeight - 50, -1);
    notOver->getProperty().asDict()["stageover"] = vx::PlistValue::makeString(" 1");
    start();
    // The camera is now past the group at 50 and, even after one more frame, short of the one at
    // 100, so just the blank-prefixed value has been tested.
    stepUntilCamera(60);
    step();
    EXPECT_FALSE(stage->isGameOver()) << "\" 1\" is not a stage end";
    stepUntilCamera(101);
    step();
    EXPECT_TRUE(stage->isGameOver());
    EXPECT_TRUE(PlayerDatas::shared()->getGamePass());
}

} // namespace

namespace {

TEST_F(StageFixture, ADontUseGroupNeverActivatesAndItsEnemiesNeverAppear)
{
    StageScene::setObjectFactory([](vx::Ref* record) -> vx::Node* {
        if (auto* g = dynamic_cast<AirframeGroupData*>(record))
            return AirframeGroup::create(g);
        return Airframe::create(static_cast<AirframeData*>(record));
    });
    AirframeData* linked = addEnemy(kLevelHeight - 100);
    // A linked enemy waits for its group to wake it, so when the group is disabled nothing brings
    // it in.
    linked->setLinked(true);
    AirframeGroupData* group = addGroup(kLevelHeight - 100, 1);
    group->setLinks({0});
    group->setDontUse(true);
    start();
    // 900 lies in row 1, so row 0 with both records has been left behind. Keep type 1 would have
    // stopped the camera near 100 had the group been active.
    stepUntilCamera(900);
    EXPECT_TRUE(stage->getActivatedOrder().empty());
    EXPECT_EQ(stage->getBattleLineCount(), 0u);
    EXPECT_EQ(stage->getObjectLayer()->getChildrenCount(), 0u);
}

} // namespace

// A stage whose level cannot be read is refused with a line that names the
// stage and the file, instead of an empty stage that never ends.
TEST_F(StageFixture, AnUnreadableLevelIsRefusedByName)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path shadow = fs::path(::testing::TempDir()) / ("stage-tests-shadow-" + std::to_string(::getpid()));
    fs::create_directories(shadow / "stage");
    std::vector<std::string> paths = vx::FileUtils::shared().getSearchPaths();
    // The first match in the search order wins, so a file in the shadow folder hides the shipped
    // one of the same relative path.
    paths.insert(paths.begin(), shadow.string());
    vx::FileUtils::shared().setSearchPaths(paths);

    // One refusal: the stage to ask for, how to spoil its file just before the call, and the text
    // the log must contain.
    struct Case {
        const char* stage;
        std::function<void()> damage;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"chapter1-stage1-easy", [&] { std::ofstream(shadow / "stage" / "c1s1_easy.lvl") << "not a level"; },
         "StageScene: stage 'chapter1-stage1-easy' cannot be played: stage/c1s1_easy.lvl: not a level file"},
        {"no-such-stage", [] {},
         "StageScene: stage 'no-such-stage' cannot be played: the stage catalogue has no "
         "level file for it"},
    };
    for (const Case& c : cases) {
        c.damage();
        // A fresh capture for each case, so the message of one cannot satisfy the check of the
        // other.
        vxtest::LogCapture log;
        EXPECT_EQ(StageScene::createStage(c.stage, ""), nullptr) << c.stage;
        EXPECT_TRUE(log.containsSubstring(c.logged)) << c.stage;
    }
    fs::remove_all(shadow);
}

// A damaged level's map size and camera speed stay within what the stage can
// hold: a few rows at most, a camera position an int can hold.
TEST_F(StageFixture, OutlandishMapSizesAndCameraSpeedsStayBounded)
{
    // A negative height shrinks to a single row, the largest int is cut to kMaxLevelHeight, and an
    // ordinary 4000 gives 4000 / 800 + 1 = 6 rows whatever the camera speed.
    const struct {
        int height;
        int cameraSpeed;
        size_t rows;
    } cases[] = {
        {-20970, 600, 1},
        {INT32_MAX, INT32_MAX, size_t(StageScene::kMaxLevelHeight / 800 + 1)},
        {4000, INT32_MIN, 6},
    };
    for (const auto& c : cases) {
        level->setHeight(c.height);
        level->setCameraSpeed(c.cameraSpeed);
        addEnemy(100);
        start();
        EXPECT_EQ(stage->getRowCount(), c.rows) << c.height;
        step(120);
        // The absolute value covers both directions, since the smallest int as speed drives the
        // camera below zero.
        EXPECT_LE(std::fabs(stage->getCameraPosition()), 2 * StageScene::kMaxLevelHeight) << c.cameraSpeed;
        EXPECT_GE(stage->getCameraRow(), -int(StageScene::kMaxLevelHeight)) << c.cameraSpeed;
        // The old stage and its record must go before the next round, because the level object is
        // reused with a new size.
        scene->removeChild(stage);
        stage = nullptr;
        level->getObjects().clear();
    }
}

// ---- a boss's bar and the end of a stage ----------------------------------------

namespace {

class BossFight : public AirframeFixture {
protected:
    void SetUp() override
    {
        AirframeFixture::SetUp();
        bossModel = addModel();
        otherModel = addModel();
        addPattern("pattern");
        // Two attack stops, ten points apart: a leg of ten frames each at speed 60.
        trace = Trace::create();
        trace->setPosition({240, 500});
        for (float y : {-10.0f, -20.0f}) {
            TraceNode* node = TraceNode::create();
            node->setPosition({0, y});
            node->setDelayType(-1);
            node->setAttackMark(true);
            trace->addChild(node);
        }
        TraceGroup* group = TraceGroup::create();
        group->getTraces()["boss"] = trace;
        TraceGroup::m_pGroups["g"] = group;
        fightLevel = stillLevel(3200);
    }
    void TearDown() override
    {
        trace = nullptr;
        fightLevel = nullptr;
        AirframeFixture::TearDown();
    }
    AirframeData* place(int model, int hp, const std::string& ai, bool linked = false)
    {
        // Stage y 100: shown at 900 once activated, well within the margin of release.
        AirframeData* data = makeData(model, {240, 3100}, ai);
        data->setHP(hp);
        data->setLinked(linked);
        fightLevel->getObjects().emplace_back(data);
        return data;
    }
    AirframeGroupData* placeGroup(std::vector<int> links, const char* flag)
    {
        AirframeGroupData* group = AirframeGroupData::create();
        group->setPosition({240, 0});
        group->setKeepType(-1);
        group->setLinks(links);
        if (flag)
            group->getProperty().asDict()[flag] = vx::PlistValue::makeString("1");
        fightLevel->getObjects().emplace_back(group);
        return group;
    }
    void startFight()
    {
        scene->removeAllChildren();
        stage = StageScene::createStage(fightLevel, "");
        ASSERT_NE(stage, nullptr);
        scene->addChild(stage);
        hud = stage->getUIGamingLayer();
        ASSERT_NE(hud, nullptr);
    }
    Airframe* airframe(int index) const { return dynamic_cast<Airframe*>(stage->getObject(index)); }
    BossBar* bar() const { return hud->getBossBar(); }

    int bossModel = 0, otherModel = 0;
    vx::RefPtr<Trace> trace;
    vx::RefPtr<TalvorLevel> fightLevel;
    UIGaming* hud = nullptr;
};

} // namespace

// The warlord's fight: an armour of 200 hit points (two attack stops on its
// path, then a shooting behaviour: three phases), with an escort that has no
// part in the bar, then a core of 100 flagged boss (one phase). The bar's
// share is always the hit points the boss has left over both forms.
TEST_F(BossFight, TheBarFollowsTheBossHitPointsThroughItsFormsAndPhases)
{
    placeGroup({1, 2}, "final_war");
    AirframeData* armour = place(bossModel, 200, "Swing_FaceToTarget_Attack3", true);
    armour->setTraceGroupName("g");
    armour->setTraceName("boss");
    place(otherModel, 10, "Static", true);
    AirframeData* coreData = place(bossModel, 100, "Static"); // object 3
    coreData->getProperty().asDict()["boss"] = vx::PlistValue::makeString("1");
    coreData->setBulletName("");
    startFight();
    EXPECT_FALSE(bar()->isShowing());

    stage->activeObject(0);
    step();
    ASSERT_TRUE(bar()->isShowing());
    ASSERT_EQ(stage->getBossForms().size(), 2u);
    EXPECT_EQ(bar()->getTotalHP(), 300);
    EXPECT_EQ(bar()->getFormCount(), 2);
    EXPECT_EQ(bar()->getPipCount(), 4);
    EXPECT_EQ(bar()->getNameLabel()->getString(), "MODEL0");
    EXPECT_EQ(hud->getBossNameLabel()->getString(), "MODEL0") << "named at the warning";
    Airframe* first = airframe(1);
    Airframe* core = airframe(3);
    auto bossHP = [&] { return (first->isReleased() ? 0 : first->getHP()) + core->getHP(); };
    auto expectBarMatches = [&](const char* when) {
        EXPECT_FLOAT_EQ(bar()->getFraction(), static_cast<float>(bossHP()) / 300) << when;
    };
    expectBarMatches("full");
    EXPECT_EQ(bar()->getLitPip(), 0);

    first->hurtByPower(50);
    step();
    expectBarMatches("armour hit");
    step(12);
    EXPECT_EQ(bar()->getLitPip(), 1) << "the second stop";
    step(12);
    EXPECT_EQ(bar()->getLitPip(), 2) << "the behaviour after the path";

    first->hurtByPower(1000);
    step(2);
    EXPECT_TRUE(first->isReleased());
    EXPECT_FLOAT_EQ(bar()->getFraction(), 100.0f / 300) << "the core is still to come, whole";
    EXPECT_EQ(bar()->getLitPip(), 3);

    stage->activeObject(3);
    core->hurtByPower(40);
    step();
    EXPECT_FLOAT_EQ(bar()->getFraction(), 60.0f / 300);
    core->hurtByPower(1000);
    step();
    EXPECT_TRUE(bar()->isShowing()) << "empty through the throes";
    EXPECT_FLOAT_EQ(bar()->getFraction(), 0);
    step(6 * 60);
    EXPECT_TRUE(core->isReleased());
    EXPECT_FALSE(bar()->isShowing());
    EXPECT_TRUE(stage->getBossForms().empty());
    EXPECT_NE(hud->getStageClearPanel(), nullptr) << "the boss's death is the clear moment";
}

// A boss flagged on its placement, that comes with no warning and has no path
// nor a shooting behaviour, still gets a bar of one form and no pips.
TEST_F(BossFight, ABossWithoutAWarningOrPhasesStillGetsABar)
{
    AirframeData* data = place(bossModel, 100, "Static");
    data->setBulletName("");
    data->getProperty().asDict()["boss"] = vx::PlistValue::makeString("1");
    startFight();
    stage->activeObject(0);
    step();
    ASSERT_TRUE(bar()->isShowing());
    EXPECT_EQ(bar()->getFormCount(), 1);
    EXPECT_EQ(bar()->getPipCount(), 0);
    airframe(0)->hurtByPower(30);
    step();
    EXPECT_FLOAT_EQ(bar()->getFraction(), 0.7f);
}

// With its end still to come, a stage whose last enemy has gone ends there,
// with its clear moment held before the result, rather than after the empty
// sky up to its end. A stage with no end to come goes on.
TEST_F(BossFight, AStageEndsAsItsLastEnemyGoesWhenOnlyItsEndIsLeft)
{
    for (bool withEnd : {true, false}) {
        fightLevel = stillLevel(3200);
        place(otherModel, 10, "Static");
        if (withEnd)
            placeGroup({}, "stageover");
        startFight();
        stage->activeObject(0);
        step(2);
        EXPECT_FALSE(stage->isGameOver()) << withEnd;
        airframe(0)->hurtByPower(100);
        step(3);
        EXPECT_EQ(stage->isGameOver(), withEnd);
        EXPECT_EQ(hud->getStageClearPanel() != nullptr, withEnd);
        if (!withEnd)
            continue;
        EXPECT_TRUE(PlayerDatas::shared()->getGamePass());
        EXPECT_FALSE(stage->getPlayer()->isFiring());
        EXPECT_FALSE(hud->getPauseButton()->isTouchEnabled()) << "no pause while the result is on its way";
        step(static_cast<unsigned>(StageScene::kStageClearDelay * 60) - 10);
        EXPECT_EQ(StageScene::current(), stage.get()) << "the clear moment is held";
    }
}

// An enemy that has been on screen and flies off it is leaving (it is
// released only far beyond the edge): it no longer holds the end. One that
// has not come on screen yet still does.
TEST_F(BossFight, AnEnemyLeavingTheScreenNoLongerHoldsTheEndButOneComingInDoes)
{
    place(otherModel, 10, "Static");
    placeGroup({}, "stageover");
    startFight();
    stage->activeObject(0);
    Airframe* enemy = airframe(0);
    enemy->stopAllActions();
    step(3);
    EXPECT_GT(enemy->getPositionY(), 800);
    EXPECT_FALSE(stage->isGameOver()) << "still to come in";
    enemy->setPosition(240, 400);
    step();
    EXPECT_FALSE(stage->isGameOver()) << "on screen";
    enemy->setPosition(240, 1500);
    step(2);
    EXPECT_FALSE(enemy->isReleased());
    EXPECT_TRUE(stage->isGameOver()) << "gone off the top";
}
