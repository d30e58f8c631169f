/*
 * Sends touches through the shared dispatcher to a scene with a UI layer and follows them to the
 * handlers of its buttons. A press handler runs when a touch goes down on a button, a release
 * handler when the same touch is lifted on it; the counters of the fixture show which of them ran.
 * The tests then vary what stands between the two: moves, cancels, hidden or disabled widgets,
 * handlers that remove their own layer, and other widgets or layers competing for the touch. The
 * last two tests look up the centre of a visible widget by name or by path.
 */
#include <gtest/gtest.h>

#include "engine/ui/UI.hpp"
#include "support/UiFixture.hpp"

using namespace vx;
using namespace vx::ui;

namespace {

// A plain layer that claims every touch, to compete with UI layers.
class GreedyLayer : public Layer {
public:
    static GreedyLayer* create() { return createAutoreleased<GreedyLayer>(); }
    bool onTouchBegan(const Touch&) override
    {
        ++began;
        return true;
    }
    // Stays at 0 for touches that a layer ahead of it has swallowed.
    int began = 0;
};

// A handler target in the game's style: a member taking the sender.
class Screen : public Ref {
public:
    Screen() = default;
    // Takes the sender as Ref, while the skill handler below takes a Widget, so the two ways of
    // setting a member handler are both used.
    void onSureBtnPressed(Ref* sender)
    {
        ++sure;
        lastSender = sender;
    }
    void onSkill1BtnPressed(Widget*) { ++skill; }
    int sure = 0;
    int skill = 0;
    Ref* lastSender = nullptr;
};

// The button covers (80, 90) to (120, 110), which contains kInside and not kOutside.
constexpr Point kButtonAt{100, 100}; // a 40 x 20 button centred here
constexpr Point kInside{110, 105};
constexpr Point kOutside{200, 300};

} // namespace

class WidgetTouchTest : public vxtest::UiTest {
protected:
    void SetUp() override
    {
        // Has to come first: the code below uses the scene and the picture frames that the base
        // fixture provides.
        UiTest::SetUp();
        layer = UILayer::create();
        button = Button::create("btn.png", "btn_p.png");
        button->setPosition(kButtonAt);
        button->setPressHandler([this](Widget* w) {
            ++presses;
            EXPECT_EQ(w, button);
        });
        button->setReleaseHandler([this](Widget* w) {
            ++releases;
            EXPECT_EQ(w, button);
        });
        layer->addWidget(button);
        scene->addChild(layer);
    }

    // Plain pointers that own nothing. Once a test has removed the layer and its last reference is
    // gone, both this and the button dangle and must not be used.
    UILayer* layer = nullptr;
    Button* button = nullptr;
    int presses = 0;
    int releases = 0;
};

TEST_F(WidgetTouchTest, PressOnDownReleaseOnUpInside)
{
    down(kInside);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->getShownRenderer(), button->getPressedRenderer());
    up(kInside);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->getShownRenderer(), button->getNormalRenderer());
}

// A release needs the lift to happen on the button; where the touch was in between does not
// matter. The highlight follows the finger as it leaves and comes back.
TEST_F(WidgetTouchTest, UpOutsideOrCancelledGivesNoRelease)
{
    down(kInside);
    move(kOutside);
    EXPECT_FALSE(button->isHighlighted());
    up(kOutside);
    EXPECT_EQ(releases, 0);

    // Sliding back in before lifting still counts.
    down(kInside);
    move(kOutside);
    move(kInside);
    EXPECT_TRUE(button->isHighlighted());
    up(kInside);
    EXPECT_EQ(releases, 1);

    down(kInside);
    // The cancel has to carry the id of the touch that is down, or the button would stay
    // highlighted.
    TouchDispatcher::shared().touchCancelled(1, kInside);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(button->isHighlighted());

    tap(kOutside);
    // Three of the downs were on the button; the tap outside adds none.
    EXPECT_EQ(presses, 3);
}

// Four obstacles are tried in turn: the button disabled, the button hidden, the root widget hidden
// and the layer hidden. Each is undone before the next, so that it alone stops the tap.
TEST_F(WidgetTouchTest, TouchDisabledOrHiddenButtonsGetNothing)
{
    button->setTouchEnabled(false);
    tap(kInside);
    button->setTouchEnabled(true);
    button->setVisible(false);
    tap(kInside);
    button->setVisible(true);
    layer->getRootWidget()->setVisible(false); // an ancestor hidden
    tap(kInside);
    layer->getRootWidget()->setVisible(true);
    layer->setVisible(false);
    tap(kInside);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(releases, 0);

    // Switched off while held (as skill buttons do): no release.
    layer->setVisible(true);
    down(kInside);
    button->setTouchEnabled(false);
    up(kInside);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0);
}

