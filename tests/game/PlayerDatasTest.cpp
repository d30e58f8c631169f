// The player record: defaults, its rules for passing and failing stages, the
// listener, and indices outside their ranges.
#include "engine/base/Ref.hpp"
#include "support/LogCapture.hpp"
#include "support/RecordsFixture.hpp"

using namespace recordstest;

namespace {

// The counter lives in the target itself, so a test reads how often the callback ran on exactly
// this object.
struct ListenerTarget : vx::Ref {
    void changed() { ++calls; }
    int calls = 0;
};

// The override replaces the base behaviour instead of adding to it, and the count tells a finished
// game from an ordinary stage pass.
class CountingPlayer : public PlayerDatas {
public:
    void onGamePass() override { ++gamePasses; }
    int gamePasses = 0;
};

// The answer comes from the loaded catalogue, so the same coordinates give another slot once a
// test has written its own chapter table.
int slotOf(int chapter, int level, int difficulty)
{
    return StageDatas::shared()->getStageIndex(chapter, level, difficulty);
}

// Slots come out in ascending order, so the result compares directly with a sorted list.
std::vector<int> unlockedSlots(const PlayerDatas& p)
{
    std::vector<int> out;
    for (int s = 0; s < PlayerDatas::kStageSlots; ++s)
        if (p.isLevelUnlock(s))
            out.push_back(s);
    return out;
}

// A stage takes one slot per difficulty. The slots need not rise with difficulty: in the reversed
// table below, stage (0, 0) lies at 44, 39 and 34, hence the sort before any comparison.
std::vector<int> slotsOfStage(int chapter, int level)
{
    std::vector<int> out;
    for (int d = 0; d < PlayerDatas::kDifficultyCount; ++d)
        out.push_back(slotOf(chapter, level, d));
    std::sort(out.begin(), out.end());
    return out;
}

// 45 stages "s0".."s44" with medal thresholds 100/200/300; the chapter table
// maps (chapter, difficulty, level) in reverse so that slots and coordinates
// cannot be confused.
void writeThresholdCatalogue(const std::string& folder, int stageCount = PlayerDatas::kStageSlots)
{
    std::string stages = "<plist version=\"1.0\"><array>";
    for (int i = 0; i < stageCount; ++i)
        stages += "<dict><key>name</key><string>s" + std::to_string(i) +
                  "</string><key>score-1</key><string>100</string><key>score-2</key><string>200</string>"
                  "<key>score-3</key><string>300</string></dict>";
    writeText(folder + "/stage.plist", stages + "</array></plist>");
    // The chapter table names all 45 stages whatever stageCount is. With a count of 10, the names
    // s10 to s44 stand here without an entry in the stage list.
    std::string chapters = "<plist version=\"1.0\"><array>";
    for (int c = 0; c < 3; ++c) {
        chapters += "<array>";
        for (int d = 0; d < 3; ++d) {
            chapters += "<array>";
            for (int l = 0; l < 5; ++l)
                chapters += "<string>s" + std::to_string(44 - (c * 15 + d * 5 + l)) + "</string>";
            chapters += "</array>";
        }
        chapters += "</array>";
    }
    writeText(folder + "/chapter.plist", chapters + "</array></plist>");
}

} // namespace

using PlayerRecordTest = RecordsTest;

