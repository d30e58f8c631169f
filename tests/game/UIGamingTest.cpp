// The in-stage HUD: its bar, warning and banners on a HUD of its own, and its
// skill buttons, cool-downs, pause and desktop shortcuts on a running stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Fighter.hpp"
#include "PlayerDatas.hpp"
#include "StageScene.hpp"
#include "TalvorLevel.hpp"
#include "UIGaming.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/sprites/SpriteBatchNode.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

constexpr int kFramesPerSecond = 60;

// A test either makes a HUD alone with makeHud() or takes the one a stage made through
// startStage(); `hud` points at whichever it is. The members are counted references, so an object
// outlives its removal from the scene until they are cleared.
class HudFixture : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        useGameResources("hud-tests");
        vx::SpriteFrameCache::shared().addSpriteFramesWithFile("ui_res/gameData.plist");
        // The dispatcher is shared by the whole process, so its state would otherwise carry over
        // from one test to the next.
        vx::KeyboardDispatcher::shared().reset();
    }
    void TearDown() override
    {
        // The fixture's references go first, so that emptying the scene can release the objects
        // while the dispatcher and the base fixture are still up.
        hud = nullptr;
        stage = nullptr;
        level = nullptr;
        scene->removeAllChildren();
        vx::KeyboardDispatcher::shared().reset();
        GameTest::TearDown();
    }

    // Adds a HUD with no stage behind it. A second call moves `hud` to the new one but leaves the
    // first in the scene.
    UIGaming* makeHud()
    {
        hud = UIGaming::create();
        scene->addChild(hud);
        return hud;
    }
    // A running stage on an empty level, with the HUD it made.
    void startStage(int bombs, int shields)
    {
        // The counts are set before the stage is made, because the stage passes them to its HUD as
        // the start values of the skill labels and buttons.
        PlayerDatas::shared()->setItemCount(PlayerDatas::kItemBomb, bombs, true);
        PlayerDatas::shared()->setItemCount(PlayerDatas::kItemShield, shields, true);
        level = TalvorLevel::create();
        level->setWidth(480);
        level->setHeight(3200);
        level->setCameraSpeed(50);
        level->setBackgroundTextureName("bg/level_1.png");
        stage = StageScene::createStage(level, "");
        // A fatal assertion leaves this helper and not the test that called it, so the caller goes
        // on with whatever was set so far.
        ASSERT_NE(stage, nullptr);
        scene->addChild(stage);
        hud = stage->getUIGamingLayer();
        ASSERT_NE(hud, nullptr);
        // One frame has already run when the test takes over; tests that count frames start
        // counting after it.
        step();
    }
    // Sends a real touch through the dispatcher, so a button with its touch switched off refuses
    // it as it would a player's. Both halves use the same touch id and point, which makes them one
    // press.
    void tap(vx::ui::Widget* widget)
    {
        ASSERT_NE(widget, nullptr);
        const vx::Point p = widget->getWorldCentre();
        vx::TouchDispatcher::shared().touchBegan(1, p);
        vx::TouchDispatcher::shared().touchEnded(1, p);
    }
    vx::ui::Button* skillButton(int skill) const
    {
        // 1 is the bomb's button, and any other value gives the shield's. skillTimer() follows the
        // same rule.
        return skill == 1 ? hud->getSkill1Button() : hud->getSkill2Button();
    }
    vx::ProgressTimer* skillTimer(int skill) const
    {
        return skill == 1 ? hud->getSkill1Timer() : hud->getSkill2Timer();
    }
    // Steps until the cool-down sweep is back at 0 % (at most `limit` frames);
    // gives the frames it took.
    int stepUntilCooled(int skill, int limit = 30 * kFramesPerSecond)
    {
        int frames = 0;
        while (frames < limit && skillTimer(skill)->getPercentage() > 0) {
            step();
            ++frames;
        }
        return frames;
    }
    // Looks at the play layer and not at the HUD, which keeps running while play is paused.
    bool gamingRunning() const { return stage->getGamingLayer()->isRunning(); }

    vx::RefPtr<UIGaming> hud;
    vx::RefPtr<StageScene> stage;
    vx::RefPtr<TalvorLevel> level;
};

