/*
 * Runs the bomb as four steps: flash with a first ring, curtain, second ring, effect. start enters
 * the chain through nextStep, and the action of a ring or of the curtain calls nextStep when its
 * animation is over, so the pictures set the pace: 0.2 + 1.0 + 0.2 = 1.4 seconds. Play is frozen
 * in the first step and released in the last, just before the damage is dealt and finish hides the
 * layer.
 */
#include "BiShaSkill.hpp"

#include "Airframe.hpp"
#include "GameWorld.hpp"
#include "ObjectLayer.hpp"
#include "RemoveSelfAndClean.hpp"
#include "StageScene.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Action.hpp"
#include "engine/sprites/SpriteFrame.hpp"

namespace {

constexpr size_t kEnemyReserve = 128;

vx::LayerColor* makeColorLayer(vx::Color4B color, vx::BlendFunc blend)
{
    vx::LayerColor* layer = vx::LayerColor::create(color);
    if (layer)
        layer->setBlendFunc(blend);
    return layer;
}

} // namespace

BiShaSkill* BiShaSkill::create() { return vx::createAutoreleased<BiShaSkill>(); }

bool BiShaSkill::init()
{
    if (!vx::Layer::init())
        return false;
    vx::SpriteFrameCache::shared().addSpriteFramesWithFile(kSheet);
    m_flashLayer = makeColorLayer(kFlashColor, kFlashBlend);
    m_invertLayer = makeColorLayer(kInvertColor, kInvertBlend);
    m_bandLayer = vx::LayerColor::create(kBandColor, kBandSize.width, kBandSize.height);
    if (!m_flashLayer || !m_invertLayer || !m_bandLayer)
        return false;
    m_bandLayer->setBlendFunc(kInvertBlend);
    m_bandLayer->ignoreAnchorPointForPosition(false);
    m_bandLayer->setAnchorPoint({0.5f, 0.5f});
    m_bandLayer->setPosition(kBandCentre);
    m_bandLayer->setVisible(false);
    addChild(m_flashLayer);
    addChild(m_invertLayer);
    addChild(m_bandLayer);
    // Clearing a vector keeps its capacity, so this room serves each later use; more than 128
    // enemies only make it grow.
    m_struckEnemies.reserve(kEnemyReserve);
    setVisible(false);
    return true;
}

void BiShaSkill::start()
{
    setVisible(true);
    m_step = kStepIdle;
    nextStep();
}

void BiShaSkill::finish()
{
    setVisible(false);
    if (StageScene* stage = StageScene::current())
        stage->useSkill1(false);
}

void BiShaSkill::setStep(int step)
{
    m_step = step;
    switch (step) {
    case kStepFlash: stepFlash(); break;
    case kStepCurtain: stepCurtain(); break;
    case kStepSecondRing: stepSecondRing(); break;
    case kStepEffect: stepEffect(); break;
    default: VX_LOG_WARN("BiShaSkill: no step %d", step); break;
    }
}

void BiShaSkill::runRing(const char* frame)
{
    vx::Sprite* ring = vx::Sprite::createWithSpriteFrameName(frame);
    if (!ring) {
        // The steps must go on without the picture.
        VX_LOG_WARN("BiShaSkill: frame '%s' of '%s' missing; the ring is drawn empty", frame, kSheet);
        ring = vx::Sprite::create();
    }
    StageScene* stage = StageScene::current();
    // The position is read once, so the ring stays where the fighter was when the step began.
    ring->setPosition(stage ? stage->getPlayerPosition() : kBandCentre);
    ring->setScale(kRingStartScale);
    ring->setBlendFunc(kRingBlend);
    addChild(ring);
    // Both ring steps end through this callback, so a ring that never ran would leave the bomb
    // stuck and play frozen.
    ring->runAction(vx::Sequence::create({vx::ScaleTo::create(kRingTime, kRingEndScale),
                                          vx::CallFunc::create([this] { nextStep(); }), RemoveSelfAndClean::create()}));
}

// Reduced flash: the bomb runs its steps with neither the white flash nor
// the inverting curtain shown.
bool BiShaSkill::showsFlash() { return !GameWorld::currentOptions().reducedFlash; }

void BiShaSkill::stepFlash()
{
    m_flashLayer->setVisible(showsFlash());
    m_invertLayer->setVisible(false);
    m_bandLayer->setVisible(false);
    runRing(kRing1Frame);
    // Must be paired with the release in stepEffect, which the chain reaches only if each step
    // calls nextStep.
    if (StageScene* stage = StageScene::current())
        stage->biShaFreeze(true);
}

void BiShaSkill::stepCurtain()
{
    // The last use left the layer at width scale 0, so without this a second curtain would not be
    // seen.
    m_invertLayer->setScaleX(1);
    m_invertLayer->setVisible(showsFlash());
    // Only the width changes: it waits until 0.2, narrows to a tenth by 0.4, holds until 0.8 and
    // is gone at 1.0 seconds. The action also runs on a hidden layer, so reduced flash keeps the
    // same timing.
    m_invertLayer->runAction(vx::Sequence::create({
        vx::DelayTime::create(kCurtainWait),
        vx::ScaleTo::create(kCurtainClose, kCurtainBandScale, 1),
        vx::DelayTime::create(kCurtainHold),
        vx::ScaleTo::create(kCurtainVanish, 0, 1),
        vx::CallFunc::create([this] { nextStep(); }),
    }));
}

void BiShaSkill::stepSecondRing() { runRing(kRing2Frame); }

void BiShaSkill::stepEffect()
{
    m_flashLayer->setVisible(false);
    m_invertLayer->setVisible(false);
    m_bandLayer->setVisible(false);
    if (StageScene* stage = StageScene::current())
        stage->biShaFreeze(false);
    skillEffect();
    finish();
}

void BiShaSkill::skillEffect()
{
    killEnemyBullets();
    StageScene* stage = StageScene::current();
    ObjectLayer* objects = stage ? stage->getObjectLayer() : nullptr;
    if (!objects)
        return;
    // Gathered first: a dying enemy may leave the layer, and so the list.
    for (Airframe* enemy : objects->getEnemies())
        if (!enemy->isDead())
            m_struckEnemies.emplace_back(enemy);
    // The list holds references, so an enemy that leaves the layer when hurt stays valid until the
    // loop is done.
    for (auto& enemy : m_struckEnemies)
        enemy->hurtByPower(kPower);
    // Lets go of the enemies now; otherwise the dead ones would be kept in memory until the next
    // bomb.
    m_struckEnemies.clear();
}
