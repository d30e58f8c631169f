// The materials supply: the caps, what a given purse can buy, the repair,
// the title bar's money, and a purse below zero.
#include <gtest/gtest.h>

#include "ContentLifetime.hpp"
#include "TalvorLoader.hpp"
#include "UIMaterialsSuply.hpp"
#include "UITitle.hpp"
#include "support/PrepFixture.hpp"

namespace {

constexpr vx::Color3B kRefused{60, 60, 60};

class SupplyTest : public vxtest::PrepTest {
protected:
    UIMaterialsSuply* open() { return show<UIMaterialsSuply>(world()->createMeterialSuply()); }
    static bool usable(const vx::ui::Button* b) { return b->isTouchEnabled() && b->getColor() == vx::Color3B::white(); }
    static bool refused(const vx::ui::Button* b) { return !b->isTouchEnabled() && b->getColor() == kRefused; }
};

TEST_F(SupplyTest, FiveBombsCloseTheBombsButtonWhateverTheMoney)
{
    record()->setItemCount(0, 5, true);
    record()->setItemCount(1, 2, true);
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
    EXPECT_TRUE(screen->getPips(3).empty());

    screen->onBuyBtnPressed(screen->getBuyButton(0)); // pressed anyway
    EXPECT_EQ(record()->getItemCount(0), 5);
    EXPECT_EQ(record()->getMoneyCount(), 100000);
}

TEST_F(SupplyTest, WhatTwoHundredFiftyBuys)
{
    record()->setMoneyCount(250, true);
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
    EXPECT_FLOAT_EQ(screen->getHpBar()->getScaleX(), 0.6f);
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

TEST_F(SupplyTest, EachTapBuysOneBombUpToTheCap)
{
    record()->setMoneyCount(10000, true);
    UIMaterialsSuply* screen = open();
    for (int i = 0; i < 7; ++i)
        tap(screen->getBuyButton(0));
    EXPECT_EQ(record()->getItemCount(0), 5);
    EXPECT_EQ(record()->getMoneyCount(), 10000 - 5 * 200);
    EXPECT_EQ(screen->getPips(0)[4]->getColor(), vx::Color3B::white());
}

TEST_F(SupplyTest, APurseBelowZeroBuysNothingAndShowsNone)
{
    record()->setMoneyCount(-250, true); // the record may keep it at 0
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

} // namespace