// ---- on a HUD of its own ------------------------------------------------------

TEST_F(HudFixture, BloodBarColourIsSetAtOnceAndItsWidthFollowsInAFifthOfASecond)
{
    makeHud();
    struct Case {
        int hp;
        vx::Color3B colour;
    };
    // Two steps of health share a colour: 5 and 4 green, 3 and 2 yellow, 1 and 0 red. The width is
    // the share of 5, so 3 ends at a scale of 0.6.
    const Case cases[] = {
        {5, {0, 255, 0}},     {4, {0, 255, 0}}, {3, {255, 255, 102}},
        {2, {255, 255, 102}}, {1, {255, 0, 0}}, {0, {255, 0, 0}},
    };
    vx::ui::ImageView* bar = hud->getBloodBar();
    ASSERT_NE(bar, nullptr);
    for (const Case& c : cases) {
        // Read just before the call and compared just after it, with no frame between, to tell a
        // move from a jump.
        const float before = bar->getScaleX();
        hud->setBloodBar(c.hp);
        EXPECT_EQ(bar->getColor(), c.colour) << "hp " << c.hp;
        EXPECT_FLOAT_EQ(bar->getScaleX(), before) << "the width moves, it does not jump";
        // 12 frames are a fifth of a second, the whole length of the move.
        step(12);
        EXPECT_NEAR(bar->getScaleX(), c.hp / 5.0f, 1e-4) << "hp " << c.hp;
        EXPECT_FLOAT_EQ(bar->getScaleY(), 1.0f);
    }
    // A new value stops the move in progress and goes from where the bar is.
    hud->setBloodBar(5);
    // The last case left the bar at 0. Six frames are half of the way to full; from there the bar
    // must still reach 1 / 5 = 0.2 in 12 frames, with nothing left pulling it towards 1.
    step(6);
    hud->setBloodBar(1);
    step(12);
    EXPECT_NEAR(bar->getScaleX(), 0.2f, 1e-4);
}

TEST_F(HudFixture, DangerWarningBlinksForTwoSecondsThenHides)
{
    makeHud();
    vx::ui::ImageView* warning = hud->getDangerWarning();
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->isVisible());
    hud->showDangerWarning(true);
    // The warning shows at the call itself. The blink hides it from the first frame on, as the
    // table's first row says.
    EXPECT_TRUE(warning->isVisible());
    // Five blinks of 24 frames: hidden in the first half of each.
    const std::pair<int, bool> table[] = {{1, false},  {18, true},   {30, false}, {42, true},
                                          {119, true}, {120, false}, {180, false}};
    // Five blinks of 24 frames make 120, which is two seconds. Frame 30 is 6 into the second blink
    // and hidden, 42 is 18 into it and shown, and 119 is the last shown frame before the warning
    // goes for good.
    int frame = 0;
    for (const auto& [at, visible] : table) {
        // The table holds frames counted from the call, so each round steps the difference: from 1
        // to 18 is 17 frames.
        step(static_cast<unsigned>(at - frame));
        frame = at;
        EXPECT_EQ(warning->isVisible(), visible) << "frame " << at;
    }
}

TEST_F(HudFixture, DangerWarningOffDuringTheBlinkHidesItAtOnce)
{
    makeHud();
    vx::ui::ImageView* warning = hud->getDangerWarning();
    hud->showDangerWarning(true);
    step(18); // shown part of a blink
    ASSERT_TRUE(warning->isVisible());
    hud->showDangerWarning(false);
    EXPECT_FALSE(warning->isVisible());
    // A blink left running would show the warning again within the 60 frames stepped below.
    EXPECT_EQ(warning->numberOfRunningActions(), 0u);
    step(60);
    EXPECT_FALSE(warning->isVisible());
}

