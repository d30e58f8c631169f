// The guarder choice: a new player's guarders, the selected button's
// picture, buying a guarder and seeing it fly in pairs, and a damaged index.
#include <gtest/gtest.h>

#include "Fighter.hpp"
#include "Guarder.hpp"
#include "UIChoicePlaneDetailInfo.hpp"
#include "UIDialog.hpp"
#include "UITitle.hpp"
#include "UIWeaponChoice.hpp"
#include "engine/ui/ImageView.hpp"
#include "support/PrepFixture.hpp"

namespace {

// Follows a chosen guarder through the record, the details panel, the lock and the preview, where
// one fighter flies with a pair of guarders. The panel is the one the plane choice uses, here
// switched to guarders, and purchases go through the same kind of dialog.
class WeaponChoiceTest : public vxtest::PrepTest {
protected:
    // Selecting comes first and the refresh second, so that updateLayer() draws guarder 0. A null
    // screen is passed on for the test to report.
    UIWeaponChoice* open()
    {
        auto* screen = show<UIWeaponChoice>(world()->createWeaponChoice());
        if (screen) {
            screen->setWeaponIndex(0);
            screen->updateLayer();
        }
        return screen;
    }
    // Works from the guarder's present level, so call it before a purchase to get the price that
    // will be charged; afterwards it gives the next upgrade.
    static FighterDatas::UpgradeCost costOf(int guarder)
    {
        const vx::PlistValue* entry = FighterDatas::shared()->getGuarderData(FighterDatas::getGuarderName(guarder));
        return FighterDatas::shared()->getSecondaryWeaponCost(entry->stringForKey("secondary-weapon"),
                                                              record()->getWeaponLevel(guarder));
    }
    // Picks the children of one type and keeps their order in the layer, on which the left and
    // right guarder below depend. The pointers are borrowed and should be fetched again after a
    // selection or purchase.
    template <class T>
    static std::vector<T*> inPreview(const UIWeaponChoice* screen)
    {
        std::vector<T*> out;
        for (const auto& child : screen->getPreviewLayer()->getChildren())
            if (auto* node = dynamic_cast<T*>(child.get()))
                out.push_back(node);
        return out;
    }
};

TEST_F(WeaponChoiceTest, ANewPlayerOwnsTheFirstGuarderAndIsOfferedTheOthers)
{
    UIWeaponChoice* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getWeaponButton(0)->getColor(), vx::Color3B::white());
    // There are six guarders and only number 0 is owned, so 1 to 5 are grey.
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(screen->getWeaponButton(i)->getColor(), (vx::Color3B{64, 64, 64})) << i;
    EXPECT_EQ(inPreview<Fighter>(screen).size(), 1u);
    EXPECT_EQ(inPreview<Guarder>(screen).size(), 2u);
    EXPECT_TRUE(screen->getTitleBar()->isNextEnabled());

    tap(screen->getWeaponButton(3));
    EXPECT_EQ(record()->getWeaponIndex(), 3);
    EXPECT_TRUE(screen->getLock()->isVisible());
    EXPECT_FALSE(screen->getTitleBar()->isNextEnabled());
    // With a guarder not owned the fighter goes too: the preview stays empty behind the lock.
    EXPECT_TRUE(inPreview<Fighter>(screen).empty());
    UIChoicePlaneDetailInfo* details = screen->getDetails();
    const FighterDatas::UpgradeCost cost = costOf(3);
    EXPECT_EQ(cost.nextLevel, 0) << "the purchase buys its level 0 element";
    EXPECT_TRUE(details->isBuy());
    EXPECT_FALSE(details->isAirframe());
    EXPECT_EQ(details->getMoneyAtlas()->getStringValue(), std::to_string(cost.price));
    EXPECT_EQ(details->getMedalAtlas()->getStringValue(), std::to_string(cost.medal));
    EXPECT_EQ(dynamic_cast<vx::ui::ImageView*>(details->getCaption())->getTextureName(), "zi_goumai.png");
    // Picture names count from 1, so guarder 3 has number 04.
    EXPECT_EQ(dynamic_cast<vx::ui::ImageView*>(details->getPlaneName())->getTextureName(), "zi_fuwuqi_04.png");
    // The lock says what the guarder costs and what its weapon does.
    auto line = [&](const char* name) {
        auto* label = dynamic_cast<vx::ui::LabelAtlasWidget*>(screen->getLock()->getChildWidgetByName(name));
        return label ? label->getStringValue() : std::string("(missing)");
    };
    // The singular is needed for a price of one medal: "BUY: 1 MEDAL, ".
    const std::string medals = cost.medal == 1 ? " MEDAL, " : " MEDALS, ";
    EXPECT_EQ(line("cost"), "BUY: " + std::to_string(cost.medal) + medals + std::to_string(cost.price) + " MONEY");
    EXPECT_EQ(line("about"), "A FAN THAT WIDENS BY LEVEL");
    EXPECT_EQ(details->getAbout()->getStringValue(), "A FAN THAT WIDENS BY LEVEL");
}

