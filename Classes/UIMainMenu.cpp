/*
 * Runs the home menu. init() wires the layout's buttons by name and hides what the host cannot
 * offer; initLayer() then starts the sway, the music and the pictures of the sound switch. The
 * fold-out toggle keeps its state in its own tag. Start and options replace the scene and ignore
 * presses while a change is under way. Closing asks through a dialog, and while that is open the
 * start keys do nothing.
 */
#include "UIMainMenu.hpp"

#include "GameSound.hpp"
#include "GameWorld.hpp"
#include "JniMethods.hpp"
#include "UILevelChoice.hpp"
#include "UIOptions.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/scene/Action.hpp"

bool UIMainMenu::m_bIsShowAD = false;

namespace {

// The handlers marked "visible only" do nothing while their button is hidden.
bool shown(const vx::ui::Widget* widget) { return widget && widget->isVisible(); }

} // namespace

UIMainMenu* UIMainMenu::create() { return vx::createAutoreleased<UIMainMenu>(); }

UIMainMenu::~UIMainMenu() { layerLog("UIMainMenu destroy"); }

// Returns null when the layout lacks the widget, so a kept button has to be tested before use.
// zoom turns on the button's own reaction to being pressed.
vx::ui::Button* UIMainMenu::button(const char* name, void (UIMainMenu::*handler)(vx::Ref*), bool zoom)
{
    auto* found = requireWidgetAs<vx::ui::Button>(name);
    if (!found)
        return nullptr;
    found->setReleaseHandler(this, vx::objectSelector(handler));
    if (zoom)
        found->setPressedActionEnabled(true);
    return found;
}

bool UIMainMenu::init()
{
    if (!UIBLayer::init())
        return false;
    setKeysEnabled(true);
    loadWidgetLayout(kLayoutFile);
    m_start = button("start", &UIMainMenu::onStartBtnPressed, false);
    button("options", &UIMainMenu::onOptionsBtnPressed, true);
    m_rate = button("rate", &UIMainMenu::onRateBtnPressed, false);
    // A desktop has no store page to rate in: the button would do nothing.
    if (m_rate && !JniMethods::canRate()) {
        layerLog("mainMenu: this host has no store to rate in; RATE hidden");
        m_rate->setVisible(false);
    }
    button("close", &UIMainMenu::onCloseBtnPressed, true);
    m_menu = button("menu", &UIMainMenu::onMenuBtnPressed, true);
    if (m_menu) {
        // Taken before any sway has moved the toggle, because showAction() swings around this
        // point. The tag must start as closed, since onMenuBtnPressed() reads it to decide which
        // way to go.
        m_menuHome = m_menu->getPosition();
        m_menu->setTag(kMenuClosed);
    }
    m_help = button("help", &UIMainMenu::onHelpBtnPressed, true);
    m_share = button("share", &UIMainMenu::onShareBtnPressed, true);
    m_about = button("about", &UIMainMenu::onAboutBtnPressed, true);
    m_sound = button("sound", &UIMainMenu::onMusicBtnPressed, true);
    for (vx::ui::Button* hidden : {m_help.get(), m_share.get(), m_about.get(), m_sound.get()})
        if (hidden)
            hidden->setVisible(false);
    // Not fetched through button(), because the handler is connected only when the host has more
    // games to offer; otherwise the widget is hidden and left without one.
    m_more = requireWidgetAs<vx::ui::Button>("more");
    if (m_more) {
        if (JniMethods::isShowMoreGame()) {
            m_more->setReleaseHandler(this, vx::objectSelector(&UIMainMenu::onMoreGameBtnPressed));
            m_more->setPressedActionEnabled(true);
        } else {
            m_more->setVisible(false);
        }
    }
    m_title = requireWidgetAs<vx::ui::ImageView>("title");
    return true;
}

void UIMainMenu::initLayer()
{
    showAction();
    GameSound::playMenuMusic();
    showSoundPictures(GameWorld::shared()->isSoundOn());
}

void UIMainMenu::onEnter()
{
    UIBLayer::onEnter();
    JniMethods::showAD(kAdOnEnter);
    // The flag is static because each visit builds a new menu: a plain member would bring the two
    // first-entry calls back on every return.
    if (m_bIsShowAD)
        return;
    m_bIsShowAD = true;
    JniMethods::showAD(kAdFirstEnter1);
    JniMethods::showAD(kAdFirstEnter2);
}

void UIMainMenu::showAction()
{
    if (!m_menu)
        return;
    // Without this, a second call would leave two endless sequences pulling at the same position.
    m_menu->stopAllActions();
    m_menu->setPosition(m_menuHome);
    // Both targets are absolute, so the swing cannot drift: with a home x of 100 it runs between
    // 107 and 93. The first leg covers 7 units and each later one 14, all in 0.8 seconds.
    const vx::Point right{m_menuHome.x + kIdleSway, m_menuHome.y};
    const vx::Point left{m_menuHome.x - kIdleSway, m_menuHome.y};
    m_menu->runAction(vx::RepeatForever::create(vx::Sequence::create(
        {vx::MoveTo::create(kIdleSwaySeconds, right), vx::MoveTo::create(kIdleSwaySeconds, left)})));
}