TEST_F(HudFixture, TheStartBannerSlidesInHoldsAndLeaves)
{
    makeHud();
    // One row per banner: the member function that shows it and the width of its first picture,
    // from which the place of the second is worked out.
    struct Banner {
        void (UIGaming::*show)();
        float firstWidth; // of "zi_ls.png"
    };
    for (const Banner& b : {Banner{&UIGaming::showStageStartTips, 200}}) {
        const size_t before = hud->getChildrenCount();
        (hud.get()->*b.show)();
        ASSERT_EQ(hud->getChildrenCount(), before + 1);
        // The banner was just added, so it is the last child of the HUD.
        vx::Node* banner = hud->getChildren().back();
        EXPECT_EQ(banner->getPosition(), (vx::Point{630, 400}));
        EXPECT_FLOAT_EQ(banner->getContentSize().width, b.firstWidth);
        ASSERT_EQ(banner->getChildrenCount(), 1u);
        vx::Node* beside = banner->getChildren().front();
        EXPECT_EQ(beside->getAnchorPoint(), (vx::Point{0, 0.5f}));
        // The second picture is anchored at the middle of its left edge and starts 10 past the
        // first: 200 + 10 = 210.
        EXPECT_EQ(beside->getPosition(), (vx::Point{b.firstWidth + 10, 30}));

        // The banner removes itself from the HUD on frame 96. This reference keeps it alive, so
        // its parent and position can still be read afterwards.
        vx::RefPtr<vx::Node> keep(banner);
        // It waits 12 frames at 630, beyond the 480 wide screen, then covers 480 in 12 frames, or
        // 40 a frame: 630 - 6 * 40 = 390 on frame 18. It holds at 150 for a second and leaves at
        // 20 a frame, so frame 95 finds it at 150 - 11 * 20 = -70.
        const std::pair<int, float> xs[] = {{12, 630}, {18, 390}, {24, 150}, {84, 150}, {90, 30}, {95, -70}};
        int frame = 0;
        for (const auto& [at, x] : xs) {
            step(static_cast<unsigned>(at - frame));
            frame = at;
            EXPECT_NEAR(banner->getPositionX(), x, 1e-3) << "frame " << at;
            EXPECT_FLOAT_EQ(banner->getPositionY(), 400);
        }
        // The 96th frame ends the move at -90 and takes the banner out of the HUD at the same
        // time.
        step();
        EXPECT_EQ(banner->getParent(), nullptr) << "gone on frame 96";
        EXPECT_NEAR(banner->getPositionX(), -90, 1e-3);
        EXPECT_EQ(hud->getChildrenCount(), before);
    }
}

// The clear moment stays in the middle of the screen until the result
// replaces the stage; a second call (the boss, then the stage's end) adds
// nothing.
TEST_F(HudFixture, TheStageClearMomentHoldsInTheMiddleUntilTheStageLeaves)
{
    makeHud();
    // A bar has to be showing first, or the check that the clear moment hides it would prove
    // nothing.
    hud->showBossBar("boss", {{100, 1}});
    const size_t before = hud->getChildrenCount();
    hud->showStageClearTips();
    hud->showStageClearTips();
    ASSERT_EQ(hud->getChildrenCount(), before + 1);
    vx::Node* panel = hud->getStageClearPanel();
    ASSERT_NE(panel, nullptr);
    // Read before the first step, so this is the start of the fade.
    EXPECT_EQ(panel->getDisplayedOpacity(), 0) << "it fades in";
    EXPECT_FALSE(hud->getBossBar()->isShowing()) << "the fight is over";
    // Ten seconds without a stage change: the panel has no time limit of its own and must still be
    // at full opacity and size.
    step(10 * kFramesPerSecond);
    EXPECT_EQ(panel->getParent(), hud.get());
    EXPECT_EQ(panel->getDisplayedOpacity(), 255);
    EXPECT_FLOAT_EQ(panel->getScale(), 1);
    EXPECT_EQ(panel->getPosition(), (vx::Point{240, 400}));
    bool said = false;
    for (const auto& child : panel->getChildren())
        if (auto* line = dynamic_cast<vx::LabelAtlas*>(child.get()))
            said = line->getString() == "STAGE CLEAR";
    EXPECT_TRUE(said);
}

