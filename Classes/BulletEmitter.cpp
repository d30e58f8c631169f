/*
 * Fires timed fans of bullets on behalf of an owner. shoot copies the model's settings into the
 * emitter, builds one shell per emitter event and restarts the clock; after that update advances
 * the clock, runs events and commands, and fires a volley when the time window and the interval
 * allow. getValue, setValue and parseValue expose the live settings by number, and setValue writes
 * the emitter's copy, so the model itself stays as it was. Matching and running of events is
 * delegated to bullet_events, which is handed the emitter.
 */
#include <cmath>

#include "Airframe.hpp"
#include "Bullet.hpp"
#include "BulletEmitter.hpp"
#include "BulletPool.hpp"
#include "EventMachinery.hpp"
#include "MathHelper.hpp"
#include "NodeExtension.hpp"
#include "StageScene.hpp"
#include "engine/director/Director.hpp"

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
// The window and interval tests share the event machinery's tolerance.
using bullet_events::kTimeEpsilon;

// The owner's facing and heading, through what it declares of its flight.
float ownerFaceRotate(NodeExtension* owner) { return owner ? owner->getFaceRotate() : 0; }
float ownerSpeedDirection(NodeExtension* owner) { return owner ? owner->getSpeedDirection() : 0; }

} // namespace

BulletEmitter* BulletEmitter::create() { return vx::createAutoreleased<BulletEmitter>(); }

BulletEmitter::~BulletEmitter()
{
    // Both lists go through the bullet_events helpers, as in clear and shoot, instead of being
    // left to the vectors' own destructors.
    dropShells();
    dropCommands();
}

bool BulletEmitter::init()
{
    if (!vx::Node::init())
        return false;
    m_eventShells.reserve(kReservedShells);
    m_commandActions.reserve(kReservedCommands);
    // update runs from here on but returns at once until shoot sets m_shooting.
    scheduleUpdate();
    m_shooting = false;
    return true;
}

vx::Point BulletEmitter::ownerPosition() const { return m_owner ? m_owner->getPosition() : vx::Point{}; }

// Restarts the emitter from the model's settings. With a null model the earlier settings stay and
// the clock still runs, but emitteBullet fires nothing.
void BulletEmitter::shoot(Airframe* owner, BulletModel* model)
{
    // Must come before the direction is chosen, because ownerPosition reads m_owner.
    m_owner = owner;
    m_model = model;
    if (model) {
        m_startTime = model->getStartTime();
        m_maxDuration = model->getKeepDuration();
        m_interval = model->getEmitterInterval();
        m_range = model->getEmitterRange();
        m_radius = model->getEmitterRadius();
        m_stripCount = model->getEmitterStripCount();
        m_emitXType = model->getEmitXType();
        m_emitYType = model->getEmitYType();
        m_dontUse = model->getDontUse();
        // The direction is sampled once here and does not follow the owner or the player
        // afterwards; later changes come through setValue or setShootDirection. A type outside -1
        // to 2 keeps the previous direction.
        switch (model->getEmitterDirectionType()) {
        case -1: m_shootDirection = model->getEmitterDirection(); break;
        case 0: m_shootDirection = ownerFaceRotate(owner); break;
        case 1: m_shootDirection = ownerSpeedDirection(owner); break;
        case 2: m_shootDirection = MathHelper::directionToPlayer(ownerPosition()); break;
        default: break;
        }
    }
    m_elapsed = m_lastShotTime = m_lastElapsed = 0;
    initEvents();
    dropCommands();
    m_shooting = true;
}

void BulletEmitter::update(float dt)
{
    if (!m_shooting)
        return;
    m_elapsed += dt;
    // Events and commands run before the window test, so they also run ahead of the start time,
    // and a changed interval or strip count already counts for this frame's volley.
    updateEvent();
    updateCommandActions(dt);
    // Times within kTimeEpsilon count as equal: float sums of 1/60 s steps
    // fall a few ulps short, which would put every volley a frame late (a
    // 0.5 s interval would fire every 31 frames instead of 30).
    const float end = m_startTime + m_maxDuration;
    const float now = m_elapsed + kTimeEpsilon;
    // A last shot time of 0 stands for no volley yet, so the first goes out as the window opens,
    // whatever the interval. With start 1, duration 2 and interval 0.5, volleys fall at about 1,
    // 1.5, 2 and 2.5; the end at 3 is exclusive.
    if (m_startTime <= now && now < end && (m_lastShotTime == 0 || now - m_lastShotTime >= m_interval)) {
        emitteBullet();
        // Stores the unpadded time: if now were stored, the tolerance would cancel out of the next
        // difference.
        m_lastShotTime = m_elapsed;
    }
    if (m_elapsed > end + kTimeEpsilon && m_shooting) {
        m_shooting = false;
        clear();
    }
    m_lastElapsed = m_elapsed;
}

