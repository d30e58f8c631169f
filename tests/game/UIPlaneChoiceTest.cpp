// The plane choice and its details panel: a new player's hangar, costs too
// high, buying and upgrading through the dialog (charged once, saved), the
// top level, the preview that flies and fires outside any stage, and a save
// whose fighter index or levels are out of range.
#include <gtest/gtest.h>

#include "Bullet.hpp"
#include "BulletPool.hpp"
#include "Fighter.hpp"
#include "PreviewBox.hpp"
#include "StageScene.hpp"
#include "UIChoicePlaneDetailInfo.hpp"
#include "UIDialog.hpp"
#include "UIPlaneChoice.hpp"
#include "UITitle.hpp"
#include "engine/ui/ImageView.hpp"
#include "support/LogCapture.hpp"
#include "support/PrepFixture.hpp"

namespace {

// Used for two things: the picture of a fighter not owned, and an upgrade button whose price is
// too high. A fighter at its top level gets a slightly darker grey, checked separately.
constexpr vx::Color3B kGrey{64, 64, 64};

// The tests press a plane button and compare what must change together: the record, the details
// panel, the lock, the title bar's "next" and the preview. Purchases run through a dialog that
// hangs on the screen itself, so the helpers below search either the screen's children or the
// preview layer's.
class PlaneChoiceTest : public vxtest::PrepTest {
protected:
    // Selects fighter 0 once the screen is up, so every test using it starts from the same panel
    // and preview. A null screen is passed on for the test to report. The test of damaged indices
    // builds its screen by hand, since this selection would cover up what it checks.
    UIPlaneChoice* open()
    {
        auto* screen = show<UIPlaneChoice>(world()->createPlaneChoice());
        if (screen)
            screen->setAirframeIndex(0);
        return screen;
    }
    // Looks up the next step by the fighter's main weapon and its present level, so the answer
    // changes with a purchase: take it before buying to know what will be charged. A fighter at
    // level 0 gets the cost of element 1; one not owned, at -1, gets that of element 0, the
    // purchase.
    static FighterDatas::UpgradeCost costOf(int fighter)
    {
        const vx::PlistValue* entry = FighterDatas::shared()->getFighterData(FighterDatas::getFighterName(fighter));
        return FighterDatas::shared()->getMainWeaponCost(entry->stringForKey("main-weapon"),
                                                         record()->getAirframeLevel(fighter));
    }
    // A null widget or one of another kind gives "(none)", so a wrong layout shows up as a
    // readable mismatch and not as a crash.
    static std::string picture(const vx::ui::Widget* image)
    {
        auto* view = dynamic_cast<const vx::ui::ImageView*>(image);
        return view ? view->getTextureName() : "(none)";
    }
    static vx::ui::Widget* partOf(const UIPlaneChoice* screen, int fighter, const char* name)
    {
        return screen->getPlaneButton(fighter)->getChildWidgetByName(name);
    }
    // The preview layer holds the flying shots as well, so its children are filtered by type. The
    // pointers are borrowed from the layer: selecting another fighter replaces the fighter, so
    // fetch them again after a tap.
    static std::vector<Fighter*> previewFighters(const UIPlaneChoice* screen)
    {
        std::vector<Fighter*> out;
        for (const auto& child : screen->getPreviewLayer()->getChildren())
            if (auto* fighter = dynamic_cast<Fighter*>(child.get()))
                out.push_back(fighter);
        return out;
    }
    // Goes through the pool and counts by parent, since the pool's array also lists bullets that
    // are not in this layer. Each match adds 1.
    static int bulletsIn(const vx::Node* layer)
    {
        int n = 0;
        for (const auto& object : BulletPool::shared()->getArray())
            n += static_cast<Bullet*>(object.get())->getParent() == layer;
        return n;
    }
    // Returns null when no dialog is open, which the tests use to prove that one has closed or
    // never appeared.
    static UIDialog* dialogOn(const UIPlaneChoice* screen)
    {
        for (const auto& child : screen->getChildren())
            if (auto* dialog = dynamic_cast<UIDialog*>(child.get()))
                return dialog;
        return nullptr;
    }
};

TEST_F(PlaneChoiceTest, ANewPlayerOwnsTheFirstFighterAtItsFirstLevel)
{
    UIPlaneChoice* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ads, (std::vector<int>{1}));
    UIChoicePlaneDetailInfo* details = screen->getDetails();
    // The picture's number is the level plus one: level 0 shows lv1, and the top level 3 shows
    // lv4.
    EXPECT_EQ(picture(partOf(screen, 0, "Lv")), "zi_lv1.png");
    EXPECT_EQ(partOf(screen, 0, "p")->getColor(), vx::Color3B::white());
    for (int i : {1, 2})
        EXPECT_EQ(partOf(screen, i, "p")->getColor(), kGrey) << i;
    EXPECT_EQ(screen->getPlaneButton(0)->getNormalTextureName(), "a_4.1.png");
    EXPECT_EQ(screen->getPlaneButton(1)->getNormalTextureName(), "a_4.png");

