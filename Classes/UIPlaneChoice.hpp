#pragma once
// The plane choice: three fighter buttons, a preview box in which the chosen
// fighter wanders and fires, a lock over the preview for fighters not owned,
// the shared details panel (buy or upgrade) and the shared title bar.
//
// Ownership: the widgets and the preview layer are retained from init().
// The details panel and the title bar are GameWorld's; this screen holds
// them while it shows them. The preview fighter lives in the preview layer
// until the preview is emptied. While the screen is in the running scene its
// preview layer is the layer bullets are drawn in; it hands that back when
// it leaves, so that a stage draws its bullets in its own layer.
#include <array>

#include "UIChoiceScreen.hpp"
#include "engine/ui/Button.hpp"

class UIPlaneChoice : public UIChoiceScreen {
public:
    static constexpr const char* kLayoutFile = "UI/UIPlaneChoice.ExportJson";
    static constexpr int kPlaneCount = 3;
    static constexpr vx::Color3B kNotOwnedTint{60, 60, 60};
    static constexpr vx::Color3B kNotOwnedGrey{64, 64, 64};
    static constexpr const char* kButtonNormal = "a_4.png";
    static constexpr const char* kButtonSelected = "a_4.1.png";
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseSeconds = 0.8f;
    static constexpr int kPulseTag = 0x5055;

    // The preview: the fighter starts at the centre of its wander square.
    static constexpr vx::Point kPreviewStart{140, 140};
    static constexpr float kWanderCentre = 140;
    static constexpr float kWanderHalf = 50;
    static constexpr float kWanderSpeed = 150;
    static constexpr int kAdOnEnter = 1;
    static constexpr int kTitleIndex = 1;

    // Level pictures by stored level (not owned shows the first, a damaged
    // level above the top shows the top).
    static constexpr int kTopLevel = 3;
    static const char* const m_arrayLevelName[kTopLevel + 1];

    static UIPlaneChoice* create();
    bool init() override;
    void onEnter() override;
    void initLayer() override;
    void updateLayer() override;

    void setAirframeIndex(int index);
    void initShower(int index);
    void planeAutoMove(vx::Node* node);

    void onPlaneChoiceBtnPressed(vx::Ref* sender);
    void onNextBtnPressed(vx::Ref* sender);
    void onPreBtnPressed(vx::Ref* sender);
    void onHandle(int code);

    vx::ui::Button* getPlaneButton(int i) const { return m_planeBtns.at(static_cast<size_t>(i)).get(); }

protected:
    ~UIPlaneChoice() override;

private:
    static void pulse(vx::Node* picture);
    static void stopPulse(vx::Node* picture);
    vx::ui::Widget* pictureOf(int index) const;

    std::array<vx::RefPtr<vx::ui::Button>, kPlaneCount> m_planeBtns;
};
