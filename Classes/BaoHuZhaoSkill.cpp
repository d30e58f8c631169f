/*
 * Runs the shield as a chain of timed steps. start clears old actions and calls nextStep, setStep
 * runs the step it is given, and the opening, holding and closing steps each reach nextStep from
 * an action that ends. The last step clears the enemy bullets and calls finish, which takes back
 * the god mode and the guarder speeds that start applied. By its constants the chain lasts 0.2 +
 * 10 + 0.3 = 10.5 seconds.
 */
#include "BaoHuZhaoSkill.hpp"

#include "BulletModel.hpp"
#include "Fighter.hpp"
#include "Guarder.hpp"
#include "RemoveSelfAndClean.hpp"
#include "StageScene.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Action.hpp"
#include "engine/sprites/SpriteFrame.hpp"

namespace {

constexpr uint8_t kOpaque = 255;
constexpr uint8_t kClear = 0;

// The shield keeps running its steps when a picture is missing.
vx::Sprite* makeSprite(const char* frame, const char* sheet, vx::BlendFunc blend)
{
    vx::Sprite* sprite = vx::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) {
        VX_LOG_WARN("BaoHuZhaoSkill: frame '%s' of '%s' missing; drawn empty", frame, sheet);
        // Even an empty sprite can run actions, and the closing ring's action is what calls
        // nextStep.
        sprite = vx::Sprite::create();
    }
    if (sprite)
        sprite->setBlendFunc(blend);
    return sprite;
}

// Both guarders' bullet speeds, multiplied at the start and divided at the end.
// The end divides what the start multiplied, giving the speeds back.
void scaleGuarderBullets(const StageScene& stage, bool restore)
{
    constexpr float factor = BaoHuZhaoSkill::kGuarderSpeedFactor;
    for (Guarder* guarder : {stage.getGuarder1(), stage.getGuarder2()}) {
        BulletModel* model = guarder ? guarder->getBulletModel() : nullptr;
        if (!model)
            continue;
        // No original speed is saved, so each restore needs exactly one scaling before it: 200
        // becomes 300, then 200 again, but a second restore would leave about 133.
        const float speed = model->getBulletSpeed();
        model->setBulletSpeed(restore ? speed / factor : speed * factor);
    }
}

// Sets the state the opening animates from: FadeTo starts at the current opacity, and the black
// ring's pulse has changed its scale in an earlier run.
void showAt(vx::Sprite& sprite, float scale)
{
    sprite.setVisible(true);
    sprite.setOpacity(kClear);
    sprite.setScale(scale);
}

} // namespace

BaoHuZhaoSkill* BaoHuZhaoSkill::create() { return vx::createAutoreleased<BaoHuZhaoSkill>(); }

bool BaoHuZhaoSkill::init()
{
    if (!vx::Layer::init())
        return false;
    vx::SpriteFrameCache::shared().addSpriteFramesWithFile(kSheet);
    m_blackRing = makeSprite(kBlackRingFrame, kSheet, kBlackRingBlend);
    m_innerDisc = makeSprite(kDiscFrame, kSheet, kInnerDiscBlend);
    m_outerDisc = makeSprite(kDiscFrame, kSheet, kOuterDiscBlend);
    if (!m_blackRing || !m_innerDisc || !m_outerDisc)
        return false;
    // The ring is drawn on top.
    addChild(m_outerDisc);
    addChild(m_innerDisc);
    addChild(m_blackRing);
    setVisible(false);
    scheduleUpdate();
    return true;
}

void BaoHuZhaoSkill::update(float)
{
    if (StageScene* stage = StageScene::current())
        setPosition(stage->getPlayerPosition());
}

