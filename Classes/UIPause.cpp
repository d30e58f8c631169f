/*
 * Runs the three ways out of a paused stage and ties the panel's visibility to its touch handling,
 * so that a hidden panel takes no presses. Once init has found the widgets, setVisible switches
 * them through enableTouches. Continue hides the panel and resumes the stage, while the two
 * leaving handlers cut the touches first and then hand the change to GameWorld.
 */
#include "UIPause.hpp"

#include "GameSound.hpp"
#include "GameWorld.hpp"
#include "StageScene.hpp"
#include "UIMainMenu.hpp"

UIPause* UIPause::create() { return vx::createAutoreleased<UIPause>(); }

UIPause::~UIPause() { layerLog("uipause destroy"); }

bool UIPause::init()
{
    if (!UIBLayer::init())
        return false;
    loadWidgetLayout(kLayoutFile);
    m_bg = requireWidget("bg");
    auto button = [this](const char* name, void (UIPause::*handler)(vx::Ref*)) {
        auto* found = requireWidgetAs<vx::ui::Button>(name);
        if (found) {
            found->setPressedActionEnabled(true);
            found->setReleaseHandler(this, vx::objectSelector(handler));
        }
        return found;
    };
    m_continue = button("continue", &UIPause::onContinueBtnPressed);
    m_again = button("again", &UIPause::onAgainBtnPressed);
    m_goMenu = button("goMenu", &UIPause::onGoMenuBtnPressed);
    // Applies the current visibility through the override, so that the freshly found widgets start
    // with touch flags that match it.
    setVisible(isVisible());
    return true;
}

void UIPause::setVisible(bool visible)
{
    UIBLayer::setVisible(visible);
    enableTouches(visible);
}

// Widgets the layout lacks are null in this list and are skipped.
void UIPause::enableTouches(bool on)
{
    for (vx::ui::Widget* widget :
         {m_bg.get(), static_cast<vx::ui::Widget*>(m_continue.get()), static_cast<vx::ui::Widget*>(m_again.get()),
          static_cast<vx::ui::Widget*>(m_goMenu.get())})
        if (widget)
            widget->setTouchEnabled(on);
}

void UIPause::onContinueBtnPressed(vx::Ref*)
{
    setVisible(false);
    // With no current stage the panel still closes and nothing is resumed.
    if (StageScene* stage = StageScene::current())
        stage->gameResume();
    GameSound::playEffect(GameSound::kEffectButton);
}

// Leaving: the panel stays on screen through the fade and must not take a
// second press that would leave twice.
void UIPause::onAgainBtnPressed(vx::Ref*)
{
    enableTouches(false);
    GameWorld::shared()->restartStage();
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIPause::onGoMenuBtnPressed(vx::Ref*)
{
    enableTouches(false);
    replaceScene(GameWorld::shared()->createMainMenu());
    GameSound::playEffect(GameSound::kEffectButtonBack);
}