    // The next step of fighter 0 is its level 1 element.
    const FighterDatas::UpgradeCost cost = costOf(0);
    EXPECT_EQ(cost.nextLevel, 1);
    EXPECT_EQ(details->getMedalAtlas()->getStringValue(), std::to_string(cost.medal));
    EXPECT_EQ(details->getMoneyAtlas()->getStringValue(), std::to_string(cost.price));
    EXPECT_EQ(picture(details->getCaption()), "zi_shengji.png");
    EXPECT_EQ(picture(details->getPlaneName()), "zi_zhanji_fenghuang.png");
    EXPECT_TRUE(screen->getTitleBar()->isNextEnabled());
    EXPECT_FALSE(screen->getLock()->isVisible());
    EXPECT_EQ(previewFighters(screen).size(), 1u);

    // A fighter not owned can still be selected, and the record follows the tap; what is withheld
    // is "next" and the preview. The panel switches from upgrading to buying at the same time.
    for (int i : {1, 2}) {
        tap(screen->getPlaneButton(i));
        EXPECT_EQ(record()->getAirframeIndex(), i);
        EXPECT_TRUE(screen->getLock()->isVisible()) << i;
        EXPECT_FALSE(screen->getTitleBar()->isNextEnabled()) << i;
        EXPECT_TRUE(previewFighters(screen).empty()) << i;
        EXPECT_EQ(picture(details->getCaption()), "zi_goumai.png");
        EXPECT_TRUE(details->isBuy());
    }
}

TEST_F(PlaneChoiceTest, OnlyTheShortCostIsRedAndAPressSaysWhatIsMissing)
{
    UIPlaneChoice* screen = open();
    const FighterDatas::UpgradeCost cost = costOf(0); // its next step
    // Both prices must be above 0, or the cases below would not be short of anything: no medals
    // would be enough for a price of 0, and price - 1 would be negative.
    ASSERT_GT(cost.medal, 0);
    ASSERT_GT(cost.price, 0);
    UIChoicePlaneDetailInfo* details = screen->getDetails();
    const vx::Color3B red{255, 0, 0};
    struct Case {
        int medals, money;
        bool medalRed, moneyRed;
        std::string line1, line2;
    };
    const Case cases[] = {
        {0, cost.price, true, false, "NOT ENOUGH MEDALS",
         "NEED " + std::to_string(cost.medal) + (cost.medal == 1 ? " MORE MEDAL" : " MORE MEDALS")},
        {cost.medal, cost.price - 1, false, true, "NOT ENOUGH MONEY", "NEED 1 MORE MONEY"},
        {0, 0, true, true, "NEED " + std::to_string(cost.medal) + (cost.medal == 1 ? " MORE MEDAL" : " MORE MEDALS"),
         "AND " + std::to_string(cost.price) + " MORE MONEY"},
    };
    for (const Case& c : cases) {
        record()->setMedalCount(c.medals, true);
        record()->setMoneyCount(c.money, true);
        // The purse was changed behind the open screen, so the fighter is selected again to make
        // the panel compare the costs anew.
        screen->setAirframeIndex(0);
        EXPECT_FALSE(details->isEnoughMoneyOrMedal());
        for (const auto& child : details->getExtraInfo()->getChildren()) {
            // A search limited to position 0 is a test for a prefix: children named "medal..."
            // follow the medal colour, and the rest of the cost line follows the money colour.
            const bool medalLine = child->getName().rfind("medal", 0) == 0;
            EXPECT_EQ(child->getColor(), (medalLine ? c.medalRed : c.moneyRed) ? red : vx::Color3B::white())
                << child->getName() << " with " << c.medals << "/" << c.money;
        }
        // Grey but still enabled: the colour says that the price is too high, and the press opens
        // the notice that says by how much. Disabling the button here would take that explanation
        // away.
        EXPECT_EQ(details->getUpgradeButton()->getColor(), kGrey);
        ASSERT_TRUE(details->getUpgradeButton()->isTouchEnabled()) << "a press must be able to say why";

        tap(details->getUpgradeButton());
        UIDialog* notice = dialogOn(screen);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getDialogType(), UIDialog::Dialog_Type_Normal);
        EXPECT_EQ(notice->getTextLine(0)->getStringValue(), c.line1);
        EXPECT_EQ(notice->getTextLine(1)->getStringValue(), c.line2);
        EXPECT_FALSE(notice->getCancelButton()->isVisible());
        // The notice must be gone before the next case, since dialogOn() returns the first dialog
        // it finds and would hand back this old one.
        tap(notice->getSureButton());
        EXPECT_EQ(dialogOn(screen), nullptr);
        EXPECT_EQ(record()->getAirframeLevel(0), 0) << "nothing bought";
    }
}

