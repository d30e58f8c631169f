// The result screen: the bar against the stage's top score, where the medals
// sit and which fly, the buttons and the save once the award has run, and
// the stage "again" leads to.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "GameWorld.hpp"
#include "PlayerDatas.hpp"
#include "RecordStore.hpp"
#include "RunStats.hpp"
#include "StageDatas.hpp"
#include "UIGameResultLayer.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/director/Director.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "support/GameFixture.hpp"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kFramesPerSecond = 60;

// Each test gets the base fixture's scene and a data directory that SetUp() empties, so a save
// found later was written by the test itself. The path carries the process id, which keeps
// parallel processes off each other's files.
class ResultFixture : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        useGameResources(dirName());
        // Tests run one after another in a process share this directory. Without the removal, a
        // save left by one of them would satisfy the next one's check that the file exists.
        fs::remove_all(dataDir());
        for (const char* sheet : {"ui_res/UIData1.plist", "ui_res/UIData2.plist", "ui_res/UIData4.plist"})
            vx::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
    void TearDown() override
    {
        scene->removeAllChildren();
        fs::remove_all(dataDir());
        GameTest::TearDown();
    }
    // One per process: the tests run side by side and save.
    static std::string dirName() { return "result-tests-" + std::to_string(::getpid()); }
    static fs::path dataDir() { return fs::path(::testing::TempDir()) / dirName(); }

    // Opens the screen with no statistics and hands it to the scene. The fixture keeps no
    // reference, so the pointer is not to be used after removeAllChildren().
    UIGameResultLayer* open(const GameResult& result)
    {
        auto* layer = dynamic_cast<UIGameResultLayer*>(GameWorld::shared()->createGameResult(result));
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. On failure the caller gets null.
        EXPECT_NE(layer, nullptr);
        if (layer)
            scene->addChild(layer);
        return layer;
    }
    // The medal's position in the space of the bar.
    static vx::Point onBar(const UIGameResultLayer& layer, const vx::Node& medal)
    {
        // A position is given in the space of the node's parent, so it goes through the medal's
        // parent to world space and from there into the bar. This works whichever node holds the
        // medal, but the medal must have a parent.
        return layer.getScoreBar()->convertToNodeSpace(medal.getParent()->convertToWorldSpace(medal.getPosition()));
    }
};

TEST_F(ResultFixture, OpeningPlaysTheJingleOfTheOutcomeInPlaceOfTheMusic)
{
    GameWorld::shared()->setSoundOn(true);
    for (const auto& [passed, jingle] : {std::pair{true, "sfx/victory.mp3"}, {false, "sfx/defeat.mp3"}}) {
        // Drops what setSoundOn() and the round before recorded, so that front() is the first call
        // made by opening this layer.
        vx::AudioEngine::shared().clearRecordedCalls();
        // Set before open(): the jingle is checked with no frame stepped, so the outcome has to be
        // known when the layer opens.
        PlayerDatas::shared()->setGamePass(passed);
        open(GameResult{});
        const auto& calls = vx::AudioEngine::shared().recordedCalls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), (vx::AudioCall{"playBackgroundMusic", jingle})) << "passed: " << passed;
        scene->removeAllChildren();
    }
}