TEST_F(HudFixture, TheBossNameShowsWithTheWarningAndTheBarStays)
{
    makeHud();
    hud->showDangerWarning(true);
    // The name is given as an identifier; the labels show it in capitals with the underscore
    // turned into a space.
    hud->showBossBar("storm_caller", {{300, 3}, {100, 1}});
    ASSERT_NE(hud->getBossNameLabel(), nullptr);
    EXPECT_EQ(hud->getBossNameLabel()->getString(), "STORM CALLER");
    EXPECT_TRUE(hud->getBossNameLabel()->isVisible());
    EXPECT_EQ(hud->getBossBar()->getNameLabel()->getString(), "STORM CALLER");
    // The cast drops a part of a frame, and the two extra frames leave room for that and for the
    // action that hides the label at the end.
    step(static_cast<unsigned>(UIGaming::kDangerSeconds * kFramesPerSecond) + 2);
    EXPECT_FALSE(hud->getBossNameLabel()->isVisible()) << "gone with the warning";
    EXPECT_FALSE(hud->getDangerWarning()->isVisible());
    EXPECT_TRUE(hud->getBossBar()->isShowing());
    hud->setBossProgress(200, 0, 1);
    EXPECT_FLOAT_EQ(hud->getBossBar()->getFraction(), 0.5f);
}

TEST_F(HudFixture, CarriedDamageIsToldAtTheStartAndNotAtFullHealth)
{
    const struct {
        int hp;
        const char* text;
    } cases[] = {{5, ""}, {3, "DAMAGE CARRIED: HULL 3/5"}, {1, "DAMAGE CARRIED: HULL 1/5"}};
    for (const auto& c : cases) {
        // The text is checked apart from any stage first. 5 is full health and gives an empty
        // text.
        EXPECT_EQ(UIGaming::carriedDamageText(c.hp), c.text) << c.hp;
        // Set before startStage(), since the HUD decides at the start whether there is damage to
        // tell.
        PlayerDatas::shared()->setRemainHp(c.hp);
        startStage(0, 0);
        vx::LabelAtlas* line = hud->getCarriedDamageLabel();
        // Tests the first character, so an empty text means that no label may have been made at
        // all.
        if (!*c.text) {
            EXPECT_EQ(line, nullptr) << "nothing carried, nothing said";
        } else {
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->getString(), c.text);
            EXPECT_TRUE(line->isVisible());
            step(static_cast<unsigned>((UIGaming::kCarriedHold + UIGaming::kCarriedFade) * kFramesPerSecond) + 2);
            EXPECT_FALSE(line->isVisible());
            EXPECT_TRUE(hud->getBloodBar()->isVisible()) << "the bar blinks with it and stays";
        }
        scene->removeAllChildren();
    }
    // PlayerDatas is one shared object, so the 1 left by the last round would stay in it after
    // this test.
    PlayerDatas::shared()->setRemainHp(5);
}