TEST_F(PlaneChoiceTest, ALockedFighterSaysWhatItCostsAndDoes)
{
    UIPlaneChoice* screen = open();
    tap(screen->getPlaneButton(2));
    const FighterDatas::UpgradeCost cost = costOf(2);
    vx::ui::Widget* lock = screen->getLock();
    ASSERT_TRUE(lock->isVisible());
    // Gives "(missing)" when the lock has no such label, so the comparison fails with a name
    // instead of following a null pointer.
    auto line = [&](const char* name) {
        auto* label = dynamic_cast<vx::ui::LabelAtlasWidget*>(lock->getChildWidgetByName(name));
        return label ? label->getStringValue() : std::string("(missing)");
    };
    EXPECT_EQ(line("cost"), "BUY: " + std::to_string(cost.medal) + " MEDALS, " + std::to_string(cost.price) + " MONEY");
    EXPECT_EQ(line("about"), "RAPID, STRONG SHOTS AHEAD");
    // The same description stands on the lock and in the details panel, and the two must not drift
    // apart.
    EXPECT_EQ(screen->getDetails()->getAbout()->getStringValue(), "RAPID, STRONG SHOTS AHEAD");
}

TEST_F(PlaneChoiceTest, BuyingFighter2ChargesOnceSavesAndOpensItsPreview)
{
    const FighterDatas::UpgradeCost cost = costOf(2);
    // The purse leaves 500 money and 1 medal after one purchase. Two different remainders show
    // whether each price was taken once and from the right count.
    record()->setMoneyCount(cost.price + 500, true);
    record()->setMedalCount(cost.medal + 1, true);
    UIPlaneChoice* screen = open();
    UIChoicePlaneDetailInfo* details = screen->getDetails();
    tap(screen->getPlaneButton(2));
    ASSERT_TRUE(details->getUpgradeButton()->isTouchEnabled());
    for (const auto& child : details->getExtraInfo()->getChildren())
        EXPECT_EQ(child->getColor(), vx::Color3B::white());

    tap(details->getUpgradeButton());
    tap(details->getUpgradeButton());  // lands on the open dialog's blocker
    // Calls the handler directly, past the blocker that caught the tap, so the panel itself has to
    // notice that a dialog is already open.
    details->onButtonPressed(nullptr); // nor does a second press open another
    UIDialog* dialog = dialogOn(screen);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDialogType(), UIDialog::Dialog_Type_Buy);
    int dialogs = 0;
    for (const auto& child : screen->getChildren())
        dialogs += dynamic_cast<UIDialog*>(child.get()) != nullptr;
    EXPECT_EQ(dialogs, 1);

    // Pressing "sure" takes the dialog off the screen, which may drop the last reference to it.
    // This one keeps it alive for the check of its parent below.
    vx::RefPtr<UIDialog> hold(dialog);
    tap(dialog->getSureButton());
    details->onSureBtnPressed(nullptr); // a late second "sure" charges nothing
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(record()->getMoneyCount(), 500);
    EXPECT_EQ(record()->getMedalCount(), 1);
    // Buying moves the level from -1, not owned, to 0, the first level; it does not reach 1. The
    // panel can therefore offer the first upgrade right away.
    EXPECT_EQ(record()->getAirframeLevel(2), 0);
    EXPECT_EQ(picture(details->getCaption()), "zi_shengji.png");
    EXPECT_FALSE(details->isBuy());
    EXPECT_EQ(partOf(screen, 2, "p")->getColor(), vx::Color3B::white());
    EXPECT_TRUE(screen->getTitleBar()->isNextEnabled());
    EXPECT_FALSE(screen->getLock()->isVisible());
    EXPECT_EQ(previewFighters(screen).size(), 1u);
    EXPECT_EQ(screen->getTitleBar()->getMoneyAtlas()->getStringValue(), "500");

    // Reads the record back from what was saved instead of the one in memory. The test never asks
    // for a save, so the purchase must have written both the level and the money.
    const auto saved = savedRecord();
    EXPECT_EQ(saved->getAirframeLevel(2), 0);
    EXPECT_EQ(saved->getMoneyCount(), 500);
}

