#pragma once
// The projectile (`Bullet`). docs/bullets.md describes the frame order.
//
// Ownership and lifetime:
//  - BulletPool::shared() owns every bullet from creation to purgeData(). A
//    bullet in play is also retained by the layer it flies in; it returns to
//    the pool by leaving that layer (`die`).
//  - A bullet retains its model, its tail, its trail and its lock target
//    until its next reset. Its event shells (BulletShell) and running
//    commands (CommandList) are values, in place or in a block of room it
//    owns (BulletScriptRoom) from its shot to its death.
//  - Its flight state (BulletFlight) is a record of its own from an arena
//    of records side by side (vx::SlabArena), made with it and given back
//    when it goes; bullets themselves come from an arena too.
//  - The room's blocks are recycled through free lists, so a warm game
//    fires events without allocating.
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "BulletFlight.hpp"
#include "BulletModel.hpp"
#include "BulletScriptRoom.hpp"
#include "CommandAction.hpp"
#include "EventShell.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/scene/Node.hpp"
#include "engine/sprites/Sprite.hpp"

class Airframe;
class BulletTail;
class Blade;

// Final: its per-frame calls (update, moves, turns) are bound directly.
// Not aligned to lines: padding a bullet to them cost more memory than the
// lines it saved (its step reads its flight record, which is aligned).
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
    // Shells kept in place; a model with more events gives its bullets a block of room.
    static constexpr size_t kInlineShells = 2;
    // Any pooled bullet may come to appear with two actions, explode with
    // one, or carry a tail (its one child): made with it, so that the first
    // of these on each bullet does not allocate during play.
    static constexpr size_t kActionSlots = 2;
    static constexpr size_t kChildSlots = 1;

    static Bullet* create();
    Bullet();
    // From an arena of bullets side by side (see vx::SlabArena): the pool's
    // step walks tens of thousands of them every frame.
    static void* operator new(size_t size);
    static void* operator new(size_t size, std::align_val_t alignment);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept;
    static void operator delete(void* bullet);
    static void operator delete(void* bullet, std::align_val_t alignment);
    static void operator delete(void* bullet, const std::nothrow_t&) noexcept;
    static void operator delete(void* bullet, std::align_val_t alignment, const std::nothrow_t&) noexcept;
    bool init() override;
    // The slots of kActionSlots and kChildSlots (the pool, as it grows).
    void makeSlots();
    // One frame of flight.
    void update(float dt) override
    {
        beginFrame();
        step(*m_flight, getParent(), dt);
    }
    // Before the steps of a frame (the pool calls it once for all it steps).
    static void beginFrame();
    // The same on the bullet's flight state and layer, which the pool
    // passes along with the bullet: a moving bullet's step reads them and
    // not the node.
    void step(BulletFlight& flight, vx::Node* parent, float dt);
    // The step itself, inlined where it is called: into step() and into the
    // pool's loop, which is compiled in one unit with Bullet.cpp (see
    // Classes/CMakeLists.txt) so that a bullet's step is not a call.
    [[gnu::always_inline]] inline void stepInline(BulletFlight& flight, vx::Node* parent, float dt);
    BulletFlight& flight() const { return *m_flight; }
    // Asks for the running commands some bullets ahead of the step (for
    // those whose flight state says they have some): with tens of thousands
    // in flight each bullet's lines are cold, and waiting for them one
    // bullet at a time is most of the frame.
    void prefetchCommands() const { __builtin_prefetch(&m_commands, 1); }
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
    bool checkEvent(BulletShellView* shell);
    bool checkValue(int dataType, int op, int valueType, float value) const;
    void excuteEvent(BulletShellView* shell, const BulletEvent* event);
    // The running commands' step, on the flight state the frame holds.
    void updateCommands(BulletFlight& flight, float dt);

    Airframe* searchLockTarget();

    static void setShowLayer(vx::Node* layer);
    static vx::Node* getShowLayer() { return s_showLayer; }

    float getFaceDirection() const { return getRotation() + m_steer.textureBaseAngle; }
    void setFaceDirection(float direction) { setRotation(direction - m_steer.textureBaseAngle); }

    float getTextureBaseAngle() const { return m_steer.textureBaseAngle; }
    void setTextureBaseAngle(float angle) { m_steer.textureBaseAngle = angle; }
    float getSpeed() const { return m_flight->speed; }
    void setSpeed(float speed) { m_flight->speed = speed; }
    float getSpeedDirection() const { return m_flight->speedDirection; }
    void setSpeedDirection(float direction) { m_flight->speedDirection = direction; }
    float getAcceleration() const { return m_flight->acceleration; }
    void setAcceleration(float acceleration) { m_flight->acceleration = acceleration; }
    float getAccelerationDirection() const { return m_steer.accelerationDirection; }
    void setAccelerationDirection(float direction) { m_steer.accelerationDirection = direction; }
    float getAngular() const { return m_steer.angular; }
    void setAngular(float angular)
    {
        m_steer.angular = angular;
        noteSpin();
    }
    float getAngularAcceleration() const { return m_steer.angularAcceleration; }
    void setAngularAcceleration(float acceleration)
    {
        m_steer.angularAcceleration = acceleration;
        noteSpin();
    }
    float getLifeDuration() const { return m_flight->lifeDuration; }
    void setLifeDuration(float life) { m_flight->lifeDuration = life; }
    BulletModel* getModel() const { return m_model.get(); }
    void setModel(BulletModel* model) { m_model = model; }
    bool getFaceToSpeedDirection() const { return m_flight->faceToSpeedDirection; }
    void setFaceToSpeedDirection(bool on) { m_flight->faceToSpeedDirection = on; }
    int getIndex() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    bool getDied() const { return m_flight->died; }
    void setDied(bool died) { m_flight->died = died; }
    BulletStates getState() const { return m_flight->state; }
    void setState(BulletStates state) { m_flight->state = state; }
    float getFollowAngleSpeed() const { return m_shot ? m_shot->followAngleSpeed : kFollowAngleSpeed; }
    void setFollowAngleSpeed(float speed) { shot().followAngleSpeed = speed; }

    float getElapsed() const { return m_flight->elapsed; }
    float getLastElapsed() const { return m_flight->lastElapsed; }
    int getShotKind() const { return m_shotKind; }
    bool getHitsPlayer() const { return m_flight->hitsPlayer; }
    BulletTail* getTail() const { return m_tail.get(); }
    Blade* getTrail() const { return m_shot ? m_shot->trail.get() : nullptr; }
    Airframe* getLockTarget() const { return m_shot ? m_shot->lockTarget.get() : nullptr; }
    void setLockTarget(Airframe* target);
    float getWeaveRate() const { return m_shot ? m_shot->weaveRate : 0; }
    float getWeaveTimer() const { return m_shot ? m_shot->weaveTimer : 0; }
    float getWeaveHalfPeriod() const { return m_shot ? m_shot->weaveHalfPeriod : 0; }
    // One a model's event, in its order, from the shot to the death.
    std::span<const BulletShell> getEventShells() const { return {shells(), m_shellCount}; }
    const CommandList& getCommands() const { return m_commands; }

    // Drops the shells and commands, and gives back their room (reset and purge).
    void dropEvents();

    // The explosion's action (BulletExplosion: the grow, the fade and the
    // delayed die). A bullet keeps it from explode() until its next reset,
    // which stops it and hands it to a free list for the next explosion.
    struct ExplodeActions {
        vx::RefPtr<vx::Ref> explosion;
        explicit operator bool() const { return static_cast<bool>(explosion); }
    };
    static void purgeExplodeActions();
    static void purgeShotStates();
    static size_t explodeActionsFreeListSize();

