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
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/math/Types.hpp"

namespace {

using vx::kPi;
constexpr float kFramesPerSecond = 60;

// A bullet's heading (clockwise screen degrees) as a unit vector, y up.
vx::Point headingVector(float clockwiseDegrees)
{
    const float radians = MathHelper::Degrees_CW2CCW(clockwiseDegrees) * kPi / 180.0f;
    return {std::cos(radians), std::sin(radians)};
}

// The first candidate stands still; then full steps all round, then half steps.
std::array<vx::Point, Autopilot::kCandidateCount> makeCandidates(float maxStep)
{
    std::array<vx::Point, Autopilot::kCandidateCount> moves{};
    size_t next = 1;
    for (int i = 0; i < Autopilot::kDirections; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / Autopilot::kDirections;
        moves[next++] = vx::Point{std::cos(a), std::sin(a)} * maxStep;
    }
    for (int i = 0; i < Autopilot::kHalfStepDirections; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / Autopilot::kHalfStepDirections;
        moves[next++] = vx::Point{std::cos(a), std::sin(a)} * (maxStep * 0.5f);
    }
    return moves;
}

const std::vector<Airframe*> kNoEnemies;

// Sample s lies 1 + 2s frames ahead.
constexpr float sampleFrames(int s) { return static_cast<float>(1 + s * Autopilot::kFramesPerSample); }
constexpr float sampleTime(int s) { return sampleFrames(s) * Autopilot::kFrame; }
constexpr float kHorizon = Autopilot::kSamples * Autopilot::kFramesPerSample * Autopilot::kFrame;
// Slack on the bound that leaves a far bullet out of a sample, for rounding.
constexpr float kBoundSlack = 1;

const std::string& nodeName()
{
    static const std::string name = Autopilot::kNodeName;
    return name;
}

} // namespace

bool Autopilot::parseProfile(const std::string& name, Profile* profile)
{
    if (name.empty() || name == "1" || name == profileName(Profile::Exact)) {
        *profile = Profile::Exact;
        return true;
    }
    if (name == profileName(Profile::Casual)) {
        *profile = Profile::Casual;
        return true;
    }
    return false;
}

const char* Autopilot::profileName(Profile profile) { return profile == Profile::Casual ? "casual" : "exact"; }

Autopilot* Autopilot::create(Profile profile) { return vx::createAutoreleased<Autopilot>(profile); }

Autopilot* Autopilot::attachTo(StageScene* stage, Profile profile)
{
    vx::Layer* gaming = stage ? stage->getGamingLayer() : nullptr;
    if (!gaming)
        return nullptr;
    if (auto* existing = dynamic_cast<Autopilot*>(gaming->getChildByName(nodeName())))
        return existing;
    Autopilot* pilot = create(profile);
    if (!pilot)
        return nullptr;
    pilot->setName(nodeName());
    gaming->addChild(pilot);
    VX_LOG_INFO("autopilot on (%s)", profileName(profile));
    return pilot;
}

bool Autopilot::skillButtonAccepts(const StageEvents* hud, int skill) { return hud && hud->skillButtonAccepts(skill); }

bool Autopilot::init(Profile profile)
{
    m_profile = profile;
    return init();
}

bool Autopilot::init()
{
    if (!vx::Node::init())
        return false;
    m_candidates = makeCandidates(maxStep());
    m_threats.reserve(kReservedThreats);
    for (auto& future : m_futures) {
        future.xs.reserve(kReservedThreats);
        future.ys.reserve(kReservedThreats);
    }
    if (m_profile == Profile::Casual)
        for (auto& frame : m_history)
            frame.reserve(kReservedThreats);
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
    // The casual eye keeps watching while the fighter cannot be steered.
    if (m_profile == Profile::Casual)
        gatherThreats(*stage, *fighter);
    if (fighter->isDead() || fighter->getLockTime() > 0)
        return;
    ++m_framesSteered;
    if (m_profile == Profile::Exact)
        gatherThreats(*stage, *fighter);
    float age = 0;
    const std::vector<Threat>& seen = seenThreats(&age);
    const vx::Point from = fighter->getPosition();
    sampleFutures(from, seen, age);

    const vx::Point goal = clampToPlayfield(chooseGoal(*stage, from) + aimError());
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

// Enemy bullets still flying that could come within reach in the look-ahead
// (for the casual eye, in the look-ahead plus its reaction), in the
// fighter's parent space (the layers of a stage share one origin and scale;
// the offset between them is taken once a frame).
void Autopilot::gatherThreats(const StageScene& stage, const Fighter& fighter)
{
    std::vector<Threat>& out = m_profile == Profile::Casual ? m_history[m_historyNext] : m_threats;
    out.clear();
    if (m_profile == Profile::Casual) {
        m_historyNext = (m_historyNext + 1) % m_history.size();
        m_historyFrames = std::min(m_historyFrames + 1, static_cast<int>(m_history.size()));
    }
    const vx::SpriteBatchNode* batch = stage.getBulletBatch();
    const vx::Node* space = fighter.getParent();
    if (!batch || !space)
        return;
    const vx::Point offset = batch->convertToWorldSpace({}) - space->convertToWorldSpace({});
    const vx::Point at = fighter.getPosition();
    const float horizon = kHorizon + (m_profile == Profile::Casual ? kCasualReactionFrames * kFrame : 0.0f);
    const float fighterReach = maxStep() * kFramesPerSecond * horizon;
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
        const float reach = threat.velocity.length() * horizon +
                            0.5f * threat.acceleration.length() * horizon * horizon + fighterReach + kSafeClearance +
                            Fighter::kHitRadius;
        if (threat.position.distance(at) > reach)
            continue;
        out.push_back(threat);
    }
}