TEST_F(PlaneChoiceTest, CancelChargesNothing)
{
    // Only the medals are raised here. The upgrade dialog checked below proves that the purse is
    // sufficient; if anything were short, the plain notice would open instead.
    record()->setMedalCount(50, true);
    UIPlaneChoice* screen = open();
    UIChoicePlaneDetailInfo* details = screen->getDetails();
    tap(details->getUpgradeButton());
    UIDialog* dialog = dialogOn(screen);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDialogType(), UIDialog::Dialog_Type_Upgrade);
    tap(dialog->getCancelButton());
    EXPECT_EQ(dialogOn(screen), nullptr);
    EXPECT_EQ(record()->getAirframeLevel(0), 0);
    EXPECT_EQ(record()->getMedalCount(), 50);
}

TEST_F(PlaneChoiceTest, AFighterAtItsTopLevelOffersNothing)
{
    // 3 is the highest level, so there is no next step and no cost to show.
    record()->setAirframeLevel(1, 3, true);
    UIPlaneChoice* screen = open();
    tap(screen->getPlaneButton(1));
    UIChoicePlaneDetailInfo* details = screen->getDetails();
    EXPECT_EQ(picture(partOf(screen, 1, "Lv")), "zi_lv4.png");
    EXPECT_EQ(picture(details->getLevel()), "zi_lv4.png");
    EXPECT_EQ(picture(details->getCaption()), "zi_manji.png");
    EXPECT_FALSE(details->getExtraInfo()->isVisible());
    // Not kGrey: this button is disabled as well, while one that is merely too expensive stays
    // pressable.
    EXPECT_EQ(details->getUpgradeButton()->getColor(), (vx::Color3B{60, 60, 60}));
    EXPECT_FALSE(details->getUpgradeButton()->isTouchEnabled());
    // A tap cannot reach a disabled button, so the handler is called directly to show that it
    // refuses on its own.
    details->onButtonPressed(nullptr);
    EXPECT_EQ(dialogOn(screen), nullptr);
}

