// The stage and fighter catalogues: lookups, their failure results, and the
// shape of the shipped files that the player record relies on.
#include <set>

#include "RecordsFixture.hpp"
#include "support/LogCapture.hpp"

using namespace recordstest;

namespace {

// The two twins sit at indexes 0 and 2 with different file paths, so a lookup by name shows which
// of them answered.
const char* kTwoSameNames = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
  <dict><key>name</key><string>twin</string><key>file-path</key><string>stage/first.lvl</string></dict>
  <dict><key>name</key><string>other</string><key>file-path</key><string>stage/other.lvl</string></dict>
  <dict><key>name</key><string>twin</string><key>file-path</key><string>stage/second.lvl</string></dict>
</array></plist>)";

// The arrays nest as chapter, difficulty, level, so this table fills just the coordinates (0, 0,
// 0).
const char* kOneChapter = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array><array><array><string>twin</string></array></array></array></plist>)";

} // namespace

using StageCatalogueTest = RecordsTest;

// Each coordinate's stage index goes into a set. If two coordinates named the same stage, the set
// would end up smaller than kStageCount.
TEST_F(StageCatalogueTest, ShippedChapterTableNamesEveryStageOnce)
{
    const StageDatas* stages = StageDatas::shared();
    ASSERT_EQ(stages->getStageCount(), StageDatas::kStageCount);
    std::set<int> seen;
    for (int c = 0; c < StageDatas::kChapterCount; ++c)
        for (int d = 0; d < StageDatas::kDifficultyCount; ++d)
            for (int l = 0; l < StageDatas::kLevelCount; ++l) {
                // The loops run in the table's nesting order, but the call takes the level before
                // the difficulty.
                const int index = stages->getStageIndex(c, l, d);
                // This one asserts because a negative index must not go on into getStageData.
                ASSERT_GE(index, 0) << c << "/" << l << "/" << d;
                seen.insert(index);
                const vx::PlistValue* stage = stages->getStageData(index);
                ASSERT_NE(stage, nullptr);
                // The three score marks rise strictly, while the last may equal the maximum score
                // and so still be reachable.
                EXPECT_LT(stage->intForKey("score-1"), stage->intForKey("score-2"));
                EXPECT_LT(stage->intForKey("score-2"), stage->intForKey("score-3"));
                EXPECT_LE(stage->intForKey("score-3"), stage->intForKey("max-score"));
            }
    EXPECT_EQ(seen.size(), static_cast<size_t>(StageDatas::kStageCount));
}

TEST_F(StageCatalogueTest, StageNameArgumentsComeChapterLevelDifficulty)
{
    const StageDatas* stages = StageDatas::shared();
    // Level 4 and difficulty 2 differ on purpose: with equal numbers, swapped arguments would
    // still find the right name.
    const vx::PlistValue* entry = stages->getChapterTable().at(0)->at(2)->at(4); // chapter, difficulty, level
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(stages->getStageName(0, 4, 2), entry->asString());
    EXPECT_NE(stages->getStageName(0, 2, 4), entry->asString());
    // This goes the whole way round, from coordinates to index to stage entry, and must arrive at
    // the name in the table.
    const int index = stages->getStageIndex(0, 4, 2);
    EXPECT_EQ(stages->getStageData(index)->stringForKey("name"), entry->asString());
}

TEST_F(StageCatalogueTest, UnknownNamesAndOutOfRangeCoordinates)
{
    const StageDatas* stages = StageDatas::shared();
    EXPECT_EQ(stages->getStageIndex("no-such-stage"), -1);
    EXPECT_EQ(stages->getStageData("no-such-stage"), nullptr);
    EXPECT_EQ(stages->getStageFilePath("no-such-stage"), "");
    EXPECT_EQ(stages->getStageIndex("Chapter1-Stage1-Easy"), -1) << "names compare case-sensitively";
    // Each tuple has just one coordinate out of range, first one past its end and then -1, so
    // every bound is tested by itself.
    for (auto [c, l, d] : {std::tuple{3, 0, 0}, {0, 5, 0}, {0, 0, 3}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}) {
        EXPECT_EQ(stages->getStageName(c, l, d), "") << c << "/" << l << "/" << d;
        EXPECT_EQ(stages->getStageIndex(c, l, d), -1);
    }
}

TEST_F(StageCatalogueTest, StageIndexOutOfRangeAsserts)
{
    // The failed assert is logged and the call still returns null, so the test can go on and read
    // the message afterwards. Both sides of the range are tried: kStageCount is one past the last
    // index.
    vxtest::LogCapture log;
    EXPECT_EQ(StageDatas::shared()->getStageData(StageDatas::kStageCount), nullptr);
    EXPECT_EQ(StageDatas::shared()->getStageData(-1), nullptr);
    EXPECT_TRUE(log.contains("Assert failed: stage index out of range!"));
}

