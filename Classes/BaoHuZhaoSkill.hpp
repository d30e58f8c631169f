#pragma once
// The shield (skill 2). A child of the gaming layer (so pausing play pauses
// it) that follows the fighter every frame: two counter-rotating discs and a
// pulsing ring for kShieldTime, during which the fighter is in god mode
// (enemy bullets near it are absorbed) and the guarders' bullets fly
// kGuarderSpeedFactor times faster; at its end every enemy bullet dies.
//
// Ownership: the stage retains the shield for the whole stage; the shield
// retains its three sprites. The closing ring removes itself.
#include "SkillProtocol.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/sprites/Sprite.hpp"

class BaoHuZhaoSkill : public vx::Layer, public SkillProtocol {
public:
    static constexpr const char* kSheet = "pic/bisha.plist";
    static constexpr const char* kBlackRingFrame = "black_ring.png";
    static constexpr const char* kDiscFrame = "taiku.png";
    static constexpr const char* kRingFrame = "ring1.png";
    static constexpr vx::BlendFunc kBlackRingBlend = vx::BlendFunc::add();
    static constexpr vx::BlendFunc kInnerDiscBlend{vx::BlendFactor::DstColor, vx::BlendFactor::One};
    static constexpr vx::BlendFunc kOuterDiscBlend = vx::BlendFunc::add();
    static constexpr vx::BlendFunc kRingBlend = vx::BlendFunc::add();

    // Opening.
    static constexpr float kBlackRingStartScale = 3;
    static constexpr float kInnerDiscScale = 2;
    static constexpr float kOuterDiscScale = 1.5f;
    static constexpr float kFadeTime = 0.2f;
    static constexpr float kSpinPeriod = 1;
    static constexpr float kOuterSpin = -360;
    static constexpr float kInnerSpin = 360;
    // Holding: the black ring pulses.
    static constexpr float kHoldTime = 10;
    static constexpr float kPulseScale = 0.8f;
    static constexpr float kPulseHalf = 0.5f;
    // Closing ring.
    static constexpr float kRingStartScale = 0.5f;
    static constexpr float kRingEndScale = 8;
    static constexpr float kRingTime = 0.3f;
    static constexpr float kShieldTime = kFadeTime + kHoldTime + kRingTime;

    static constexpr float kGuarderSpeedFactor = 1.5f;

    static constexpr int kStepOpen = 0;
    static constexpr int kStepHold = 1;
    static constexpr int kStepClose = 2;
    static constexpr int kStepEffect = 3;

    static BaoHuZhaoSkill* create();
    bool init() override;
    void update(float dt) override;

    void start() override;
    void finish() override;
    void setStep(int step) override;
    // Enemy bullets die; enemies are not hurt.
    void skillEffect();

    vx::Sprite* getBlackRing() const { return m_blackRing.get(); }
    vx::Sprite* getInnerDisc() const { return m_innerDisc.get(); }
    vx::Sprite* getOuterDisc() const { return m_outerDisc.get(); }

private:
    void stepOpen();
    void stepHold();
    void stepClose();
    void stepEffect();
    void nextStepAfter(float seconds);

    vx::RefPtr<vx::Sprite> m_blackRing;
    vx::RefPtr<vx::Sprite> m_innerDisc;
    vx::RefPtr<vx::Sprite> m_outerDisc;
};
