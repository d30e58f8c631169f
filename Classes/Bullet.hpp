#pragma once
// The projectile (`Bullet`). docs/bullets.md describes the frame order.
//
// Ownership and lifetime:
//  - BulletPool::shared() owns every bullet from creation to purgeData(). A
//    bullet in play is also retained by the layer it flies in; it returns to
//    the pool by leaving that layer (`die`).
//  - A bullet retains its model, its event shells, its tail, its trail and
//    its lock target until its next reset. Its running commands are values
//    in a list of its own (room for an event's worth made with the bullet).
//  - Shells are recycled through a free list (obtain / recycle), so a warm
//    game fires events without allocating.
#include <cstddef>
#include <vector>

#include "BulletModel.hpp"
#include "CommandAction.hpp"
#include "EventShell.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/scene/Node.hpp"
#include "engine/sprites/Sprite.hpp"

class Airframe;
class BulletTail;
class Blade;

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
    // The most commands one event of the shipped patterns starts.
    static constexpr size_t kReservedCommands = 4;
    static constexpr size_t kReservedActions = 4;
    // The tail, the one child a bullet may get: adding it never allocates.
    static constexpr size_t kReservedChildren = 1;

    static Bullet* create();
    bool init() override;
    // One frame of flight; the pool calls it for every bullet in a layer.
    void update(float dt) override;
    // Asks for the memory a step reads, some bullets ahead of the step: with
    // tens of thousands in flight each bullet's lines are cold, and waiting
    // for them one bullet at a time is most of the frame.
    void prefetchStep() const
    {
        const char* node = reinterpret_cast<const char*>(this);
        for (int line = 0; line < kNodeHotLines; ++line)
            __builtin_prefetch(node + line * kCacheLine);
        const char* hot = reinterpret_cast<const char*>(&m_textureBaseAngle);
        const char* hotEnd = reinterpret_cast<const char*>(&m_accelerationHeading + 1);
        for (; hot < hotEnd; hot += kCacheLine)
            __builtin_prefetch(hot);
        __builtin_prefetch(hotEnd - 1);
    }
    // The second stage, nearer the step: what the bullet's lines point to.
    void prefetchCommands() const
    {
        if (!m_commands.empty())
            __builtin_prefetch(m_commands.data());
    }
    // Cleans up the children only: the bullet's own actions survive its
    // trips in and out of layers.
    void cleanup() override;
    // Keeps the pool's set of free (parentless) bullets and its list of
    // bullets in flight exact.
    void parentChanged() override;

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
    void updateCommands(float dt);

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
    void setAngular(float angular)
    {
        m_angular = angular;
        noteSpin();
    }
    float getAngularAcceleration() const { return m_angularAcceleration; }
    void setAngularAcceleration(float acceleration)
    {
        m_angularAcceleration = acceleration;
        noteSpin();
    }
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
    const std::vector<CommandProgress>& getCommands() const { return m_commands; }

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
    static FrameShared& frameShared(vx::Node* parent);
    static void refreshFrameShared(unsigned long frame, vx::Node* parent);
    bool leftScreen(const FrameShared& frame) const;
    void hitTest(FrameShared& frame);
    static bool withinPlayerReach(FrameShared& frame, const vx::Point& from, const vx::Point& to);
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
    static constexpr int kCacheLine = 64;
    static constexpr int kNodeHotLines = 3; // the node's fields a step reads or writes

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
    // Whether the spin turns the picture: the angular speed or its growth is
    // not 0 (a spin of 0 that grows starts turning; one that does not, never).
    bool m_spins = false;
    void noteSpin() { m_spins = m_angular != 0 || m_angularAcceleration != 0; }
    vx::Point m_lastPosition;
    Heading m_heading;
    // Without acceleration a moving bullet keeps its speed, and its new
    // direction depends on the direction before the step only.
    float m_steadyDirection = kNoValue;
    float m_steadyResultDirection = 0;
    std::vector<CommandProgress> m_commands; // running, in the order they started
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
    int m_flightSlot = -1; // in the pool's list of bullets in flight; -1: at rest
    friend class BulletPool;
};
