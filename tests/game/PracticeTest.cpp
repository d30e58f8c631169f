/*
 * Exercises practice runs, from the text that picks a starting section to the bests kept on disk.
 * The plain tests call the parsing, start height and tally functions directly, while the
 * PracticeRun tests play a small level through a StageScene. There Practice::begin comes before
 * the stage is created, because the run it sets up decides where the stage starts. Hits then
 * gather in Practice::current(), and clearing the stage leads to the saved best and, when a path
 * is set, the hit map picture. The current run is global, so the fixture ends it after each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AirframeGroupData.hpp"
#include "Fighter.hpp"
#include "GameWorld.hpp"
#include "PlayerDatas.hpp"
#include "Practice.hpp"
#include "PracticeBests.hpp"
#include "RecordStore.hpp"
#include "StageMap.hpp"
#include "StageScene.hpp"
#include "TalvorLevel.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

using Start = Practice::Start;
using Kind = Practice::StartKind;

TEST(PracticeStart, ParsesItsThreeFormsAndNothingElse)
{
    const std::pair<const char*, std::optional<Start>> cases[] = {
        {"start", Start{Kind::kBeginning, 0}},
        {"boss", Start{Kind::kBoss, 0}},
        {"line1", Start{Kind::kBattleLine, 0}},
        {"line12", Start{Kind::kBattleLine, 11}},
        {"line0", std::nullopt},
        {"line", std::nullopt},
        {"line+1", std::nullopt},
        {"line-1", std::nullopt},
        {"line1x", std::nullopt},
        {"Boss", std::nullopt},
        {"", std::nullopt},
        {"line99999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Start::parse(text), expected) << text;
    EXPECT_EQ((Start{Kind::kBattleLine, 2}.describe()), "line 3");
}

TEST(PracticeStart, AMissingLineOrBossStartsAtTheBeginning)
{
    vxtest::LogCapture log;
    const std::vector<float> lines{900, 1700};
    EXPECT_EQ(Practice::startHeight({Kind::kBeginning, 0}, lines, 2500), 0);
    EXPECT_EQ(Practice::startHeight({Kind::kBattleLine, 1}, lines, 2500), 1700);
    EXPECT_EQ(Practice::startHeight({Kind::kBoss, 0}, lines, 2500), 2500);
    // Index 2 is past the two lines given, so the start falls back to 0; the warning uses the
    // number the player typed, 3.
    EXPECT_EQ(Practice::startHeight({Kind::kBattleLine, 2}, lines, 2500), 0);
    // A negative boss height means the level has no boss.
    EXPECT_EQ(Practice::startHeight({Kind::kBoss, 0}, lines, -1), 0);
    EXPECT_TRUE(log.containsSubstring("no line 3"));
    EXPECT_TRUE(log.containsSubstring("no boss"));
}

TEST(PracticeTally, WorstFirstTiesByName)
{
    const std::vector<Practice::Hit> hits{
        {{0, 0}, "spiral"}, {{0, 0}, "aimed"}, {{0, 0}, "spiral"},
        {{0, 0}, "burst"},  {{0, 0}, "aimed"}, {{0, 0}, "spiral"},
    };
    const std::vector<Practice::Tally> expected{{"spiral", 3}, {"aimed", 2}, {"burst", 1}};
    EXPECT_EQ(Practice::tally(hits), expected);
    EXPECT_TRUE(Practice::tally({}).empty());
}

// Gives each test an empty bests file path and a way to build and start a stage. The stage is held
// both by the scene and by the member, so both have to let go before it is destroyed.
class PracticeRun : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        vxtest::GameTest::SetUp();
        useGameResources("practice-tests");
        std::filesystem::create_directories(vx::FileUtils::shared().getWritablePath());
        bestsPath = RecordStore::recordPath(PracticeBests::kRecordName);
        // A bests file left by an earlier test would change what counts as a new best.
        std::filesystem::remove(bestsPath);
    }
    void TearDown() override
    {
        Practice::end();
        // Drops the fixture's own reference while the game world still exists; the base class
        // tears that down last.
        stage = nullptr;
        scene->removeAllChildren();
        vxtest::GameTest::TearDown();
    }
    // Reads in binary so that a comparison covers the exact bytes, final newline included.
    static std::string readAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A level of four screens: battle lines at stage y 900 and 1700, the
    // boss's warning group at 2500.
    TalvorLevel* makeLevel()
    {
        TalvorLevel* level = TalvorLevel::create();
        level->setWidth(480);
        level->setHeight(3200);
        level->setCameraSpeed(600);
        level->setBackgroundTextureName("bg/level_1.png");
        for (float y : {900.0f, 1700.0f, 2500.0f}) {
            AirframeGroupData* g = AirframeGroupData::create();
            // Object positions run the opposite way to stage y, so the line at stage y 900 is
            // placed at 3200 - 900 = 2300.
            g->setPosition({240, 3200 - y});
            g->setKeepType(y < 2500 ? 1 : -1);
            // The final_war property marks the boss's group; the other two groups become battle
            // lines through keep type 1.
            if (y == 2500)
                g->getProperty().asDict()["final_war"] = vx::PlistValue::makeString("1");
            level->getObjects().emplace_back(g);
        }
        return level;
    }
    // Call Practice::begin first. A failed assertion here returns from this helper only, not from
    // the test that called it.
    void start()
    {
        stage = StageScene::createStage(makeLevel(), "");
        ASSERT_NE(stage, nullptr);
        scene->addChild(stage);
    }

    std::string bestsPath;
    vx::RefPtr<StageScene> stage;
};

TEST_F(PracticeRun, StartsAtTheChosenSection)
{
    // The camera stops 100 short of the chosen section, for example 900 - 100 = 800, while the
    // beginning stays at 0.
    const std::pair<Start, float> cases[] = {
        {{Kind::kBeginning, 0}, 0},
        {{Kind::kBattleLine, 0}, 800},
        {{Kind::kBattleLine, 1}, 1600},
        {{Kind::kBoss, 0}, 2400},
    };
    for (const auto& [from, camera] : cases) {
        Practice::begin({}, from, false);
        start();
        EXPECT_EQ(stage->getCameraPosition(), camera) << from.describe();
        // Starting late must not drop the sections already passed from the stage's list.
        EXPECT_EQ(stage->battleLineHeights(), (std::vector<float>{900, 1700})) << from.describe();
        EXPECT_EQ(stage->bossHeight(), 2500) << from.describe();
        // The old stage has to go before the next pass begins another run and builds its own.
        scene->removeAllChildren();
        stage = nullptr;
    }
}

TEST_F(PracticeRun, TheTrainerCountsHitsAndTheRecordIsLeftAsItWas)
{
    PlayerDatas* record = PlayerDatas::shared();
    record->setRemainHp(3);
    record->setItemCount(PlayerDatas::kItemBomb, 2, true);
    const int money = record->getMoneyCount();
    const int medals = record->getMedalCount();
    Practice::begin(record->getStageChoice(), {Kind::kBoss, 0}, true);
    start();
    const int slot = stage->getStageIndex();
    const int best = record->getLevelRecord(slot);
    Fighter* fighter = stage->getPlayer();
    ASSERT_NE(fighter, nullptr);
    // Four hits against three hit points would use up an ordinary fighter, so surviving them shows
    // the trainer at work.
    for (int i = 0; i < 4; ++i) {
        // With no bullet to name, the hit is tallied under kUnnamedSource.
        fighter->hurtByBullet(nullptr);
        step(200); // past the blink after a hit
    }
    EXPECT_EQ(record->getRemainHp(), 3) << "the trainer takes no hit points";
    EXPECT_FALSE(fighter->isDead());
    ASSERT_NE(Practice::current(), nullptr);
    EXPECT_EQ(Practice::current()->getHitCount(), 4);
    ASSERT_EQ(Practice::current()->getHits().size(), 4u);
    // Hits are kept in map coordinates: with the camera at 2400, the bound allows one screen of
    // 800 below it, well above what a bare screen position could reach.
    EXPECT_GE(Practice::current()->getHits()[0].mapPosition.y, 2400 - 800);
    EXPECT_EQ(Practice::current()->tally(), (std::vector<Practice::Tally>{{Practice::kUnnamedSource, 4}}));

    stage->useSkill1(true);
    // Beats the stored level record on purpose, so an unchanged record below proves that practice
    // did not write it.
    stage->addScore(best + 5000);
    stage->addMoney(300);
    stage->stageClear();
    step(200);
    ASSERT_TRUE(GameWorld::shared()->hasLastResult());
    EXPECT_EQ(record->getMoneyCount(), money);
    EXPECT_EQ(record->getMedalCount(), medals);
    EXPECT_EQ(record->getLevelRecord(slot), best);
    EXPECT_EQ(record->getItemCount(PlayerDatas::kItemBomb), 2) << "the stock spent in practice comes back";
    ASSERT_NE(Practice::current(), nullptr);
    EXPECT_TRUE(Practice::current()->isFinished());

    // Loads through a new object, so the best must have reached the file and not just memory.
    PracticeBests bests;
    ASSERT_TRUE(bests.load(bestsPath));
    const std::optional<PracticeBests::Best> kept = bests.best(Practice::current()->sectionKey());
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, (PracticeBests::Best{best + 5000, 4}));
}

TEST_F(PracticeRun, BestsKeepTheHighestScoreAndFewestHitsAndRoundTrip)
{
    PracticeBests bests;
    EXPECT_TRUE(bests.load(bestsPath)) << "no file yet is no bests";
    EXPECT_TRUE(bests.offer("0:0:0 boss", 100, 5));
    EXPECT_FALSE(bests.offer("0:0:0 boss", 90, 6));
    // Score and hits are judged separately: 50 does not beat 100, but 2 hits beat 5, so the offer
    // counts and the entry becomes 100 with 2 hits, taken from two different runs.
    EXPECT_TRUE(bests.offer("0:0:0 boss", 50, 2));
    EXPECT_TRUE(bests.offer("0:1:2 line 2", 7, 0));
    ASSERT_TRUE(bests.save(bestsPath));
    PracticeBests again;
    ASSERT_TRUE(again.load(bestsPath));
    EXPECT_EQ(again.best("0:0:0 boss"), (PracticeBests::Best{100, 2}));
    EXPECT_EQ(again.best("0:1:2 line 2"), (PracticeBests::Best{7, 0}));
    EXPECT_FALSE(again.best("0:0:1 start"));
}

TEST_F(PracticeRun, ADamagedBestsFileIsIgnoredAndNeverSavedOver)
{
    const std::string header = std::string(PracticeBests::kHeader) + "\n";
    const std::pair<std::string, const char*> cases[] = {
        {"vexaris practice bests 9\n", "not a practice bests file"},
        {header + "10 2 0:0:0 boss\n12 x 0:0:0 start\n", "line 3"},
        {header + "10 2 0:0:0 boss", "cut short"},
        {header + "-1 2 0:0:0 boss\n", "line 2"},
        {header + "10 2\n", "line 2"},
        {header + std::string(PracticeBests::kMaxFileSize, '1'), "larger than"},
    };
    for (const auto& [text, reason] : cases) {
        {
            // The unnamed stream closes at the end of this statement, so the text is on disk
            // before load() reads it.
            std::ofstream(bestsPath, std::ios::binary) << text;
        }
        vxtest::LogCapture log;
        PracticeBests bests;
        EXPECT_FALSE(bests.load(bestsPath));
        EXPECT_TRUE(log.containsSubstring(reason)) << reason;
        EXPECT_TRUE(log.containsSubstring(bestsPath));
        // One bad line discards the whole file, including the good entry before it.
        EXPECT_EQ(bests.size(), 0u);
        bests.offer("0:0:0 boss", 1, 1);
        // The failed load makes this object refuse to save, even though it now holds a new best.
        EXPECT_FALSE(bests.save(bestsPath));
        EXPECT_EQ(readAll(bestsPath), text) << "the damaged file is kept as it was";
    }
    std::filesystem::remove(bestsPath);
    std::filesystem::create_directory(bestsPath);
    PracticeBests folder;
    EXPECT_FALSE(folder.load(bestsPath));
    EXPECT_FALSE(folder.save(bestsPath));
    EXPECT_TRUE(std::filesystem::is_directory(bestsPath));
    std::filesystem::remove(bestsPath);
}

} // namespace

namespace {

TEST_F(PracticeRun, TheHitMapMarksEveryHitOnTheStagesMap)
{
    Practice::begin({}, {Kind::kBeginning, 0}, true);
    const std::string path = vx::FileUtils::shared().getWritablePath() + "hits.png";
    std::filesystem::remove(path);
    // The path belongs to the current run, so it is set after begin and before the stage is
    // cleared.
    Practice::current()->setHitMapPath(path);
    start();
    stage->getPlayer()->hurtByBullet(nullptr);
    const vx::Point hit = Practice::current()->getHits().at(0).mapPosition;
    const vx::RefPtr<TalvorLevel> level(stage->getLevel()); // the stage lets it go as it leaves
    stage->stageClear();
    step(200);
    ASSERT_TRUE(std::filesystem::exists(path));

    std::string why;
    // Half scale turns the 480 by 3200 level into a picture of 240 by 1600.
    const std::optional<StageMap::Picture> picture = StageMap::draw(*level, 0.5f, {hit}, why);
    ASSERT_TRUE(picture) << why;
    EXPECT_EQ(picture->width, 240);
    EXPECT_EQ(picture->height, 1600);
    EXPECT_EQ(hit.y, 0) << "a hit below the map's first screen is marked at its bottom";
    // Picture rows count from the top and map y from the bottom. A hit at y 0 would land on row
    // 1600, one past the end, so it is held to 1599.
    const int x = static_cast<int>(hit.x * 0.5f), y = std::min(1599, static_cast<int>((3200 - hit.y) * 0.5f));
    const uint8_t* p = &picture->rgba[(static_cast<size_t>(y) * 240 + static_cast<size_t>(x)) * 4];
    EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{255, 40, 90})) << "the mark's colour";

    // At scale 100 the picture would be 48000 by 320000 pixels, so draw() gives nothing and puts
    // the reason in why.
    EXPECT_FALSE(StageMap::draw(*level, 100.0f, {}, why));
    EXPECT_NE(why.find("too large"), std::string::npos) << why;
}

} // namespace