// The exact eye sees this frame's bullets; the casual one those of a
// reaction ago (fewer frames at a stage's start), `age` seconds old.
const std::vector<Autopilot::Threat>& Autopilot::seenThreats(float* age)
{
    *age = 0;
    if (m_profile == Profile::Exact || m_historyFrames == 0)
        return m_threats;
    const size_t size = m_history.size();
    const size_t frames = static_cast<size_t>(m_historyFrames);
    // m_historyNext is one past the newest; the oldest kept is `frames` back.
    const size_t oldest = (m_historyNext + size - frames) % size;
    *age = static_cast<float>(frames - 1) * kFrame;
    return m_history[oldest];
}

// Each seen bullet carried to each sample time, kept for that sample only
// when some candidate could come within the safe clearance of it: a
// candidate's position at sample s lies within maxStep * frames of the
// playfield point nearest the fighter (clamping never lengthens a move).
void Autopilot::sampleFutures(vx::Point from, const std::vector<Threat>& threats, float age)
{
    const float offField = from.distance(clampToPlayfield(from));
    for (int s = 0; s < kSamples; ++s) {
        SamplePoints& future = m_futures[static_cast<size_t>(s)];
        future.xs.clear();
        future.ys.clear();
        const float bound = maxStep() * sampleFrames(s) + offField + kSafeClearance + kBoundSlack;
        const float bound2 = bound * bound;
        const float t = age + sampleTime(s);
        for (const Threat& threat : threats) {
            const vx::Point p = threat.at(t);
            if ((p - from).lengthSquared() > bound2)
                continue;
            future.xs.push_back(p.x);
            future.ys.push_back(p.y);
        }
    }
}

// The casual aim: an offset from the goal, redrawn every so often.
vx::Point Autopilot::aimError()
{
    if (m_profile != Profile::Casual)
        return {};
    if (--m_aimFramesLeft <= 0) {
        m_aimFramesLeft = kCasualAimFrames;
        const auto draw = [] { return static_cast<float>(vx::random01() * 2 - 1) * kCasualAimError; };
        const float x = draw();
        m_aimError = {x, draw()};
    }
    return m_aimError;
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
// edges) while each bullet follows its velocity and acceleration. Squared
// distances in the loop; one square root per sample after it.
Autopilot::Outcome Autopilot::evaluate(vx::Point from, vx::Point step) const
{
    Outcome outcome;
    outcome.clearance = kSafeClearance;
    const float hitDistance = Fighter::kHitRadius + kHitMargin;
    const float imminent = imminentTime();
    for (int s = 0; s < kSamples; ++s) {
        const SamplePoints& future = m_futures[static_cast<size_t>(s)];
        if (future.empty())
            continue;
        const float nearest = future.nearestSquared(clampToPlayfield(from + step * sampleFrames(s)));
        const float t = sampleTime(s);
        if (nearest < hitDistance * hitDistance && t <= imminent)
            outcome.imminentHit = true;
        outcome.clearance = std::min(outcome.clearance, std::sqrt(nearest) + kTimeSlack * t);
    }
    return outcome;
}

float Autopilot::SamplePoints::nearestSquared(vx::Point self) const
{
    constexpr size_t kLanes = 4;
    std::array<float, kLanes> lanes;
    lanes.fill(FLT_MAX);
    const size_t count = xs.size();
    size_t i = 0;
    for (; i + kLanes <= count; i += kLanes)
        for (size_t k = 0; k < kLanes; ++k) {
            const float dx = xs[i + k] - self.x;
            const float dy = ys[i + k] - self.y;
            const float d = dx * dx + dy * dy;
            lanes[k] = d < lanes[k] ? d : lanes[k];
        }
    float nearest = std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3]));
    for (; i < count; ++i) {
        const float dx = xs[i] - self.x;
        const float dy = ys[i] - self.y;
        nearest = std::min(nearest, dx * dx + dy * dy);
    }
    return nearest;
}

// A candidate move kept inside the playfield and no longer than a finger's
// step (a fighter outside the playfield walks back in, it does not jump).
vx::Point Autopilot::boundedStep(vx::Point from, vx::Point move) const
{
    const vx::Point step = clampToPlayfield(from + move) - from;
    const float length = step.length();
    const float most = maxStep();
    return length > most ? step * (most / length) : step;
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
    StageEvents* hud = stage.getStageEvents();
    if (skillButtonAccepts(hud, kSkillBomb)) {
        ++m_bombsUsed;
        VX_LOG_INFO("autopilot: bomb");
        hud->pressSkillButton(kSkillBomb);
        return true;
    }
    if (skillButtonAccepts(hud, kSkillShield)) {
        ++m_shieldsUsed;
        VX_LOG_INFO("autopilot: shield");
        hud->pressSkillButton(kSkillShield);
        return true;
    }
    return false;
}
