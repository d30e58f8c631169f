// The stage choice: what a new player can pick, locked and "coming soon"
// chapters, difficulty changes, medal pictures, and a damaged selection.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UILevelChoice.hpp"
#include "UIPlaneChoice.hpp"
#include "UITitle.hpp"
#include "engine/ui/ImageView.hpp"
#include "engine/ui/LabelAtlasWidget.hpp"
#include "support/LogCapture.hpp"
#include "support/PrepFixture.hpp"

namespace {

// The tint expected on a chapter button that is not open, where an open one is plain white. It is
// spelled out here rather than read from the screen, so a changed tint fails the test.
constexpr vx::Color3B kGrey{64, 64, 64};

// Each test opens the screen with open(), drives it with tap() and then checks both sides: the
// widgets and the selection kept in record(). What the screen shows while opening depends on the
// record, so a test that needs special progress or a special selection writes it before calling
// open().
class LevelChoiceTest : public vxtest::PrepTest {
protected:
    UILevelChoice* open() { return show<UILevelChoice>(world()->createLevelChoice()); }

    // A null parent gives null instead of a crash, so a stage button that was not found fails as
    // an expectation in shows() and does not end the run.
    static vx::ui::Widget* child(const vx::ui::Widget* parent, const char* name)
    {
        return parent ? parent->getChildWidgetByName(name) : nullptr;
    }
    // A widget that does not exist reads as hidden. An expected false therefore says little alone;
    // in the stage loops the same name is also expected to be true on another button or in another
    // test.
    static bool shows(const vx::ui::Widget* parent, const char* name)
    {
        const vx::ui::Widget* w = child(parent, name);
        return w && w->isVisible();
    }
    // Turns chapter, level and difficulty, all counted from 0, into the one index that the stage
    // data and the record's unlock, score and medal calls take. Stage 2 of chapter 1 on the middle
    // difficulty is slot(0, 1, 1).
    static int slot(int chapter, int level, int difficulty)
    {
        return StageDatas::shared()->getStageIndex(chapter, level, difficulty);
    }
};

TEST_F(LevelChoiceTest, ANewPlayerHasOnlyTheFirstStageInEveryDifficulty)
{
    UILevelChoice* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ads, (std::vector<int>{1}));
    EXPECT_EQ(screen->getChapterButton(0)->getColor(), vx::Color3B::white());
    for (int c : {1, 2, 3})
        EXPECT_EQ(screen->getChapterButton(c)->getColor(), kGrey) << "chapter " << c;
    // Stops at chapter 2, although four chapter buttons are tinted: chapter 3 is the "coming soon"
    // one and no lock is asked of it.
    for (int c = 0; c < 3; ++c) {
        // The locks are siblings of the chapter buttons, not children, so the search goes through
        // the button's parent. Without a parent the result is null and the assertion below reports
        // it.
        const vx::ui::Widget* lock = screen->getChapterButton(c)->getParent()
                                         ? static_cast<vx::ui::Widget*>(screen->getChapterButton(c)->getParent())
                                               ->getChildWidgetByName("lock" + std::to_string(c))
                                         : nullptr;
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->isVisible(), c != 0) << "lock of chapter " << c;
    }
    EXPECT_EQ(screen->getChapterButton(0)->getNormalTextureName(), "d_1.1.png");
    EXPECT_EQ(screen->getChapterButton(1)->getNormalTextureName(), "d_3.png");

    // The first stage has its own entry for each difficulty, so the whole row is checked again
    // after each tap. A screen that read the locks only once would pass the first round alone.
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        tap(screen->getDifficultyButton(difficulty));
        EXPECT_EQ(record()->getDifficulty(), difficulty);
        EXPECT_EQ(screen->getDifficultyButton(difficulty)->getNormalTextureName(), "d_10.1.png");
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE("difficulty " + std::to_string(difficulty) + " stage " + std::to_string(i));
            vx::ui::Button* stage = screen->getLevelButton(i);
            // Inside this loop the name hides the fixture's open(); here it only says whether
            // stage i should be playable.
            const bool open = i == 0;
            EXPECT_EQ(stage->isTouchEnabled(), open);
            EXPECT_EQ(shows(stage, "lock"), !open);
            EXPECT_EQ(shows(stage, "score"), open);
            EXPECT_EQ(shows(stage, "defen"), open);
            EXPECT_EQ(shows(stage, "medal0"), open);
            EXPECT_EQ(screen->getLevelNumber(i)->isVisible(), open);
            // Chapter and stage are both shown counted from 1 with a semicolon between them: i = 2
            // gives "1;3". The text is checked on locked stages too, where the number is filled in
            // but hidden.
            EXPECT_EQ(screen->getLevelNumber(i)->getString(), "1;" + std::to_string(i + 1));
        }
        EXPECT_TRUE(screen->getTitleBar()->isNextEnabled());
    }
    EXPECT_FALSE(screen->getComingSoon()->isVisible());
}

