#pragma once
// The bullet runtime: the projectile (`Bullet`), the angle helpers
// (`MathHelper`), the emitter that fires pattern volleys (`BulletEmitter`),
// the run-time state of one scripted event (`EventShell`) and the pool every
// bullet comes from (`BulletPool`). docs/bullets.md describes the frame order.
//
// Ownership and lifetime:
//  - BulletPool::shared() owns every bullet from creation to purgeData(). A
//    bullet in play is also retained by the layer it flies in; it returns to
//    the pool by leaving that layer (`die`).
//  - A bullet retains its model, its event shells, its running command
//    actions, its tail, its trail and its lock target until its next reset.
//  - An emitter retains its model, shells and command actions; its owner (the
//    enemy it is a child of) is a weak pointer.
//  - Command actions point back at their owner without retaining it: the
//    owner's list is the only thing holding a running action.
//  - Shells and command actions are recycled through free lists (obtain /
//    recycle), so a warm game fires events without allocating.
#include <cmath>
#include <limits>
#include <vector>

#include "BulletEvent.hpp"
#include "BulletEventCommand.hpp"
#include "BulletModel.hpp"
#include "CommandAction.hpp"
#include "EmitterEvent.hpp"
#include "EmitterEventCommand.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/scene/Node.hpp"
#include "engine/sprites/Sprite.hpp"
#include "extension/advance/BasePool.hpp"

class Airframe;
class BulletTail;
class Blade;

class MathHelper {
public:
    // atan2(a.y - b.y, a.x - b.x): the counter-clockwise direction from b to a, radians.
    static float getAngle(const vx::Point& a, const vx::Point& b);
    // Mirror about the x axis; the result lies in [0, 360).
    static float Degrees_CW2CCW(float degrees);
    static float Degrees_CCW2CW(float degrees);
    // Clockwise degrees from `from` to the player's position on the current stage.
    static float directionToPlayer(const vx::Point& from);
};

// The run-time state of one event (bullet or emitter) for one owner.
class EventShell : public vx::Ref {
public:
    static EventShell* create();
    static EventShell* createWithBulletEvent(BulletEvent* event);
    static EventShell* createWithEmitterEvent(EmitterEvent* event);
    // From the free list when it has one: what owners use during play.
    static vx::RefPtr<EventShell> obtainForBulletEvent(BulletEvent* event);
    static vx::RefPtr<EventShell> obtainForEmitterEvent(EmitterEvent* event);
    // Drops the shell's event and keeps the shell for a later obtain.
    static void recycle(EventShell* shell);
    static void purgeFreeList();
    static size_t freeListSize();

    bool init() { return true; }

    vx::Ref* getEvent() const { return m_event.get(); }
    BulletEvent* getBulletEvent() const { return m_bulletEvent; }
    EmitterEvent* getEmitterEvent() const { return m_emitterEvent; }
    void setEvent(BulletEvent* event);
    void setEvent(EmitterEvent* event);
    float getDurationCondition() const { return m_durationCondition; }
    void setDurationCondition(float t) { m_durationCondition = t; }
    float getLoopIncrement() const { return m_loopIncrement; }
    void setLoopIncrement(float increment) { m_loopIncrement = increment; }
    bool getLoop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    int getLoopCount() const { return m_loopCount; }
    void setLoopCount(int count) { m_loopCount = count; }
    int getOperatorType() const { return m_operatorType; }
    void setOperatorType(int op) { m_operatorType = op; }
    bool getDontUse() const { return m_dontUse; }
    void setDontUse(bool dontUse) { m_dontUse = dontUse; }

    // The event's value condition, copied when the event is set (models do
    // not change during play) so the per-frame test reads the shell only.
    int getConditionDataType() const { return m_conditionDataType; }
    int getConditionOperator() const { return m_conditionOperator; }
    int getConditionValueType() const { return m_conditionValueType; }
    float getConditionValue() const { return m_conditionValue; }

private:
    template <class Event>
    void copyFrom(Event* event);

    vx::RefPtr<vx::Ref> m_event;
    BulletEvent* m_bulletEvent = nullptr;   // m_event, typed (weak)
    EmitterEvent* m_emitterEvent = nullptr; // m_event, typed (weak)
    float m_durationCondition = 0;
    float m_loopIncrement = 0;
    bool m_loop = false;
    int m_loopCount = 0;
    int m_operatorType = 0;
    bool m_dontUse = false;
    int m_conditionDataType = 0;
    int m_conditionOperator = 0;
    int m_conditionValueType = 0;
    float m_conditionValue = 0;
};

