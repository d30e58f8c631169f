#pragma once
// The home screen the game returns to: start, the fold-out row with the
// sound switch, exit (after a confirmation), and the host's rate and
// more-games offers, each shown only where the host has it. A new one is
// made for every visit (GameWorld::createMainMenu).
//
// Ownership: the widgets below are retained from init() for the screen's
// life; each is null where the layout lacks it (one warning names it) and
// its handler then never runs. While in the running scene the menu is a
// keyboard delegate (Enter starts).
#include "UIBLayer.hpp"
#include "UIDialog.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ImageView.hpp"

class UIMainMenu : public UIBLayer {
public:
    static constexpr const char* kLayoutFile = "UI/UIMainMenu.ExportJson";
    // The fold-out toggle's tag says whether the row is open.
    static constexpr int kMenuClosed = 1;
    static constexpr int kMenuOpen = 2;
    static constexpr float kMenuOpenRotation = 180;
    // The toggle sways sideways while the menu waits.
    static constexpr float kIdleSway = 7;
    static constexpr float kIdleSwaySeconds = 0.8f;

    static constexpr const char* kSoundOn = "tu_3.png";
    static constexpr const char* kSoundOnPressed = "tu_3_.png";
    static constexpr const char* kSoundOff = "tu_4.png";
    static constexpr const char* kSoundOffPressed = "tu_4_.png";

    static constexpr int kAdOnEnter = 1;
    static constexpr int kAdFirstEnter1 = 8;
    static constexpr int kAdFirstEnter2 = 5;
    static constexpr int kAdClose = 9;
    static constexpr int kAdRate = 10;
    static constexpr int kAdMoreGames = 12;
    static constexpr int kDialogZ = 100;
    static constexpr const char* kQuitQuestion = "QUIT THE GAME?";

    // Set once the first main menu of the process has entered the stage.
    static bool m_bIsShowAD;

    static UIMainMenu* create();
    bool init() override;
    void onEnter() override;
    void initLayer() override;

    void showAction();

    void onStartBtnPressed(vx::Ref* sender);
    // The gear: the options screen.
    void onOptionsBtnPressed(vx::Ref* sender);
    void onMenuBtnPressed(vx::Ref* sender);
    void onMusicBtnPressed(vx::Ref* sender);
    void onHelpBtnPressed(vx::Ref* sender);
    void onShareBtnPressed(vx::Ref* sender);
    void onAboutBtnPressed(vx::Ref* sender);
    void onRateBtnPressed(vx::Ref* sender);
    void onMoreGameBtnPressed(vx::Ref* sender);
    // Asks first; "sure" quits.
    void onCloseBtnPressed(vx::Ref* sender);
    void onQuitSureBtnPressed(vx::Ref* sender);
    void onQuitCancelBtnPressed(vx::Ref* sender);

    // Enter is start.
    void onKeyDown(const std::string& key) override;

    vx::ui::Button* getMenuButton() const { return m_menu.get(); }
    vx::ui::Button* getSoundButton() const { return m_sound.get(); }
    vx::ui::Button* getHelpButton() const { return m_help.get(); }
    vx::ui::Button* getShareButton() const { return m_share.get(); }
    vx::ui::Button* getAboutButton() const { return m_about.get(); }
    vx::ui::Button* getMoreButton() const { return m_more.get(); }
    vx::ui::Button* getRateButton() const { return m_rate.get(); }
    // The open quit confirmation, or null.
    UIDialog* getQuitDialog() const;
    vx::ui::ImageView* getTitle() const { return m_title.get(); }
    vx::Point getMenuHome() const { return m_menuHome; }

protected:
    ~UIMainMenu() override;

private:
    vx::ui::Button* button(const char* name, void (UIMainMenu::*handler)(vx::Ref*), bool zoom);
    void showSoundPictures(bool on);

    vx::RefPtr<vx::ui::Button> m_help;
    vx::RefPtr<vx::ui::Button> m_rate;
    vx::Node* m_quitDialog = nullptr; // weak: a child while open, cleared by its buttons
    vx::RefPtr<vx::ui::Button> m_share;
    vx::RefPtr<vx::ui::Button> m_about;
    vx::RefPtr<vx::ui::Button> m_menu;
    vx::RefPtr<vx::ui::Button> m_sound;
    vx::RefPtr<vx::ui::ImageView> m_title;
    vx::Point m_menuHome;
    vx::RefPtr<vx::ui::Button> m_start;
    vx::RefPtr<vx::ui::Button> m_more;
};
