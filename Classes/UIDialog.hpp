#pragma once
// The game's one modal box: a confirmation with "sure" and "cancel" that
// shows the medals and money an upgrade or purchase costs (types upgrade and
// buy), or a plain message (type normal): a picture, or up to kTextLines
// lines in the text font.
//
// Ownership: the widgets below are retained from init() for the dialog's
// life (null where the layout lacks the name; operations on them are then
// skipped). The target is NOT retained: it must outlive the dialog's
// buttons (the screens that open dialogs are their parents' owners).
// Lifetime: from create() until a button removes it (auto remove) or its
// parent goes.
#include <array>
#include <string>

#include "UIBLayer.hpp"
#include "engine/base/Selector.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ImageView.hpp"
#include "engine/ui/LabelAtlasWidget.hpp"
#include "engine/ui/Panel.hpp"

class UIDialog : public UIBLayer {
public:
    static const int Dialog_Type_Upgrade;
    static const int Dialog_Type_Buy;
    static const int Dialog_Type_Normal;

    static constexpr const char* kLayoutFile = "UI/UIDialog.ExportJson";
    // The box pops in: up, under, back to rest, each step this long.
    static constexpr float kPopStepSeconds = 0.1f;
    static constexpr float kPopHighScale = 1.04f;
    static constexpr float kPopLowScale = 0.97f;
    static constexpr int kTextLines = 2;

    static UIDialog* create();
    static UIDialog* create(int type, vx::Ref* target, vx::ObjectSelector onSure, vx::ObjectSelector onCancel);
    bool init() override;
    virtual bool initWithType(int type, vx::Ref* target, vx::ObjectSelector onSure, vx::ObjectSelector onCancel);

    void updateLayer() override {}
    void initLayer() override;
    void setVisible(bool visible) override;

    void setUpgradeOrBuyInfo(int medal, int money);
    void setNormalDialogInfo(const char* picture);
    // A normal dialog's message as text in place of its picture: one or two
    // lines (capitals, digits and signs), centred.
    void setNormalDialogText(const std::string& line1, const std::string& line2 = "");
    // A notice: "sure" alone, in the middle, closes it.
    void showSureOnly();
    void setMessageVisible(bool title, bool message, bool message2);
    void show();
    void autoRemoveByPressed(bool autoRemove) { m_autoRemove = autoRemove; }

    void onSureBtnPressed(vx::Ref* sender);
    void onCancelBtnPressed(vx::Ref* sender);
    // While the dialog shows it takes the keys alone: Enter is "sure", Esc
    // "cancel" (as pressing the button would, when it takes touches).
    void onKeyDown(const std::string& key) override;

    int getDialogType() const { return m_dialogType; }
    bool isAutoRemove() const { return m_autoRemove; }
    vx::ui::Button* getSureButton() const { return m_sureBtn.get(); }
    vx::ui::Button* getCancelButton() const { return m_cancelBtn.get(); }
    vx::ui::ImageView* getTitle() const { return m_title.get(); }
    vx::ui::Widget* getMessage() const { return m_message.get(); }
    vx::ui::Panel* getMessage2() const { return m_message2.get(); }
    vx::ui::Widget* getBg() const { return m_bg.get(); }
    vx::ui::Widget* getTouchBg() const { return m_touchBg.get(); }
    vx::ui::LabelAtlasWidget* getTextLine(int index) const;

protected:
    ~UIDialog() override;

private:
    void pressed(vx::ObjectSelector callback, vx::Ref* sender);
    void setAtlasNumber(const char* name, int value);

    vx::RefPtr<vx::ui::Button> m_sureBtn;
    vx::RefPtr<vx::ui::Button> m_cancelBtn;
    vx::RefPtr<vx::ui::ImageView> m_title;
    vx::RefPtr<vx::ui::Widget> m_message;
    vx::RefPtr<vx::ui::Panel> m_message2;
    std::array<vx::RefPtr<vx::ui::LabelAtlasWidget>, kTextLines> m_text;
    int m_dialogType = -1;
    vx::RefPtr<vx::ui::Widget> m_bg;
    vx::RefPtr<vx::ui::Widget> m_touchBg;
    bool m_autoRemove = true;
    vx::Ref* m_target = nullptr; // weak, see above
    vx::ObjectSelector m_onSure = nullptr;
    vx::ObjectSelector m_onCancel = nullptr;
};
