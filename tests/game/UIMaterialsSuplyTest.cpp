// The materials supply: the caps, what a given purse can buy, the repair,
// the title bar's money, and a purse below zero.
#include <gtest/gtest.h>

#include "ContentLifetime.hpp"
#include "StageScene.hpp"
#include "TalvorLoader.hpp"
#include "UIDialog.hpp"
#include "UIMaterialsSuply.hpp"
#include "UITitle.hpp"
#include "support/PrepFixture.hpp"

namespace {

// Writes purse, stock and hp into the record before open() where a test depends on them, then
// compares what the screen shows with what the record holds afterwards. Goods go by index: 0 bomb,
// 1 shield, 2 life, 3 repair. Purchases arrive by tap(), which the button's touch switch can stop,
// or by a direct onBuyBtnPressed call, which goes round that switch and so tests the handler's own
// checks.
constexpr vx::Color3B kRefused{60, 60, 60};

class SupplyTest : public vxtest::PrepTest {
protected:
    UIMaterialsSuply* open() { return show<UIMaterialsSuply>(world()->createMeterialSuply()); }
    // Not the plain opposite of refused(): a button that is white but untouchable, or grey but
    // touchable, is neither, so half a state change fails both helpers.
    static bool usable(const vx::ui::Button* b) { return b->isTouchEnabled() && b->getColor() == vx::Color3B::white(); }
    static bool refused(const vx::ui::Button* b) { return !b->isTouchEnabled() && b->getColor() == kRefused; }
};

TEST_F(SupplyTest, FiveBombsCloseTheBombsButtonWhateverTheMoney)
{
    record()->setItemCount(0, 5, true);
    record()->setItemCount(1, 2, true);
    // Far above any price here, so the cap is the one reason left to refuse a bomb.
    record()->setMoneyCount(100000, true);
    UIMaterialsSuply* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(refused(screen->getBuyButton(0)));
    for (const auto& pip : screen->getPips(0))
        EXPECT_EQ(pip->getColor(), vx::Color3B::white());
    const auto& shields = screen->getPips(1);
    ASSERT_EQ(shields.size(), 5u);
    for (size_t j = 0; j < shields.size(); ++j)
        EXPECT_EQ(shields[j]->getColor(), (j < 2 ? vx::Color3B::white() : vx::Color3B{64, 64, 64})) << j;
    // The repair has no stock to count, hence no pips.
    EXPECT_TRUE(screen->getPips(3).empty());

    screen->onBuyBtnPressed(screen->getBuyButton(0)); // pressed anyway
    EXPECT_EQ(record()->getItemCount(0), 5);
    EXPECT_EQ(record()->getMoneyCount(), 100000);
}

TEST_F(SupplyTest, WhatTwoHundredFiftyBuys)
{
    record()->setMoneyCount(250, true);
    // Hp 3 of 5 leaves something to repair, so the purse decides button 3 too: 250 covers 200.
    record()->setRemainHp(3);
    UIMaterialsSuply* screen = open();
    const bool expected[] = {true, false, false, true}; // bomb 200, shield 300, life 500, repair 200
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(usable(screen->getBuyButton(i)), expected[i]) << "goods " << i;
    for (int i : {1, 2})
        EXPECT_TRUE(refused(screen->getBuyButton(i))) << i;
}

TEST_F(SupplyTest, TheRepairFillsTheBarAndLowersTheMoneyAtOnce)
{
    record()->setMoneyCount(250, true);
    record()->setRemainHp(3);
    UIMaterialsSuply* screen = open();
    step(10);
    // 3 hp of 5 gives 3 / 5 = 0.6.
    EXPECT_FLOAT_EQ(screen->getHpBar()->getScaleX(), 0.6f);
    // Taken just before the tap, so sounds played while opening do not count.
    const int before = effectsPlayed();

    tap(screen->getBuyButton(3));
    EXPECT_EQ(record()->getRemainHp(), 5);
    EXPECT_EQ(record()->getMoneyCount(), 50);
    EXPECT_EQ(screen->getTitleBar()->getMoneyAtlas()->getStringValue(), "50");
    EXPECT_EQ(effectsPlayed(), before + 1);
    EXPECT_TRUE(refused(screen->getBuyButton(3)));
    EXPECT_TRUE(refused(screen->getBuyButton(0))) << "50 left buys no bomb";
    step(7); // the bar grows over 0.1 s
    EXPECT_FLOAT_EQ(screen->getHpBar()->getScaleX(), 1.0f);
}

// Damage carries over from stage to stage: the screen says so in words
// until it is repaired.
TEST_F(SupplyTest, TheDamageCarriedIntoTheStageIsSaidUntilRepaired)
{
    record()->setMoneyCount(250, true);
    record()->setRemainHp(2);
    UIMaterialsSuply* screen = open();
    vx::LabelAtlas* line = screen->getCarriedDamageLabel();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->getString(), "DAMAGE CARRIED: HULL 2/5");
    tap(screen->getBuyButton(3));
    EXPECT_FALSE(line->isVisible()) << "repaired: nothing carried";
}

