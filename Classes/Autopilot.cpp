#include "Autopilot.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "Airframe.hpp"
#include "Bullet.hpp"
#include "DropGoodsPool.hpp"
#include "Fighter.hpp"
#include "MathHelper.hpp"
#include "ObjectLayer.hpp"
#include "StageScene.hpp"
#include "UIGaming.hpp"
#include "engine/base/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/ui/Widget.hpp"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFramesPerSecond = 60;

// A bullet's heading (clockwise screen degrees) as a unit vector, y up.
vx::Point headingVector(float clockwiseDegrees)
{
    const float radians = MathHelper::Degrees_CW2CCW(clockwiseDegrees) * kPi / 180.0f;
    return {std::cos(radians), std::sin(radians)};
}

// The first candidate stands still; then full steps all round, then half steps.
std::array<vx::Point, Autopilot::kCandidateCount> makeCandidates()
{
    std::array<vx::Point, Autopilot::kCandidateCount> moves{};
    size_t next = 1;
    for (int i = 0; i < Autopilot::kDirections; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / Autopilot::kDirections;
        moves[next++] = vx::Point{std::cos(a), std::sin(a)} * Autopilot::kMaxStep;
    }
    for (int i = 0; i < Autopilot::kHalfStepDirections; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / Autopilot::kHalfStepDirections;
        moves[next++] = vx::Point{std::cos(a), std::sin(a)} * (Autopilot::kMaxStep * 0.5f);
    }
    return moves;
}

const std::vector<Airframe*> kNoEnemies;

// Sample s lies 1 + 2s frames ahead.
constexpr float sampleFrames(int s) { return static_cast<float>(1 + s * Autopilot::kFramesPerSample); }
constexpr float sampleTime(int s) { return sampleFrames(s) * Autopilot::kFrame; }

const std::string& nodeName()
{
    static const std::string name = Autopilot::kNodeName;
    return name;
}

} // namespace

Autopilot* Autopilot::create() { return vx::createAutoreleased<Autopilot>(); }

Autopilot* Autopilot::attachTo(StageScene* stage)
{
    vx::Layer* gaming = stage ? stage->getGamingLayer() : nullptr;
    if (!gaming)
        return nullptr;
    if (auto* existing = dynamic_cast<Autopilot*>(gaming->getChildByName(nodeName())))
        return existing;
    Autopilot* pilot = create();
    if (!pilot)
        return nullptr;
    pilot->setName(nodeName());
    gaming->addChild(pilot);
    VX_LOG_INFO("autopilot on");
    return pilot;
}

bool Autopilot::skillButtonAccepts(const UIGaming* hud, int skill)
{
    if (!hud || !hud->isRunning())
        return false;
    const vx::ui::Button* button = skill == kSkillBomb ? hud->getSkill1Button() : hud->getSkill2Button();
    return button && button->isTouchEnabled() && vx::ui::isVisibleInTree(button);
}

bool Autopilot::init()
{
    if (!vx::Node::init())
        return false;
    m_candidates = makeCandidates();
    m_futures.reserve(kReservedThreats * kSamples);
    m_window = vx::Director::shared().getWinSize();
    scheduleUpdateWithPriority(kUpdatePriority);
    return true;
}

void Autopilot::update(float)
{
    StageScene* stage = StageScene::current();
    Fighter* fighter = stage ? stage->getPlayer() : nullptr;
    if (!fighter || stage->isGameOver())
        return;
    noteHits(*fighter);
    if (fighter->isDead() || fighter->getLockTime() > 0)
        return;
    ++m_framesSteered;
    gatherThreats(*stage, *fighter);

    const vx::Point from = fighter->getPosition();
    const vx::Point goal = chooseGoal(*stage, from);
    float bestScore = -FLT_MAX;
    vx::Point bestMove;
    Outcome best;
    bool allImminent = true;
    for (const vx::Point& candidate : m_candidates) {
        const vx::Point step = boundedStep(from, candidate);
        const Outcome outcome = evaluate(from, step);
        allImminent = allImminent && outcome.imminentHit;
        const float score = outcome.clearance * kSafetyWeight - (from + step).distance(goal);
        if (score > bestScore) {
            bestScore = score;
            bestMove = step;
            best = outcome;
        }
    }
    m_lastClearance = best.clearance;
    m_cornered = allImminent;
    if (allImminent && useSkill(*stage, *fighter))
        return;
    if (!(bestMove == vx::Point{}))
        fighter->moveBy(bestMove);
}

// A hit shows as a fresh invincibility on a live fighter; a death as the dead flag rising.
void Autopilot::noteHits(const Fighter& fighter)
{
    const float invincible = fighter.getInvincibleTime();
    if (fighter.isDead() && !m_wasDead) {
        ++m_hits;
        ++m_deaths;
    } else if (!fighter.isDead() && !m_wasDead && invincible > m_lastInvincible) {
        ++m_hits;
    }
    m_wasDead = fighter.isDead();
    m_lastInvincible = invincible;
}

