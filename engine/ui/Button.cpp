/*
 * Shows one of up to three pictures according to the widget's bright and highlight state, and
 * scales the button while it is held if asked to. Loading goes through setPicture, which swaps one
 * slot and then picks the visible picture again. Highlight changes arrive in onHighlightChanged,
 * which updates both the picture and the zoom.
 */
#include "engine/ui/Button.hpp"

#include "engine/ui/Picture.hpp"

namespace vx::ui {

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       PictureType type)
{
    return createAutoreleased<Button>(normal, pressed, disabled, type);
}

bool Button::init()
{
    if (!Widget::init())
        return false;
    // Set before any picture is loaded, since loadTextureNormal ends by refreshing the size.
    m_sizeFollowsContent = true;
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled, PictureType type)
{
    if (!init())
        return false;
    loadTextures(normal, pressed, disabled, type);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          PictureType type)
{
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, PictureType type)
{
    m_normalName = name;
    setPicture(m_normal, name, type);
    // Only the normal picture decides the natural size, so the other two loaders skip this step.
    refreshSize();
}

void Button::loadTexturePressed(const std::string& name, PictureType type) { setPicture(m_pressed, name, type); }

void Button::loadTextureDisabled(const std::string& name, PictureType type) { setPicture(m_disabled, name, type); }

// The old sprite is still in the slot when replacePicture runs, and the new one must be stored
// before showStatePicture, which walks the slots. A null sprite empties the slot.
void Button::setPicture(RefPtr<Sprite>& slot, const std::string& name, PictureType type)
{
    Sprite* sprite = createPicture(name, type, getName());
    replacePicture(slot.get(), sprite);
    slot = sprite;
    fitPicture(sprite);
    showStatePicture();
}

Button::State Button::getState() const
{
    // Disabled wins over pressed: a button that is not bright shows as disabled even while
    // highlighted.
    if (!isBright())
        return State::Disabled;
    return isHighlighted() ? State::Pressed : State::Normal;
}

Sprite* Button::getShownRenderer() const
{
    switch (getState()) {
    case State::Disabled: return m_disabled ? m_disabled.get() : m_normal.get();
    case State::Pressed: return m_pressed ? m_pressed.get() : m_normal.get();
    case State::Normal: break;
    }
    return m_normal.get();
}

void Button::showStatePicture()
{
    Sprite* shown = getShownRenderer();
    // Compares pointers, so when nothing fits the state `shown` is null and every picture is
    // hidden.
    forEachPicture([shown](Node* picture) { picture->setVisible(picture == shown); });
}

void Button::setPressedActionEnabled(bool on)
{
    m_pressedZoom = on;
    // Applied at once, so switching the option while the button is held zooms or restores it
    // immediately.
    applyZoom();
}

void Button::applyZoom()
{
    const bool want = m_pressedZoom && isHighlighted();
    // Saves the scale only on the change into the zoomed state. Without this test a second call
    // while held would take the zoomed scale as the original, and 1.0 would grow to 1.1 and then
    // 1.21.
    if (want == m_zoomed)
        return;
    m_zoomed = want;
    if (want) {
        m_unzoomedScaleX = getScaleX();
        m_unzoomedScaleY = getScaleY();
        setScaleX(m_unzoomedScaleX * kPressedZoom);
        setScaleY(m_unzoomedScaleY * kPressedZoom);
        return;
    }
    // Puts back the saved values rather than dividing by the factor, so a scale of 2.0 goes to 2.2
    // and returns to exactly 2.0.
    setScaleX(m_unzoomedScaleX);
    setScaleY(m_unzoomedScaleY);
}

void Button::onHighlightChanged()
{
    showStatePicture();
    applyZoom();
}

void Button::forEachPicture(const std::function<void(Node*)>& fn) const
{
    for (const RefPtr<Sprite>* slot : {&m_normal, &m_pressed, &m_disabled})
        if (*slot)
            fn(slot->get());
}

Size Button::contentNaturalSize() const { return m_normal ? m_normal->getContentSize() : Size{}; }

} // namespace vx::ui