enum class BulletStates { Flying = 0, Exploding = 1, Dead = 2 };

// Final: its per-frame calls (update, moves, turns) are bound directly.
class Bullet final : public vx::Sprite {
public:
    static constexpr int kKindPattern = -1;
    static constexpr int kKindPlain = 0;
    static constexpr int kKindWeave = 1;
    static constexpr int kKindMissile = 2;
    static constexpr int kKindStreak = 3;

    static constexpr float kFollowAngleSpeed = 180;
    static constexpr float kFollowAngleGrowth = 720;
    static constexpr float kOffScreenMargin = 50;
    static constexpr float kWeaveRate = 270;
    static constexpr float kWeaveHalfPeriod = 2.0f / 3.0f;
    static constexpr float kMissileStart = 0.5f;
    static constexpr float kMissileSpeed = 500;
    static constexpr float kMissileDirection = -90;
    static constexpr float kStreakStart = 0.03f;
    static constexpr float kLaserOffsetY = 25;
    static constexpr float kGunLightScale = 0.8f;
    static constexpr float kGunLightLife = 0.1f;
    static constexpr float kAppearScale = 2;
    static constexpr float kAppearFade = 0.2f;
    static constexpr float kAppearShrink = 1.0f;
    static constexpr float kExplodeScale = 0.3f;
    static constexpr float kExplodeGrow = 1.2f;
    static constexpr float kExplodeTime = 0.1f;
    static constexpr float kExplodeDie = 0.15f;
    static constexpr float kExplodeScatter = 8;
    static constexpr float kTrailDrainDying = 0.0001f;
    static constexpr int kEnemyBulletZ = 1;
    static constexpr int kPlayerBulletZ = -1;
    static constexpr int kBulletBatchTag = 1;
    static constexpr size_t kReservedShells = 8;
    static constexpr size_t kReservedCommands = 8;
    static constexpr size_t kReservedActions = 4;
    // The tail, the one child a bullet may get: adding it never allocates.
    static constexpr size_t kReservedChildren = 1;

    static Bullet* create();
    bool init() override;
    void update(float dt) override;
    // Cleans up the children only: the bullet's own actions and per-frame
    // update survive its trips in and out of layers.
    void cleanup() override;

    // Fires the bullet; see docs/bullets.md for the order of the steps.
    void shoot(vx::Node* shooter, BulletModel* model, const vx::Point& point, float direction, bool hitsPlayer,
               int kind);
    virtual void reset();
    void die();
    void explode();
    void onExplodeFinished();
    float getPower() const;

    // The event machinery's view of the bullet.
    float getValue(int dataType) const;
    void setValue(int dataType, float value);
    float parseValue(int valueType, float literal) const;
    void initEvents();
    void updateEvent();
    bool checkEvent(EventShell* shell);
    bool checkValue(int dataType, int op, int valueType, float value) const;
    void excuteEvent(EventShell* shell);
    void updateCommandActions(float dt);

    Airframe* searchLockTarget();

    static void setShowLayer(vx::Node* layer) { s_showLayer = layer; }
    static vx::Node* getShowLayer() { return s_showLayer; }

    float getFaceDirection() const { return getRotation() + m_textureBaseAngle; }
    void setFaceDirection(float direction) { setRotation(direction - m_textureBaseAngle); }

