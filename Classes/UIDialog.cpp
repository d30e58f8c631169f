/*
 * Runs a box with sure and cancel buttons that reports the answer to a target through two
 * selectors. init() finds the widgets, initWithType() stores the target and lets initLayer()
 * choose the parts for the type, and the caller then fills in numbers or text and calls show().
 * Touches and keys both end in pressed(), which calls the target first and then, if auto-removal
 * is on, takes the dialog off its parent.
 */
#include "UIDialog.hpp"

#include <cstdio>

#include "engine/scene/Action.hpp"
#include "engine/ui/LabelAtlasWidget.hpp"

const int UIDialog::Dialog_Type_Upgrade = 0;
const int UIDialog::Dialog_Type_Buy = 1;
const int UIDialog::Dialog_Type_Normal = 2;

namespace {

struct TypePictures {
    int type;
    const char* title;
    const char* info;
};
// The type numbers repeat the values of Dialog_Type_Upgrade and Dialog_Type_Buy and must change
// with them. The normal type has no row, because initLayer() handles it before searching here.
constexpr TypePictures kTypePictures[] = {
    {0, "b_3.png", "zi_sjxh.png"},
    {1, "tu_qdgmm.png", "zi_gmxh.png"},
};

// A dynamic_cast of null is null, so a missing widget and one of another kind both come out as
// null.
template <class T>
T* widgetAs(vx::ui::Widget* w)
{
    return dynamic_cast<T*>(w);
}

} // namespace

UIDialog* UIDialog::create() { return vx::createAutoreleased<UIDialog>(); }

// The result is autoreleased: the caller has to add it to a parent or retain it before the pool is
// drained.
UIDialog* UIDialog::create(int type, vx::Ref* target, vx::ObjectSelector onSure, vx::ObjectSelector onCancel)
{
    UIDialog* dialog = create();
    if (!dialog || !dialog->initWithType(type, target, onSure, onCancel))
        return nullptr; // the autorelease pool frees it
    return dialog;
}

UIDialog::~UIDialog() { layerLog("uidialog destroy"); }

bool UIDialog::init()
{
    if (!UIBLayer::init())
        return false;
    setKeysEnabled(true, true);
    loadWidgetLayout(kLayoutFile);
    // widgetNamed() gives null for a missing name without a warning, so the methods below test
    // each widget before using it.
    m_bg = widgetNamed("bg");
    m_touchBg = widgetNamed("touchbg");
    m_sureBtn = widgetAs<vx::ui::Button>(widgetNamed("sure"));
    m_cancelBtn = widgetAs<vx::ui::Button>(widgetNamed("cancel"));
    m_title = widgetAs<vx::ui::ImageView>(widgetNamed("title"));
    m_message = widgetNamed("message");
    m_message2 = widgetAs<vx::ui::Panel>(widgetNamed("message2"));
    for (int i = 0; i < kTextLines; ++i)
        m_text[static_cast<size_t>(i)] = widgetAs<vx::ui::LabelAtlasWidget>(widgetNamed(i == 0 ? "text0" : "text1"));
    if (m_sureBtn)
        m_sureBtn->setReleaseHandler(this, vx::objectSelector(&UIDialog::onSureBtnPressed));
    if (m_cancelBtn)
        m_cancelBtn->setReleaseHandler(this, vx::objectSelector(&UIDialog::onCancelBtnPressed));
    // Looks redundant, but it runs the override below now that the touch panel is known, bringing
    // the panel's touch state in line with the current visibility.
    setVisible(isVisible());
    return true;
}

bool UIDialog::initWithType(int type, vx::Ref* target, vx::ObjectSelector onSure, vx::ObjectSelector onCancel)
{
    m_dialogType = type;
    m_target = target;
    m_onSure = onSure;
    m_onCancel = onCancel;
    initLayer();
    return true;
}

// Works on widgets that init() has already looked up. A type that is neither normal nor in the
// table changes nothing, leaving the layout's own visibility.
void UIDialog::initLayer()
{
    if (m_dialogType == Dialog_Type_Normal) {
        setMessageVisible(false, false, true);
        return;
    }
    for (const TypePictures& pictures : kTypePictures) {
        if (pictures.type != m_dialogType)
            continue;
        setMessageVisible(true, true, false);
        if (m_title)
            m_title->loadTexture(pictures.title);
        auto* info = m_message ? widgetAs<vx::ui::ImageView>(m_message->getChildWidgetByName("info")) : nullptr;
        if (info)
            info->loadTexture(pictures.info);
    }
}

