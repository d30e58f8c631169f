// The confirmation dialog: what each type shows, the costs, the pop-in, the
// touch blocker, and the buttons' callbacks and self-removal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameWorld.hpp"
#include "UIDialog.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "engine/ui/LabelAtlasWidget.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

// A screen that opens a dialog and records the calls it gets.
class Opener : public vx::Node {
public:
    // The object is autoreleased, so the caller must take a reference to keep it; the fixture does
    // so in its opener member.
    static Opener* create() { return vx::createAutoreleased<Opener>(); }
    void onSure(vx::Ref* sender) { record("sure", sender); }
    void onCancel(vx::Ref* sender) { record("cancel", sender); }

    std::vector<std::string> calls;
    vx::Ref* lastSender = nullptr;
    // Tells whether the dialog still had a parent at the moment of the last call, which cannot be
    // found out once the tap has returned.
    bool dialogStillThere = false;
    UIDialog* dialog = nullptr;

private:
    // Both handlers end up here, so calls keeps their order and a second call for one press would
    // show as an extra entry. Without a dialog set, dialogStillThere is false.
    void record(const char* what, vx::Ref* sender)
    {
        calls.push_back(what);
        lastSender = sender;
        dialogStillThere = dialog && dialog->getParent() != nullptr;
    }
};

class DialogTest : public vxtest::GameTest {
protected:
    // The base set-up comes first because the scene is used below. The sheets are loaded before
    // any dialog is opened, so that its pictures can be found as sprite frames.
    void SetUp() override
    {
        GameTest::SetUp();
        useGameResources();
        for (const char* sheet :
             {"ui_res/UIData1.plist", "ui_res/UIData2.plist", "ui_res/UIData4.plist", "ui_res/gameData.plist"})
            vx::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
        opener = Opener::create();
        scene->addChild(opener);
    }
    // The fixture's own reference goes first, then the scene's children, and the base is torn down
    // last because the scene is still needed until then.
    void TearDown() override
    {
        opener = nullptr;
        scene->removeAllChildren();
        GameTest::TearDown();
    }
    // Both callbacks are passed even when target is null, so a test can show that they are then
    // not called. A failed create() returns null and adds nothing to the opener.
    UIDialog* open(int type, vx::Ref* target)
    {
        UIDialog* dialog =
            UIDialog::create(type, target, vx::objectSelector(&Opener::onSure), vx::objectSelector(&Opener::onCancel));
        if (dialog)
            opener->addChild(dialog, 100);
        opener->dialog = dialog;
        return dialog;
    }
    // The touch goes through the dispatcher at the widget's centre, so whatever lies on top there
    // receives it, as with a real finger. A null widget fails the test but ends only this helper,
    // not its caller.
    void tap(vx::ui::Widget* widget)
    {
        ASSERT_NE(widget, nullptr);
        const vx::Point p = widget->getWorldCentre();
        vx::TouchDispatcher::shared().touchBegan(1, p);
        vx::TouchDispatcher::shared().touchEnded(1, p);
    }
    // Searches only inside the message panel, which must exist. "(none)" stands for a missing
    // widget as well as for one of another type, so either fails a comparison with a number.
    static std::string atlasText(UIDialog* d, const char* name)
    {
        auto* atlas = dynamic_cast<vx::ui::LabelAtlasWidget*>(d->getMessage()->getChildWidgetByName(name));
        return atlas ? atlas->getStringValue() : "(none)";
    }

    vx::RefPtr<Opener> opener;
};

TEST_F(DialogTest, EachTypeShowsItsPictures)
{
    struct Case {
        int type;
        // The expected visibility of the three areas. In each row exactly one of message and
        // message2 is shown.
        bool title, message, message2;
        const char* titlePicture;
        const char* infoPicture;
    };
    // Only the buy type swaps the pictures. The normal type hides the title and the message but
    // leaves the layout's pictures in them, so its row names the same files as the upgrade row.
    const Case cases[] = {
        {UIDialog::Dialog_Type_Upgrade, true, true, false, "b_3.png", "zi_sjxh.png"},
        {UIDialog::Dialog_Type_Buy, true, true, false, "tu_qdgmm.png", "zi_gmxh.png"},
        {UIDialog::Dialog_Type_Normal, false, false, true, "b_3.png", "zi_sjxh.png"},
        {7, true, true, false, "b_3.png", "zi_sjxh.png"}, // unknown: the layout as it stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        UIDialog* d = open(c.type, opener);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getDialogType(), c.type);
        EXPECT_EQ(d->getTitle()->isVisible(), c.title);
        EXPECT_EQ(d->getMessage()->isVisible(), c.message);
        EXPECT_EQ(d->getMessage2()->isVisible(), c.message2);
        EXPECT_EQ(d->getTitle()->getTextureName(), c.titlePicture);
        auto* info = dynamic_cast<vx::ui::ImageView*>(d->getMessage()->getChildWidgetByName("info"));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getTextureName(), c.infoPicture);
        EXPECT_NE(info->getRenderer(), nullptr) << "the picture is a frame of the loaded sheets";
        // Takes the dialog away so that the next type is not opened on top of it.
        d->removeFromParent();
    }
}