    float getTextureBaseAngle() const { return m_textureBaseAngle; }
    void setTextureBaseAngle(float angle) { m_textureBaseAngle = angle; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    float getSpeedDirection() const { return m_speedDirection; }
    void setSpeedDirection(float direction) { m_speedDirection = direction; }
    float getAcceleration() const { return m_acceleration; }
    void setAcceleration(float acceleration) { m_acceleration = acceleration; }
    float getAccelerationDirection() const { return m_accelerationDirection; }
    void setAccelerationDirection(float direction) { m_accelerationDirection = direction; }
    float getAngular() const { return m_angular; }
    void setAngular(float angular) { m_angular = angular; }
    float getAngularAcceleration() const { return m_angularAcceleration; }
    void setAngularAcceleration(float acceleration) { m_angularAcceleration = acceleration; }
    float getLifeDuration() const { return m_lifeDuration; }
    void setLifeDuration(float life) { m_lifeDuration = life; }
    BulletModel* getModel() const { return m_model.get(); }
    void setModel(BulletModel* model) { m_model = model; }
    bool getFaceToSpeedDirection() const { return m_faceToSpeedDirection; }
    void setFaceToSpeedDirection(bool on) { m_faceToSpeedDirection = on; }
    int getIndex() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    bool getDied() const { return m_died; }
    void setDied(bool died) { m_died = died; }
    BulletStates getState() const { return m_state; }
    void setState(BulletStates state) { m_state = state; }
    float getFollowAngleSpeed() const { return m_followAngleSpeed; }
    void setFollowAngleSpeed(float speed) { m_followAngleSpeed = speed; }

    float getElapsed() const { return m_elapsed; }
    float getLastElapsed() const { return m_lastElapsed; }
    int getShotKind() const { return m_shotKind; }
    bool getHitsPlayer() const { return m_hitsPlayer; }
    vx::Point getLastPosition() const { return m_lastPosition; }
    BulletTail* getTail() const { return m_tail.get(); }
    Blade* getTrail() const { return m_trail.get(); }
    Airframe* getLockTarget() const { return m_lockTarget.get(); }
    void setLockTarget(Airframe* target);
    float getWeaveRate() const { return m_weaveRate; }
    float getWeaveTimer() const { return m_weaveTimer; }
    float getWeaveHalfPeriod() const { return m_weaveHalfPeriod; }
    const std::vector<vx::RefPtr<EventShell>>& getEventShells() const { return m_eventShells; }
    const std::vector<vx::RefPtr<BulletCommandAction>>& getCommandActions() const { return m_commandActions; }

    // Drops shells and command actions back to their free lists (reset and purge).
    void dropEvents();

    // The explosion's three actions (grow, fade, the delayed die). A bullet
    // keeps its set from explode() until its next reset, which stops them
    // and hands the set to a free list for the next explosion.
    struct ExplodeActions {
        vx::RefPtr<vx::Ref> grow;
        vx::RefPtr<vx::Ref> fade;
        vx::RefPtr<vx::Ref> finish;
        explicit operator bool() const { return grow && fade && finish; }
    };
    static void purgeExplodeActions();
    static size_t explodeActionsFreeListSize();

private:
    void showModelFrame(BulletModel* model);
    void placeLaser(vx::Node* shooter);
    void applyFacing(BulletModel* model, const vx::Point& point);
    void attachToLayer(vx::Node* shooter, BulletModel* model);
    void startKind();
    // Returns false when the frame must end here (target lost).
    bool steer(float dt, float& direction);
    void weave(float dt);
    void seekTarget(bool missile);
    // What the bullets of a frame share, looked up once per bullet and frame
    // (defined in Bullet.cpp).
    struct FrameShared;
    static FrameShared s_frameShared;
    static const FrameShared& frameShared(vx::Node* parent);
    static void refreshFrameShared(unsigned long frame, vx::Node* parent);
    bool leftScreen(const FrameShared& frame) const;
    void hitTest(const FrameShared& frame);
    bool hitAt(const vx::Point& world);
    void endTail();
    static ExplodeActions makeExplodeActions();
    static ExplodeActions takeExplodeActions();
    void releaseExplodeActions();

    static vx::Node* s_showLayer; // weak: the menus that set it clear it

    // Per-frame caches of the motion step. Each holds the result for the
    // inputs it was computed from and is recomputed as soon as they differ,
    // so the values are exactly those of a full computation.
    struct Heading {
        float degrees = kNoValue; // clockwise direction the cosine and sine belong to
        float cosine = 1;
        float sine = 0;
        void update(float direction);
    };
    static constexpr float kNoValue = __builtin_nanf(""); // equal to nothing: forces a computation

    // What every frame of flight reads comes first: with the node's first
    // lines, these make up all a flying bullet touches (tens of thousands
    // of bullets do not fit in the cache).
    float m_textureBaseAngle = 0;
    float m_speed = 0;
    float m_speedDirection = 0;
    float m_acceleration = 0;
    float m_accelerationDirection = 0;
    float m_angular = 0;
    float m_angularAcceleration = 0;
    float m_lifeDuration = 0;
    float m_elapsed = 0;
    float m_lastElapsed = 0;
    // No event can fire before this time (see bullet_events::nextCheckTime).
    float m_eventWake = 0;
    BulletStates m_state = BulletStates::Flying;
    int m_shotKind = -1;
    bool m_died = false;
    bool m_hitsPlayer = false;
    bool m_faceToSpeedDirection = false;
    vx::Point m_lastPosition;
    Heading m_heading;
    // Without acceleration a moving bullet keeps its speed, and its new
    // direction depends on the direction before the step only.
    float m_steadyDirection = kNoValue;
    float m_steadyResultDirection = 0;
    std::vector<vx::RefPtr<BulletCommandAction>> m_commandActions;
    vx::RefPtr<Airframe> m_lockTarget;
    vx::RefPtr<Blade> m_trail; // read for streaks only

    // The rest: shooting, events, kinds.
    Heading m_accelerationHeading;
    vx::RefPtr<BulletModel> m_model;
    int m_index = -1;
    float m_followAngleSpeed = kFollowAngleSpeed;
    std::vector<vx::RefPtr<EventShell>> m_eventShells;
    vx::RefPtr<BulletTail> m_tail;
    float m_weaveRate = 0;
    float m_weaveTimer = 0;
    float m_weaveHalfPeriod = 0;
    ExplodeActions m_explodeActions;
};

class BulletEmitter : public vx::Node {
public:
    static constexpr size_t kReservedShells = 8;
    static constexpr size_t kReservedCommands = 8;