void BaoHuZhaoSkill::start()
{
    setVisible(true);
    m_step = kStepIdle;
    // The spins and the pulse repeat forever and finish does not stop them, so they are ended here
    // before the new run adds its own.
    m_blackRing->stopAllActions();
    m_innerDisc->stopAllActions();
    m_outerDisc->stopAllActions();
    // Cancels a waiting nextStepAfter, which would otherwise push the new run on too early.
    stopAllActions();
    nextStep();
    StageScene* stage = StageScene::current();
    if (!stage)
        return;
    if (Fighter* fighter = stage->getPlayer())
        fighter->enableGodMode(true);
    scaleGuarderBullets(*stage, false);
}

void BaoHuZhaoSkill::finish()
{
    setVisible(false);
    StageScene* stage = StageScene::current();
    if (!stage)
        return;
    if (Fighter* fighter = stage->getPlayer())
        fighter->enableGodMode(false);
    scaleGuarderBullets(*stage, true);
    stage->useSkill2(false);
}

void BaoHuZhaoSkill::setStep(int step)
{
    m_step = step;
    switch (step) {
    case kStepOpen: stepOpen(); break;
    case kStepHold: stepHold(); break;
    case kStepClose: stepClose(); break;
    case kStepEffect: stepEffect(); break;
    default: VX_LOG_WARN("BaoHuZhaoSkill: no step %d", step); break;
    }
}

void BaoHuZhaoSkill::nextStepAfter(float seconds)
{
    runAction(vx::Sequence::create({vx::DelayTime::create(seconds), vx::CallFunc::create([this] { nextStep(); })}));
}

void BaoHuZhaoSkill::stepOpen()
{
    showAt(*m_blackRing, kBlackRingStartScale);
    showAt(*m_innerDisc, kInnerDiscScale);
    showAt(*m_outerDisc, kOuterDiscScale);
    m_outerDisc->runAction(vx::FadeTo::create(kFadeTime, kOpaque));
    // A full turn ends at the angle it began, so the repeat shows no jump.
    m_outerDisc->runAction(vx::RepeatForever::create(vx::RotateBy::create(kSpinPeriod, kOuterSpin)));
    m_innerDisc->runAction(vx::FadeTo::create(kFadeTime, kOpaque));
    m_innerDisc->runAction(vx::RepeatForever::create(vx::RotateBy::create(kSpinPeriod, kInnerSpin)));
    m_blackRing->runAction(vx::FadeTo::create(kFadeTime, kOpaque));
    m_blackRing->runAction(vx::ScaleTo::create(kFadeTime, 1));
    nextStepAfter(kFadeTime);
}

void BaoHuZhaoSkill::stepHold()
{
    // The pulse starts from scale 1, where the opening left the ring, and takes 1 second, so it
    // beats ten times during the hold.
    m_blackRing->runAction(vx::RepeatForever::create(
        vx::Sequence::create({vx::ScaleTo::create(kPulseHalf, kPulseScale), vx::ScaleTo::create(kPulseHalf, 1)})));
    nextStepAfter(kHoldTime);
}

void BaoHuZhaoSkill::stepClose()
{
    m_blackRing->runAction(vx::FadeTo::create(kFadeTime, kClear));
    m_innerDisc->runAction(vx::FadeTo::create(kFadeTime, kClear));
    m_outerDisc->runAction(vx::FadeTo::create(kFadeTime, kClear));
    vx::Sprite* ring = makeSprite(kRingFrame, kSheet, kRingBlend);
    ring->setScale(kRingStartScale);
    addChild(ring);
    // The closing ring times this step: it outlasts the 0.2 second fades by 0.1, and god mode
    // holds until it ends. Removal comes after the callback, since cleaning up the ring first
    // could stop its action before nextStep is called.
    ring->runAction(vx::Sequence::create({vx::ScaleTo::create(kRingTime, kRingEndScale),
                                          vx::CallFunc::create([this] { nextStep(); }), RemoveSelfAndClean::create()}));
}

void BaoHuZhaoSkill::stepEffect()
{
    // The bullets go first, while the fighter is still in god mode; finish then ends that
    // protection.
    skillEffect();
    finish();
}

void BaoHuZhaoSkill::skillEffect() { killEnemyBullets(); }