// A part of the HUD with the fighter or an enemy bullet under it fades to
// kSeeThrough and back once the place is clear; the player's own shots,
// which cross the band all the time, do not count. Nothing moves.
TEST_F(HudFixture, TheHudTurnsSeeThroughWhereTheFighterOrABulletIsUnderIt)
{
    vx::SpriteFrameCache::shared().addSpriteFramesWithFile("bullet/bullet.plist"); // the fighter's shots
    startStage(1, 1);
    // The frames of one full fade and two more, so that a cast rounded down can't leave the level
    // just short of its end.
    const unsigned fade = static_cast<unsigned>(UIGaming::kSeeThroughFade * kFramesPerSecond) + 2;
    // Takes the levels of the whole HUD together, so each check also shows that the other zones
    // did not change. In this test zone 0 answers to the top band, 1 to the bomb's button and 3 to
    // the boss bar.
    auto levels = [this] {
        std::vector<float> out;
        for (int z = 0; z < UIGaming::kZoneCount; ++z)
            out.push_back(hud->getZoneLevel(z));
        return out;
    };
    const float see = UIGaming::kSeeThrough;
    step(fade);
    EXPECT_EQ(levels(), (std::vector<float>{1, 1, 1, 1})) << "the fighter starts clear of the HUD";
    const vx::Point skill1At = hud->getSkill1Button()->getPosition();

    Fighter* fighter = stage->getPlayer();
    // The button's own position serves as the fighter's, which puts the fighter right under it.
    fighter->setPosition(skill1At);
    step(fade);
    EXPECT_EQ(levels(), (std::vector<float>{1, see, 1, 1}));
    EXPECT_EQ(hud->getSkill1Button()->getPosition(), skill1At);
    // Opacity is a whole number, so the product may be off by one from rounding.
    EXPECT_NEAR(hud->getSkill1Button()->getDisplayedOpacity(), 255 * see, 1);
    // The sweep is not opaque even at rest, so its fade is measured from kSweepOpacity and not
    // from 255.
    EXPECT_NEAR(hud->getSkill1Timer()->getOpacity(), UIGaming::kSweepOpacity * see, 1);

    fighter->setPosition({240, 400});
    step(fade);
    EXPECT_EQ(levels(), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(hud->getSkill1Button()->getDisplayedOpacity(), 255);
    EXPECT_EQ(hud->getSkill1Timer()->getOpacity(), UIGaming::kSweepOpacity);

    vx::SpriteBatchNode* batch = stage->getBulletBatch();
    ASSERT_NE(batch, nullptr);
    vx::Sprite* own = vx::Sprite::createWithTexture(batch->getTexture());
    own->setPosition(240, 770);
    // Child order -1 marks the player's shots. The enemy bullet below has the same texture and the
    // same place but order 0, so the order is the one thing that tells them apart.
    batch->addChild(own, -1);
    step(fade);
    EXPECT_EQ(levels(), (std::vector<float>{1, 1, 1, 1})) << "the player's shots pass under the band";
    vx::Sprite* enemy = vx::Sprite::createWithTexture(batch->getTexture());
    enemy->setPosition(240, 770);
    batch->addChild(enemy, 0);
    step(fade);
    EXPECT_EQ(levels(), (std::vector<float>{see, 1, 1, 1}));
    // Two zones overlap at this point, so one bullet must fade both: a zone does not claim a
    // bullet for itself.
    enemy->setPosition(200, 716);
    step(fade);
    EXPECT_EQ(levels(), (std::vector<float>{see, 1, 1, see})) << "under the band and over the boss bar";
    batch->removeChild(enemy, true);
    batch->removeChild(own, true);
    step(fade);
    EXPECT_EQ(levels(), (std::vector<float>{1, 1, 1, 1}));
}

TEST_F(HudFixture, StartValuesAndDestroyLog)
{
    // Set to true first, so that finding it false shows that making the HUD cleared it.
    PlayerDatas::shared()->setGamePass(true);
    makeHud();
    EXPECT_FALSE(PlayerDatas::shared()->getGamePass()) << "a new HUD starts a run that has not passed";
    for (NumberLabel* label : {hud->getMoneyLabel(), hud->getScoreLabel(), hud->getLifeLabel(),
                               hud->getSkill1CountLabel(), hud->getSkill2CountLabel()}) {
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), ":0");
    }
    EXPECT_FLOAT_EQ(hud->getScoreLabel()->getRate(), 5000);
    EXPECT_FLOAT_EQ(hud->getMoneyLabel()->getRate(), 100);
    // The label is a child of the button, so this place is in the button's space and moves with
    // it.
    EXPECT_EQ(hud->getSkill1CountLabel()->getPosition(), (vx::Point{0, -35}));
    EXPECT_EQ(hud->getSkill1CountLabel()->getParent(), hud->getSkill1Button());
    vx::ProgressTimer* sweep = hud->getSkill2Timer();
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->getColor(), vx::Color3B::black());
    EXPECT_EQ(sweep->getOpacity(), 150);
    EXPECT_TRUE(sweep->isReverseDirection());
    // At 0 percent the dark sweep covers nothing; a cool-down starts near 100 and runs down.
    EXPECT_FLOAT_EQ(sweep->getPercentage(), 0);
    EXPECT_EQ(sweep->getSprite()->displayFrame(), vx::SpriteFrameCache::shared().spriteFrameByName("e_2.png"));

    // Lives are set directly, while money and score count up at their rate. With no frame stepped,
    // the money label still reads 0.
    hud->setLifeNumber(3);
    EXPECT_EQ(hud->getLifeLabel()->getString(), ":3") << "lives show at once";
    hud->setGoldNumber(50);
    EXPECT_EQ(hud->getMoneyLabel()->getString(), ":0") << "money counts";

    vxtest::LogCapture log;
    // The fixture and the scene each hold a reference. Both must go before the HUD can be
    // destroyed and write its line.
    hud = nullptr;
    scene->removeAllChildren();
    step();
    EXPECT_TRUE(log.contains("uigaming destroy"));
}