// The zoom multiplies the button's own scale of 0.5 and does not replace it. Sliding off restores
// 0.5 and sliding back applies the zoom once more to that value, so it does not build up.
TEST_F(WidgetTouchTest, PressedZoomScalesWhileHeldAndRestores)
{
    button->setScale(0.5f);
    button->setPressedActionEnabled(true);
    down(kInside);
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.5f * Button::kPressedZoom);
    EXPECT_FLOAT_EQ(button->getScaleY(), 0.5f * Button::kPressedZoom);
    move(kOutside);
    EXPECT_FLOAT_EQ(button->getScale(), 0.5f);
    move(kInside);
    EXPECT_FLOAT_EQ(button->getScale(), 0.5f * Button::kPressedZoom);
    up(kInside);
    EXPECT_FLOAT_EQ(button->getScale(), 0.5f);

    button->setPressedActionEnabled(false);
    down(kInside);
    EXPECT_FLOAT_EQ(button->getScale(), 0.5f);
    up(kInside);
}

TEST_F(WidgetTouchTest, TargetAndMemberHandlers)
{
    // Created with new and not autoreleased, so the test holds a reference and has to give it back
    // at the end.
    Screen* screen = new Screen();
    button->setReleaseHandler(screen, objectSelector(&Screen::onSureBtnPressed));
    button->setPressHandler(screen, &Screen::onSkill1BtnPressed);
    tap(kInside);
    EXPECT_EQ(screen->skill, 1);
    EXPECT_EQ(screen->sure, 1);
    EXPECT_EQ(screen->lastSender, button);

    // A null target means no handler.
    button->setReleaseHandler(nullptr, objectSelector(&Screen::onSureBtnPressed));
    tap(kInside);
    EXPECT_EQ(screen->sure, 1);
    // Clears the press handler while its target still exists; after the release below the button
    // must not call into the screen.
    button->setPressHandler({});
    screen->release();
}

TEST_F(WidgetTouchTest, ReleaseHandlerMayRemoveItsOwnLayer)
{
    // The dialog pattern: pressing "sure" removes the dialog from its parent.
    button->setReleaseHandler([this](Widget*) {
        ++releases;
        layer->removeFromParent();
    });
    tap(kInside);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    step(); // the layer and its widgets are freed; the fixture checks for leaks
    // The place is empty now. A button still registered would call a handler that uses the freed
    // layer.
    tap(kInside);
    EXPECT_EQ(releases, 1);
}