TEST_F(PlayerRecordTest, DefaultsOfANewPlayer)
{
    PlayerDatas* p = PlayerDatas::shared();
    p->loadRecord(); // no file: defaults stay
    EXPECT_TRUE(p->isFirstPlay());
    EXPECT_EQ(p->getMoneyCount(), 60000);
    EXPECT_EQ(p->getMedalCount(), 0);
    EXPECT_EQ(p->getRemainHp(), 5);
    EXPECT_EQ(p->getAirframeLevel(0), 0);
    // -1 marks a fighter not yet bought, while level 0 is one that is owned; only the first
    // fighter and the first guarder start at 0.
    EXPECT_EQ(p->getAirframeLevel(1), -1);
    EXPECT_EQ(p->getAirframeLevel(2), -1);
    EXPECT_EQ(p->getWeaponLevel(0), 0);
    for (int g = 1; g < PlayerDatas::kGuarderCount; ++g)
        EXPECT_EQ(p->getWeaponLevel(g), -1) << g;
    EXPECT_TRUE(p->isChapterUnlock(0));
    EXPECT_FALSE(p->isChapterUnlock(1));
    EXPECT_FALSE(p->isChapterUnlock(2));
    // The first stage is open at every difficulty from the start, so three slots are expected, not
    // one.
    EXPECT_EQ(unlockedSlots(*p), slotsOfStage(0, 0));
    for (int s = 0; s < PlayerDatas::kStageSlots; ++s) {
        EXPECT_FALSE(p->isLevelPassed(s) || p->isLevelPlayed(s)) << s;
        EXPECT_EQ(p->getLevelRecord(s) + p->getLevelMedalCount(s), 0) << s;
    }
    for (int i = 0; i < PlayerDatas::kItemCount; ++i)
        EXPECT_EQ(p->getItemCount(i), 0);
    EXPECT_EQ(p->getChapterIndex() + p->getLevelIndex() + p->getDifficulty(), 0);
    EXPECT_EQ(p->getAirframeIndex() + p->getWeaponIndex(), 0);
    EXPECT_FALSE(p->getGamePass());
    EXPECT_FALSE(fs::exists(recordPath())) << "nothing is written before the first save";
}

TEST_F(PlayerRecordTest, PurgeGivesAFreshRecord)
{
    // With true the amount replaces the old one, with false it is added. Both values set here
    // differ from the defaults, so anything that outlived the purge would show.
    PlayerDatas::shared()->setMoneyCount(1, true);
    PlayerDatas::shared()->setChapterIndex(2);
    PlayerDatas::purge();
    EXPECT_EQ(PlayerDatas::shared()->getMoneyCount(), 60000);
    EXPECT_EQ(PlayerDatas::shared()->getChapterIndex(), 0);
}