// Command actions stay in their list; update no longer steps them, and the next shoot drops them.
void BulletEmitter::clear()
{
    dropShells();
    m_model = nullptr;
}

void BulletEmitter::emitteBullet()
{
    if (m_stripCount <= 0 || !m_model)
        return;
    const vx::Point origin = convertToWorldSpace({0, 0});
    // The range is cut into equal slices and each bullet leaves through the middle of its slice.
    // Range 90, 3 strips and direction 0 give step 30, first -45 and bullets at -30, 0 and 30. A
    // range of 360 therefore puts no two bullets on the same heading.
    const float step = m_range / static_cast<float>(m_stripCount);
    const float first = m_shootDirection - m_range * 0.5f;
    BulletPool* pool = BulletPool::shared();
    // The model may be dropped by a bullet's script: hold it for the volley.
    const vx::RefPtr<BulletModel> model = m_model;
    for (int i = 0; i < m_stripCount; ++i) {
        const float d = first + static_cast<float>(i) * step + step * 0.5f;
        // Only the placement on the circle needs the counter-clockwise angle for cos and sin; the
        // bullet receives d unconverted.
        const float r = MathHelper::Degrees_CW2CCW(d) * kDegToRad;
        const vx::Point p{origin.x + m_radius * std::cos(r), origin.y + m_radius * std::sin(r)};
        pool->getBullet()->shoot(this, model.get(), p, d, true, Bullet::kKindPattern);
    }
}

// ---- events ----------------------------------------------------------------------

float BulletEmitter::getValue(int dataType) const
{
    switch (dataType) {
    case 1: return m_interval;
    case 2: return static_cast<float>(m_stripCount);
    case 3: return m_shootDirection;
    case 4: return m_range;
    case 5: return m_radius;
    default: return 0;
    }
}

void BulletEmitter::setValue(int dataType, float value)
{
    switch (dataType) {
    case 1: m_interval = value; break;
    // The cast drops the fraction: 3.9 strips become 3.
    case 2: m_stripCount = static_cast<int>(value); break;
    case 3: m_shootDirection = value; break;
    case 4: m_range = value; break;
    case 5: m_radius = value; break;
    default: break;
    }
}

// Turns a script operand into a number at the moment of the call, so the player's position or the
// owner's heading is the current one. The literal is used only when the type is none of 0 to 6.
float BulletEmitter::parseValue(int valueType, float literal) const
{
    const vx::Size win = vx::Director::shared().getWinSize();
    StageScene* stage = StageScene::current();
    switch (valueType) {
    case 0: return ownerFaceRotate(m_owner);
    case 1: return ownerSpeedDirection(m_owner);
    case 2: return MathHelper::directionToPlayer(ownerPosition());
    case 3: return stage ? stage->getPlayerPosition().x : StageScene::kHeroStart.x;
    case 4: return stage ? stage->getPlayerPosition().y : StageScene::kHeroStart.y;
    case 5: return win.width * 0.5f;
    case 6: return win.height * 0.5f;
    default: return literal;
    }
}

void BulletEmitter::dropShells() { bullet_events::dropShells(m_eventShells); }

void BulletEmitter::dropCommands() { bullet_events::dropCommandActions(m_commandActions); }

void BulletEmitter::initEvents()
{
    // Old shells go even when there is no model, so events of an earlier pattern cannot linger.
    dropShells();
    if (!m_model)
        return;
    for (const auto& event : m_model->getEmitterEvents())
        m_eventShells.push_back(EventShell::obtainForEmitterEvent(event.get()));
}

void BulletEmitter::updateEvent()
{
    for (size_t i = 0; i < m_eventShells.size(); ++i) {
        EventShell* shell = m_eventShells[i].get();
        if (checkEvent(shell))
            excuteEvent(shell);
    }
}

bool BulletEmitter::checkEvent(EventShell* shell) { return bullet_events::checkEvent(*this, shell); }

bool BulletEmitter::checkValue(int dataType, int op, int valueType, float value) const
{
    return bullet_events::checkValue(*this, dataType, op, valueType, value);
}

void BulletEmitter::excuteEvent(EventShell* shell)
{
    bullet_events::excuteEvent(this, shell, shell->getEmitterEvent(), m_commandActions);
}

void BulletEmitter::updateCommandActions(float dt) { bullet_events::updateCommandActions(m_commandActions, dt); }