TEST_F(ResultFixture, TheBarFillsAgainstTheTopScoreAndAZeroTopScoreFillsIt)
{
    // 500 of 1000 gives 50. A top score of 0 gives 100 even for a score of 0, so there is no
    // division by it, and 3000 of 1000 is held at 100 instead of 300.
    const struct {
        int score, maxScore;
        float percent;
    } cases[] = {{500, 1000, 50}, {0, 1000, 0}, {0, 0, 100}, {7, 0, 100}, {3000, 1000, 100}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(UIGameResultLayer::barPercent(c.score, c.maxScore), c.percent) << c.score << "/" << c.maxScore;

    // The same zero top score, this time through an open layer and its bar after one second.
    GameResult r;
    r.score = 500;
    r.maxScore = 0;
    UIGameResultLayer* layer = open(r);
    ASSERT_NE(layer->getScoreBar(), nullptr);
    step(kFramesPerSecond);
    EXPECT_FLOAT_EQ(layer->getScoreBar()->getPercentage(), 100);
}

TEST_F(ResultFixture, OwnedMedalsSitOnTheirSlotsReachedOnesFlyAndTheOthersStayOnTheBar)
{
    // With one medal owned, medal 3 starts in its slot. The run's 5000 lies above the second
    // threshold and below the third, so medal 4 flies and medal 5 stays. Their places on the bar
    // are 3000 / 10000 = 0.3 and 9000 / 10000 = 0.9 of its width.
    GameResult r;
    r.score = 5000;
    r.maxScore = 10000;
    r.medalCount = 1;
    r.medalScore1 = 1000;
    r.medalScore2 = 3000;
    r.medalScore3 = 9000;
    UIGameResultLayer* layer = open(r);
    // Indexes 0 to 2 are the slots, and 3 to 5 are the medals that belong on them, in the same
    // order.
    vx::Node* owned = layer->getMedal(3);
    vx::Node* reached = layer->getMedal(4);
    vx::Node* missed = layer->getMedal(5);
    ASSERT_TRUE(owned && reached && missed);
    const float width = layer->getScoreBar()->getContentSize().width;

    // Checked before the first step: an owned medal is in place at once and does not fly.
    EXPECT_EQ(owned->getPosition(), layer->getMedal(0)->getPosition());
    EXPECT_FLOAT_EQ(owned->getScale(), 1.0f);
    for (const auto& [medal, share] : {std::pair{reached, 0.3f}, std::pair{missed, 0.9f}}) {
        const vx::Point at = onBar(*layer, *medal);
        EXPECT_NEAR(at.x, share * width, 0.01f);
        EXPECT_NEAR(at.y, UIGameResultLayer::kMedalOnBarY, 0.01f);
        EXPECT_FLOAT_EQ(medal->getScaleX(), UIGameResultLayer::kMedalOnBarScale);
    }

    // Two seconds leave time for the bar to fill and for the reached medal to finish its flight.
    step(2 * kFramesPerSecond);
    EXPECT_EQ(reached->getPosition(), layer->getMedal(1)->getPosition()) << "flown to its slot";
    EXPECT_FLOAT_EQ(reached->getScaleX(), 1.0f);
    EXPECT_NEAR(onBar(*layer, *missed).x, 0.9f * width, 0.01f) << "above the run's score: it stays";
    EXPECT_FLOAT_EQ(missed->getScaleX(), UIGameResultLayer::kMedalOnBarScale);
}

TEST_F(ResultFixture, TheButtonsShowAndTheRecordIsSavedOnlyOnceTheAwardHasRun)
{
    PlayerDatas::shared()->loadRecord();
    GameResult r;
    r.score = 50000; // half a second of bar
    r.maxScore = 100000;
    r.money = 120;
    // 50000 / 4 = 12500, so the money label has to end at 120 + 12500 = 12620.
    r.awardMoney = r.score / 4;
    UIGameResultLayer* layer = open(r);
    const fs::path save = RecordStore::recordPath(PlayerDatas::kRecordName);
    // Removed after the layer is open, so a file written by loading or opening can't pass for the
    // save that ends the award.
    fs::remove(save);
    // 20 frames are a third of a second, short of the 30 the bar needs, so the award is still
    // running.
    step(20);
    EXPECT_FALSE(layer->getGoMenuButton()->isVisible());
    // The handlers are called directly, past the touch handling that a hidden button would escape.
    // The refusal must therefore come from the handlers themselves.
    layer->onGoMenuBtnPressed(layer->getGoMenuButton());
    layer->onAgainBtnPressed(layer->getAgainButton());
    // One frame gives a scene change time to take effect, had a handler asked for one.
    step(1);
    EXPECT_EQ(vx::Director::shared().getRunningScene(), scene) << "hidden buttons do nothing";
    EXPECT_FALSE(fs::exists(save));

    step(kFramesPerSecond);
    EXPECT_TRUE(layer->isFinished());
    EXPECT_TRUE(layer->getAgainButton()->isVisible());
    EXPECT_TRUE(layer->getGoMenuButton()->isVisible());
    EXPECT_TRUE(fs::exists(save));
    EXPECT_EQ(layer->getScoreLabel()->getValue(), r.score);
    EXPECT_EQ(layer->getMoneyLabel()->getValue(), r.money + r.awardMoney);
}

TEST_F(ResultFixture, ALayoutWithoutItsBarAndLabelsStillAwardsSavesAndShowsItsButtons)
{
    const fs::path override = dataDir() / "override";
    fs::create_directories(override / "UI");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the layout is read.
    std::ofstream(override / "UI/UIGameResult.ExportJson") << R"({"kind": "panel", "size": [480, 800], "children": [
              {"name": "again", "kind": "button", "position": [130, 140], "size": [200, 72]},
              {"name": "goMenu", "kind": "button", "position": [350, 140], "size": [200, 72]}]})";
    auto paths = vx::FileUtils::shared().getSearchPaths();
    // The first path that has the file wins. At the front, this layout hides the real one, while
    // other files are still found further down the list.
    paths.insert(paths.begin(), override.string());
    vx::FileUtils::shared().setSearchPaths(paths);
    PlayerDatas::shared()->loadRecord();
    GameResult r;
    r.score = 30000;
    r.maxScore = 60000;
    // 30000 is past this threshold, so the award has a medal to give although the layout has no
    // widget for it.
    r.medalScore1 = 1000;
    UIGameResultLayer* layer = open(r);
    ASSERT_NE(layer, nullptr) << "the screen still opens";
    EXPECT_EQ(layer->getScoreBar(), nullptr);
    EXPECT_EQ(layer->getMedal(3), nullptr);
    step(kFramesPerSecond);
    EXPECT_TRUE(layer->isFinished()) << "the award and the save follow on the same clock";
    EXPECT_TRUE(fs::exists(RecordStore::recordPath(PlayerDatas::kRecordName)));
    EXPECT_TRUE(layer->getAgainButton()->isVisible());
}

