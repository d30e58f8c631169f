#pragma once
// A push button: normal, pressed and disabled pictures, an optional "pressed
// zoom" while held, a touch switch (on by default) and a bright switch (off
// shows the disabled picture, or the normal one when there is none).
//
// The press handler runs when a touch goes down on the button, the release
// handler when that touch ends over it (see Widget). Pressed zoom scales the
// whole button, with its child widgets, about its anchor point, and puts the
// scale it had back when the touch ends or leaves.
#include <string>

#include "engine/sprites/Sprite.hpp"
#include "engine/ui/Widget.hpp"

namespace vx::ui {

class Button : public Widget {
public:
    // Scale factor applied while a pressed-zoom button is held.
    static constexpr float kPressedZoom = 1.1f;

    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          PictureType type = PictureType::Frame);
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled, PictureType type);

    // Empty names remove a picture; names that cannot be found log one line
    // each and leave that picture out.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      PictureType type = PictureType::Frame);
    void loadTextureNormal(const std::string& name, PictureType type = PictureType::Frame);
    void loadTexturePressed(const std::string& name, PictureType type = PictureType::Frame);
    void loadTextureDisabled(const std::string& name, PictureType type = PictureType::Frame);
    const std::string& getNormalTextureName() const { return m_normalName; }

    void setPressedActionEnabled(bool on);
    bool isPressedActionEnabled() const { return m_pressedZoom; }

    enum class State { Normal, Pressed, Disabled };
    State getState() const;
    // The picture now shown; null when the button has none for its state.
    Sprite* getShownRenderer() const;
    Sprite* getNormalRenderer() const { return m_normal.get(); }
    Sprite* getPressedRenderer() const { return m_pressed.get(); }
    Sprite* getDisabledRenderer() const { return m_disabled.get(); }

protected:
    void onHighlightChanged() override;
    void forEachPicture(const std::function<void(Node*)>& fn) const override;
    Size contentNaturalSize() const override;

private:
    void setPicture(RefPtr<Sprite>& slot, const std::string& name, PictureType type);
    void showStatePicture();
    void applyZoom();

    RefPtr<Sprite> m_normal;
    RefPtr<Sprite> m_pressed;
    RefPtr<Sprite> m_disabled;
    std::string m_normalName;
    bool m_pressedZoom = false;
    bool m_zoomed = false;
    float m_unzoomedScaleX = 1;
    float m_unzoomedScaleY = 1;
};

} // namespace vx::ui
