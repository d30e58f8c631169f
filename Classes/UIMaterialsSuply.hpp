#pragma once
// The materials supply, the last screen before a stage: bombs, shields and
// spare lives bought with in-game money (up to five of each), a full repair
// of the fighter, and the fire button that launches the chosen stage. The
// shared title bar shows back only; back returns to the guarder choice.
// Enter fires (the desktop's habit for "go").
//
// Ownership: the buy buttons, the pips and the hit-point bar are retained
// from init() (null where the layout lacks them); the pip arrays are owned
// here and released with the screen. The title bar is GameWorld's, held
// while shown. One instance, cached by GameWorld. While in the running
// scene the screen is a keyboard delegate.
#include <array>
#include <string>
#include <vector>

#include "UIBLayer.hpp"
#include "engine/labels/LabelAtlas.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ImageView.hpp"

class UITitle;

class UIMaterialsSuply : public UIBLayer {
public:
    static constexpr const char* kLayoutFile = "UI/UIMaterialsSuply.ExportJson";
    static constexpr int kGoodsCount = 4;
    static constexpr int kStockedGoods = 3; // bombs, shields, lives: with pips
    static constexpr int kRepairGoods = 3;
    static constexpr int kPips = 5;
    static constexpr int kMaxStock = 5;
    static constexpr int kFullHp = 5;
    static constexpr float kHpBarSeconds = 0.1f;
    static constexpr vx::Color3B kEmptyPip{64, 64, 64};
    static constexpr vx::Color3B kRefused{60, 60, 60};
    static constexpr int kTitleIndex = 2;
    // The message a refused stage (damaged content) leaves on this screen.
    static constexpr const char* kStageRefusedPicture = "zi_guanka_sunhuai.png";
    static constexpr int kRefusedDialogZ = 100;
    // The damage the fighter carries into the stage, said under the repair.
    static constexpr vx::Point kCarriedAt{240, 160};
    static constexpr float kCarriedScale = 0.8f;
    static constexpr vx::Color3B kCarriedColour{255, 255, 102};

    static const int m_arrayPrice[kGoodsCount];

    static UIMaterialsSuply* create();
    bool init() override;
    void initLayer() override;
    void updateLayer() override;

    void onBuyBtnPressed(vx::Ref* sender);
    void onFireBtnPressed(vx::Ref* sender);
    void onPreBtnPressed(vx::Ref* sender);
    void onKeyDown(const std::string& key) override;

    UITitle* getTitleBar() const { return m_title.get(); }
    vx::ui::Button* getBuyButton(int i) const { return m_buyBtns.at(static_cast<size_t>(i)).get(); }
    vx::ui::Button* getFireButton() const { return m_fireBtn.get(); }
    vx::ui::ImageView* getHpBar() const { return m_hpBar.get(); }
    vx::LabelAtlas* getCarriedDamageLabel() const { return m_carried.get(); }
    const std::vector<vx::RefPtr<vx::ui::Widget>>& getPips(int goods) const
    {
        return m_pips.at(static_cast<size_t>(goods));
    }

    UIMaterialsSuply();

protected:
    ~UIMaterialsSuply() override;

private:
    bool canBuy(int goods) const;
    void showStageRefused();

    vx::RefPtr<UITitle> m_title;
    std::array<std::vector<vx::RefPtr<vx::ui::Widget>>, kGoodsCount> m_pips;
    std::array<vx::RefPtr<vx::ui::Button>, kGoodsCount> m_buyBtns;
    vx::RefPtr<vx::ui::Button> m_fireBtn;
    vx::RefPtr<vx::ui::ImageView> m_hpBar;
    vx::RefPtr<vx::LabelAtlas> m_carried;
};