// Enemy bullets still flying that could come within reach in the look-ahead,
// in the fighter's parent space (the layers of a stage share one origin and
// scale; the offset between them is taken once a frame).
void Autopilot::gatherThreats(const StageScene& stage, const Fighter& fighter)
{
    m_futures.clear();
    m_threatCount = 0;
    const vx::SpriteBatchNode* batch = stage.getBulletBatch();
    const vx::Node* space = fighter.getParent();
    if (!batch || !space)
        return;
    const vx::Point offset = batch->convertToWorldSpace({}) - space->convertToWorldSpace({});
    const vx::Point at = fighter.getPosition();
    constexpr float kHorizon = kSamples * kFramesPerSample * kFrame;
    const float fighterReach = kMaxStep * kFramesPerSecond * kHorizon;
    for (const auto& child : batch->getChildren()) {
        if (child->getZOrder() < 0)
            continue; // the fighter's and guarders' shots
        const auto* bullet = dynamic_cast<const Bullet*>(child.get());
        if (!bullet || bullet->getDied() || bullet->getState() != BulletStates::Flying)
            continue;
        Threat threat;
        threat.position = bullet->getPosition() + offset;
        threat.velocity = headingVector(bullet->getSpeedDirection()) * bullet->getSpeed();
        threat.acceleration = headingVector(bullet->getAccelerationDirection()) * bullet->getAcceleration();
        const float reach = threat.velocity.length() * kHorizon +
                            0.5f * threat.acceleration.length() * kHorizon * kHorizon + fighterReach + kSafeClearance +
                            Fighter::kHitRadius;
        if (threat.position.distance(at) > reach)
            continue;
        ++m_threatCount;
        for (int s = 0; s < kSamples; ++s)
            m_futures.push_back(threat.at(sampleTime(s)));
    }
}

// The nearest star while the last frame was safe, else low under an enemy
// within reach of the fighter's fire.
vx::Point Autopilot::chooseGoal(const StageScene& stage, vx::Point from) const
{
    if (m_lastClearance >= kSafeClearance && DropGoodsPool::exists()) {
        float nearest = FLT_MAX;
        vx::Point star;
        for (const auto& object : DropGoodsPool::shared()->getArray()) {
            const auto* goods = static_cast<const DropGoods*>(object.get());
            if (!goods || !goods->getParent() || goods->isCaught())
                continue;
            const float d = goods->getPosition().distance(from);
            if (d < nearest) {
                nearest = d;
                star = goods->getPosition();
            }
        }
        if (nearest < FLT_MAX)
            return clampToPlayfield(star);
    }
    // The weakest enemy first (it dies soonest; a boss's escorts before the
    // boss), the lowest among equals. Enemies just above the screen count
    // too: the fighter's shots fly on until 50 units beyond the top edge.
    const ObjectLayer* objects = stage.getObjectLayer();
    const float reachTop = m_window.height + Bullet::kOffScreenMargin;
    const Airframe* target = nullptr;
    for (const Airframe* enemy : objects ? objects->getEnemies() : kNoEnemies) {
        if (enemy->isDead())
            continue;
        const vx::Point p = enemy->getPosition();
        if (p.x < 0 || p.x > m_window.width || p.y > reachTop)
            continue;
        if (!target || enemy->getHP() < target->getHP() ||
            (enemy->getHP() == target->getHP() && p.y < target->getPositionY()))
            target = enemy;
    }
    const float x = target ? target->getPositionX() : m_window.width * 0.5f;
    return clampToPlayfield({x, kHomeY});
}

// The fighter keeps moving by `step` a frame (stopped by the playfield's
// edges) while each bullet follows its velocity and acceleration.
Autopilot::Outcome Autopilot::evaluate(vx::Point from, vx::Point step) const
{
    std::array<vx::Point, kSamples> self{};
    std::array<float, kSamples> nearest{};
    for (int s = 0; s < kSamples; ++s) {
        self[s] = clampToPlayfield(from + step * sampleFrames(s));
        nearest[s] = FLT_MAX;
    }
    // Squared distances in the loop; one square root per sample after it.
    const vx::Point* future = m_futures.data();
    for (size_t i = 0; i < m_threatCount; ++i, future += kSamples)
        for (int s = 0; s < kSamples; ++s)
            nearest[s] = std::min(nearest[s], (future[s] - self[s]).lengthSquared());

    Outcome outcome;
    outcome.clearance = kSafeClearance;
    const float hitDistance = Fighter::kHitRadius + kHitMargin;
    for (int s = 0; s < kSamples; ++s) {
        const float t = sampleTime(s);
        if (nearest[s] < hitDistance * hitDistance && t <= kImminentTime)
            outcome.imminentHit = true;
        if (nearest[s] < FLT_MAX)
            outcome.clearance = std::min(outcome.clearance, std::sqrt(nearest[s]) + kTimeSlack * t);
    }
    return outcome;
}

// A candidate move kept inside the playfield and no longer than a finger's
// step (a fighter outside the playfield walks back in, it does not jump).
vx::Point Autopilot::boundedStep(vx::Point from, vx::Point move) const
{
    const vx::Point step = clampToPlayfield(from + move) - from;
    const float length = step.length();
    return length > kMaxStep ? step * (kMaxStep / length) : step;
}

vx::Point Autopilot::clampToPlayfield(vx::Point p) const
{
    const float top = std::min(kCeiling, m_window.height - kEdgeMargin);
    return {std::clamp(p.x, kEdgeMargin, m_window.width - kEdgeMargin), std::clamp(p.y, kEdgeMargin, top)};
}

// Presses a skill button the way a finger would, when it would take the touch
// and nothing already protects the fighter.
bool Autopilot::useSkill(StageScene& stage, const Fighter& fighter)
{
    if (fighter.getInvincibleTime() > 0 || fighter.isGodMode() || stage.isBombActive() || stage.isShieldActive())
        return false;
    UIGaming* hud = stage.getUIGamingLayer();
    if (skillButtonAccepts(hud, kSkillBomb)) {
        ++m_bombsUsed;
        VX_LOG_INFO("autopilot: bomb");
        hud->onSkill1BtnPressed(hud->getSkill1Button());
        return true;
    }
    if (skillButtonAccepts(hud, kSkillShield)) {
        ++m_shieldsUsed;
        VX_LOG_INFO("autopilot: shield");
        hud->onSkill2BtnPressed(hud->getSkill2Button());
        return true;
    }
    return false;
}