private:
    void showModelFrame(BulletModel* model);
    void placeLaser(vx::Node* shooter);
    void applyFacing(BulletModel* model, const vx::Point& point);
    void attachToLayer(vx::Node* shooter, BulletModel* model);
    void startKind();
    // The shot kinds' part of a frame (weave, missile, streak).
    [[gnu::always_inline]] inline void stepKind(BulletFlight& flight, float dt);
    // Returns false when the frame must end here (target lost).
    bool steer(float dt, float& direction);
    void weave(float dt);
    void seekTarget(bool missile);
    // What the bullets of a frame share, looked up once per bullet and frame
    // (defined in Bullet.cpp).
    struct FrameShared;
    static FrameShared s_frameShared;
    struct FlightValues;
    static FrameShared& frameShared(vx::Node* parent);
    static void refreshFrameShared(vx::Node* parent);
    static bool leftScreen(const FrameShared& frame, const vx::Point& position);
    // Along the move from `from` to where the bullet is now.
    void hitTest(FrameShared& frame, const BulletFlight& flight, const vx::Point& from);
    static bool withinPlayerReach(FrameShared& frame, const vx::Point& from, const vx::Point& to);
    bool hitPlayerAt(const vx::Point& world);
    void hitEnemyAlong(const vx::Point& first, const vx::Point& second);
    void endTail();
    static ExplodeActions makeExplodeActions();
    static ExplodeActions takeExplodeActions();
    void releaseExplodeActions();

    static vx::Node* s_showLayer; // weak: the menus that set it clear it

    ~Bullet() override;

    // The flight state: the bullet's record in the records' arena.
    struct FlightRelease {
        void operator()(BulletFlight* flight) const;
    };
    std::unique_ptr<BulletFlight, FlightRelease> m_flight;
    BulletSteer m_steer;
    uint32_t m_shellCount = 0;
    void noteSpin() { m_flight->spins = m_steer.angular != 0 || m_steer.angularAcceleration != 0; }
    // Shooting and events.
    vx::RefPtr<BulletModel> m_model;
    // The model's event i has the shell shells()[i]: in place, or when
    // there are more, at the start of m_room.
    BulletShell m_inlineShells[kInlineShells];
    BulletShell* shells()
    {
        return m_shellCount > kInlineShells ? static_cast<BulletShell*>(m_room.data()) : m_inlineShells;
    }
    const BulletShell* shells() const { return const_cast<Bullet*>(this)->shells(); }
    // Room for the shells and commands beyond those kept in place, sized
    // for what the model's events can run at once.
    BulletScriptRoom::Block m_room;
    vx::RefPtr<BulletTail> m_tail;
    int m_index = -1;
    int m_shotKind = -1;
    CommandList m_commands; // running, in the order they started
    void noteCommands(BulletFlight& flight) { flight.hasCommands = !m_commands.empty(); }
    void noteCommands() { noteCommands(*m_flight); }

public:
    // What homing, weaving and streaking shots add (the player's, mostly):
    // taken from a free list when a shot first needs it, given back at the
    // next reset, so the many bullets that never do keep a null.
    struct ShotState {
        vx::RefPtr<Airframe> lockTarget;
        vx::RefPtr<Blade> trail; // read for streaks only
        float weaveRate = 0;
        float weaveTimer = 0;
        float weaveHalfPeriod = 0;
        float followAngleSpeed = kFollowAngleSpeed;
    };

private:
    std::unique_ptr<ShotState> m_shot;
    ShotState& shot();
    void releaseShot();

    // The rest: kinds.
    ExplodeActions m_explodeActions;
    friend class BulletPool;
};