TEST_F(HudFixture, ALayoutWithoutTheWidgetsLeavesThemNullAndSkipsTheirOperations)
{
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "hud-bare-layout";
    std::filesystem::create_directories(dir / "UI");
    // The stream closes at the end of this statement, so the layout is complete on disk before the
    // HUD reads it. It names just the money widget.
    std::ofstream(dir / "UI" / "UIGaming.ExportJson")
        << R"({"kind": "panel", "size": [480, 800], "children": [{"name": "money", "kind": "widget"}]})";
    auto paths = vx::FileUtils::shared().getSearchPaths();
    // Placed in front of the other paths, so this layout is found before the real one.
    paths.insert(paths.begin(), dir.string());
    vx::FileUtils::shared().setSearchPaths(paths);

    makeHud();
    EXPECT_NE(hud->getMoneyLabel(), nullptr);
    EXPECT_EQ(hud->getScoreLabel(), nullptr);
    EXPECT_EQ(hud->getLifeLabel(), nullptr);
    EXPECT_EQ(hud->getBloodBar(), nullptr);
    EXPECT_EQ(hud->getDangerWarning(), nullptr);
    EXPECT_EQ(hud->getPauseButton(), nullptr);
    EXPECT_EQ(hud->getSkill1Button(), nullptr);
    EXPECT_EQ(hud->getSkill2Timer(), nullptr);
    // From here on the calls run with their widgets missing. Apart from the money, each has
    // nothing to act on and must return without touching a null pointer.
    hud->setGoldNumber(10);
    hud->setScoreNumber(10);
    hud->setLifeNumber(1);
    hud->setSkill1Count(2);
    hud->setSkill2Count(0);
    hud->setBloodBar(3);
    hud->showDangerWarning(true);
    hud->freezeCDT(true);
    hud->freezeCDT(false);
    hud->resetSkill1Btn();
    hud->resetSkill2Btn();
    // The handlers get a null sender as well, so they may not rely on it.
    hud->onSkill1BtnPressed(nullptr);
    hud->onPauseBtnPressed(nullptr);
    for (const char* key : {"p", "x", "c", "escape"})
        vx::KeyboardDispatcher::shared().keyDown(key);
    // Money still counts: half a second at 100 a second would give 50, enough to reach the 10 set
    // above. The skipped calls have not stopped the HUD's clock.
    step(30);
    EXPECT_EQ(hud->getMoneyLabel()->getString(), ":10");
}

// ---- on a running stage --------------------------------------------------------

TEST_F(HudFixture, StageGivesTheHudItsStartValuesAndCounts)
{
    // Set before the stage is made, like the bombs and shields inside startStage().
    PlayerDatas::shared()->setItemCount(PlayerDatas::kItemLife, 2, true);
    startStage(3, 0);
    EXPECT_EQ(hud->getParent(), stage.get());
    EXPECT_EQ(hud->getZOrder(), StageScene::kHudZ);
    EXPECT_EQ(hud->getLifeLabel()->getString(), ":2");
    EXPECT_EQ(hud->getSkill1CountLabel()->getString(), ":3");
    EXPECT_EQ(hud->getSkill2CountLabel()->getString(), ":0");
    EXPECT_EQ(hud->getSkill1Button()->getColor(), (vx::Color3B{255, 255, 255}));
    EXPECT_TRUE(hud->getSkill1Button()->isTouchEnabled());
    // With no charge the button is grey and refuses touches; the bomb's, with three, is white and
    // open.
    EXPECT_EQ(hud->getSkill2Button()->getColor(), (vx::Color3B{166, 166, 166}));
    EXPECT_FALSE(hud->getSkill2Button()->isTouchEnabled());

    stage->addScore(2500);
    stage->addMoney(30);
    // The score needs all of the 30 frames, 5000 / 2 = 2500, while the money could have reached 50
    // and stops at its 30.
    step(30); // 5000 and 100 per second
    EXPECT_EQ(hud->getScoreLabel()->getString(), ":2500");
    EXPECT_EQ(hud->getMoneyLabel()->getString(), ":30");

    // The switch reaches the HUD through the stage and works on the pause button too, in both
    // directions.
    stage->setGamingBtnPressedEnable(false);
    EXPECT_FALSE(hud->getPauseButton()->isTouchEnabled());
    stage->setGamingBtnPressedEnable(true);
    EXPECT_TRUE(hud->getPauseButton()->isTouchEnabled());
}

