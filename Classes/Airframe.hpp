#pragma once
// One enemy on the stage: a sprite built from its placement (AirframeData) and
// its type (AirframeModel). It waits until the stage activates it, then flies
// its trace node by node and falls back to the behaviour named by its AI name,
// fires patterns through one emitter per gun, takes damage from player bullets
// and the bomb, and explodes and drops stars when its hit points run out. It
// is released when it dies or leaves a wide margin around the screen.
// docs/enemies.md gives the frame-by-frame rules.
//
// Ownership: the enemy retains its placement, its model, the trace it flies,
// the actions of the current leg, the face action and the hurt flash. Its
// emitters, hit rectangles and bullet layer are its children. The stage owns
// the enemy (by object index); the object layer holds it while it is on
// screen.
#include <algorithm>
#include <string>
#include <vector>

#include "AirframeData.hpp"
#include "AirframeModel.hpp"
#include "HitRect.hpp"
#include "HitTarget.hpp"
#include "IActivateProtocol.hpp"
#include "NodeExtension.hpp"
#include "Trace.hpp"
#include "TraceNode.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/scene/Action.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/sprites/Sprite.hpp"

class Bullet;
class BulletEmitter;
class Danmaku;

class Airframe : public vx::Sprite, public IActivateProtocol, public NodeExtension, public HitTarget {
public:
    // Released beyond this margin around the screen.
    static constexpr float kReleaseMin = -1024;
    static constexpr float kReleaseMax = 2048;
    // Enemies become due this far before the camera reaches them.
    static constexpr int kActivateLead = 50;

    // Action tags.
    static constexpr int kTagMove = 9001;
    static constexpr int kTagFace = 9002;
    static constexpr int kTagTraceShoot = 9003;
    static constexpr int kTagNodeOver = 9004;

    // AI codes (the translated AI names).
    static constexpr int kAIUnknown = -1;
    static constexpr int kAIStatic = 0;
    static constexpr int kAISwing = 8;
    static constexpr int kAIUpwardsOut = 16;
    static constexpr int kAIDownwardsOut = 17;
    static constexpr int kAILeftwardsOut = 18;
    static constexpr int kAIRightwardsOut = 19;

    static constexpr float kOutDistance = 4096;
    static constexpr float kHoverRange = 64;
    static constexpr float kHoverSpeed = 64;
    static constexpr float kSwingDrift = 16;
    static constexpr float kSwingExtraTime = 1;
    static constexpr float kSwingWait = 2;
    static constexpr float kFaceInterval = 0.2f;
    static constexpr float kFaceDown = 90;
    static constexpr float kHurtFlashTime = 0.1f;
    // Moves, fades, scales, turns, the facing and the hurt flash at once.
    static constexpr size_t kReservedActions = 8;
    static constexpr float kLockCooldown = 5;
    static constexpr const char* kLockFrame = "suoding.png";
    static constexpr int kLockZ = 9999;
    static constexpr float kLockStartScale = 3;
    static constexpr float kLockTurn = 720;
    static constexpr float kLockEndScale = 0.5f;
    static constexpr float kLockInTime = 0.5f;
    static constexpr float kLockHold = 1;
    static constexpr float kLockFadeOut = 1;
    static constexpr int kBossBlasts = 10;
    static constexpr float kBossBlastGap = 0.3f;
    static constexpr float kBossBlastRange = 64;
    static constexpr int kBossBlastLevel = 2;
    static constexpr int kBossFinalLevel = 4;
    static constexpr const char* kBossFlashFrame = "hero_explode2.png";
    static constexpr float kBossFlashScale = 20;
    static constexpr float kBossFlashGrow = 0.5f;
    static constexpr float kBossFlashHold = 1;
    static constexpr float kBossFlashFade = 0.5f;
    static constexpr int kDropScore = 0;
    static constexpr int kDropMoney = 1;

