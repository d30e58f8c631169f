/*
 * Builds widgets in code, without layout files or touches, and checks their lookup, geometry,
 * pictures and tint. The expected numbers come from the fixture's small pictures: a.png is 20 x
 * 10, b.png 30 x 40 and btn.png 40 x 20. A widget shows its pictures through renderer nodes that
 * hang beside its child widgets, and much of what is tested is the border between the two: which
 * of them a lookup finds, a colour reaches or a new picture replaces.
 */
#include <gtest/gtest.h>

#include "engine/sprites/SpriteFrame.hpp"
#include "engine/ui/UI.hpp"
#include "support/LogCapture.hpp"
#include "support/UiFixture.hpp"

using namespace vx;
using namespace vx::ui;

namespace {
// World positions come from float transforms, so they are compared with a small tolerance and not
// for equality.
void expectNear(Point actual, Point expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}
} // namespace

class WidgetTest : public vxtest::UiTest {};

// The tree is layer, "message", an unnamed widget, then "info", so a match has to be found through
// a level that does not match itself.
TEST_F(WidgetTest, LookupByNameAndTagIsRecursiveAndNullWhenMissing)
{
    UILayer* layer = UILayer::create();
    Panel* outer = Panel::create();
    outer->setName("message");
    Widget* middle = Widget::create();
    ImageView* info = ImageView::create("a.png");
    info->setName("info");
    info->setTag(5);
    middle->addChild(info);
    // A renderer child is not a widget: lookups pass over it.
    Node* plain = Node::create();
    plain->setName("preview");
    middle->addRenderer(plain);
    outer->addChild(middle);
    layer->addWidget(outer);

    EXPECT_EQ(layer->getWidgetByName("info"), info);
    EXPECT_EQ(layer->getWidgetByTag(5), info);
    EXPECT_EQ(outer->getChildWidgetByName("info"), info);
    EXPECT_EQ(seekWidgetByName(layer, "message"), outer);
    EXPECT_EQ(layer->getWidgetByName("preview"), nullptr);
    EXPECT_EQ(layer->getWidgetByName("nothing"), nullptr);
    EXPECT_EQ(layer->getWidgetByTag(99), nullptr);
    EXPECT_EQ(seekWidgetByName(nullptr, "info"), nullptr);
    // The node is there and the general child lookup finds it, so the null above comes from the
    // widget lookup passing over it.
    EXPECT_EQ(middle->getChildByName("preview"), plain);
}

// The panel's corner is at (10, 20), so the button's anchor lands at (110, 70). The label hangs 35
// below that anchor, at (110, 35), and not below the button's lower left corner.
TEST_F(WidgetTest, ChildrenHangFromTheAnchorOfWidgetsAndTheCornerOfPanels)
{
    Panel* panel = Panel::create();
    panel->setSize({200, 100});
    panel->setPosition({10, 20});
    Button* button = Button::create("btn.png"); // 40 x 20, anchor (0.5, 0.5)
    button->setPosition({100, 50});
    panel->addChild(button);
    Widget* countLabel = Widget::create();
    countLabel->setPosition({0, -35});
    button->addChild(countLabel);
    Widget* corner = Widget::create();
    panel->addChild(corner);

    expectNear(button->convertToWorldSpace({}), {110, 70});
    expectNear(countLabel->convertToWorldSpace({}), {110, 35});
    expectNear(corner->convertToWorldSpace({}), {10, 20});
    expectNear(button->getWorldCentre(), {110, 70});
    // In the panel's coordinates: the anchor (100, 50) less half of 40 x 20 gives (80, 40).
    EXPECT_EQ(button->getBoundingBox(), Rect(80, 40, 40, 20));

    // The position now marks the lower left corner, so the button covers (110, 70) to (150, 90) in
    // the world and its centre moves to (130, 80). The two hit tests lie one unit inside and
    // outside that corner.
    button->setAnchorPoint({0, 0});
    expectNear(button->getWorldCentre(), {130, 80});
    EXPECT_TRUE(button->hitTest({111, 71}));
    EXPECT_FALSE(button->hitTest({109, 69}));
}

TEST_F(WidgetTest, ImageViewChangesItsPictureAtRunTime)
{
    ImageView* image = ImageView::create("a.png");
    ASSERT_NE(image->getRenderer(), nullptr);
    EXPECT_EQ(image->getSize(), Size(20, 10));

    image->loadTexture("b.png");
    ASSERT_NE(image->getRenderer(), nullptr);
    EXPECT_EQ(image->getRenderer()->displayFrame(), SpriteFrameCache::shared().spriteFrameByName("b.png"));
    EXPECT_EQ(image->getSize(), Size(30, 40));
    EXPECT_EQ(image->getTextureName(), "b.png");
    // Counts the sprites among the children, since a forgotten old picture would still be drawn
    // although getRenderer() returns the new one.
    size_t pictures = 0;
    for (const auto& child : image->getChildren())
        pictures += dynamic_cast<Sprite*>(child.get()) != nullptr;
    EXPECT_EQ(pictures, 1u) << "the old picture must go";

    // An explicit size stretches the picture over it.
    image->setSize({60, 20});
    // The picture is 30 x 40 and the size 60 x 20, so x is doubled and y halved.
    EXPECT_FLOAT_EQ(image->getRenderer()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(image->getRenderer()->getScaleY(), 0.5f);

    image->setName("title");
    vxtest::LogCapture log;
    image->loadTexture("missing.png");
    // A failed load also drops the picture shown before; b.png does not stay.
    EXPECT_EQ(image->getRenderer(), nullptr);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"UI widget \"title\": sprite frame \"missing.png\" not found"}));
}