TEST_F(LevelChoiceTest, LockedAndComingSoonChaptersCanBeSelectedButNotPlayed)
{
    UILevelChoice* screen = open();
    // Values other than 0 are stored after the screen has opened, so the zeros checked below can
    // only come from the tap on the chapter. Starting from 0, the test would pass without any
    // reset.
    record()->setDifficulty(2);
    record()->setLevelIndex(3);
    tap(screen->getChapterButton(1));
    EXPECT_EQ(record()->getChapterIndex(), 1);
    EXPECT_EQ(record()->getLevelIndex(), 0) << "a chapter starts at its first stage";
    EXPECT_EQ(record()->getDifficulty(), 0);
    // In a locked chapter even the first stage is locked, unlike in chapter 0. The selection still
    // rests on that stage, which is why "next" has to be off.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(shows(screen->getLevelButton(i), "lock")) << i;
    EXPECT_FALSE(screen->getTitleBar()->isNextEnabled());
    EXPECT_EQ(screen->getLevelNumber(0)->getString(), "2;1");

    // The "coming soon" chapter has no stages to lock, so its stage and difficulty buttons
    // disappear altogether and the notice takes their place.
    tap(screen->getChapterButton(3));
    EXPECT_TRUE(screen->getComingSoon()->isVisible());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(screen->getLevelButton(i)->isVisible()) << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(screen->getDifficultyButton(i)->isVisible()) << i;
    EXPECT_FALSE(screen->getTitleBar()->isNextEnabled());

    // Going back must undo both: the notice goes, and "next" returns because the selection is
    // again the first stage of an open chapter.
    tap(screen->getChapterButton(0));
    EXPECT_FALSE(screen->getComingSoon()->isVisible());
    EXPECT_TRUE(screen->getTitleBar()->isNextEnabled());
}

TEST_F(LevelChoiceTest, DifficultyRereadsLocksRecordsAndMedals)
{
    // Stage 2 of chapter 1, normal only: passed with a score between the
    // second and third marks (two medals).
    const int normal = slot(0, 1, 1);
    const vx::PlistValue* stage = StageDatas::shared()->getStageData(normal);
    ASSERT_NE(stage, nullptr);
    record()->levelUnlocked(normal);
    record()->setChapterIndex(0);
    record()->setLevelIndex(1);
    record()->setDifficulty(1);
    // The score comes from the stage's own data, so the test follows a change of the marks. The
    // assertion on the medal count confirms that this score is worth two before any picture is
    // compared.
    record()->levelPassed(normal, stage->intForKey("score-2"));
    // Puts the selection back on the first stage, so that the later tap on the second one is a
    // real change and both buttons must swap pictures.
    record()->setLevelIndex(0);
    ASSERT_EQ(record()->getLevelMedalCount(normal), 2);

    UILevelChoice* screen = open();
    // Only the middle difficulty was unlocked for this stage, so on difficulty 0 the same button
    // must be off. The pointer is kept across the difficulty taps: the buttons are updated in
    // place, not rebuilt.
    tap(screen->getDifficultyButton(0));
    vx::ui::Button* second = screen->getLevelButton(1);
    EXPECT_FALSE(second->isTouchEnabled());

    tap(screen->getDifficultyButton(1));
    EXPECT_TRUE(second->isTouchEnabled());
    // Medals fill from the left: with two earned, medal0 and medal1 carry the earned picture and
    // medal2 the empty one.
    const char* medals[] = {"a_12da.png", "a_12da.png", "tu_huizhang.png"};
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(
            static_cast<vx::ui::ImageView*>(child(second, ("medal" + std::to_string(j)).c_str()))->getTextureName(),
            medals[j]);
    EXPECT_EQ(static_cast<vx::ui::LabelAtlasWidget*>(child(second, "score"))->getStringValue(),
              std::to_string(stage->intForKey("score-2")));

    tap(second);
    EXPECT_EQ(record()->getLevelIndex(), 1);
    EXPECT_EQ(second->getNormalTextureName(), "d_5.1.png");
    EXPECT_EQ(screen->getLevelButton(0)->getNormalTextureName(), "d_5.png");
    EXPECT_TRUE(screen->getTitleBar()->isNextEnabled());
}