TEST_F(DialogTest, CostsAndTheNormalPicture)
{
    UIDialog* d = open(UIDialog::Dialog_Type_Buy, opener);
    // The first number goes to the medals and the second to the money; two different values would
    // reveal a swap.
    d->setUpgradeOrBuyInfo(12, 3400);
    EXPECT_EQ(atlasText(d, "medalAtlas"), "12");
    EXPECT_EQ(atlasText(d, "moneyAtlas"), "3400");

    UIDialog* normal = open(UIDialog::Dialog_Type_Normal, opener);
    normal->setNormalDialogInfo("zi_tishi.png");
    EXPECT_EQ(normal->getMessage2()->getBackgroundImageName(), "zi_tishi.png");
    EXPECT_TRUE(normal->getMessage2()->hasBackgroundImage());
    EXPECT_FALSE(normal->getMessage()->isVisible()) << "no cost numbers on a normal dialog";
}

TEST_F(DialogTest, ShowPopsTheBoxInThreeTenthsOfASecond)
{
    UIDialog* d = open(UIDialog::Dialog_Type_Upgrade, opener);
    // Starting from a wrong scale shows that show() itself resets the box to 1.0 before the
    // animation runs.
    d->getBg()->setScale(0.5f);
    d->show();
    EXPECT_FLOAT_EQ(d->getBg()->getScale(), 1.0f);
    // Each pair is a frame count since show() and the scale expected then. At 60 frames a second
    // the box grows to 1.04 in 6 frames, shrinks to 0.97 by frame 12 and is back at 1.0 by frame
    // 18, which is 0.3 seconds. Frame 30 checks that it stays there.
    const std::pair<int, float> table[] = {{3, 1.02f}, {6, 1.04f}, {12, 0.97f}, {18, 1.0f}, {30, 1.0f}};
    int frame = 0;
    for (const auto& [at, scale] : table) {
        // The table counts from the start while step() moves on from the present frame, so only
        // the difference is stepped: from 6 to 12 that is 6 frames.
        step(static_cast<unsigned>(at - frame));
        frame = at;
        EXPECT_NEAR(d->getBg()->getScale(), scale, 1e-4) << "frame " << at;
    }
}

TEST_F(DialogTest, TheTouchBlockerTakesTouchesExactlyWhileTheDialogShows)
{
    UIDialog* d = open(UIDialog::Dialog_Type_Upgrade, opener);
    EXPECT_TRUE(d->getTouchBg()->isTouchEnabled());
    d->setVisible(false);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->getTouchBg()->isTouchEnabled());
    d->setVisible(true);
    EXPECT_TRUE(d->getTouchBg()->isTouchEnabled());
    // A touch beside the box lands on the blocker and presses nothing.
    vx::TouchDispatcher::shared().touchBegan(1, {10, 10});
    vx::TouchDispatcher::shared().touchEnded(1, {10, 10});
    EXPECT_TRUE(opener->calls.empty());
    EXPECT_NE(d->getParent(), nullptr);
}

TEST_F(DialogTest, ButtonsCallTheTargetFirstAndThenRemoveTheDialog)
{
    struct Case {
        bool sure;
        bool withTarget;
        bool autoRemove;
        std::vector<std::string> calls;
        bool stays;
    };
    // Without a target the dialog still closes but calls nobody. With auto remove off the handler
    // runs and the dialog stays.
    const Case cases[] = {
        {true, true, true, {"sure"}, false}, {false, true, true, {"cancel"}, false}, {true, false, true, {}, false},
        {false, false, true, {}, false},     {true, true, false, {"sure"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sure ? "sure" : "cancel") + (c.withTarget ? ", target" : ", no target") +
                     (c.autoRemove ? ", auto remove" : ", stays"));
        opener->calls.clear();
        UIDialog* d = open(UIDialog::Dialog_Type_Buy, c.withTarget ? opener.get() : nullptr);
        d->autoRemoveByPressed(c.autoRemove);
        vx::ui::Button* button = c.sure ? d->getSureButton() : d->getCancelButton();
        // A tap may take the dialog from its parent, so this reference keeps it and its button
        // valid for the checks after the tap.
        vx::RefPtr<UIDialog> keep(d);
        tap(button);
        EXPECT_EQ(opener->calls, c.calls);
        if (!c.calls.empty()) {
            EXPECT_EQ(opener->lastSender, button) << "the pressed button is the sender";
            EXPECT_TRUE(opener->dialogStillThere) << "the handler runs before the dialog goes";
        }
        EXPECT_EQ(d->getParent() != nullptr, c.stays);
        // Clears away the dialog that stayed, so that it cannot take the tap of a later case.
        d->removeFromParent();
    }
}