TEST_F(PlayerRecordTest, PassingUnlocksTheNextStageOfTheSelection)
{
    // One selected stage and what passing it must open. A level of -1 means that no stage opens at
    // all.
    struct Case {
        int chapter, level;
        int unlockedChapter; // -1: none
        int unlockedLevel;   // stage unlocked in unlockedChapter
        int gamePasses;
    };
    // The cases are a stage inside a chapter, which opens the next level; the last level of
    // chapters 0 and 1, which opens the next chapter and its first stage; and the last level of
    // chapter 2, which opens nothing and ends the game.
    for (const Case& c : {Case{0, 1, -1, 2, 0}, Case{1, 3, -1, 4, 0}, Case{0, 4, 1, 0, 0}, Case{1, 4, 2, 0, 0},
                          Case{2, 4, -1, -1, 1}}) {
        // A fresh player for each case keeps the unlocks of one case out of the next.
        CountingPlayer p;
        p.init();
        p.setChapterIndex(c.chapter);
        p.setLevelIndex(c.level);
        // The slot passed is a different one: the next stage follows the selection.
        p.levelPassed(slotOf(0, 0, 1), 10);
        std::vector<int> expected = slotsOfStage(0, 0);
        if (c.unlockedLevel >= 0) {
            // Without a new chapter the stage opens in the selected one: {0, 1, -1, 2} expects
            // level 2 of chapter 0, and {0, 4, 1, 0} expects level 0 of chapter 1.
            const int chapter = c.unlockedChapter >= 0 ? c.unlockedChapter : c.chapter;
            for (int s : slotsOfStage(chapter, c.unlockedLevel))
                expected.push_back(s);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(unlockedSlots(p), expected) << c.chapter << "/" << c.level;
        // Selecting a chapter does not unlock it: in the case 1/3, chapter 1 is selected and a
        // stage in it opens, yet the chapter itself stays shut.
        for (int ch = 0; ch < PlayerDatas::kChapterCount; ++ch)
            EXPECT_EQ(p.isChapterUnlock(ch), ch == 0 || ch == c.unlockedChapter) << c.chapter << "/" << c.level;
        EXPECT_EQ(p.gamePasses, c.gamePasses);
        EXPECT_TRUE(p.isLevelPassed(slotOf(0, 0, 1)));
    }
}

TEST_F(PlayerRecordTest, MedalsRiseWithThresholdsAndNeverFall)
{
    writeThresholdCatalogue(useFixtureFolder());
    PlayerDatas p;
    p.init();
    const int slot = 7;
    struct Step {
        int score;
        int medals;
        int best;
    };
    // 250 reaches the thresholds 100 and 200, so two medals. 120 alone is worth one but takes none
    // away. 300 meets the third threshold exactly, which is enough, and 99 changes nothing.
    for (const Step& s : {Step{250, 2, 250}, Step{120, 2, 250}, Step{300, 3, 300}, Step{99, 3, 300}}) {
        p.levelPassed(slot, s.score);
        EXPECT_EQ(p.getLevelMedalCount(slot), s.medals) << "score " << s.score;
        EXPECT_EQ(p.getLevelRecord(slot), s.best) << "score " << s.score;
    }
    // A second player without earlier medals shows what 99 is worth by itself: none, though the
    // stage still counts as passed.
    PlayerDatas q;
    q.init();
    q.levelPassed(slot, 99);
    EXPECT_EQ(q.getLevelMedalCount(slot), 0);
    EXPECT_TRUE(q.isLevelPassed(slot));
}

TEST_F(PlayerRecordTest, AnAssistedRunKeepsItsScoreAndPassButEarnsNoMedal)
{
    writeThresholdCatalogue(useFixtureFolder());
    PlayerDatas p;
    p.init();
    const int slot = 7;
    // The last argument turns medals off; with them on, 300 would earn all three.
    p.levelPassed(slot, 300, false);
    EXPECT_EQ(p.getLevelMedalCount(slot), 0);
    EXPECT_EQ(p.getLevelRecord(slot), 300);
    EXPECT_TRUE(p.isLevelPassed(slot));
    // A higher score from a lost assisted run still raises the record, again without medals.
    p.levelFailed(slot, 310, false);
    EXPECT_EQ(p.getLevelMedalCount(slot), 0);
    EXPECT_EQ(p.getLevelRecord(slot), 310);
}

TEST_F(PlayerRecordTest, FailingKeepsTheBestScoreAndMedalsButPassesAndUnlocksNothing)
{
    writeThresholdCatalogue(useFixtureFolder());
    PlayerDatas p;
    p.init();
    const int slot = slotOf(0, 0, 0);
    p.levelFailed(slot, 250);
    p.levelFailed(slot, 120);
    EXPECT_TRUE(p.isLevelPlayed(slot));
    EXPECT_FALSE(p.isLevelPassed(slot));
    EXPECT_EQ(p.getLevelRecord(slot), 250);
    EXPECT_EQ(p.getLevelMedalCount(slot), 2) << "the medals its score earned, never fewer";
    EXPECT_EQ(unlockedSlots(p), slotsOfStage(0, 0)) << "a loss opens no stage";
    EXPECT_TRUE(p.isChapterUnlock(0));
    EXPECT_FALSE(p.isChapterUnlock(1));
    // The last stage of a chapter lost: the next chapter stays shut.
    p.setChapterIndex(0);
    // This is the selection from which a pass would open chapter 1, so the closed chapter below is
    // due to the loss alone.
    p.setLevelIndex(4);
    p.levelFailed(slotOf(0, 4, 0), 300);
    EXPECT_FALSE(p.isChapterUnlock(1));
    EXPECT_EQ(p.getLevelMedalCount(slotOf(0, 4, 0)), 3);
}

TEST_F(PlayerRecordTest, ASlotWithoutACatalogueEntryEarnsNoMedals)
{
    // A catalogue that ends after slot 9: slot 20 has no thresholds, which
    // must not read as three thresholds of 0.
    writeThresholdCatalogue(useFixtureFolder(), 10);
    PlayerDatas p;
    p.init();
    // 1000 would beat three thresholds of 0, so medals here would mean that a missing entry was
    // read as zeros. Passing and failing are both tried, and the score is recorded all the same.
    p.levelPassed(20, 1000);
    p.levelFailed(21, 1000);
    EXPECT_EQ(p.getLevelMedalCount(20), 0);
    EXPECT_EQ(p.getLevelMedalCount(21), 0);
    EXPECT_EQ(p.getLevelRecord(20), 1000);
    p.levelFailed(9, 1000);
    EXPECT_EQ(p.getLevelMedalCount(9), 3) << "the last slot with an entry still earns";
}

TEST_F(PlayerRecordTest, ChapterMedalCountSumsItsFifteenSlots)
{
    writeThresholdCatalogue(useFixtureFolder());
    PlayerDatas p;
    p.init();
    p.levelPassed(slotOf(1, 0, 0), 300); // 3
    // This slot differs from the one above in level and in difficulty, so the sum has to run over
    // both.
    p.levelPassed(slotOf(1, 4, 2), 150); // 1
    p.levelPassed(slotOf(2, 2, 1), 300); // another chapter
    EXPECT_EQ(p.getChapterMedalCount(1), 4);
    EXPECT_EQ(p.getChapterMedalCount(0), 0);
    EXPECT_EQ(p.getChapterMedalCount(2), 3);
    // A chapter past the last one counts as 0.
    EXPECT_EQ(p.getChapterMedalCount(3), 0);
}

TEST_F(PlayerRecordTest, CurrenciesNotifyTheListenerOncePerChange)
{
    PlayerDatas p;
    p.init();
    // The test owns the reference made by new and releases it at the end. The calls variable below
    // refers into the target, so the release must stay behind the last check that reads it.
    ListenerTarget* target = new ListenerTarget();
    int& calls = target->calls;
    p.setDataChangeHandle(target, &ListenerTarget::changed);
    p.setMoneyCount(-500, false);
    EXPECT_EQ(p.getMoneyCount(), 59500);
    EXPECT_EQ(calls, 1);
    p.setMoneyCount(500, true);
    EXPECT_EQ(p.getMoneyCount(), 500);
    EXPECT_EQ(calls, 2);
    p.setMedalCount(3, false);
    p.setMedalCount(-1, false);
    EXPECT_EQ(p.getMedalCount(), 2);
    EXPECT_EQ(calls, 4);
    p.setAirframeLevel(1, 1, false);
    p.setItemCount(0, 2, false);
    p.levelPassed(slotOf(0, 0, 0), 100000);
    EXPECT_EQ(calls, 4) << "only the currencies notify";
    p.initPlayerData();
    EXPECT_EQ(calls, 6) << "the defaults go through both setters";
    // This also replaces the earlier listener: the next change must neither run this callback nor
    // raise the old count above 6.
    p.setDataChangeHandle(nullptr, [] { FAIL() << "a null target is no listener"; });
    p.setMoneyCount(1, false);
    EXPECT_EQ(calls, 6);
    target->release();
}

TEST_F(PlayerRecordTest, LevelsAndItemsAddOrReplace)
{
    PlayerDatas p;
    p.init();
    p.setAirframeLevel(1, 1, false);
    EXPECT_EQ(p.getAirframeLevel(1), 0) << "-1 + 1: bought, at level 0";
    p.setAirframeLevel(1, 3, true);
    EXPECT_EQ(p.getAirframeLevel(1), 3);
    p.setWeaponLevel(5, 2, false);
    // A guarder starts at -1 too, so adding 2 gives level 1.
    EXPECT_EQ(p.getWeaponLevel(5), 1);
    p.setItemCount(2, 3, false);
    p.setItemCount(2, -1, false);
    EXPECT_EQ(p.getItemCount(2), 2);
    p.setItemCount(3, 9, true);
    EXPECT_EQ(p.getItemCount(3), 9);
    p.setMoneyCount(INT32_MAX, true);
    p.setMoneyCount(10, false);
    EXPECT_EQ(p.getMoneyCount(), INT32_MAX) << "saturates instead of overflowing";
}

TEST_F(PlayerRecordTest, IndicesOutOfRangeAreIgnored)
{
    PlayerDatas p;
    p.init();
    // Every array holds a marker so that a stray write would show.
    for (int s = 0; s < PlayerDatas::kStageSlots; ++s)
        p.levelFailed(s, 1);
    // Each case writes to an index outside its range and then reads the same index back, which
    // must give 0. The closures hold the player by reference and so must not outlive it.
    struct Case {
        const char* what;
        std::function<void()> write;
        std::function<int()> read;
        const char* assertFunction; // null: reported silently
    };
    // The indices lie directly beyond each end of their range, where an off-by-one check would let
    // them through. Fighters and guarders read 0 here as well, not the -1 of one that is not
    // bought.
    const std::vector<Case> cases = {
        {"slot 45", [&] { p.levelPassed(45, 999); }, [&] { return p.getLevelRecord(45); }, nullptr},
        {"slot -1", [&] { p.levelFailed(-1, 999); }, [&] { return p.getLevelMedalCount(-1); }, nullptr},
        {"unlock slot 45", [&] { p.levelUnlocked(45); }, [&] { return int(p.isLevelUnlock(45)); }, nullptr},
        {"passed slot -1", [&] { p.levelUnlocked(-1); },
         [&] { return int(p.isLevelPassed(-1) || p.isLevelPlayed(-1)); }, nullptr},
        {"chapter 3", [&] { p.chapterUnlocked(3); }, [&] { return int(p.isChapterUnlock(3)); }, nullptr},
        {"chapter -1", [&] { p.chapterUnlocked(-1); },
         [&] { return int(p.isChapterUnlock(-1)) + p.getChapterMedalCount(-1); }, nullptr},
        {"fighter 3", [&] { p.setAirframeLevel(3, 5, true); }, [&] { return p.getAirframeLevel(3); }, nullptr},
        {"fighter -1", [&] { p.setAirframeLevel(-1, 5, false); }, [&] { return p.getAirframeLevel(-1); }, nullptr},
        {"guarder 6", [&] { p.setWeaponLevel(6, 5, true); }, [&] { return p.getWeaponLevel(6); }, nullptr},
        {"guarder -1", [&] { p.setWeaponLevel(-1, 5, true); }, [&] { return p.getWeaponLevel(-1); }, nullptr},
        {"item 4", [&] { p.setItemCount(4, 5, true); }, [&] { return p.getItemCount(4); }, "ItemCount"},
        {"item -1", [&] { p.setItemCount(-1, 5, false); }, [&] { return p.getItemCount(-1); }, "ItemCount"},
    };
    std::vector<uint8_t> before;
    {
        p.saveRecord();
        // The saved bytes are the real check for stray writes: a getter refuses the bad index
        // anyway, so its 0 says nothing about whether a neighbouring value was hit.
        before = readBytes(recordPath());
    }
    for (const Case& c : cases) {
        // A new capture for each case keeps the messages of earlier cases out of the count.
        vxtest::LogCapture log;
        c.write();
        EXPECT_EQ(c.read(), 0) << c.what;
        if (!c.assertFunction) {
            EXPECT_TRUE(log.lines.empty()) << c.what;
            continue;
        }
        const std::vector<std::string> lines = log.texts();
        // The write and the read each log two lines, the message and then its place. The check has
        // to stop the test on a mismatch, because the lines are indexed right after it.
        ASSERT_EQ(lines.size(), 4u) << c.what;
        const std::string prefix = "Classes/PlayerDatas function:";
        EXPECT_EQ(lines[0], "Assert failed: index is error!");
        // rfind with position 0 tests only the start of the text, so the line number that follows
        // may change freely.
        EXPECT_EQ(lines[1].rfind(prefix + "set" + c.assertFunction + " line:", 0), 0u) << lines[1];
        EXPECT_EQ(lines[2], "Assert failed: index is error!");
        EXPECT_EQ(lines[3].rfind(prefix + "get" + c.assertFunction + " line:", 0), 0u) << lines[3];
    }
    p.saveRecord();
    EXPECT_EQ(readBytes(recordPath()), before) << "no write outside the ranges changed the record";
    // Indices 3 and -1 must not have been clamped or wrapped onto a real chapter either.
    EXPECT_FALSE(p.isChapterUnlock(1));
    EXPECT_FALSE(p.isChapterUnlock(2));
}
