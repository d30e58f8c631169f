#pragma once
// What the stage asks of a consumable skill: start it (from the HUD's skill
// button through the stage) and finish it (the skill's own last step, which
// hides it and tells the stage). A mix-in: not reference-counted by itself.
class SkillProtocol {
public:
    // Enemy bullets lie at this z or above in the stage's bullet batch; the
    // fighter's and guarders' lie below.
    static constexpr int kEnemyBulletMinZ = 0;

    virtual ~SkillProtocol() = default;

    virtual void start() = 0;
    virtual void finish() = 0;

    // The step machine both skills run: each step's animation starts the next.
    static constexpr int kStepIdle = -1;
    virtual void setStep(int step) = 0;
    void nextStep() { setStep(m_step + 1); }
    int getStep() const { return m_step; }

    // Every enemy bullet of the current stage that is not already dying is
    // gathered first, then each dies (dying takes it out of the batch).
    // Returns how many died.
    static int killEnemyBullets();

protected:
    int m_step = kStepIdle;
};