TEST_F(WidgetTouchTest, PressHandlerMayRemoveItsOwnLayer)
{
    button->setPressHandler([this](Widget*) {
        ++presses;
        layer->removeFromParent();
    });
    // Without this the pending autorelease would keep the layer alive through the handler, and the
    // harder case, a button destroyed during its own press callback, would not be tested.
    step(); // drained: the scene holds the last reference to the layer
    down(kInside);
    up(kInside);
    EXPECT_EQ(presses, 1);
    // The touch lost its button between down and up, so the lift finds nobody to tell.
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Both buttons cover the same place at the same z, so the one added later is on top and takes the
// tap alone.
TEST_F(WidgetTouchTest, TopmostWidgetWinsInsideOneLayer)
{
    Button* over = Button::create("btn.png");
    over->setPosition(kButtonAt);
    int overPresses = 0;
    over->setPressHandler([&](Widget*) { ++overPresses; });
    layer->addWidget(over);
    tap(kInside);
    EXPECT_EQ(overPresses, 1);
    EXPECT_EQ(presses, 0);

    // A higher z draws later and is on top, whatever the order of adding.
    button->getParent()->reorderChild(button, 1);
    tap(kInside);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(overPresses, 1);
}

// The layer is taken out and added again so that it enters the scene after its rival. With equal
// priorities the earlier one would go first, so the first tap proves that the UI layer's default
// priority comes ahead of 0.
TEST_F(WidgetTouchTest, UILayerPriorityAgainstAnotherLayer)
{
    // The greedy layer registers first at priority 0.
    layer->removeFromParent();
    GreedyLayer* other = GreedyLayer::create();
    other->setTouchEnabled(true);
    scene->addChild(other);
    scene->addChild(layer);

    tap(kInside); // on the button: the UI layer goes first and swallows
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(other->began, 0);
    tap(kOutside); // on no widget: passed on
    EXPECT_EQ(other->began, 1);

    layer->setTouchPriority(5); // now behind the other layer
    tap(kInside);
    // The greedy layer now goes first and claims the touch, so the button's count stays where it
    // was.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(other->began, 2);
}

// The background panel covers the whole screen and takes touches, so it stops those that miss the
// dialog's own button. That button is added after the panel and therefore lies above it.
TEST_F(WidgetTouchTest, DialogOverAScreenTakesTheTouchThroughItsBackground)
{
    UILayer* dialog = UILayer::create();
    Panel* touchbg = Panel::create();
    touchbg->setSize({480, 800});
    touchbg->setTouchEnabled(true);
    dialog->addWidget(touchbg);
    Button* sure = Button::create("btn.png");
    sure->setPosition({240, 400});
    int surePresses = 0;
    sure->setPressHandler([&](Widget*) { ++surePresses; });
    dialog->addWidget(sure);
    scene->addChild(dialog, 100);

    tap(kInside);
    EXPECT_EQ(presses, 0) << "the screen beneath must not be touched through the dialog";
    tap({240, 400});
    EXPECT_EQ(surePresses, 1);

    // A panel that takes no touches lets them through, and the tap reaches the button of the layer
    // beneath.
    touchbg->setTouchEnabled(false);
    tap(kInside);
    EXPECT_EQ(presses, 1);
}

TEST_F(WidgetTouchTest, FindVisibleWidgetCentre)
{
    Panel* bar = Panel::create();
    bar->setPosition({50, 700});
    bar->setSize({100, 50});
    layer->addWidget(bar);
    Button* next = Button::create("btn.png");
    next->setName("next");
    next->setAnchorPoint({0, 0});
    next->setPosition({10, 5});
    bar->addChild(next);

    Point centre;
    ASSERT_TRUE(findVisibleWidgetCentre(scene, "next", centre));
    // The bar at (50, 700) plus the button's offset (10, 5) gives its lower left corner (60, 705);
    // half of 40 x 20 more is the centre.
    EXPECT_EQ(centre, Point(80, 715));

    // A hidden ancestor hides it; another visible one of the same name is found.
    bar->setVisible(false);
    EXPECT_FALSE(findVisibleWidgetCentre(scene, "next", centre));
    Button* other = Button::create("btn.png");
    other->setName("next");
    other->setPosition({300, 200});
    layer->addWidget(other);
    ASSERT_TRUE(findVisibleWidgetCentre(scene, "next", centre));
    EXPECT_EQ(centre, Point(300, 200));

    // Only widgets of UI layers count; missing names and null roots give false.
    Widget* loose = Widget::create();
    loose->setName("loose");
    scene->addChild(loose);
    EXPECT_FALSE(findVisibleWidgetCentre(scene, "loose", centre));
    EXPECT_FALSE(findVisibleWidgetCentre(scene, "nothing", centre));
    EXPECT_FALSE(findVisibleWidgetCentre(nullptr, "next", centre));
}

TEST_F(WidgetTouchTest, FindVisibleWidgetCentreByPath)
{
    // Two panels with a button of the same name: "panel/button" tells them apart.
    for (int i = 0; i < 2; ++i) {
        Panel* goods = Panel::create();
        goods->setName("goods" + std::to_string(i));
        // The panels lie 100 apart in y, so the centres of the two buttons are (150, 40) and (150,
        // 140).
        goods->setPosition({0, 100.0f * static_cast<float>(i)});
        goods->setSize({200, 80});
        layer->addWidget(goods);
        Button* buy = Button::create("btn.png");
        buy->setName("buy");
        buy->setPosition({150, 40});
        goods->addChild(buy);
    }
    Point centre;
    ASSERT_TRUE(findVisibleWidgetCentre(scene, "goods0/buy", centre));
    EXPECT_EQ(centre, Point(150, 40));
    ASSERT_TRUE(findVisibleWidgetCentre(scene, "goods1/buy", centre));
    EXPECT_EQ(centre, Point(150, 140));
    // A missing last part and a missing panel both give false, even though a "buy" exists
    // elsewhere.
    EXPECT_FALSE(findVisibleWidgetCentre(scene, "goods1/sell", centre));
    EXPECT_FALSE(findVisibleWidgetCentre(scene, "goods2/buy", centre));
    // Hides the button of the second panel alone. The visible one in the first panel must not be
    // returned in its place.
    seekWidgetByName(scene, "goods1")->getChildWidgetByName("buy")->setVisible(false);
    EXPECT_FALSE(findVisibleWidgetCentre(scene, "goods1/buy", centre)) << "a hidden target is not tapped";
}