    static Airframe* create(AirframeData* data);
    bool init() override;
    bool init(AirframeData* data) { return init() && initWithData(data); }
    void update(float dt) override;
    void onEnter() override;

    // The AI code of an AI name (exact, case-sensitive); -1 when unknown.
    static int aiCodeOfName(const std::string& name);
    // True for the behaviours that fire on an interval.
    static bool aiShoots(int code);
    // The registered path of that group and name; null when there is none.
    static Trace* findTrace(const std::string& group, const std::string& trace);
    // The phases (getPhaseCount) of a placement's fight.
    static int countPhases(const AirframeData& data);

    virtual int getHP() const { return m_HP; }
    virtual void setHP(int hp) { m_HP = hp; }
    virtual float getSpeed() const { return m_speed; }
    virtual void setSpeed(float speed) { m_speed = speed; }
    // The placement's name (the node's own name is left alone).
    virtual const std::string& getAirframeName() const { return m_name; }
    virtual void setAirframeName(const std::string& name) { m_name = name; }
    virtual const std::string& getDanmakuName() const { return m_danmakuName; }
    virtual void setDanmakuName(const std::string& name) { m_danmakuName = name; }

    bool activateDecision(int cameraPosition) override;
    void onActivate() override;
    void onClose() override;
    virtual void activateDelayed(float /*delay*/) {}

    void setFaceRotate(float rotate) override;
    float getFaceRotate() override;
    void setSpeedDirection(float direction) override { m_speedDirection = direction; }
    float getSpeedDirection() override { return m_speedDirection; }

    // Stops the path and the facing (the stage calls it when torn down).
    virtual void destroy();
    virtual bool initWithData(AirframeData* data);
    virtual void moveTo(const vx::Point& point);
    virtual void moveBy(const vx::Point& delta);
    // Moves `distance` along a clockwise angle, sine-eased, at the enemy's speed.
    virtual void moveBy(int distance, float angle);
    virtual void stopAndClearTrace();
    virtual void excuteTrace(const char* group, const char* trace, bool relative);
    virtual void excuteTraceNode(Trace* trace, int index);
    virtual void onTraceNodeOver();
    virtual void onTraceFinished();
    virtual void activateHandle();
    virtual void faceToTarget(bool on);
    virtual void faceToTarget();
    virtual void onTraceShoot();
    virtual void shoot(Danmaku* pattern);
    virtual void excuteAILogic();
    virtual void onDie();
    virtual void explode();
    virtual void bossExplode();
    virtual void updateDied(float dt);
    virtual void bossDieFinish();
    virtual void randomMove();
    virtual void handleDie();

    // ---- damage ----
    // True when the world point lies strictly inside one of the hit rectangles.
    // Final: bullets call them on the enemy's class, directly.
    bool isHurt(Bullet* bullet, const vx::Point& point) final;
    // Bullets test every enemy: no bound to skip them by.
    float getHitReach() const final { return kReachAnywhere; }
    // The world rectangle outside which isHurt never holds (kNowhere: none;
    // not numbers when it cannot be told), given the world transform of the
    // enemy's parent: a few products of cached local transforms, cheap when
    // the enemy moves every frame. It stays good while
    // vx::Node::watchedChanges() stands once the hit rectangles have been
    // watched (`watch`: now; a node stays watched, so once after the enemy
    // has come under its parent is enough).
    vx::Rect hitBounds(const vx::AffineTransform& parentToWorld, bool watch = true) const;
    static constexpr vx::Rect kNowhere{0, 0, -1, -1}; // contains no point
    // Appends the hit rectangles that can hold a point as isHurt tests them
    // (HitRect: what it reads, copied out); good as long as hitBounds is.
    void collectHitRects(std::vector<HitRect>& out) const;
    void hurtByBullet(Bullet* bullet) final;
    void hurtByPower(int power);
    void showLocked() final;

