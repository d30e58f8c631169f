#pragma once
// The title bar shared by the four preparation screens: a caption naming the
// screen, back and next buttons wired to the screen that shows the bar, and
// the player's medals and money. GameWorld keeps one and moves it from
// screen to screen (createTitleLayer re-wires and re-initialises it).
//
// Desktop habits: while in the running scene the bar hears the keys: Esc is
// back, Enter is next (an open dialog takes the keys first: its sure and
// cancel). Keys are ignored while a scene change is on its way.
//
// Ownership: the widgets are retained from init() for the bar's life (null
// where the layout lacks them). The target is NOT retained: the screens
// that wire the bar are cached by GameWorld for the whole run.
#include <string>

#include "UIBLayer.hpp"
#include "engine/base/Selector.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ImageView.hpp"
#include "engine/ui/LabelAtlasWidget.hpp"

class UITitle : public UIBLayer {
public:
    static constexpr const char* kLayoutFile = "UI/UITitle.ExportJson";
    static constexpr vx::Color3B kNextDisabled{80, 80, 80};
    static constexpr int kCaptionCount = 3;
    // Caption pictures by title index: stage choice, hangar, supplies.
    static const char* const kCaptions[kCaptionCount];

    // The shared bar from GameWorld, wired to `screen`, shown with back (and
    // next when there is a handler for it) and the caption, added on top.
    static UITitle* putOn(vx::Node* screen, vx::ObjectSelector back, vx::ObjectSelector next, int titleIndex);

    static UITitle* create();
    static UITitle* create(vx::Ref* target, vx::ObjectSelector back, vx::ObjectSelector next);
    bool init() override;

    virtual void initBtnSelector(vx::Ref* target, vx::ObjectSelector back, vx::ObjectSelector next);
    void initLayer() override;
    void updateLayer() override;

    void setBomtomBtnVisible(bool back, bool next);
    void setNextBtnEnable(bool on);
    void setTitleIndex(int index);
    int getTitleIndex() const { return m_titleIndex; }

    void onKeyDown(const std::string& key) override;

    vx::ui::Button* getNextButton() const { return m_next.get(); }
    vx::ui::Button* getBackButton() const { return m_back.get(); }
    vx::ui::LabelAtlasWidget* getMedalAtlas() const { return m_medalAtlas.get(); }
    vx::ui::LabelAtlasWidget* getMoneyAtlas() const { return m_moneyAtlas.get(); }
    vx::ui::ImageView* getCaption() const { return m_caption.get(); }
    bool isNextEnabled() const;

protected:
    ~UITitle() override;

private:
    // Presses the button as a release would: only while it shows and takes touches.
    void press(vx::ui::Button* button, vx::ObjectSelector selector);

    vx::RefPtr<vx::ui::Button> m_next;
    vx::RefPtr<vx::ui::Button> m_back;
    vx::RefPtr<vx::ui::LabelAtlasWidget> m_medalAtlas;
    vx::RefPtr<vx::ui::LabelAtlasWidget> m_moneyAtlas;
    vx::RefPtr<vx::ui::ImageView> m_caption;
    int m_titleIndex = 0;
    vx::Ref* m_target = nullptr; // weak, see above
    vx::ObjectSelector m_onBack = nullptr;
    vx::ObjectSelector m_onNext = nullptr;
};