TEST_F(ResultFixture, AgainLeadsToTheNextStageAndWrapsAfterTheLast)
{
    // Five levels make a chapter and three chapters the game: 0:4 goes on to 1:0, and 2:4 returns
    // to 0:0. An unknown chapter such as 7 counts as the first while the level still moves on, so
    // 7:2 gives 0:3; a plain remainder by three would give chapter 1.
    const struct {
        int chapter, level, nextChapter, nextLevel;
    } cases[] = {{0, 0, 0, 1}, {0, 4, 1, 0}, {1, 4, 2, 0}, {2, 4, 0, 0}, {7, 2, 0, 3}};
    for (const auto& c : cases) {
        const auto next = UIGameResultLayer::nextStage(c.chapter, c.level);
        EXPECT_EQ(next.chapter, c.nextChapter) << c.chapter << ":" << c.level;
        EXPECT_EQ(next.level, c.nextLevel) << c.chapter << ":" << c.level;
    }

    // A locked next stage keeps the selection; an unlocked one becomes it.
    PlayerDatas* record = PlayerDatas::shared();
    record->loadRecord();
    record->setGamePass(true);
    record->setChapterIndex(0);
    record->setLevelIndex(4);
    record->setDifficulty(1);
    UIGameResultLayer* layer = open(GameResult{});
    step(kFramesPerSecond);
    ASSERT_TRUE(layer->isFinished());
    // 0:4 is followed by 1:0 at the same difficulty, 1. The index is worked out here so that the
    // test can open exactly that stage below.
    const int next = StageDatas::shared()->getStageIndex(1, 0, 1);
    ASSERT_FALSE(record->isLevelUnlock(next));
    layer->onAgainBtnPressed(layer->getAgainButton());
    EXPECT_EQ(record->getChapterIndex(), 0);
    EXPECT_EQ(record->getLevelIndex(), 4);
    record->levelUnlocked(next);
    // The same layer is pressed again with only the lock changed, so the handler must look at the
    // lock on each press.
    layer->onAgainBtnPressed(layer->getAgainButton());
    EXPECT_EQ(record->getChapterIndex(), 1);
    EXPECT_EQ(record->getLevelIndex(), 0);
}

