// The shared title bar and GameWorld's cache of preparation screens: one bar
// re-wired for each screen, its next switch and captions, and the desktop
// keys (Esc back, Enter next, an open dialog first).
#include <gtest/gtest.h>

#include "UIDialog.hpp"
#include "UILevelChoice.hpp"
#include "UIMaterialsSuply.hpp"
#include "UIPlaneChoice.hpp"
#include "UITitle.hpp"
#include "UIWeaponChoice.hpp"
#include "engine/platform/FileUtils.hpp"
#include "support/PrepFixture.hpp"

namespace {

// A screen that records which of its bar buttons was pressed.
class Owner : public vx::Node {
public:
    // The result is autoreleased: a caller that needs it beyond the current frame must hold it in
    // a RefPtr or add it to a parent.
    static Owner* create() { return vx::createAutoreleased<Owner>(); }
    void onBack(vx::Ref*) { calls.push_back("back"); }
    void onNext(vx::Ref*) { calls.push_back("next"); }
    void onSure(vx::Ref*) { calls.push_back("sure"); }
    void onCancel(vx::Ref*) { calls.push_back("cancel"); }
    // Keeps the order of the presses, so one comparison checks which handlers ran, how often and
    // in what sequence.
    std::vector<std::string> calls;
};

class TitleTest : public vxtest::PrepTest {
protected:
    // The base goes first because it provides the scene that the owner is added to.
    void SetUp() override
    {
        PrepTest::SetUp();
        owner = Owner::create();
        scene->addChild(owner);
    }
    void TearDown() override
    {
        // Drops the fixture's reference while the scene and the rest of the base fixture still
        // exist.
        owner = nullptr;
        PrepTest::TearDown();
    }
    // Wires the bar to o's two handlers and puts it under o. Since the world keeps one bar, a call
    // for another owner takes it away from the previous one; pointers from earlier calls then mean
    // the same, re-wired bar.
    UITitle* barFor(Owner* o)
    {
        auto* bar = dynamic_cast<UITitle*>(
            world()->createTitleLayer(o, vx::objectSelector(&Owner::onBack), vx::objectSelector(&Owner::onNext)));
        if (bar)
            o->addChild(bar);
        return bar;
    }
    vx::RefPtr<Owner> owner;
};

TEST_F(TitleTest, TheCacheHandsOutOneInstanceOfEachScreenReinitialisedAndDetached)
{
    world()->createAllUILayer();
    vx::Layer* level = world()->createLevelChoice();
    scene->addChild(level);
    EXPECT_EQ(world()->createLevelChoice(), level);
    // The detaching matters because a node can have one parent at a time: a cached screen still
    // hanging in the old scene could not be added to the next.
    EXPECT_EQ(level->getParent(), nullptr) << "a second request detaches it from the previous scene";
    EXPECT_EQ(world()->createPlaneChoice(), world()->createPlaneChoice());
    EXPECT_EQ(world()->createWeaponChoice(), world()->createWeaponChoice());
    EXPECT_EQ(world()->createMeterialSuply(), world()->createMeterialSuply());
    EXPECT_EQ(world()->createPlaneDetailInfo(), world()->createPlaneDetailInfo());
    // The second call adds the bar to the same owner again, which works because the request has
    // detached it first.
    EXPECT_EQ(barFor(owner), barFor(owner));
}

TEST_F(TitleTest, TheBarFollowsTheScreenThatTookItLast)
{
    UITitle* bar = barFor(owner);
    ASSERT_NE(bar, nullptr);
    tap(bar->getBackButton());
    tap(bar->getNextButton());
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"back", "next"}));

    // Held locally, as the fixture's member keeps just the first owner.
    vx::RefPtr<Owner> second(Owner::create());
    scene->addChild(second);
    EXPECT_EQ(barFor(second), bar);
    EXPECT_EQ(bar->getParent(), second.get());
    tap(bar->getBackButton());
    EXPECT_EQ(second->calls, (std::vector<std::string>{"back"}));
    // Still the two presses from before the hand-over; a bar wired to both owners would have made
    // it 3.
    EXPECT_EQ(owner->calls.size(), 2u) << "the first screen is no longer wired";
}

TEST_F(TitleTest, NextSwitchesBetweenGreyUntouchableAndWhite)
{
    UITitle* bar = barFor(owner);
    bar->setNextBtnEnable(false);
    EXPECT_EQ(bar->getNextButton()->getColor(), (vx::Color3B{80, 80, 80}));
    EXPECT_FALSE(bar->getNextButton()->isTouchEnabled());
    // Tap and Enter reach next by different routes, so the disabled state has to stop each of
    // them.
    tap(bar->getNextButton());
    key("return");
    EXPECT_TRUE(owner->calls.empty()) << "neither a tap nor Enter passes a disabled next";

    // Initialising again must undo the disabling, or a cached bar would carry one screen's locked
    // next into the following screen.
    bar->initLayer();
    EXPECT_EQ(bar->getNextButton()->getColor(), vx::Color3B::white());
    EXPECT_TRUE(bar->isNextEnabled());
}

