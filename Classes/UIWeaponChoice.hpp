#pragma once
// The guarder choice: six guarder buttons, a preview box in which the chosen
// fighter wanders with two guarders of the chosen kind, a lock for guarders
// not owned, the shared details panel in guarder mode and the shared title
// bar. Next leads to the materials supply, back to the plane choice.
//
// Ownership: the widgets and the preview layer are retained from init();
// the details panel and the title bar are GameWorld's, held while shown.
// As on the plane choice, the preview layer is the bullet layer only while
// this screen is in the running scene.
#include <vector>

#include "UIChoiceScreen.hpp"
#include "engine/ui/Button.hpp"

class UIWeaponChoice : public UIChoiceScreen {
public:
    static constexpr const char* kLayoutFile = "UI/UIWeaponChoice.ExportJson";
    static constexpr int kWeaponCount = 6;
    static constexpr vx::Color3B kNotOwnedGrey{64, 64, 64};

    static constexpr vx::Point kPreviewStart{140, 140};
    static constexpr int kFighterZ = 99;
    static constexpr vx::Point kLeftGuarder{-64, -16};
    static constexpr vx::Point kRightGuarder{64, -16};
    static constexpr float kWanderCentre = 150;
    static constexpr float kWanderHalf = 50;
    static constexpr float kWanderSpeed = 150;
    static constexpr int kTitleIndex = 1;

    // Pairs (normal, selected) per guarder.
    static const char* const m_sWeaponBtnFileName[2 * kWeaponCount];
    // Level pictures by stored level (not owned shows the first, a damaged
    // level above the top shows the top).
    static constexpr int kTopLevel = 3;
    static const char* const m_arrayLevelName[kTopLevel + 1];

    static UIWeaponChoice* create();
    bool init() override;
    void initLayer() override;
    void updateLayer() override;

    void updateWeapon();
    void setWeaponIndex(int index);
    void initShower();
    void planeAutoMove(vx::Node* node);

    void onWeaponBtnPressed(vx::Ref* sender);
    void onNextBtnPressed(vx::Ref* sender);
    void onPreBtnPressed(vx::Ref* sender);
    void onHandle(int code);

    vx::ui::Button* getWeaponButton(int i) const { return m_weaponBtns.at(static_cast<size_t>(i)).get(); }

    UIWeaponChoice();

protected:
    ~UIWeaponChoice() override;

private:
    std::vector<vx::RefPtr<vx::ui::Button>> m_weaponBtns;
};