TEST_F(StageCatalogueTest, FirstOfTwoEqualNamesWins)
{
    // The fixture folder is set and both files are written before shared() is called, because the
    // catalogue reads them when it is loaded.
    const std::string folder = useFixtureFolder();
    writeText(folder + "/stage.plist", kTwoSameNames);
    writeText(folder + "/chapter.plist", kOneChapter);
    const StageDatas* stages = StageDatas::shared();
    EXPECT_EQ(stages->getStageIndex("twin"), 0);
    EXPECT_EQ(stages->getStageIndex("other"), 1);
    EXPECT_EQ(stages->getStageFilePath("twin"), "stage/first.lvl");
    // Equal pointers show that the lookup by name returns the very entry at index 0, not one that
    // merely looks like it.
    EXPECT_EQ(stages->getStageData("twin"), stages->getStageData(0));
    // The chapter table's name goes through the same search, so it also resolves to the first
    // twin.
    EXPECT_EQ(stages->getStageIndex(0, 0, 0), 0);
}

TEST_F(StageCatalogueTest, MissingOrMisshapenFilesGiveAnEmptyCatalogue)
{
    // Two failures are set up together: stage.plist parses but has a dictionary as its root, and
    // chapter.plist is not written at all.
    const std::string folder = useFixtureFolder();
    writeText(folder + "/stage.plist", "<plist version=\"1.0\"><dict/></plist>");
    // Capturing starts before shared(), since the messages are logged while the catalogue loads.
    vxtest::LogCapture log;
    const StageDatas* stages = StageDatas::shared();
    EXPECT_EQ(stages->getStageCount(), 0);
    EXPECT_EQ(stages->getStageIndex(0, 0, 0), -1);
    EXPECT_TRUE(log.contains("StageDatas: stage.plist: the root is not an array"));
    EXPECT_TRUE(log.containsSubstring("chapter.plist")) << "the missing chapter file is named";
}

TEST_F(StageCatalogueTest, PurgeLoadsTheFilesAgain)
{
    // The shipped catalogue is loaded first so that there is something to purge. A count of 3
    // afterwards can come only from the new files.
    EXPECT_EQ(StageDatas::shared()->getStageCount(), StageDatas::kStageCount);
    const std::string folder = useFixtureFolder(); // purges
    writeText(folder + "/stage.plist", kTwoSameNames);
    writeText(folder + "/chapter.plist", kOneChapter);
    EXPECT_EQ(StageDatas::shared()->getStageCount(), 3);
}

using FighterCatalogueTest = RecordsTest;

// The name lookups are static and need no loaded catalogue. Indexes run from 0 while the names
// count from 1, so guarder index 5 gives "guarder6" and 6 is already out of range.
TEST_F(FighterCatalogueTest, NamesByIndex)
{
    EXPECT_STREQ(FighterDatas::getFighterName(0), "hero1");
    EXPECT_STREQ(FighterDatas::getFighterName(2), "hero3");
    EXPECT_EQ(FighterDatas::getFighterName(3), nullptr);
    EXPECT_EQ(FighterDatas::getFighterName(-1), nullptr);
    EXPECT_STREQ(FighterDatas::getGuarderName(0), "guarder1");
    EXPECT_STREQ(FighterDatas::getGuarderName(5), "guarder6");
    EXPECT_EQ(FighterDatas::getGuarderName(6), nullptr);
    EXPECT_EQ(FighterDatas::getGuarderName(-1), nullptr);
}

