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
#include <string>
#include <vector>

#include "BossBar.hpp"
#include "NumberLabel.hpp"
#include "StageEvents.hpp"
#include "UIBLayer.hpp"
#include "engine/labels/LabelAtlas.hpp"
#include "engine/progress/ProgressTimer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ImageView.hpp"

class UIGaming : public UIBLayer, public StageEvents {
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

    // A boss's bar sits under the top band, clear of the pause button; its
    // name shows under the warning while that blinks.
    static constexpr vx::Point kBossBarAt{40, 716};
    static constexpr vx::Point kBossNameAt{240, 462};
    static constexpr float kBossNameScale = 1.5f;

    // The stage-clear moment: a band across the middle with "YOU WIN!" and
    // "STAGE CLEAR", held until the result replaces the stage.
    static constexpr const char* kClearText = "STAGE CLEAR";
    static constexpr float kClearBandY = 330;
    static constexpr float kClearBandHeight = 140;
    static constexpr uint8_t kClearBandOpacity = 150;
    static constexpr float kClearWordsY = 425;
    static constexpr float kClearLineY = 365;
    static constexpr float kClearLineScale = 1.6f;
    static constexpr float kClearFadeIn = 0.3f;
    static constexpr float kClearPop = 1.15f;
    static constexpr int kClearZ = 50;

    // Damage carried from the last stage, told at the start under the banner.
    static constexpr vx::Point kCarriedAt{240, 340};
    static constexpr float kCarriedHold = 3;
    static constexpr float kCarriedFade = 0.5f;
    static constexpr unsigned kCarriedBarBlinks = 6;

    // Where the fighter, an enemy or an enemy bullet is under a part of the
    // HUD, that part fades to kSeeThrough of its opacity (and back once the
    // place is clear) over kSeeThroughFade seconds; nothing moves. The top
    // zone spans the band and the pause button.
    static constexpr float kSeeThrough = 0.3f;
    static constexpr float kSeeThroughFade = 0.15f;
    static constexpr float kTopZoneBottom = 688;
    static constexpr float kBulletPad = 6;
    static constexpr float kButtonPad = 6;
    static constexpr float kBossBarUnder = 22; // its name and pips

    static constexpr int kAdOnEnter = 1;
    static constexpr int kAdOnPause = 7;

    static UIGaming* create();
    bool init() override;
    void onEnter() override;
    void updateLayer() override {}
    void initLayer() override;

    // `immediate` shows the value at once; otherwise the label counts to it
    // at its rate. Money and score count by default, lives and charges jump.
    void setGoldNumber(int value, bool immediate = false) override;
    void setScoreNumber(int value, bool immediate = false) override;
    void setLifeNumber(int value, bool immediate = true) override;
    void setSkill1Count(int count, bool immediate = true) override;
    void setSkill2Count(int count, bool immediate = true) override;
    // The HUD shows no medals: the stage's calls change nothing.
    void setMedalCount(int count, bool immediate = false) override;
    void setBloodBar(int hp) override;
    void freezeCDT(bool freeze) override;
    void showDangerWarning(bool on) override;
    void showStageStartTips() override;
    // The held stage-clear moment; again while shown, nothing.
    void showStageClearTips() override;
    // A boss fight begins: its name under the warning, its bar under the band.
    void showBossBar(const std::string& name, const std::vector<BossBar::Form>& forms) override;
    void setBossProgress(int hpLeft, int form, int phase) override;
    void hideBossBar() override;
    // Tells the damage carried into the stage (hp of kMaxHp); nothing at full.
    void showCarriedDamage(int hp) override;
    // The carried-damage line's text ("" at full hp); the supply screen shows it too.
    static std::string carriedDamageText(int hp);
    void resetSkill1Btn();
    void resetSkill2Btn();

    bool skillButtonAccepts(int skill) const override;
    void pressSkillButton(int skill) override;

    void onPauseBtnPressed(vx::Ref* sender);
    void onSkill1BtnPressed(vx::Ref* sender);
    void onSkill2BtnPressed(vx::Ref* sender);

    // Desktop shortcuts: Esc or P pause and resume, X the bomb, C the shield.
    void onKeyDown(const std::string& key) override;
    // Fades the parts of the HUD with something under them.
    void update(float dt) override;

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
    BossBar* getBossBar() const { return m_bossBar.get(); }
    vx::LabelAtlas* getBossNameLabel() const { return m_bossName.get(); }
    vx::Node* getStageClearPanel() const { return m_clearPanel.get(); }
    vx::LabelAtlas* getCarriedDamageLabel() const { return m_carried.get(); }
    // The see-through zones: 0 the top (band and pause button), 1 the bomb
    // button, 2 the shield button, 3 the boss bar. Their level: 1 opaque ..
    // kSeeThrough. The boss bar does not fade for enemies: its boss is
    // under it the whole fight.
    static constexpr int kZoneTop = 0;
    static constexpr int kZoneSkill1 = 1;
    static constexpr int kZoneSkill2 = 2;
    static constexpr int kZoneBossBar = 3;
    static constexpr int kZoneCount = 4;
    float getZoneLevel(int zone) const { return m_zones[zone].level; }
    vx::Rect getZoneArea(int zone) const { return m_zones[zone].area; }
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
    void buildBossParts();
    void buildZones();
    // Marks each zone that has the fighter, an enemy or an enemy bullet under it.
    void findCoveredZones(bool covered[]) const;

    struct Faded {
        vx::RefPtr<vx::Node> node;
        uint8_t opacity; // its own, at level 1
    };
    struct Zone {
        vx::Rect area;
        std::vector<Faded> nodes;
        float level = 1;
    };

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
    vx::RefPtr<BossBar> m_bossBar;
    vx::RefPtr<vx::LabelAtlas> m_bossName;
    vx::RefPtr<vx::Node> m_clearPanel;
    vx::RefPtr<vx::LabelAtlas> m_carried;
    Zone m_zones[kZoneCount];
};
