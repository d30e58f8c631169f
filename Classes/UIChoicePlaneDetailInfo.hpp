#pragma once
// The details panel of the plane and guarder choices: the name and level
// pictures of one fighter or guarder, a line on what its weapon does, its
// power and speed bars, what its next step costs in medals and money (the
// line the purse cannot pay in red), and the buy or upgrade button that
// opens the confirmation dialog and, on "sure", pays and raises the level in
// the player record (which is then saved). A step the purse cannot pay
// opens a notice that says what is missing instead. One instance serves
// both screens.
//
// Ownership: the widgets are retained from init() (null where the layout
// lacks them). The owner is NOT retained: the screens that register
// themselves are cached by GameWorld for the whole run. The open dialog is
// a child of this panel's parent; the panel only remembers it weakly, to
// open one at a time and charge once per confirmation.
#include <array>
#include <functional>
#include <string>

#include "UIBLayer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ImageView.hpp"
#include "engine/ui/LabelAtlasWidget.hpp"

class UIDialog;

class UIChoicePlaneDetailInfo : public UIBLayer {
public:
    static constexpr const char* kLayoutFile = "UI/UIChoicePlaneDetailInfo.ExportJson";
    static constexpr int kFighterCount = 3;
    static constexpr int kGuarderCount = 6;
    static constexpr int kTopLevel = 3; // levels 0..3; above 2 nothing more to buy
    static constexpr float kBarSeconds = 0.2f;
    static constexpr float kBarFull = 100; // a rate of 100 fills its bar
    static constexpr int kDialogZ = 100;
    // Room between the name picture and the level picture after it.
    static constexpr float kNameLevelGap = 14;
    static constexpr vx::Color3B kCostRed{255, 0, 0};
    static constexpr vx::Color3B kUnaffordable{64, 64, 64};
    static constexpr vx::Color3B kTopGrey{60, 60, 60};
    static constexpr const char* kCaptionMax = "zi_manji.png";
    static constexpr const char* kCaptionBuy = "zi_goumai.png";
    static constexpr const char* kCaptionUpgrade = "zi_shengji.png";

    // Owner callback codes.
    static constexpr int kHandleCannotAfford = 1;
    static constexpr int kHandlePurchased = 2;

    static const char* const m_arrayAirframeName[kFighterCount];
    static const char* const m_arrayWeaponName[kGuarderCount];
    static const char* const m_arrayLevelName[kTopLevel + 1];

    static UIChoicePlaneDetailInfo* create();
    bool init() override;
    void updateLayer() override;

    template <class T>
    void setHandle(T* owner, void (T::*callback)(int))
    {
        m_owner = owner;
        m_callback = owner && callback
                         ? std::function<void(int)>([owner, callback](int code) { (owner->*callback)(code); })
                         : std::function<void(int)>{};
    }
    void onHandle(int code);

    void setDetailIndex(int index, bool isAirframe);
    bool isEnoughMoneyOrMedal();
    // What the purse lacks for a step: one or two lines for the notice, or
    // empty lines when it can pay.
    static std::array<std::string, 2> shortfallLines(int medalsShort, int moneyShort);
    // The cost and weapon lines of a locked fighter or guarder, written into
    // the children "cost" and "about" of the screen's lock.
    void describeLocked(vx::ui::Widget* lock) const;
    // The catalogue's word on what the shown weapon does.
    std::string aboutText() const;

    void onButtonPressed(vx::Ref* sender);
    void onSureBtnPressed(vx::Ref* sender);
    void onCancelBtnPressed(vx::Ref* sender);

    // The level picture for a stored level (not owned shows the first).
    static const char* levelPicture(int storedLevel);

    int getDetailIndex() const { return m_detailIndex; }
    bool isAirframe() const { return m_isAirframe; }
    bool isBuy() const { return m_isBuy; }
    int getMedalCost() const { return m_medalCost; }
    int getMoneyCost() const { return m_moneyCost; }
    int getNextLevel() const { return m_nextLevel; }
    vx::Ref* getOwner() const { return m_owner; }
    UIDialog* getOpenDialog() const;
    vx::ui::ImageView* getPlaneName() const { return m_planeName.get(); }
    vx::ui::ImageView* getLevel() const { return m_level.get(); }
    vx::ui::ImageView* getAttackBar() const { return m_attackBar.get(); }
    vx::ui::ImageView* getShootBar() const { return m_shootBar.get(); }
    vx::ui::LabelAtlasWidget* getMedalAtlas() const { return m_medalAtlas.get(); }
    vx::ui::LabelAtlasWidget* getMoneyAtlas() const { return m_moneyAtlas.get(); }
    vx::ui::Button* getUpgradeButton() const { return m_upgradeBtn.get(); }
    vx::ui::ImageView* getCaption() const { return m_caption.get(); }
    vx::ui::Widget* getExtraInfo() const { return m_extraInfo.get(); }
    vx::ui::LabelAtlasWidget* getAbout() const { return m_about.get(); }

protected:
    ~UIChoicePlaneDetailInfo() override;

private:
    int storedLevel() const;
    void runBar(vx::ui::ImageView* bar, float rate);
    void colourCostLines(bool medalsShort, bool moneyShort);
    void openShortfallNotice();

    vx::RefPtr<vx::ui::ImageView> m_planeName;
    vx::RefPtr<vx::ui::ImageView> m_level;
    vx::RefPtr<vx::ui::ImageView> m_attackBar;
    vx::RefPtr<vx::ui::ImageView> m_shootBar;
    vx::RefPtr<vx::ui::LabelAtlasWidget> m_medalAtlas;
    vx::RefPtr<vx::ui::LabelAtlasWidget> m_moneyAtlas;
    vx::RefPtr<vx::ui::Button> m_upgradeBtn;
    vx::RefPtr<vx::ui::ImageView> m_caption; // "zi" in the button
    vx::RefPtr<vx::ui::Widget> m_extraInfo;
    vx::RefPtr<vx::ui::LabelAtlasWidget> m_about;
    int m_detailIndex = -1;
    bool m_isAirframe = false;
    bool m_isBuy = false;
    int m_medalCost = 0;
    int m_moneyCost = 0;
    int m_nextLevel = -1;
    std::function<void(int)> m_callback;
    vx::Ref* m_owner = nullptr;   // weak, see above
    vx::Node* m_dialog = nullptr; // weak: cleared by the dialog's buttons
    bool m_confirmPending = false;
};