void UIDialog::setVisible(bool visible)
{
    UIBLayer::setVisible(visible);
    // The full-screen panel under the box swallows touches exactly while the
    // dialog shows, so the screen beneath cannot be touched through it.
    if (m_touchBg)
        m_touchBg->setTouchEnabled(visible);
}

void UIDialog::setAtlasNumber(const char* name, int value)
{
    auto* atlas = m_message ? widgetAs<vx::ui::LabelAtlasWidget>(m_message->getChildWidgetByName(name)) : nullptr;
    if (!atlas)
        return;
    // The longest int, -2147483648, takes 11 characters and the terminator, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    atlas->setStringValue(text);
}

void UIDialog::setUpgradeOrBuyInfo(int medal, int money)
{
    setAtlasNumber("medalAtlas", medal);
    setAtlasNumber("moneyAtlas", money);
}

void UIDialog::setNormalDialogInfo(const char* picture)
{
    if (m_message2)
        m_message2->setBackgroundImage(picture ? picture : "");
}

vx::ui::LabelAtlasWidget* UIDialog::getTextLine(int index) const
{
    return index >= 0 && index < kTextLines ? m_text[static_cast<size_t>(index)].get() : nullptr;
}

void UIDialog::setNormalDialogText(const std::string& line1, const std::string& line2)
{
    // The picture panel, which initLayer() shows for the normal type, gives way to the text lines.
    // An empty line is hidden, so one line can be shown alone.
    if (m_message2)
        m_message2->setVisible(false);
    const std::string lines[kTextLines] = {line1, line2};
    for (int i = 0; i < kTextLines; ++i) {
        vx::ui::LabelAtlasWidget* label = m_text[static_cast<size_t>(i)].get();
        if (!label)
            continue;
        label->setStringValue(lines[i]);
        label->setVisible(!lines[i].empty());
    }
}

// Hiding the cancel button also switches off the escape key, since onKeyDown() ignores a button
// that is not visible. The sure button moves to the middle: a box 400 wide puts it at x 200, at
// its old height.
void UIDialog::showSureOnly()
{
    if (m_cancelBtn)
        m_cancelBtn->setVisible(false);
    if (m_sureBtn && m_bg)
        m_sureBtn->setPosition({m_bg->getSize().width / 2, m_sureBtn->getPosition().y});
}

void UIDialog::setMessageVisible(bool title, bool message, bool message2)
{
    if (m_title)
        m_title->setVisible(title);
    if (m_message)
        m_message->setVisible(message);
    if (m_message2)
        m_message2->setVisible(message2);
}

// Plays the pop and does not change visibility. The scale is reset first so the animation starts
// from full size, and its last step returns there.
void UIDialog::show()
{
    if (!m_bg)
        return;
    m_bg->setScale(1.0f);
    m_bg->runAction(vx::Sequence::create({vx::ScaleTo::create(kPopStepSeconds, kPopHighScale),
                                          vx::ScaleTo::create(kPopStepSeconds, kPopLowScale),
                                          vx::ScaleTo::create(kPopStepSeconds, 1.0f)}));
}

void UIDialog::pressed(vx::ObjectSelector callback, vx::Ref* sender)
{
    // The dialog may be the last owner of itself once removed; keep it alive
    // until the handler is done.
    vx::RefPtr<UIDialog> self(this);
    // The target is called while the dialog is still on its parent. Without a target the press
    // just closes the dialog, provided auto-removal is on.
    if (m_target)
        vx::invoke(m_target, callback, sender);
    if (m_autoRemove)
        removeFromParentAndCleanup(true);
}

void UIDialog::onSureBtnPressed(vx::Ref* sender) { pressed(m_onSure, sender); }

void UIDialog::onCancelBtnPressed(vx::Ref* sender) { pressed(m_onCancel, sender); }

void UIDialog::onKeyDown(const std::string& key)
{
    if (!isVisible())
        return;
    // A key counts only where a touch would: the button must exist, accept touches and be visible
    // together with its parents.
    auto usable = [](const vx::ui::Widget* button) {
        return button && button->isTouchEnabled() && vx::ui::isVisibleInTree(button);
    };
    if ((key == "return" || key == "space") && usable(m_sureBtn))
        onSureBtnPressed(m_sureBtn);
    else if (key == "escape" && usable(m_cancelBtn))
        onCancelBtnPressed(m_cancelBtn);
}