TEST_F(HudFixture, ASkillButtonIsReadyAfterItsCoolDownOnlyWhileAChargeIsLeft)
{
    struct Case {
        int skill;
        int charges;
        bool readyAfter;
    };
    // A last charge leaves the button closed after the cool-down, while one charge more opens it
    // again; both skills follow the same rule.
    for (const Case c : {Case{1, 1, false}, Case{1, 2, true}, Case{2, 1, false}, Case{2, 3, true}}) {
        SCOPED_TRACE("skill " + std::to_string(c.skill) + ", charges " + std::to_string(c.charges));
        // The other skill gets no charges, so a count that changes can only belong to the one
        // under test.
        startStage(c.skill == 1 ? c.charges : 0, c.skill == 2 ? c.charges : 0);
        vx::ui::Button* button = skillButton(c.skill);
        tap(button);
        const int item = c.skill == 1 ? PlayerDatas::kItemBomb : PlayerDatas::kItemShield;
        EXPECT_EQ(PlayerDatas::shared()->getItemCount(item), c.charges - 1);
        NumberLabel* count = c.skill == 1 ? hud->getSkill1CountLabel() : hud->getSkill2CountLabel();
        EXPECT_EQ(count->getString(), ":" + std::to_string(c.charges - 1));
        // The colour tells whether a charge is left and the touch switch whether the button is
        // ready. With a charge in hand the button stays white although it is cooling.
        EXPECT_EQ(button->getColor(), c.charges > 1 ? (vx::Color3B{255, 255, 255}) : (vx::Color3B{166, 166, 166}));
        EXPECT_FALSE(button->isTouchEnabled()) << "cooling";
        // No frame has run since the tap, so this is the value the sweep starts from.
        EXPECT_NEAR(skillTimer(c.skill)->getPercentage(), 99.9f, 1e-3);

        tap(button); // refused while cooling
        EXPECT_EQ(PlayerDatas::shared()->getItemCount(item), c.charges - 1);

        stepUntilCooled(c.skill);
        EXPECT_FLOAT_EQ(skillTimer(c.skill)->getPercentage(), 0);
        EXPECT_EQ(button->isTouchEnabled(), c.readyAfter);
        scene->removeAllChildren();
        // These references would keep the old stage and HUD alive into the next round.
        hud = nullptr;
        stage = nullptr;
    }
}

TEST_F(HudFixture, ShieldCoolDownSweepsFromFullToOnePercentInTwelveSeconds)
{
    startStage(0, 2);
    hud->onSkill2BtnPressed(hud->getSkill2Button());
    vx::ProgressTimer* sweep = skillTimer(2);
    step(6 * kFramesPerSecond);
    // Half of the 12 seconds is half of the way from 99.9 to 1, which is 50.45.
    EXPECT_NEAR(sweep->getPercentage(), (99.9f + 1) / 2, 1e-2);
    // This makes 719 frames in all. The sweep stands at about 1.14, so the button must still be
    // closed; frame 720 ends the sweep at 1 and sets it to 0.
    step(6 * kFramesPerSecond - 1);
    EXPECT_GT(sweep->getPercentage(), 1);
    EXPECT_FALSE(hud->getSkill2Button()->isTouchEnabled());
    step();
    EXPECT_FLOAT_EQ(sweep->getPercentage(), 0) << "reset on the last frame of the sweep";
    EXPECT_TRUE(hud->getSkill2Button()->isTouchEnabled());
}