TEST_F(PlaneChoiceTest, ThePreviewFighterWandersAndFiresIntoThePreviewOnly)
{
    // The preview has to work without a stage, so the test first makes sure that none is left from
    // elsewhere.
    ASSERT_EQ(StageScene::current(), nullptr);
    UIPlaneChoice* screen = open();
    // The layer that receives bullets is shared by all of them. Opening the screen points it at
    // the preview, and removing the screen must clear it again, as checked at the end.
    ASSERT_EQ(Bullet::getShowLayer(), screen->getPreviewLayer());
    Fighter* fighter = previewFighters(screen).at(0);
    const vx::Point start = fighter->getPosition();
    step(60);
    EXPECT_NE(fighter->getPosition(), start);
    const vx::Point p = fighter->getPosition();
    // The fighter may wander only inside the square from 90 to 190 on both axes of the preview
    // layer.
    EXPECT_TRUE(p.x >= 90 && p.x <= 190 && p.y >= 90 && p.y <= 190) << p.x << "," << p.y;
    EXPECT_GT(fighter->getVolleyCount(), 0);
    EXPECT_GT(bulletsIn(screen->getPreviewLayer()), 0);
    // Shots that leave the box go back to the pool: none flies over the screen.
    const vx::Rect box = static_cast<PreviewBox*>(screen->getPreviewLayer())->getBounds();
    EXPECT_EQ(box.size.width, 460);
    for (const auto& object : BulletPool::shared()->getArray()) {
        const auto* bullet = static_cast<Bullet*>(object.get());
        // The pool's array also lists bullets outside the preview, whose positions mean nothing
        // here, so only the layer's own are held against the box.
        if (bullet->getParent() == screen->getPreviewLayer()) {
            EXPECT_TRUE(box.containsPoint(bullet->getPosition()));
        }
    }

    // Another fighter: the old one's shots go back to the pool.
    record()->setAirframeLevel(1, 0, true);
    tap(screen->getPlaneButton(1));
    // Checked with no step after the tap, so the new fighter has had no time to fire and any
    // bullet found would be the old one's.
    EXPECT_EQ(bulletsIn(screen->getPreviewLayer()), 0);
    EXPECT_EQ(previewFighters(screen).size(), 1u);

    // Leaving the screen hands the bullet layer back for the stage.
    screen->removeFromParent();
    EXPECT_EQ(Bullet::getShowLayer(), nullptr);
}

TEST_F(PlaneChoiceTest, OutOfRangeIndicesAndLevelsShowASensibleState)
{
    // The fighter index is past the last one, 2; level 9 is above the top of 3, and -7 is below
    // the -1 that means not owned.
    record()->setAirframeIndex(5);
    record()->setAirframeLevel(2, 9, true);
    record()->setAirframeLevel(1, -7, true);
    world()->gotoUIPlaneLayer();
    EXPECT_EQ(record()->getAirframeIndex(), 0);
    // Built and added by hand, not with open(), so that the index 7 below is the first one the
    // screen is asked to select.
    UIPlaneChoice* screen = dynamic_cast<UIPlaneChoice*>(world()->createPlaneChoice());
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    screen->setAirframeIndex(7);
    EXPECT_EQ(record()->getAirframeIndex(), 0) << "an unknown fighter is never written back";
    // The levels are limited for display: 9 reads as 3 and shows lv4, while -7 shows lv1, the same
    // picture as level 0.
    EXPECT_EQ(picture(partOf(screen, 2, "Lv")), "zi_lv4.png");
    EXPECT_EQ(picture(partOf(screen, 1, "Lv")), "zi_lv1.png");

    UIChoicePlaneDetailInfo* details = screen->getDetails();
    tap(screen->getPlaneButton(2));
    EXPECT_EQ(picture(details->getCaption()), "zi_manji.png") << "above the top reads as the top";
    tap(screen->getPlaneButton(1));
    EXPECT_TRUE(details->isBuy()) << "below -1 reads as not owned";

    vxtest::LogCapture log;
    // The second argument chooses between fighters and guarders. 3 is the first index past the
    // fighters 0 to 2; -1 and 6 lie on either side of the guarders 0 to 5.
    details->setDetailIndex(3, true);
    details->setDetailIndex(-1, false);
    details->setDetailIndex(6, false);
    EXPECT_TRUE(log.contains("Assert failed: airframe index is error!"));
    EXPECT_TRUE(log.contains("Assert failed: weapon index is error!"));
    // Still 1 and still a fighter, from the last tap above: a refused call must change neither the
    // index nor the kind, even though two of the calls asked for a guarder.
    EXPECT_EQ(details->getDetailIndex(), 1);
    EXPECT_TRUE(details->isAirframe()) << "the panel stays as it was";
}

} // namespace