    static BulletEmitter* create();
    bool init() override;
    void update(float dt) override;

    void shoot(Airframe* owner, BulletModel* model);
    void stop() { m_shooting = false; }
    bool isShooting() const { return m_shooting; }
    void clear();
    // One volley of the fan (the name the editor's scripts know it by).
    void emitteBullet();

    float getValue(int dataType) const;
    void setValue(int dataType, float value);
    float parseValue(int valueType, float literal) const;
    void initEvents();
    void updateEvent();
    bool checkEvent(EventShell* shell);
    bool checkValue(int dataType, int op, int valueType, float value) const;
    void excuteEvent(EventShell* shell);
    void updateCommandActions(float dt);

    BulletModel* getModel() const { return m_model.get(); }
    void setModel(BulletModel* model) { m_model = model; }
    float getStartTime() const { return m_startTime; }
    void setStartTime(float t) { m_startTime = t; }
    float getMaxDuration() const { return m_maxDuration; }
    void setMaxDuration(float d) { m_maxDuration = d; }
    float getShootDirection() const { return m_shootDirection; }
    void setShootDirection(float d) { m_shootDirection = d; }
    float getRadius() const { return m_radius; }
    void setRadius(float r) { m_radius = r; }
    float getRange() const { return m_range; }
    void setRange(float r) { m_range = r; }
    int getStripCount() const { return m_stripCount; }
    void setStripCount(int n) { m_stripCount = n; }
    float getInterval() const { return m_interval; }
    void setInterval(float i) { m_interval = i; }
    int getEmitXType() const { return m_emitXType; }
    void setEmitXType(int t) { m_emitXType = t; }
    int getEmitYType() const { return m_emitYType; }
    void setEmitYType(int t) { m_emitYType = t; }
    bool getDontUse() const { return m_dontUse; }
    void setDontUse(bool d) { m_dontUse = d; }

    float getElapsed() const { return m_elapsed; }
    float getLastElapsed() const { return m_lastElapsed; }
    float getLastShotTime() const { return m_lastShotTime; }
    Airframe* getOwner() const { return m_owner; }
    const std::vector<vx::RefPtr<EventShell>>& getEventShells() const { return m_eventShells; }
    const std::vector<vx::RefPtr<EmitterCommandAction>>& getCommandActions() const { return m_commandActions; }

protected:
    ~BulletEmitter() override;

private:
    void dropShells();
    void dropCommands();
    vx::Point ownerPosition() const;

    vx::RefPtr<BulletModel> m_model;
    float m_startTime = 0;
    float m_maxDuration = 0;
    float m_shootDirection = 0;
    float m_radius = 0;
    float m_range = 0;
    int m_stripCount = 0;
    float m_interval = 0;
    int m_emitXType = 0;
    int m_emitYType = 0;
    bool m_dontUse = false;
    float m_elapsed = 0;
    float m_lastShotTime = 0;
    Airframe* m_owner = nullptr; // weak: the owner is the emitter's parent
    std::vector<vx::RefPtr<EventShell>> m_eventShells;
    std::vector<vx::RefPtr<EmitterCommandAction>> m_commandActions;
    float m_lastElapsed = 0;
    bool m_shooting = false;
};

class BulletPool : public BasePool {
public:
    static BulletPool* shared();
    // Kills every bullet in play, then destroys the pool and its bullets.
    static void purgeData();
    static bool exists() { return s_single != nullptr; }

    Bullet* getBullet();
    void freeBullet(Bullet* bullet);
    // Kills every bullet still in play (the stage leaving, the previews).
    void clear();

protected:
    vx::Ref* createNewObject(int index) override;
    bool isObjectFree(vx::Ref* object) override;
    int indexOfObject(vx::Ref* object) override;

private:
    BulletPool() = default;
    friend class vx::Ref;