TEST_F(WidgetTest, LabelAtlasWidgetShowsItsStringAndSizesToIt)
{
    vxtest::LogCapture quiet; // no char map picture here: only the text and size matter
    LabelAtlasWidget* label = LabelAtlasWidget::create("0", "", 11, 19, '0');
    label->setStringValue("12345");
    EXPECT_EQ(label->getStringValue(), "12345");
    // Five characters of 11 pixels are 55 wide. After setProperty one character of 14 x 23 is
    // left, so text and glyph size are both replaced.
    EXPECT_EQ(label->getSize(), Size(55, 19));
    ASSERT_NE(label->getRenderer(), nullptr);
    EXPECT_EQ(label->getRenderer()->getString(), "12345");

    label->setProperty("7", "", 14, 23, '0');
    EXPECT_EQ(label->getSize(), Size(14, 23));
    EXPECT_EQ(label->getRenderer()->getItemWidth(), 14u);
}

TEST_F(WidgetTest, ColourTintsTheWidgetsPicturesButNotItsChildWidgets)
{
    Button* button = Button::create("btn.png", "btn_p.png");
    ImageView* caption = ImageView::create("a.png");
    button->addChild(caption);
    button->setColor({64, 64, 64});
    button->setOpacity(100);
    EXPECT_EQ(button->getNormalRenderer()->getColor(), (Color3B{64, 64, 64}));
    EXPECT_EQ(button->getPressedRenderer()->getOpacity(), 100);
    // The caption keeps white although it is a child of the button: the tint goes to the button's
    // own renderers.
    EXPECT_EQ(caption->getRenderer()->getColor(), Color3B::white());
    // A picture loaded later takes the colour already set.
    button->loadTextureDisabled("btn_d.png");
    EXPECT_EQ(button->getDisabledRenderer()->getColor(), (Color3B{64, 64, 64}));
}

TEST_F(WidgetTest, ButtonShowsThePictureOfItsState)
{
    Button* button = Button::create("btn.png", "btn_p.png", "btn_d.png");
    EXPECT_EQ(button->getShownRenderer(), button->getNormalRenderer());
    EXPECT_TRUE(button->getNormalRenderer()->isVisible());
    EXPECT_FALSE(button->getDisabledRenderer()->isVisible());

    // Not bright means disabled, which changes the state and swaps which of the renderers is
    // visible.
    button->setBright(false);
    EXPECT_EQ(button->getState(), Button::State::Disabled);
    EXPECT_TRUE(button->getDisabledRenderer()->isVisible());
    EXPECT_FALSE(button->getNormalRenderer()->isVisible());

    // Without a disabled picture the normal one stands in.
    button->loadTextureDisabled("");
    EXPECT_EQ(button->getShownRenderer(), button->getNormalRenderer());
    EXPECT_TRUE(button->getNormalRenderer()->isVisible());

    // A new normal picture resizes the button (the plane buttons swap theirs).
    button->setBright(true);
    button->loadTextureNormal("b.png");
    EXPECT_EQ(button->getSize(), Size(30, 40));
    EXPECT_EQ(button->getNormalTextureName(), "b.png");
}

TEST_F(WidgetTest, PanelBackgroundImageAndColour)
{
    Panel* message2 = Panel::create();
    message2->setSize({100, 50});
    message2->setBackgroundImage("a.png");
    ASSERT_TRUE(message2->hasBackgroundImage());
    // The 20 wide picture is stretched over the panel's 100, a factor of 5, and its centre sits in
    // the middle of the panel.
    EXPECT_FLOAT_EQ(message2->getBackgroundRenderer()->getScaleX(), 5.0f);
    EXPECT_EQ(message2->getBackgroundRenderer()->getPosition(), Point(50, 25));

    message2->setBackgroundImage("b.png");
    EXPECT_EQ(message2->getBackgroundImageName(), "b.png");
    message2->setBackgroundImage("");
    EXPECT_FALSE(message2->hasBackgroundImage());

    message2->setBackgroundColor({1, 2, 3});
    EXPECT_TRUE(message2->isBackgroundColorEnabled());
    message2->setBackgroundColorEnabled(false);
    EXPECT_FALSE(message2->isBackgroundColorEnabled());
    // Neither the removed images nor the switched-off colour may leave a node behind.
    EXPECT_EQ(message2->getChildrenCount(), 0u);
}
