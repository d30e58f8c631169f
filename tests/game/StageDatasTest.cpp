// The stage catalogue: lookups, its failure results, and the shape of the
// shipped files that the player record relies on.
#include <set>

#include "support/LogCapture.hpp"
#include "support/RecordsFixture.hpp"

using namespace recordstest;

namespace {

// The name twin sits at indexes 0 and 2 with different file paths, so the path a lookup returns
// shows which of the two entries it found.
const char* kTwoSameNames = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
  <dict><key>name</key><string>twin</string><key>file-path</key><string>stage/first.lvl</string></dict>
  <dict><key>name</key><string>other</string><key>file-path</key><string>stage/other.lvl</string></dict>
  <dict><key>name</key><string>twin</string><key>file-path</key><string>stage/second.lvl</string></dict>
</array></plist>)";

// The arrays nest as chapter, difficulty, level, so this table fills just the coordinate (0, 0,
// 0).
const char* kOneChapter = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array><array><array><string>twin</string></array></array></array></plist>)";

} // namespace

using StageCatalogueTest = RecordsTest;

// Walks the whole coordinate grid and collects the index each cell resolves to. If two cells named
// the same stage, or a stage were left out, the set would end up smaller than the catalogue.
TEST_F(StageCatalogueTest, ShippedChapterTableNamesEveryStageOnce)
{
    const StageDatas* stages = StageDatas::shared();
    ASSERT_EQ(stages->getStageCount(), StageDatas::kStageCount);
    std::set<int> seen;
    for (int c = 0; c < StageDatas::kChapterCount; ++c)
        for (int d = 0; d < StageDatas::kDifficultyCount; ++d)
            for (int l = 0; l < StageDatas::kLevelCount; ++l) {
                // The loops nest in the table's order, chapter, difficulty, level, but the lookup
                // takes the level before the difficulty.
                const int index = stages->getStageIndex(c, l, d);
                ASSERT_GE(index, 0) << c << "/" << l << "/" << d;
                seen.insert(index);
                const vx::PlistValue* stage = stages->getStageData(index);
                ASSERT_NE(stage, nullptr);
                EXPECT_LT(stage->intForKey("score-1"), stage->intForKey("score-2"));
                EXPECT_LT(stage->intForKey("score-2"), stage->intForKey("score-3"));
                // The three score steps must rise strictly, while the third may equal the maximum
                // score.
                EXPECT_LE(stage->intForKey("score-3"), stage->intForKey("max-score"));
            }
    EXPECT_EQ(seen.size(), static_cast<size_t>(StageDatas::kStageCount));
}

TEST_F(StageCatalogueTest, StageNameArgumentsComeChapterLevelDifficulty)
{
    const StageDatas* stages = StageDatas::shared();
    const vx::PlistValue* entry = stages->getChapterTable().at(0)->at(2)->at(4); // chapter, difficulty, level
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(stages->getStageName(0, 4, 2), entry->asString());
    // With the last two arguments swapped this asks for level 2 at difficulty 4, which is outside
    // the table, so the result is the empty name.
    EXPECT_NE(stages->getStageName(0, 2, 4), entry->asString());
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
    // Each triple keeps two coordinates at 0 and moves the third one step past its upper or lower
    // end.
    for (auto [c, l, d] : {std::tuple{3, 0, 0}, {0, 5, 0}, {0, 0, 3}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}) {
        EXPECT_EQ(stages->getStageName(c, l, d), "") << c << "/" << l << "/" << d;
        EXPECT_EQ(stages->getStageIndex(c, l, d), -1);
    }
}

TEST_F(StageCatalogueTest, StageIndexOutOfRangeAsserts)
{
    // Unlike an unknown name, a bad numeric index also logs an assert. The call still returns,
    // with a null pointer.
    vxtest::LogCapture log;
    EXPECT_EQ(StageDatas::shared()->getStageData(StageDatas::kStageCount), nullptr);
    EXPECT_EQ(StageDatas::shared()->getStageData(-1), nullptr);
    EXPECT_TRUE(log.contains("Assert failed: stage index out of range!"));
}

TEST_F(StageCatalogueTest, FirstOfTwoEqualNamesWins)
{
    // The folder switch drops the loaded catalogue, so both files must be written before the next
    // call to shared(), which reads them.
    const std::string folder = useFixtureFolder();
    writeText(folder + "/stage.plist", kTwoSameNames);
    writeText(folder + "/chapter.plist", kOneChapter);
    const StageDatas* stages = StageDatas::shared();
    EXPECT_EQ(stages->getStageIndex("twin"), 0);
    EXPECT_EQ(stages->getStageIndex("other"), 1);
    EXPECT_EQ(stages->getStageFilePath("twin"), "stage/first.lvl");
    EXPECT_EQ(stages->getStageData("twin"), stages->getStageData(0));
    // The chapter table stores names, so the coordinate lookup meets the same duplicate and also
    // settles on index 0.
    EXPECT_EQ(stages->getStageIndex(0, 0, 0), 0);
}

TEST_F(StageCatalogueTest, MissingOrMisshapenFilesGiveAnEmptyCatalogue)
{
    const std::string folder = useFixtureFolder();
    writeText(folder + "/stage.plist", "<plist version=\"1.0\"><dict/></plist>");
    // The capture has to exist before shared() is called, because the messages are logged during
    // loading.
    vxtest::LogCapture log;
    const StageDatas* stages = StageDatas::shared();
    EXPECT_EQ(stages->getStageCount(), 0);
    EXPECT_EQ(stages->getStageIndex(0, 0, 0), -1);
    EXPECT_TRUE(log.contains("StageDatas: stage.plist: the root is not an array"));
    EXPECT_TRUE(log.containsSubstring("chapter.plist")) << "the missing chapter file is named";
}

TEST_F(StageCatalogueTest, PurgeLoadsTheFilesAgain)
{
    EXPECT_EQ(StageDatas::shared()->getStageCount(), StageDatas::kStageCount);
    const std::string folder = useFixtureFolder(); // purges
    writeText(folder + "/stage.plist", kTwoSameNames);
    writeText(folder + "/chapter.plist", kOneChapter);
    // The count is of entries, not of distinct names, so the repeated twin still gives 3.
    EXPECT_EQ(StageDatas::shared()->getStageCount(), 3);
}