TEST_F(SupplyTest, EachTapBuysOneBombUpToTheCap)
{
    record()->setMoneyCount(10000, true);
    UIMaterialsSuply* screen = open();
    // Two taps more than the cap of 5. The purse would pay for 50 bombs, so taps six and seven
    // must fail on the cap and leave 10000 - 1000 = 9000.
    for (int i = 0; i < 7; ++i)
        tap(screen->getBuyButton(0));
    EXPECT_EQ(record()->getItemCount(0), 5);
    EXPECT_EQ(record()->getMoneyCount(), 10000 - 5 * 200);
    EXPECT_EQ(screen->getPips(0)[4]->getColor(), vx::Color3B::white());
}

TEST_F(SupplyTest, APurseBelowZeroBuysNothingAndShowsNone)
{
    record()->setMoneyCount(-250, true); // the record may keep it at 0
    // Read back instead of assumed, so the later comparison holds whether or not the record clamps
    // negatives.
    const int purse = record()->getMoneyCount();
    record()->setRemainHp(2);
    UIMaterialsSuply* screen = open();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(refused(screen->getBuyButton(i))) << i;
        screen->onBuyBtnPressed(screen->getBuyButton(i));
    }
    EXPECT_EQ(record()->getMoneyCount(), purse);
    EXPECT_EQ(screen->getTitleBar()->getMoneyAtlas()->getStringValue(), "0");
}

TEST_F(SupplyTest, TheBarShowsBackOnlyAndEnterFires)
{
    UIMaterialsSuply* screen = open();
    EXPECT_TRUE(screen->getTitleBar()->getBackButton()->isVisible());
    EXPECT_FALSE(screen->getTitleBar()->getNextButton()->isVisible());
    EXPECT_EQ(screen->getTitleBar()->getTitleIndex(), 2);
    // The stage's enemies need their models: a stage without them is refused.
    TalvorLoader::create()->readData(ContentLifetime::kProjectFile);
    const int effects = effectsPlayed();
    key("return");
    EXPECT_TRUE(UIBLayer::isSceneChanging());
    const vx::Scene* target = vx::Director::shared().getTargetScene();
    ASSERT_NE(target, nullptr);
    key("return"); // a second press while the stage is on its way asks for nothing more
    EXPECT_EQ(vx::Director::shared().getTargetScene(), target) << "no second stage was asked for";
    EXPECT_EQ(effectsPlayed(), effects + 1) << "one press answered";
}

// A stage of damaged content (here: no project file read, so its enemies
// have no models) is refused: the player stays on this screen with the
// message, Enter closes it as it closes any dialog, and the screen still
// fires a stage that can be played.
TEST_F(SupplyTest, ARefusedStageLeavesThePlayerHereWithAMessage)
{
    UIMaterialsSuply* screen = open();
    ASSERT_NE(screen, nullptr);
    auto dialogs = [&] {
        std::vector<UIDialog*> found;
        for (const auto& child : screen->getChildren())
            if (auto* dialog = dynamic_cast<UIDialog*>(child.get()))
                found.push_back(dialog);
        return found;
    };
    key("return");
    EXPECT_FALSE(UIBLayer::isSceneChanging());
    EXPECT_FALSE(StageScene::refusal().empty());
    ASSERT_EQ(dialogs().size(), 1u);
    const UIDialog* dialog = dialogs()[0];
    EXPECT_EQ(dialog->getDialogType(), UIDialog::Dialog_Type_Normal);
    EXPECT_EQ(dialog->getMessage2()->getBackgroundImageName(), UIMaterialsSuply::kStageRefusedPicture);
    EXPECT_FALSE(record()->getGamePass());

    key("return");
    EXPECT_TRUE(dialogs().empty());
    EXPECT_FALSE(UIBLayer::isSceneChanging());
    TalvorLoader::create()->readData(ContentLifetime::kProjectFile);
    key("return");
    EXPECT_TRUE(UIBLayer::isSceneChanging()) << "the screen still fires a stage that can be played";
}

} // namespace
