#pragma once
// What a running stage tells the screen over it: money, score, lives, skill
// charges, hit points, medals, the cool-down freeze, warnings, banners and
// the boss's bar. The runtime (the stage, the fighter, the autopilot) talks
// to this, never to a screen, so that the screens stay above the runtime;
// the HUD (`UIGaming`) implements it.
//
// `immediate` shows a value at once; otherwise its label counts to it.
//
// Ownership: none. The stage keeps the HUD that implements this; the
// pointer it hands out lives as long as the stage.
#include <string>
#include <vector>

#include "BossBar.hpp"

class StageEvents {
public:
    // The two skills, as their buttons number them.
    static constexpr int kSkillBomb = 1;
    static constexpr int kSkillShield = 2;

    virtual void setGoldNumber(int value, bool immediate) = 0;
    virtual void setScoreNumber(int value, bool immediate) = 0;
    virtual void setLifeNumber(int value, bool immediate) = 0;
    virtual void setSkill1Count(int count, bool immediate) = 0;
    virtual void setSkill2Count(int count, bool immediate) = 0;
    virtual void setMedalCount(int count, bool immediate) = 0;
    virtual void setBloodBar(int hp) = 0;
    virtual void freezeCDT(bool freeze) = 0;
    virtual void showDangerWarning(bool on) = 0;
    virtual void showStageStartTips() = 0;
    virtual void showStageClearTips() = 0;
    virtual void showBossBar(const std::string& name, const std::vector<BossBar::Form>& forms) = 0;
    virtual void setBossProgress(int hpLeft, int form, int phase) = 0;
    virtual void hideBossBar() = 0;
    virtual void showCarriedDamage(int hp) = 0;

    // Whether the skill's button would take a finger's touch now, and that
    // touch: the autopilot presses the buttons the way a player does.
    virtual bool skillButtonAccepts(int skill) const = 0;
    virtual void pressSkillButton(int skill) = 0;

protected:
    StageEvents() = default;
    StageEvents(const StageEvents&) = default;
    StageEvents& operator=(const StageEvents&) = default;
    ~StageEvents() = default;
};
