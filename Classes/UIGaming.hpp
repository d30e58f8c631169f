#pragma once
// The layer drawn over a running stage: money, score and spare lives as
// counting digit labels, the fighter's hit-point bar, the two skill buttons
// with their charge counts and cool-down sweeps, the pause button, a blinking
// danger warning and the sliding stage-start and stage-clear banners. The
// stage drives it; its buttons (and the desktop shortcuts, docs/hud.md) call
// back into StageScene::current().
//
// Ownership: the widgets, labels, timers and the pause layer are retained
// from init() for the HUD's life; each is null where the layout lacks it,
// and operations on it are then skipped. One HUD per stage, destroyed with
// it. While in the running scene the HUD is a keyboard delegate.
#include "NumberLabel.hpp"
#include "UIBLayer.hpp"
#include "engine/progress/ProgressTimer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ImageView.hpp"

class UIGaming : public UIBLayer {
public:
    static constexpr const char* kLayoutFile = "UI/UIGaming.ExportJson";
    static constexpr const char* kHudDigits = "UI/zi_11x19.png";
    static constexpr unsigned kHudGlyphWidth = 11;
    static constexpr unsigned kHudGlyphHeight = 19;
    static constexpr const char* kSkillDigits = "UI/zi_14x23.png";
    static constexpr unsigned kSkillGlyphWidth = 14;
    static constexpr unsigned kSkillGlyphHeight = 23;
    static constexpr const char* kInitialDigits = "0123456789:";
    static constexpr float kScoreRate = 5000;
    static constexpr vx::Point kSkillCountOffset{0, -35};
    static constexpr vx::Point kSkillCountAnchor{0.5f, 0};

    static constexpr const char* kSkill1Sweep = "e_3.png";
    static constexpr const char* kSkill2Sweep = "e_2.png";
    static constexpr uint8_t kSweepOpacity = 150;
    static constexpr float kSweepStartPercent = 99.9f;
    static constexpr float kSweepEndPercent = 1;
    static constexpr float kSkill1CoolDown = 3;
    static constexpr float kSkill2CoolDown = 12;
    static constexpr vx::Color3B kSkillReady{255, 255, 255};
    static constexpr vx::Color3B kSkillEmpty{166, 166, 166};

    static constexpr int kMaxHp = 5;
    static constexpr float kBloodSeconds = 0.2f;
    static constexpr vx::Color3B kBloodHigh{0, 255, 0};
    static constexpr vx::Color3B kBloodMiddle{255, 255, 102};
    static constexpr vx::Color3B kBloodLow{255, 0, 0};

    static constexpr float kDangerSeconds = 2;
    static constexpr unsigned kDangerBlinks = 5;

    static constexpr vx::Point kBannerStart{630, 400};
    static constexpr vx::Point kBannerRest{150, 400};
    static constexpr vx::Point kBannerEnd{-90, 400};
    static constexpr float kBannerGap = 10;
    static constexpr float kBannerDelay = 0.2f;
    static constexpr float kBannerMove = 0.2f;
    static constexpr float kBannerHold = 1;

    static constexpr int kAdOnEnter = 1;
    static constexpr int kAdOnPause = 7;

    static UIGaming* create();
    bool init() override;
    void onEnter() override;
    void updateLayer() override {}
    void initLayer() override;

    // `immediate` shows the value at once; otherwise the label counts to it
    // at its rate. Money and score count by default, lives and charges jump.
    void setGoldNumber(int value, bool immediate = false);
    void setScoreNumber(int value, bool immediate = false);
    void setLifeNumber(int value, bool immediate = true);
    void setSkill1Count(int count, bool immediate = true);
    void setSkill2Count(int count, bool immediate = true);
    // The HUD shows no medals: the stage's calls change nothing.
    void setMedalCount(int count, bool immediate = false);
    void setBloodBar(int hp);
    void freezeCDT(bool freeze);
    void showDangerWarning(bool on);
    void showStageStartTips();
    void showStageClearTips();
    void resetSkill1Btn();
    void resetSkill2Btn();

    void onPauseBtnPressed(vx::Ref* sender);
    void onSkill1BtnPressed(vx::Ref* sender);
    void onSkill2BtnPressed(vx::Ref* sender);

    // Desktop shortcuts: Esc or P pause and resume, X the bomb, C the shield.
    void onKeyDown(const std::string& key) override;

    // ---- parts, for the stage and tests ----
    vx::ui::ImageView* getBloodBar() const { return m_blood.get(); }
    vx::ui::ImageView* getDangerWarning() const { return m_dangerous.get(); }
    NumberLabel* getMoneyLabel() const { return m_moneyLabel.get(); }
    NumberLabel* getScoreLabel() const { return m_scoreLabel.get(); }
    NumberLabel* getLifeLabel() const { return m_lifeLabel.get(); }
    NumberLabel* getSkill1CountLabel() const { return m_skill1CountLabel.get(); }
    NumberLabel* getSkill2CountLabel() const { return m_skill2CountLabel.get(); }
    vx::ProgressTimer* getSkill1Timer() const { return m_skill1Timer.get(); }
    vx::ProgressTimer* getSkill2Timer() const { return m_skill2Timer.get(); }
    vx::ui::Button* getPauseButton() const { return m_pauseBtn.get(); }
    vx::ui::Button* getSkill1Button() const { return m_skill1Btn.get(); }
    vx::ui::Button* getSkill2Button() const { return m_skill2Btn.get(); }
    vx::Layer* getPauseLayer() const { return m_pauseLayer.get(); }
    // True while the stage's pause has stopped play (not the bomb's freeze).
    bool isGamePaused() const;

protected:
    ~UIGaming() override;

private:
    vx::RefPtr<NumberLabel> replacePlaceholder(vx::ui::Widget* placeholder);
    void setUpSkillButton(vx::ui::Button* button, const char* sweep, vx::ObjectSelector handler,
                          vx::RefPtr<vx::ProgressTimer>& timer, vx::RefPtr<NumberLabel>& countLabel);
    void setSkillCount(vx::ui::Button* button, NumberLabel* label, int count, bool immediate);
    void startCoolDown(vx::ui::Button* button, vx::ProgressTimer* timer, float seconds, void (UIGaming::*reset)());
    void resetSkillBtn(vx::ui::Button* button, vx::ProgressTimer* timer, int item);
    void showBanner(const char* first, const char* second);
    bool acceptsTouch(const vx::ui::Widget* button) const;
    void togglePause();

    vx::RefPtr<vx::ui::ImageView> m_blood;
    vx::RefPtr<vx::ui::ImageView> m_dangerous;
    vx::RefPtr<vx::ui::Widget> m_money;
    vx::RefPtr<vx::ui::Widget> m_score;
    vx::RefPtr<vx::ui::Widget> m_life;
    vx::RefPtr<NumberLabel> m_moneyLabel;
    vx::RefPtr<NumberLabel> m_scoreLabel;
    vx::RefPtr<NumberLabel> m_lifeLabel;
    vx::RefPtr<NumberLabel> m_skill1CountLabel;
    vx::RefPtr<NumberLabel> m_skill2CountLabel;
    vx::RefPtr<vx::ProgressTimer> m_skill1Timer;
    vx::RefPtr<vx::ProgressTimer> m_skill2Timer;
    vx::RefPtr<vx::ui::Button> m_pauseBtn;
    vx::RefPtr<vx::ui::Button> m_skill1Btn;
    vx::RefPtr<vx::ui::Button> m_skill2Btn;
    vx::RefPtr<vx::Layer> m_pauseLayer;
};