TEST_F(FighterCatalogueTest, ShippedEntriesPairFightersWithTheirWeapons)
{
    const FighterDatas* fighters = FighterDatas::shared();
    // Pictures and weapons are numbered from 1, so index 0 must lead to "hero_1.png" and "mw1".
    for (int i = 0; i < FighterDatas::kFighterCount; ++i) {
        const vx::PlistValue* hero = fighters->getFighterData(FighterDatas::getFighterName(i));
        ASSERT_NE(hero, nullptr) << i;
        EXPECT_EQ(hero->stringForKey("frame-name"), "hero_" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(hero->stringForKey("main-weapon"), "mw" + std::to_string(i + 1));
    }
    for (int i = 0; i < FighterDatas::kGuarderCount; ++i) {
        const vx::PlistValue* guarder = fighters->getGuarderData(FighterDatas::getGuarderName(i));
        ASSERT_NE(guarder, nullptr) << i;
        EXPECT_EQ(guarder->stringForKey("frame-name"), "guarder_" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(guarder->stringForKey("secondary-weapon"), "sw" + std::to_string(i + 1));
    }
    // Fighters and guarders are separate sections, and a name from one is not found in the other.
    EXPECT_EQ(fighters->getFighterData("guarder1"), nullptr);
    EXPECT_EQ(fighters->getGuarderData("hero1"), nullptr);
}

TEST_F(FighterCatalogueTest, WeaponLevelsAreTheArrayElements)
{
    const FighterDatas* fighters = FighterDatas::shared();
    const vx::PlistValue* mw2 = fighters->getRoot().find("main-weapons")->find("mw2");
    ASSERT_NE(mw2, nullptr);
    // Comparing pointers proves that level 3 is array element 3 itself. The next check is needed
    // too, as two nulls would also compare equal.
    EXPECT_EQ(fighters->getMainWeaponData("mw2", 3), mw2->at(3));
    EXPECT_NE(fighters->getMainWeaponData("mw2", 3), nullptr);
    // Levels run from 0 to 3, so 4 and -1 fall just outside the array.
    EXPECT_EQ(fighters->getMainWeaponData("mw2", 4), nullptr);
    EXPECT_EQ(fighters->getMainWeaponData("mw2", -1), nullptr);
    EXPECT_EQ(fighters->getMainWeaponData("mw4", 0), nullptr);
    EXPECT_EQ(fighters->getMainWeaponData("sw1", 0), nullptr) << "sections are not mixed";
    EXPECT_NE(fighters->getSecondaryWeaponData("sw6", 3), nullptr);
    EXPECT_EQ(fighters->getSecondaryWeaponData("sw6", 4), nullptr);
    EXPECT_EQ(fighters->getSecondaryWeaponData("sw1", 1)->stringForKey("texture-name"), "sw1_bullet.png");
}

TEST_F(FighterCatalogueTest, ValuesOfTheWrongKindGiveNull)
{
    const std::string folder = useFixtureFolder();
    // Each section is wrong at a different depth: the fighters are an array instead of a
    // dictionary, the guarder is a string, the main weapon's levels are a dictionary keyed "0"
    // instead of an array, and only the first level of the secondary weapon is a string.
    writeText(folder + "/HeroDatas.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>heros</key><array><dict/></array>
  <key>guarders</key><dict><key>guarder1</key><string>guarder_1.png</string></dict>
  <key>main-weapons</key><dict><key>mw1</key><dict><key>0</key><dict/></dict></dict>
  <key>secondary-weapons</key><dict><key>sw1</key><array><string>x</string><dict/></array></dict>
</dict></plist>)");
    const FighterDatas* fighters = FighterDatas::shared();
    EXPECT_EQ(fighters->getFighterData("hero1"), nullptr);
    EXPECT_EQ(fighters->getGuarderData("guarder1"), nullptr);
    EXPECT_EQ(fighters->getMainWeaponData("mw1", 0), nullptr);
    EXPECT_EQ(fighters->getSecondaryWeaponData("sw1", 0), nullptr);
    // A bad element does not spoil its neighbours: level 1 of the same weapon is still found.
    EXPECT_NE(fighters->getSecondaryWeaponData("sw1", 1), nullptr);
}

TEST_F(FighterCatalogueTest, MissingFileGivesNullEverywhere)
{
    // The folder stays empty, so loading fails, and the lookups must cope with a catalogue that
    // has no content.
    useFixtureFolder();
    vxtest::LogCapture log;
    const FighterDatas* fighters = FighterDatas::shared();
    EXPECT_EQ(fighters->getFighterData("hero1"), nullptr);
    EXPECT_EQ(fighters->getMainWeaponData("mw1", 0), nullptr);
    EXPECT_TRUE(log.containsSubstring("HeroDatas.plist"));
}

TEST_F(FighterCatalogueTest, PurchaseCostByStoredLevel)
{
    const FighterDatas* fighters = FighterDatas::shared();
    // Expected costs are read from the weapon's own data, so the test holds when prices are
    // retuned.
    auto element = [&](int level) { return fighters->getMainWeaponData("mw2", level); };
    struct Case {
        int stored;
        int costElement; // -1: nothing to buy
    };
    // The next purchase is the element after the stored level: -1 leads to element 0, and 2 to
    // element 3. At 3 the array is used up, and 7 is treated the same way, giving a next level of
    // -1 and zero costs.
    for (const Case& c : {Case{-1, 0}, Case{0, 1}, Case{2, 3}, Case{3, -1}, Case{7, -1}}) {
        const FighterDatas::UpgradeCost cost = fighters->getMainWeaponCost("mw2", c.stored);
        EXPECT_EQ(cost.nextLevel, c.costElement) << "stored level " << c.stored;
        EXPECT_EQ(cost.medal, c.costElement < 0 ? 0 : element(c.costElement)->intForKey("medal"));
        EXPECT_EQ(cost.price, c.costElement < 0 ? 0 : element(c.costElement)->intForKey("price"));
    }
    // A stored level of -1 is raised to 0 for the bar, while 3 passes through unchanged.
    EXPECT_EQ(FighterDatas::getBarLevel(-1), 0);
    EXPECT_EQ(FighterDatas::getBarLevel(3), 3);
    EXPECT_GT(fighters->getSecondaryWeaponCost("sw2", -1).price, 0);
}
