// The boss bar: its forms as segments (the first fought on the right), its
// phases as pips, and the lit share of the bar against the hit points left.
#include <gtest/gtest.h>

#include "BossBar.hpp"
#include "support/GameFixture.hpp"

namespace {

class BossBarFixture : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        useGameResources();
        bar = BossBar::create();
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        bar = nullptr;
        GameTest::TearDown();
    }
    int shownPips() const
    {
        int n = 0;
        for (const auto& pip : bar->getPips())
            n += pip->isVisible() ? 1 : 0;
        return n;
    }
    int shownDividers() const
    {
        int n = 0;
        for (const auto& divider : bar->getDividers())
            n += divider->isVisible() ? 1 : 0;
        return n;
    }

    vx::RefPtr<BossBar> bar;
};

TEST_F(BossBarFixture, ItIsHiddenUntilAFightAndNamesTheBoss)
{
    EXPECT_FALSE(bar->isShowing());
    bar->showFight("over_lord", {{200, 3}, {100, 1}});
    EXPECT_TRUE(bar->isShowing());
    EXPECT_EQ(bar->getNameLabel()->getString(), "OVER LORD");
    EXPECT_EQ(bar->getTotalHP(), 300);
    EXPECT_FLOAT_EQ(bar->getFraction(), 1);
    bar->hideFight();
    EXPECT_FALSE(bar->isShowing());
}

// Armour of 200 hit points in three phases, then a core of 100 in one.
TEST_F(BossBarFixture, TheLitShareIsTheHitPointsLeftAndThePipThePhaseFought)
{
    bar->showFight("boss", {{200, 3}, {100, 1}});
    EXPECT_EQ(shownDividers(), 1);
    // The core's segment is on the left: the divider stands where it ends.
    EXPECT_NEAR(bar->getDividers()[0]->getPositionX() + BossBar::kFrame / 2, BossBar::kWidth * 100 / 300, 1e-3);
    EXPECT_EQ(shownPips(), 4);
    const struct {
        int hpLeft, form, phase;
        float fraction;
        int lit;
    } rows[] = {
        {300, 0, 0, 1.0f, 0},       {250, 0, 1, 250 / 300.0f, 1}, {210, 0, 2, 0.7f, 2},  {100, 1, 0, 1 / 3.0f, 3},
        {40, 1, 5, 40 / 300.0f, 3}, {0, 2, 0, 0.0f, 3},           {-20, 0, -1, 0.0f, 0}, {900, 0, 0, 1.0f, 0},
    };
    for (const auto& r : rows) {
        bar->setProgress(r.hpLeft, r.form, r.phase);
        EXPECT_FLOAT_EQ(bar->getFraction(), r.fraction) << r.hpLeft;
        EXPECT_EQ(bar->getLitPip(), r.lit) << r.hpLeft;
        for (int i = 0; i < 4; ++i) {
            const vx::Color3B want = i < r.lit    ? BossBar::kPipDone
                                     : i == r.lit ? BossBar::kPipNow
                                                  : BossBar::kPipToCome;
            EXPECT_EQ(bar->getPips()[static_cast<size_t>(i)]->getColor(), want) << r.hpLeft << " pip " << i;
        }
    }
}

// A boss of one form without phases still gets its bar: no pips, no divider.
TEST_F(BossBarFixture, ABossWithoutPhasesStillGetsABar)
{
    bar->showFight("drone", {{0, 0}});
    EXPECT_TRUE(bar->isShowing());
    EXPECT_EQ(bar->getTotalHP(), 1) << "no hit points counts as one";
    EXPECT_EQ(shownPips(), 0);
    EXPECT_EQ(shownDividers(), 0);
    EXPECT_EQ(bar->getLitPip(), -1);
    bar->setProgress(0, 0, 0);
    EXPECT_FLOAT_EQ(bar->getFraction(), 0);
}

TEST_F(BossBarFixture, FormsAndPipsBeyondWhatItHoldsAreLeftOut)
{
    std::vector<BossBar::Form> forms(BossBar::kMaxForms + 2, BossBar::Form{10, 5});
    bar->showFight("hydra", forms);
    EXPECT_EQ(bar->getFormCount(), BossBar::kMaxForms);
    EXPECT_EQ(bar->getPipCount(), BossBar::kMaxPips);
    EXPECT_EQ(shownDividers(), BossBar::kMaxForms - 1);
    bar->setProgress(0, BossBar::kMaxForms, 0);
    EXPECT_EQ(bar->getLitPip(), BossBar::kMaxPips - 1);
}

} // namespace