    static BulletPool* s_single; // owns one reference while the pool lives
};

// The event machinery shared by bullets and emitters: the same time and value
// conditions and the same command stepping, compiled once per owner type so
// the per-frame path has no virtual dispatch.
namespace bullet_events {

constexpr int kCompareLess = 0;
constexpr int kCompareEqual = 1;
constexpr int kCompareGreater = 2;

inline bool compare(int op, float a, float b)
{
    switch (op) {
    case kCompareLess: return a < b;
    case kCompareEqual: return a == b;
    case kCompareGreater: return a > b;
    default: return false;
    }
}

// Times within kTimeEpsilon count as equal: float sums of 1/60 s steps drift
// a few ulps from the times they stand for, which would put a time reached
// in a frame into the next one (a loop every 0.5 s firing every 31 frames).
constexpr float kTimeEpsilon = 1e-5f;

inline bool timeConditionHolds(int op, float elapsed, float lastElapsed, float t)
{
    switch (op) {
    case kCompareLess: return elapsed < t - kTimeEpsilon;
    case kCompareEqual:
        return std::fabs(elapsed - t) <= kTimeEpsilon || (lastElapsed < t && elapsed > t) ||
               (lastElapsed == 0 && t == 0);
    case kCompareGreater: return elapsed > t + kTimeEpsilon;
    default: return false;
    }
}

// The earliest owner time at which the shell's time condition can hold
// again, after a check at `elapsed` (a lower bound: owners skip the check
// until then). Owner times only grow, and the check that moves the shell's
// time is the one that ran.
inline float nextCheckTime(const EventShell& shell, float elapsed)
{
    constexpr float kNever = std::numeric_limits<float>::infinity();
    if (!shell.getLoop() && shell.getLoopCount() > 0)
        return kNever;
    const float t = shell.getDurationCondition();
    switch (shell.getOperatorType()) {
    case kCompareLess: return 0;
    // Past the time by more than the tolerance, and last frame's time with
    // it: neither closeness nor a crossing can come back.
    case kCompareEqual: return elapsed > t + 2 * kTimeEpsilon ? kNever : t - 2 * kTimeEpsilon;
    case kCompareGreater: return t;
    default: return kNever;
    }
}

template <class Owner>
bool checkValue(const Owner& owner, int dataType, int op, int valueType, float value)
{
    if (dataType == 0)
        return true;
    return compare(op, owner.getValue(dataType), owner.parseValue(valueType, value));
}

template <class Owner>
bool checkEvent(const Owner& owner, EventShell* shell)
{
    if (!shell->getLoop() && shell->getLoopCount() > 0)
        return false;
    const float elapsed = owner.getElapsed();
    if (!timeConditionHolds(shell->getOperatorType(), elapsed, owner.getLastElapsed(), shell->getDurationCondition()))
        return false;
    // The next trigger time moves on whether or not the value condition holds.
    shell->setDurationCondition(elapsed + shell->getLoopIncrement());
    return owner.checkValue(shell->getConditionDataType(), shell->getConditionOperator(),
                            shell->getConditionValueType(), shell->getConditionValue());
}

template <class Owner, class Action, class Event>
void excuteEvent(Owner* owner, EventShell* shell, Event* event, std::vector<vx::RefPtr<Action>>& actions)
{
    shell->setLoopCount(shell->getLoopCount() + 1);
    if (!event)
        return;
    for (const auto& command : event->getCommands()) {
        vx::RefPtr<Action> action = Action::obtain();
        action->initWithTarget(owner, command.get());
        actions.push_back(std::move(action));
    }
}

template <class Action>
void updateCommandActions(std::vector<vx::RefPtr<Action>>& actions, float dt)
{
    size_t i = 0;
    while (i < actions.size()) {
        Action* action = actions[i].get();
        action->update(dt);
        if (!action->isDone()) {
            ++i;
            continue;
        }
        vx::RefPtr<Action> done = std::move(actions[i]);
        actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(i));
        Action::recycle(done.get());
    }
}

template <class Action>
void dropCommandActions(std::vector<vx::RefPtr<Action>>& actions)
{
    for (auto& action : actions)
        Action::recycle(action.get());
    actions.clear();
}

inline void dropShells(std::vector<vx::RefPtr<EventShell>>& shells)
{
    for (auto& shell : shells)
        EventShell::recycle(shell.get());
    shells.clear();
}

} // namespace bullet_events