    // ---- state ----
    bool isDead() const { return m_dead; }
    bool isBoss() const { return m_boss; }
    AirframeData* getData() const { return m_data.get(); }
    AirframeModel* getModel() const { return m_model.get(); }
    vx::Layer* getBulletLayer() final { return m_bulletLayer.get(); }
    const std::vector<vx::RefPtr<BulletEmitter>>& getEmitters() const { return m_emitters; }
    const std::vector<vx::RefPtr<vx::LayerColor>>& getHitRects() const { return m_hitRects; }
    Trace* getCurrentTrace() const { return m_currentTrace.get(); }
    TraceNode* getCurrentNode() const { return m_currentNode; }
    int getCurrentNodeIndex() const { return m_currentNodeIndex; }
    vx::Point getHomePosition() const { return m_homePosition; }
    int getAICode() const { return m_AICode; }
    float getDeathTime() const { return m_deathTime; }
    int getDieEffect() const { return m_dieEffect; }
    int getDropMoney() const { return m_dropMoney; }
    int getAddScore() const { return m_addScore; }
    float getLockCooldown() const { return m_lockCooldown; }
    bool isHurtFlashRunning() const;

    // ---- what a boss bar reads ----
    // The placement's hit points, which the bar counts down from.
    int getFullHP() const { return m_data ? m_data->getHP() : m_HP; }
    // The fight's phases: one per attack stop of the path, and one more for
    // the behaviour after it when that shoots; never fewer than one.
    int getPhaseCount() const { return m_phaseCount; }
    // The phase being fought, 0-based (0 before the first attack stop).
    int getPhase() const { return std::clamp(m_phase, 0, m_phaseCount - 1); }

    Airframe() = default;

protected:
    ~Airframe() override;

    void excuteStaticAI(bool face, bool shoot, float interval);
    void excuteSwingAI(bool face, bool shoot, float interval);
    void startShooting(float interval);
    // Asks the drop pool to scatter the enemy's score and money stars.
    void dropGoods();
    float textureBaseAngle() const;
    static bool isRunning(const vx::Action* action) { return action && action->getTarget() != nullptr; }
    void stopAndRelease(vx::RefPtr<vx::Action>& action);
    void makeHurtFlash();
    void makeLockMarker();

    int m_HP = AirframeData::kDefaultHP;
    float m_speed = 0;
    std::string m_name;
    std::string m_danmakuName;
    vx::RefPtr<AirframeData> m_data;
    vx::RefPtr<AirframeModel> m_model;
    vx::RefPtr<Trace> m_currentTrace;
    TraceNode* m_currentNode = nullptr; // weak: a child of m_currentTrace
    int m_currentNodeIndex = 0;
    vx::RefPtr<vx::Action> m_moveAction;
    vx::RefPtr<vx::Action> m_fadeAction;
    vx::RefPtr<vx::Action> m_scaleAction;
    vx::RefPtr<vx::Action> m_rotateAction;
    vx::RefPtr<vx::Action> m_faceAction;
    vx::RefPtr<vx::Action> m_hurtFlash;
    // One marker serves every lock: the cooldown outlasts its show.
    vx::RefPtr<vx::Sprite> m_lockMarker;
    vx::RefPtr<vx::Action> m_lockShow;
    std::vector<vx::RefPtr<BulletEmitter>> m_emitters;
    std::vector<vx::RefPtr<vx::LayerColor>> m_hitRects;
    vx::RefPtr<vx::Layer> m_bulletLayer;
    vx::Point m_homePosition;
    int m_AICode = kAIUnknown;
    float m_speedDirection = 0;
    bool m_dead = false;
    float m_deathTime = 0;
    int m_dieEffect = 0;
    int m_dropMoney = 0;
    int m_addScore = 0;
    float m_lockCooldown = 0;
    bool m_boss = false;
    int m_phaseCount = 1;
    int m_phase = -1; // raised at each attack stop and at a shooting behaviour
};