TEST_F(WeaponChoiceTest, SelectingSwapsTheButtonsPictures)
{
    UIWeaponChoice* screen = open();
    EXPECT_EQ(screen->getWeaponButton(0)->getNormalTextureName(), "a_3_1.1.png");
    tap(screen->getWeaponButton(4));
    // Both buttons must change: the old one loses the ".1" of the selected picture and the new one
    // gains it. Button 4 uses number 5.
    EXPECT_EQ(screen->getWeaponButton(0)->getNormalTextureName(), "a_3_1.png");
    EXPECT_EQ(screen->getWeaponButton(4)->getNormalTextureName(), "a_3_5.1.png");
}

TEST_F(WeaponChoiceTest, BuyingGuarder3ShowsThePairAtOnce)
{
    // Taken before the purchase and used as the whole purse: the exact price must be enough and
    // leave both counts at 0.
    const FighterDatas::UpgradeCost cost = costOf(3);
    record()->setMoneyCount(cost.price, true);
    record()->setMedalCount(cost.medal, true);
    UIWeaponChoice* screen = open();
    tap(screen->getWeaponButton(3));
    tap(screen->getDetails()->getUpgradeButton());
    UIDialog* dialog = nullptr;
    for (const auto& child : screen->getChildren())
        if (auto* d = dynamic_cast<UIDialog*>(child.get()))
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    // While the dialog is open, Enter belongs to it. The screen must stay where it is, with
    // guarder 3 still selected and now owned.
    key("return"); // the dialog's sure
    EXPECT_EQ(record()->getWeaponLevel(3), 0);
    EXPECT_EQ(record()->getMoneyCount(), 0);
    EXPECT_EQ(record()->getMedalCount(), 0);
    EXPECT_EQ(record()->getWeaponIndex(), 3);
    EXPECT_FALSE(screen->getLock()->isVisible());
    EXPECT_TRUE(screen->getTitleBar()->isNextEnabled());
    EXPECT_EQ(screen->getWeaponButton(3)->getColor(), vx::Color3B::white());
    // Read without a step in between, so the pair must be there as soon as the purchase is done.
    const std::vector<Guarder*> pair = inPreview<Guarder>(screen);
    ASSERT_EQ(pair.size(), 2u);
    for (const Guarder* g : pair) {
        EXPECT_EQ(g->getSecondaryWeaponType(), 3) << "guarder4 fires sw4";
        // Compares the pointers: both must follow the very fighter that flies in this preview.
        EXPECT_EQ(g->getFollowTarget(), inPreview<Fighter>(screen).at(0));
    }
    // The pair mirrors itself around the fighter, 64 to either side and 16 below, with the left
    // one added first.
    EXPECT_EQ(pair[0]->getOffset(), (vx::Point{-64, -16}));
    EXPECT_EQ(pair[1]->getOffset(), (vx::Point{64, -16}));

    step(90); // they fly and fire with no stage around
    EXPECT_GT(pair[0]->getVolleyCount(), 0);
}

TEST_F(WeaponChoiceTest, ADamagedIndexShowsTheFirstGuarderAndIsNotKept)
{
    record()->setWeaponIndex(-3);
    record()->setAirframeIndex(5);
    // Does not use open(), which would select guarder 0 itself and hide whether the screen
    // corrects the damaged index.
    UIWeaponChoice* screen = show<UIWeaponChoice>(world()->createWeaponChoice());
    ASSERT_NE(screen, nullptr);
    screen->setWeaponIndex(record()->getWeaponIndex());
    screen->updateLayer();
    EXPECT_EQ(record()->getWeaponIndex(), 0);
    EXPECT_EQ(screen->getDetails()->getDetailIndex(), 0);
    EXPECT_EQ(inPreview<Fighter>(screen).size(), 1u) << "an unknown fighter flies as the first";
    EXPECT_EQ(screen->getWeaponButton(0)->getNormalTextureName(), "a_3_1.1.png");
}

} // namespace