TEST_F(TitleTest, CaptionsByIndexAndNoneOutsideThem)
{
    UITitle* bar = barFor(owner);
    const char* expected[] = {"zi_xzgq.png", "zi_zpwq.png", "zi_wzpb.png"};
    for (int i = 0; i < 3; ++i) {
        bar->setTitleIndex(i);
        EXPECT_EQ(bar->getCaption()->getTextureName(), expected[i]);
    }
    bar->setTitleIndex(7);
    // The index is stored even when no caption belongs to it, so it can disagree with the picture,
    // which stays at the loop's last one, index 2.
    EXPECT_EQ(bar->getTitleIndex(), 7);
    EXPECT_EQ(bar->getCaption()->getTextureName(), "zi_wzpb.png") << "an unknown index changes no picture";
}

TEST_F(TitleTest, CountsShowTheRecordAndNothingBelowZero)
{
    UITitle* bar = barFor(owner);
    record()->setMedalCount(7, true);
    record()->setMoneyCount(-250, true);
    // The counts changed after the bar was made, and this call is what brings them onto it. The
    // text stops at 0 for a negative purse.
    bar->updateLayer();
    EXPECT_EQ(bar->getMedalAtlas()->getStringValue(), "7");
    EXPECT_EQ(bar->getMoneyAtlas()->getStringValue(), "0");
}

TEST_F(TitleTest, EscapeIsBackAndEnterIsNextUnlessADialogIsOpen)
{
    UITitle* bar = barFor(owner);
    key("escape");
    key("return");
    key("space");
    // Three keys but two calls: space is bound to neither button.
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"back", "next"}));

    owner->calls.clear();
    // Back stays visible and next is hidden, a state that lasts through the dialog checks below.
    bar->setBomtomBtnVisible(true, false);
    key("return");
    EXPECT_TRUE(owner->calls.empty()) << "a hidden next is not pressed";

    // Escape must end in the dialog's cancel and Enter in its sure. Back is still visible, so an
    // Escape that also reached the bar would add "back" to the calls. A new dialog is made for
    // each key because the key closes it.
    for (const char* k : {"escape", "return"}) {
        UIDialog* dialog = UIDialog::create(UIDialog::Dialog_Type_Buy, owner, vx::objectSelector(&Owner::onSure),
                                            vx::objectSelector(&Owner::onCancel));
        owner->addChild(dialog, 100);
        key(k);
        EXPECT_EQ(dialog->getParent(), nullptr) << k << " closes the dialog";
    }
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"cancel", "sure"})) << "and does nothing else";
}

TEST_F(TitleTest, KeysWaitForTheFadeToEnd)
{
    barFor(owner);
    // From here a scene change is pending, and the two Escapes test its two phases: before the
    // first step, and with the fade under way.
    world()->replaceToScene(vx::Scene::create());
    key("escape"); // the change is asked for, not begun
    step(1);
    key("escape"); // the fade runs
    EXPECT_TRUE(owner->calls.empty());
}

// Once the start-up has read the pictures, going between the preparation
// screens, their previewed craft made anew each time, reads no file.
TEST_F(TitleTest, ThePreviewsReadNoFileAfterStartUp)
{
    // What the loading does for these screens.
    GameWorld::loadPictures();
    world()->createAllUILayer();
    // Waits for the fade to finish, so the next visit starts with no scene change in progress.
    const auto visit = [this](vx::Layer* screen) {
        world()->replaceToScene(world()->makeScene(screen));
        sceneAfterFade();
    };
    // The second round comes back to cached screens that have been shown and left before, which
    // could load something the first visit did not.
    for (int round = 0; round < 2; ++round) {
        // The counter runs on over the whole process, so the difference across the round is what
        // counts. It is read before the selections, because those build the previewed craft.
        const unsigned long before = vx::FileUtils::getFilesOpened();
        auto* plane = static_cast<UIPlaneChoice*>(world()->createPlaneChoice());
        plane->setAirframeIndex(0);
        visit(plane);
        auto* weapon = static_cast<UIWeaponChoice*>(world()->createWeaponChoice());
        weapon->setWeaponIndex(0);
        weapon->updateLayer();
        visit(weapon);
        EXPECT_EQ(vx::FileUtils::getFilesOpened(), before) << "round " << round;
    }
}

} // namespace
