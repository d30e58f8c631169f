/*
 * Shows the shared bar and routes back and next to whichever screen it is wired to.
 * initBtnSelector stores the target and both selectors and also gives them to the buttons, so
 * touch and keyboard end in the same handlers. Keys go through press, which respects a hidden or
 * disabled button. initLayer resets both buttons to shown and usable, so a screen's own hiding or
 * disabling has to follow it.
 */
#include "UITitle.hpp"

#include <algorithm>

#include "GameWorld.hpp"
#include "PlayerDatas.hpp"

const char* const UITitle::kCaptions[kCaptionCount] = {"zi_xzgq.png", "zi_zpwq.png", "zi_wzpb.png"};

UITitle* UITitle::create() { return vx::createAutoreleased<UITitle>(); }

UITitle* UITitle::create(vx::Ref* target, vx::ObjectSelector back, vx::ObjectSelector next)
{
    UITitle* title = create();
    if (title)
        title->initBtnSelector(target, back, next);
    return title;
}

UITitle* UITitle::putOn(vx::Node* screen, vx::ObjectSelector back, vx::ObjectSelector next, int titleIndex)
{
    UITitle* bar = GameWorld::shared()->createTitleLayer(screen, back, next);
    // Without a screen the bar is returned as it came, attached to nothing.
    if (!bar || !screen)
        return bar;
    // A null next handler hides the button, which also makes Enter do nothing, because press
    // refuses hidden buttons.
    bar->setBomtomBtnVisible(true, next != nullptr);
    bar->setTitleIndex(titleIndex);
    screen->addChild(bar);
    return bar;
}

UITitle::~UITitle() = default;

bool UITitle::init()
{
    if (!UIBLayer::init())
        return false;
    loadWidgetLayout(kLayoutFile);
    setKeysEnabled(true);
    m_next = requireWidgetAs<vx::ui::Button>("next");
    m_back = requireWidgetAs<vx::ui::Button>("back");
    m_medalAtlas = requireWidgetAs<vx::ui::LabelAtlasWidget>("medalAtlas");
    m_moneyAtlas = requireWidgetAs<vx::ui::LabelAtlasWidget>("moneyAtlas");
    m_caption = requireWidgetAs<vx::ui::ImageView>("choiceLevel");
    for (vx::ui::Button* button : {m_next.get(), m_back.get()})
        if (button)
            button->setPressedActionEnabled(true);
    return true;
}

void UITitle::initBtnSelector(vx::Ref* target, vx::ObjectSelector back, vx::ObjectSelector next)
{
    m_target = target;
    m_onBack = back;
    m_onNext = next;
    if (m_back)
        m_back->setReleaseHandler(target, back);
    if (m_next)
        m_next->setReleaseHandler(target, next);
}

void UITitle::initLayer()
{
    for (vx::ui::Button* button : {m_next.get(), m_back.get()}) {
        if (!button)
            continue;
        button->setVisible(true);
        setButtonUsable(button, true, kNextDisabled);
    }
    updateLayer();
}

void UITitle::updateLayer()
{
    // A damaged record may hold negative counts; the bar shows none below 0.
    const PlayerDatas* record = PlayerDatas::shared();
    showNumber(m_medalAtlas, std::max(0, record->getMedalCount()));
    showNumber(m_moneyAtlas, std::max(0, record->getMoneyCount()));
}

void UITitle::setBomtomBtnVisible(bool back, bool next)
{
    if (m_back)
        m_back->setVisible(back);
    if (m_next)
        m_next->setVisible(next);
}

void UITitle::setNextBtnEnable(bool on) { setButtonUsable(m_next, on, kNextDisabled); }

// Looks at the button's own visibility only, so a hidden parent does not count here, while press
// checks the whole tree.
bool UITitle::isNextEnabled() const { return m_next && m_next->isVisible() && m_next->isTouchEnabled(); }

void UITitle::setTitleIndex(int index)
{
    // The index is kept even when it is out of range: 5 becomes the title index while the caption
    // keeps its picture.
    m_titleIndex = index;
    if (m_caption && index >= 0 && index < kCaptionCount)
        m_caption->loadTexture(kCaptions[index]);
}

void UITitle::press(vx::ui::Button* button, vx::ObjectSelector selector)
{
    if (!button || !vx::ui::isVisibleInTree(button) || !button->isTouchEnabled())
        return;
    vx::invoke(m_target, selector, button);
}

void UITitle::onKeyDown(const std::string& key)
{
    // A repeated Enter could otherwise call the screen's handler again while that screen is
    // already being left.
    if (isSceneChanging() || !vx::ui::isVisibleInTree(this))
        return;
    const bool back = key == "escape" || key == "pad-b";
    const bool next = key == "return" || key == "pad-a";
    if (!back && !next)
        return;
    if (back)
        press(m_back, m_onBack);
    else
        press(m_next, m_onNext);
}
