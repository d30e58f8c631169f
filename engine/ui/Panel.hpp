#pragma once
// A container widget with an optional background picture (stretched over the
// panel) and an optional background colour beneath it. Children are placed
// from the panel's bottom-left corner; the default anchor is (0, 0). No
// clipping.
#include <string>

#include "engine/ui/Widget.hpp"

namespace vx::ui {

class Panel : public Widget {
public:
    static Panel* create();
    bool init() override;

    // An empty name removes the picture. A picture that cannot be found logs
    // one line and leaves the panel without one.
    void setBackgroundImage(const std::string& name, PictureType type = PictureType::Frame);
    const std::string& getBackgroundImageName() const { return m_backgroundName; }
    bool hasBackgroundImage() const { return m_background.get() != nullptr; }
    Node* getBackgroundRenderer() const { return m_background.get(); }

    void setBackgroundColor(Color3B color);
    void setBackgroundColorOpacity(uint8_t opacity);
    void setBackgroundColorEnabled(bool on);
    bool isBackgroundColorEnabled() const { return m_colorRect.get() != nullptr; }
    Color3B getBackgroundColor() const { return m_backgroundColor; }

    bool placesChildrenFromCorner() const override { return true; }

protected:
    void forEachPicture(const std::function<void(Node*)>& fn) const override;

private:
    void refitColorRect();

    RefPtr<Node> m_background;
    RefPtr<Node> m_colorRect;
    std::string m_backgroundName;
    Color3B m_backgroundColor;
    uint8_t m_backgroundOpacity = 255;
};

using Layout = Panel;

} // namespace vx::ui