TEST_F(HudFixture, CoolDownsStandStillWhileThePauseOrTheBombFreezesPlay)
{
    // The two ways of freezing play, each with its opposite, so that one test body covers both.
    // The lambdas capture nothing and so fit plain function pointers.
    struct Freezer {
        const char* name;
        void (*freeze)(StageScene*);
        void (*thaw)(StageScene*);
    };
    const Freezer freezers[] = {
        {"pause", [](StageScene* s) { s->gamePause(); }, [](StageScene* s) { s->gameResume(); }},
        {"bomb", [](StageScene* s) { s->biShaFreeze(true); }, [](StageScene* s) { s->biShaFreeze(false); }},
    };
    for (const Freezer& f : freezers) {
        SCOPED_TRACE(f.name);
        startStage(0, 1);
        hud->onSkill2BtnPressed(hud->getSkill2Button());
        step(kFramesPerSecond);
        // One second in, the sweep has 11 of its 12 seconds left.
        const float running = skillTimer(2)->getPercentage();
        f.freeze(stage);
        step(5 * kFramesPerSecond);
        EXPECT_FLOAT_EQ(skillTimer(2)->getPercentage(), running);
        f.thaw(stage);
        // 11 * 60 = 660 frames. Had the five frozen seconds counted, 360 would have been enough.
        EXPECT_EQ(stepUntilCooled(2), 11 * kFramesPerSecond) << "the rest of the 12 s, no more";
        scene->removeAllChildren();
        hud = nullptr;
        stage = nullptr;
    }
}

TEST_F(HudFixture, PauseButtonPausesPlay)
{
    startStage(0, 0);
    // A real touch, so this also covers the way from the button to its handler.
    tap(hud->getPauseButton());
    EXPECT_FALSE(gamingRunning());
    EXPECT_TRUE(hud->isGamePaused());
    EXPECT_TRUE(hud->isRunning()) << "the HUD stays live above the paused play";
    stage->gameResume();
    EXPECT_TRUE(gamingRunning());
}

TEST_F(HudFixture, KeyboardShortcutsGoThroughTheButtons)
{
    auto& keys = vx::KeyboardDispatcher::shared();
    startStage(1, 1);

    // Esc or P pause, and again resume.
    for (const char* key : {"escape", "p"}) {
        keys.keyDown(key);
        // Checked with no frame between: the key pauses or resumes play within the call itself.
        EXPECT_FALSE(gamingRunning()) << key;
        keys.keyDown("x"); // no skills while paused
        keys.keyDown("c");
        // The charges are untouched, so the keys were refused and not merely kept from showing an
        // effect.
        EXPECT_EQ(PlayerDatas::shared()->getItemCount(PlayerDatas::kItemBomb), 1);
        EXPECT_EQ(PlayerDatas::shared()->getItemCount(PlayerDatas::kItemShield), 1);
        keys.keyDown(key);
        EXPECT_TRUE(gamingRunning()) << key;
    }

    // The pause key follows the pause button's touch switch.
    stage->setGamingBtnPressedEnable(false);
    keys.keyDown("p");
    EXPECT_TRUE(gamingRunning());
    stage->setGamingBtnPressedEnable(true);
    keys.keyDown("p");
    EXPECT_FALSE(gamingRunning());
    // Play has to run again here, or the skill keys below would be refused as they are during a
    // pause.
    keys.keyDown("p");

    // C the shield, X the bomb; a second press finds the button cooling.
    keys.keyDown("c");
    keys.keyDown("c");
    // Down from 1 to 0 and no further: the second press spent nothing.
    EXPECT_EQ(PlayerDatas::shared()->getItemCount(PlayerDatas::kItemShield), 0);
    EXPECT_NEAR(skillTimer(2)->getPercentage(), 99.9f, 1e-3);
    keys.keyDown("x");
    keys.keyDown("x");
    EXPECT_EQ(PlayerDatas::shared()->getItemCount(PlayerDatas::kItemBomb), 0);
    EXPECT_FALSE(hud->getSkill1Button()->isTouchEnabled());

    // Gone with its stage, the HUD hears no more keys.
    scene->removeAllChildren();
    hud = nullptr;
    stage = nullptr;
    step();
    // There is no check after these keys. The test passes if they reach no handler of the HUD that
    // went away with its stage.
    keys.keyDown("p");
    keys.keyDown("x");
}

} // namespace