void UIMainMenu::showSoundPictures(bool on)
{
    if (!m_sound)
        return;
    m_sound->loadTextureNormal(on ? kSoundOn : kSoundOff);
    m_sound->loadTexturePressed(on ? kSoundOnPressed : kSoundOffPressed);
}

// ---- handlers -------------------------------------------------------------------

void UIMainMenu::onStartBtnPressed(vx::Ref*)
{
    // A second press (or Enter) during the fade would ask for the screen twice.
    if (isSceneChanging())
        return;
    replaceScene(GameWorld::shared()->createLevelChoice());
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIMainMenu::onOptionsBtnPressed(vx::Ref*)
{
    if (isSceneChanging())
        return;
    replaceScene(GameWorld::shared()->createOptions());
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIMainMenu::onMenuBtnPressed(vx::Ref*)
{
    if (!m_menu)
        return;
    // The tag is the whole state: 1 becomes 2, which shows the sound switch and turns the toggle
    // by 180 degrees; 2 becomes 1, which undoes both. Help, share and about are hidden either way.
    // The sway changes only the position, so it runs on.
    const bool opening = m_menu->getTag() == kMenuClosed;
    m_menu->setTag(opening ? kMenuOpen : kMenuClosed);
    for (vx::ui::Button* row : {m_help.get(), m_share.get(), m_about.get()})
        if (row)
            row->setVisible(false);
    if (m_sound)
        m_sound->setVisible(opening);
    m_menu->setRotation(opening ? kMenuOpenRotation : 0);
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIMainMenu::onMusicBtnPressed(vx::Ref*)
{
    if (!shown(m_sound))
        return;
    GameWorld* world = GameWorld::shared();
    const bool on = !world->isSoundOn();
    showSoundPictures(on);
    world->setSoundOn(on);
    if (on)
        GameSound::playBGM(GameSound::kMusicMainMenu);
    else
        vx::AudioEngine::shared().stopBackgroundMusic();
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIMainMenu::onHelpBtnPressed(vx::Ref*)
{
    if (!shown(m_help))
        return;
    layerLog("mainMenu help");
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIMainMenu::onShareBtnPressed(vx::Ref*)
{
    if (!shown(m_share))
        return;
    layerLog("mainMenu Share");
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIMainMenu::onAboutBtnPressed(vx::Ref*)
{
    if (!shown(m_about))
        return;
    layerLog("mainMenu about");
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIMainMenu::onRateBtnPressed(vx::Ref* sender)
{
    if (!shown(dynamic_cast<vx::ui::Widget*>(sender)))
        return;
    JniMethods::showAD(kAdRate);
}

void UIMainMenu::onMoreGameBtnPressed(vx::Ref*)
{
    if (!shown(m_more))
        return;
    JniMethods::showAD(kAdMoreGames);
}

// Compares the weak pointer with the current children and does not read through it, so a dialog
// that has left the screen gives null. The cast holds because onCloseBtnPressed() stores nothing
// but a UIDialog there.
UIDialog* UIMainMenu::getQuitDialog() const
{
    for (const vx::RefPtr<vx::Node>& child : getChildren())
        if (child.get() == m_quitDialog)
            return static_cast<UIDialog*>(m_quitDialog);
    return nullptr;
}

void UIMainMenu::onCloseBtnPressed(vx::Ref*)
{
    GameSound::playEffect(GameSound::kEffectButtonBack);
    if (getQuitDialog())
        return;
    UIDialog* dialog =
        UIDialog::create(UIDialog::Dialog_Type_Normal, this, vx::objectSelector(&UIMainMenu::onQuitSureBtnPressed),
                         vx::objectSelector(&UIMainMenu::onQuitCancelBtnPressed));
    if (!dialog)
        return;
    addChild(dialog, kDialogZ);
    dialog->setNormalDialogText(kQuitQuestion);
    dialog->show();
    m_quitDialog = dialog;
}

void UIMainMenu::onQuitSureBtnPressed(vx::Ref*)
{
    // Cleared first, so getQuitDialog() reports no open question even if the dialog is still a
    // child at this moment.
    m_quitDialog = nullptr;
    GameSound::playEffect(GameSound::kEffectButton);
    JniMethods::exitGame();
    JniMethods::showAD(kAdClose);
}

void UIMainMenu::onQuitCancelBtnPressed(vx::Ref*)
{
    m_quitDialog = nullptr;
    GameSound::playEffect(GameSound::kEffectButtonBack);
}

void UIMainMenu::onKeyDown(const std::string& key)
{
    if (getQuitDialog())
        return; // the dialog takes the keys
    // The keys count only where a tap would: in a running scene, with start visible and taking
    // touches. A repeat during the scene change is dropped by onStartBtnPressed() itself.
    if ((key == "return" || key == "space") && isRunning() && shown(m_start) && m_start->isTouchEnabled())
        onStartBtnPressed(m_start);
}
