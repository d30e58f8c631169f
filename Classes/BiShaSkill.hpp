#pragma once
// The screen-clearing bomb (skill 1). A child of the stage itself, above the
// gaming layer, so it keeps running while it freezes play: a flash, an
// inverting curtain that closes into a band, two expanding rings, then every
// enemy bullet dies and every living enemy takes kPower damage.
//
// Ownership: the stage retains the bomb for the whole stage; the bomb retains
// its three colour layers. The rings are children that remove themselves.
#include <vector>

#include "SkillProtocol.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/sprites/Sprite.hpp"

class Airframe;

class BiShaSkill : public vx::Layer, public SkillProtocol {
public:
    static constexpr const char* kSheet = "pic/bisha.plist";
    static constexpr const char* kRing1Frame = "ring1.png";
    static constexpr const char* kRing2Frame = "ring2.png";
    static constexpr vx::Color4B kFlashColor{255, 255, 255, 64};
    static constexpr vx::Color4B kInvertColor{255, 255, 255, 64};
    static constexpr vx::Color4B kBandColor{255, 255, 0, 64};
    static constexpr vx::Size kBandSize{64, 800};
    static constexpr vx::Point kBandCentre{240, 400};
    static constexpr vx::BlendFunc kFlashBlend{vx::BlendFactor::DstColor, vx::BlendFactor::One};
    static constexpr vx::BlendFunc kInvertBlend{vx::BlendFactor::OneMinusDstColor, vx::BlendFactor::OneMinusDstColor};
    static constexpr vx::BlendFunc kRingBlend = vx::BlendFunc::add();
    static constexpr float kRingStartScale = 0.5f;
    static constexpr float kRingEndScale = 8;
    static constexpr float kRingTime = 0.2f;
    // The curtain: wait, close to a band, hold, vanish (1.0 s in all).
    static constexpr float kCurtainWait = 0.2f;
    static constexpr float kCurtainClose = 0.2f;
    static constexpr float kCurtainBandScale = 0.1f;
    static constexpr float kCurtainHold = 0.4f;
    static constexpr float kCurtainVanish = 0.2f;
    static constexpr int kPower = 5000;
    static constexpr int kStepFlash = 0;
    static constexpr int kStepCurtain = 1;
    static constexpr int kStepSecondRing = 2;
    static constexpr int kStepEffect = 3;

    static BiShaSkill* create();
    bool init() override;

    void start() override;
    void finish() override;
    void setStep(int step) override;
    // Enemy bullets die; every living enemy takes kPower.
    void skillEffect();

    vx::LayerColor* getFlashLayer() const { return m_flashLayer.get(); }
    vx::LayerColor* getInvertLayer() const { return m_invertLayer.get(); }
    vx::LayerColor* getBandLayer() const { return m_bandLayer.get(); }

private:
    void stepFlash();
    static bool showsFlash();
    void stepCurtain();
    void stepSecondRing();
    void stepEffect();
    // A ring at the fighter that grows, starts the next step, and removes itself.
    void runRing(const char* frame);

    vx::RefPtr<vx::LayerColor> m_flashLayer;
    vx::RefPtr<vx::LayerColor> m_invertLayer;
    vx::RefPtr<vx::LayerColor> m_bandLayer;
    std::vector<vx::RefPtr<Airframe>> m_struckEnemies; // filled and emptied by skillEffect
};
