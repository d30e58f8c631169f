#pragma once
// The pause panel: the HUD keeps it hidden above the running stage and shows
// it while the stage is paused. Continue, restart the stage, or leave to the
// main menu.
//
// Ownership: the widgets are retained from init() for the panel's life (null
// where the layout lacks them; one warning names each). The panel lives and
// dies with its HUD.
#include "UIBLayer.hpp"
#include "engine/ui/Button.hpp"

class UIPause : public UIBLayer {
public:
    static constexpr const char* kLayoutFile = "UI/UIPause.ExportJson";

    static UIPause* create();
    bool init() override;
    // The panel and its buttons take touches exactly while it shows.
    void setVisible(bool visible) override;

    void onContinueBtnPressed(vx::Ref* sender);
    void onAgainBtnPressed(vx::Ref* sender);
    void onGoMenuBtnPressed(vx::Ref* sender);

    vx::ui::Widget* getBg() const { return m_bg.get(); }
    vx::ui::Button* getContinueButton() const { return m_continue.get(); }
    vx::ui::Button* getAgainButton() const { return m_again.get(); }
    vx::ui::Button* getGoMenuButton() const { return m_goMenu.get(); }

protected:
    ~UIPause() override;

private:
    void enableTouches(bool on);

    vx::RefPtr<vx::ui::Widget> m_bg;
    vx::RefPtr<vx::ui::Button> m_continue;
    vx::RefPtr<vx::ui::Button> m_again;
    vx::RefPtr<vx::ui::Button> m_goMenu;
};