TEST_F(DialogTest, WhileItShowsEnterIsSureAndEscCancelAndTheScreenBeneathHearsNothing)
{
    struct Screen : vx::KeyboardDelegate {
        std::vector<std::string> keys;
        void onKeyDown(const std::string& key) override { keys.push_back(key); }
    } screen;
    // The screen is registered before any dialog opens, so the keys do not reach it although it
    // was listening first.
    vx::KeyboardDispatcher::shared().addDelegate(&screen);
    for (const auto& [key, call] : {std::pair{"return", "sure"}, std::pair{"escape", "cancel"}}) {
        opener->calls.clear();
        UIDialog* d = open(UIDialog::Dialog_Type_Upgrade, opener.get());
        vx::RefPtr<UIDialog> keep(d);
        vx::KeyboardDispatcher::shared().keyDown(key);
        vx::KeyboardDispatcher::shared().keyUp(key);
        // Comparing the whole list also shows that pressing and releasing the key make one call,
        // not two.
        EXPECT_EQ(opener->calls, (std::vector<std::string>{call})) << key;
        EXPECT_EQ(d->getParent(), nullptr) << "removed, and with it its hold on the keys";
    }
    EXPECT_TRUE(screen.keys.empty());
    vx::KeyboardDispatcher::shared().keyDown("escape");
    EXPECT_EQ(screen.keys, (std::vector<std::string>{"escape"})) << "no dialog: the screen hears Esc again";
    // The delegate is a local object, so it has to leave the shared dispatcher before it goes out
    // of scope.
    vx::KeyboardDispatcher::shared().removeDelegate(&screen);
}

TEST_F(DialogTest, TheGameWorldFactoryBuildsItAndItLogsItsEnd)
{
    vxtest::LogCapture log;
    {
        // The factory returns a plain layer, so the cast also checks that a dialog was built.
        vx::Layer* layer = GameWorld::shared()->createDialog(UIDialog::Dialog_Type_Normal, nullptr, nullptr, nullptr);
        auto* d = dynamic_cast<UIDialog*>(layer);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getDialogType(), UIDialog::Dialog_Type_Normal);
        scene->addChild(d);
        tap(d->getSureButton()); // no target, no callbacks: it just goes
        EXPECT_EQ(d->getParent(), nullptr);
    }
    // No reference is held here, so nothing in the test keeps the dialog from ending. The step
    // gives it a frame to go before its closing log line is looked for.
    step();
    EXPECT_TRUE(log.contains("uidialog destroy"));
}

TEST_F(DialogTest, ALayoutWithoutTheWidgetsLeavesThemNullAndSkipsTheirOperations)
{
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "dialog-bare-layout";
    std::filesystem::create_directories(dir / "UI");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the dialog reads it. The panel has a size but no children, so no widget can be found
    // by name.
    std::ofstream(dir / "UI" / "UIDialog.ExportJson") << R"({"kind": "panel", "size": [480, 800]})";
    auto paths = vx::FileUtils::shared().getSearchPaths();
    // The folder goes to the front of the search paths so that this layout is found before the
    // game's own.
    paths.insert(paths.begin(), dir.string());
    vx::FileUtils::shared().setSearchPaths(paths);

    UIDialog* d = open(UIDialog::Dialog_Type_Upgrade, opener);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getBg(), nullptr);
    EXPECT_EQ(d->getTouchBg(), nullptr);
    EXPECT_EQ(d->getSureButton(), nullptr);
    EXPECT_EQ(d->getCancelButton(), nullptr);
    EXPECT_EQ(d->getTitle(), nullptr);
    EXPECT_EQ(d->getMessage(), nullptr);
    EXPECT_EQ(d->getMessage2(), nullptr);
    d->setUpgradeOrBuyInfo(1, 2);
    d->setNormalDialogInfo("zi_tishi.png");
    d->setMessageVisible(true, true, true);
    d->setVisible(false);
    d->show();
    // Initialises the live dialog a second time, now with null callbacks, which is why the sure
    // press below has nothing to call although a target is set.
    d->initWithType(UIDialog::Dialog_Type_Normal, opener, nullptr, nullptr);
    // 20 frames is more than the 18 the pop-in takes, so anything show() had started without a box
    // would have run by now.
    step(20);
    vx::RefPtr<UIDialog> keep(d); // only its parent holds it now
    d->onSureBtnPressed(nullptr); // still callable: the sure callback is null, then auto remove
    EXPECT_EQ(d->getParent(), nullptr);
}

} // namespace