TEST_F(LevelChoiceTest, ASelectionOutsideTheCatalogueStartsOverAtTheFirstStage)
{
    struct Case {
        int chapter, level, difficulty;
    };
    // One bad index resets all three: {-1, 2, 1} must lose its level and difficulty although both
    // are in range, and {1, 0, -3} its valid chapter. {3, 0, 0} names a chapter that has a button
    // but no stages, so it counts as outside as well.
    for (const Case c : {Case{7, 0, 0}, Case{-1, 2, 1}, Case{0, 9, 0}, Case{1, 0, -3}, Case{3, 0, 0}}) {
        record()->setChapterIndex(c.chapter);
        record()->setLevelIndex(c.level);
        record()->setDifficulty(c.difficulty);
        UILevelChoice* screen = open();
        EXPECT_EQ(record()->getChapterIndex(), 0) << c.chapter;
        EXPECT_EQ(record()->getLevelIndex(), 0) << c.level;
        EXPECT_EQ(record()->getDifficulty(), 0) << c.difficulty;
        EXPECT_TRUE(screen->getLevelButton(0)->isVisible());
        EXPECT_TRUE(screen->getTitleBar()->isNextEnabled());
        // Takes this case's screen out of the scene before the next case opens another.
        screen->removeFromParent();
    }
}

TEST_F(LevelChoiceTest, NextOpensThePlaneChoiceOnTheFirstFighter)
{
    UILevelChoice* screen = open();
    record()->setAirframeIndex(2); // chosen on an earlier visit
    const int before = effectsPlayed();
    tap(screen->getTitleBar()->getNextButton());
    EXPECT_EQ(effectsPlayed(), before + 1);
    vx::Scene* next = sceneAfterFade();
    ASSERT_NE(next, scene);
    ASSERT_EQ(next->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<UIPlaneChoice*>(next->getChildren()[0].get()), nullptr);
    // The 2 stored above must be gone: moving on always starts the plane choice at fighter 0.
    EXPECT_EQ(record()->getAirframeIndex(), 0);
}

TEST_F(LevelChoiceTest, ALayoutWithoutAWidgetStillOpensAndSaysWhichOneIsMissing)
{
    // A copy of the shipped layout without the first stage button, searched first.
    const std::filesystem::path dir = m_dataDir / "override";
    std::filesystem::create_directories(dir / "UI");
    std::ifstream in(std::string(VEXARIS_SOURCE_DIR) + "/content/static/UI/UILevelChoice.ExportJson");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The quotes are part of the search, so only the complete name matches and not a longer one
    // that begins the same way.
    const size_t at = text.find("\"smallLevel0\"");
    ASSERT_NE(at, std::string::npos);
    // 13 is the eleven letters of smallLevel0 plus its two quotes. The replacement brings its own
    // quotes, so the layout stays valid JSON and only the name is unknown.
    text.replace(at, 13, "\"renamed\"");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // screen reads it.
    std::ofstream(dir / "UI" / "UILevelChoice.ExportJson") << text;
    auto paths = vx::FileUtils::shared().getSearchPaths();
    paths.insert(paths.begin(), dir.string());
    vx::FileUtils::shared().setSearchPaths(paths);

    // Has to exist before open(), because the missing widget is reported while the screen is being
    // built.
    vxtest::LogCapture log;
    UILevelChoice* screen = open();
    ASSERT_NE(screen, nullptr);
    // A second refresh has to cope with the null button and must not repeat the message, hence
    // exactly one line below.
    screen->updateLayer();
    int lines = 0;
    for (const auto& line : log.lines)
        lines += line.text ==
                 "UI layout \"UI/UILevelChoice.ExportJson\": no widget \"smallLevel0\" of the kind the screen needs";
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(screen->getLevelButton(0), nullptr);
    EXPECT_NE(screen->getLevelButton(1), nullptr);
}

} // namespace