TEST_F(ResultFixture, AfterALossTheForwardButtonRetriesTheSameStage)
{
    PlayerDatas* record = PlayerDatas::shared();
    record->loadRecord();
    // Chapter 0, level 2, difficulty 1. The stage after it is therefore 0:3 at difficulty 1, the
    // one unlocked next.
    record->setStageChoice({0, 2, 1});
    // Even with the next stage open (an earlier clear), a loss leads back.
    record->levelUnlocked(StageDatas::shared()->getStageIndex(0, 3, 1));
    record->setGamePass(false);
    UIGameResultLayer* layer = open(GameResult{});
    // The picture is settled on opening, before any frame has run.
    EXPECT_EQ(layer->getAgainButton()->getNormalTextureName(), UIGameResultLayer::kRetryPicture);
    step(kFramesPerSecond);
    ASSERT_TRUE(layer->isFinished());
    layer->onAgainBtnPressed(layer->getAgainButton());
    EXPECT_EQ(record->getStageChoice(), (StageChoice{0, 2, 1})) << "the same stage";
    EXPECT_NE(vx::Director::shared().getTargetScene(), scene) << "on the way to the plane choice";

    record->setGamePass(true);
    // The picture does not follow a later setGamePass() here: a new layer is opened to see the
    // other one.
    scene->removeAllChildren();
    EXPECT_EQ(open(GameResult{})->getAgainButton()->getNormalTextureName(), UIGameResultLayer::kNextPicture);
}

TEST_F(ResultFixture, ANewRecordIsSaidAndTheRunsStatisticsShow)
{
    RunStats stats;
    stats.enemiesDestroyed = 42;
    stats.hitsTaken = 3;
    stats.bombsUsed = 1;
    // 135.9 seconds are 2 minutes and 15.9 seconds. The fraction is dropped and not rounded, hence
    // 2:15.
    stats.seconds = 135.9f;
    GameResult r;
    r.bestScore = 44000;
    r.score = 176000;
    // open() passes no statistics, so this layer is made and added by hand.
    UIGameResultLayer* layer = dynamic_cast<UIGameResultLayer*>(GameWorld::shared()->createGameResult(r, stats));
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer);
    ASSERT_NE(layer->getNewRecordLabel(), nullptr);
    EXPECT_TRUE(layer->getNewRecordLabel()->isVisible());
    const char* lines[] = {"DESTROYED 42", "HITS TAKEN 3", "BOMBS USED 1", "TIME 2:15"};
    for (int i = 0; i < UIGameResultLayer::kStatCount; ++i) {
        ASSERT_NE(layer->getStatLabel(i), nullptr) << i;
        EXPECT_EQ(layer->getStatLabel(i)->getStringValue(), lines[i]);
    }
    scene->removeAllChildren();

    for (int score : {44000, 100}) { // equal to the best, or below it
        r.score = score;
        // The label is there without a record too, but hidden. The score must be above the best,
        // as 176000 is above 44000; equalling it is not enough.
        EXPECT_FALSE(open(r)->getNewRecordLabel()->isVisible()) << score;
        scene->removeAllChildren();
    }
}

} // namespace
