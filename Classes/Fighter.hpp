#pragma once
// The player's aircraft: a sprite that follows its steering target at up to
// 5000 units a second, fires its main weapon on a fixed interval, takes hits
// from enemy bullets, blinks while invincible, dies and is revived by the
// stage while lives remain.
//
// Ownership: the fighter retains its sprite frame and its bullet model; its
// own bullet layer (laser beams), the two engine flames and the hit-point
// marker are children. It lives in the stage's gaming layer, which retains
// it; it is scheduled every frame from construction.
#include <algorithm>
#include <string>
#include <vector>

#include "BulletModel.hpp"
#include "Control_Protocol.hpp"
#include "HitTarget.hpp"
#include "NodeExtension.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/plist/PropertyList.hpp"
#include "engine/scene/Action.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/sprites/Sprite.hpp"

class Bullet;

class Fighter : public vx::Sprite, public Control_Protocol, public NodeExtension, public HitTarget {
public:
    static constexpr float kSpeed = 5000;
    static constexpr float kHitRadius = 12;
    static constexpr float kGodModeHitRadius = 64;
    static constexpr float kLeanThreshold = 8;
    static constexpr float kLeanSkew = 8;

    static constexpr const char* kFlameFile = "particle/rocket_engine_fire.plist";
    static constexpr float kFlameScale = 0.5f;
    static constexpr const char* kPointFrame = "point.png";
    static constexpr float kPointTintTime = 0.1f;
    static constexpr int kBulletLayerZ = -1;

    // Main weapons.
    static constexpr int kWeaponSpread = 0; // "mw1"
    static constexpr int kWeaponLaser = 1;  // "mw2"
    static constexpr int kWeaponLevel = 2;  // "mw3": more guns by level
    static constexpr float kUp = -90;       // clockwise degrees
    static constexpr float kBulletLife = 10;
    // A fixed facing that only a face direction type of -1 would use: the type
    // stays 0, so every shot keeps its upright picture whatever its heading.
    static constexpr float kBulletFaceDirection = 1;
    static constexpr float kLaserScale = 4;
    static constexpr float kLaserOffsetY = 25;
    static constexpr float kGunOffsetX = 16;
    static constexpr float kGunOffsetY = 30;
    static constexpr int kMaxGunLevel = 3;
    static constexpr int kShotKind = 0; // plain bullet (the bullet runtime's shot kinds)

    // Hits, death and revival.
    static constexpr const char* kBurstFrame = "hero_explode2.png";
    static constexpr float kBurstScale = 20;
    static constexpr float kBurstTime = 0.5f;
    static constexpr float kHurtInvincible = 3;
    static constexpr unsigned kHurtSoundTimes = 3;
    static constexpr float kHurtSoundGap = 0.5f;
    static constexpr int kExplodeKind = 4;
    static constexpr int kFullHp = 5;
    static constexpr float kReviveLock = 1.2f;
    static constexpr float kReviveInvincible = 5;
    static constexpr float kReviveRiseY = 300;
    static constexpr float kReviveRiseTime = 1;
    static constexpr float kReviveSettleY = 280;
    static constexpr float kReviveSettleTime = 0.2f;
    // While invincible the fighter blinks: each period it hides for its last
    // third, so that it is there two frames in three and a glance finds it.
    static constexpr float kBlinkPeriod = 0.2f;
    static constexpr float kBlinkHiddenShare = 1.0f / 3;
    // Shown or hidden `elapsed` seconds into a blink.
    static bool blinkShows(float elapsed);

    // One bullet of a volley: where it starts (in the fighter's parent
    // space) and its direction in clockwise degrees.
    struct Shot {
        vx::Point position;
        float direction = 0;
    };

    static Fighter* create();
    // create() then initWithName(); null for a name the catalogue lacks.
    static Fighter* createWithName(const std::string& name);
    bool init() override;
    bool initWithName(const std::string& name);
    void initWeaponData(const vx::PlistValue& entry);

    virtual float getSpeed() { return m_speed; }
    virtual void setSpeed(float speed) { m_speed = speed; }
    void moveTo(const vx::Point& point) override;
    void moveBy(const vx::Point& delta) override;
    void setFaceRotate(float rotate) override { m_faceRotate = rotate; }
    float getFaceRotate() override { return m_faceRotate; }
    void setSpeedDirection(float direction) override { m_speedDirection = direction; }
    float getSpeedDirection() override { return m_speedDirection; }
    // Called by enemy bullets with the sample point of their hit test.
    bool isHurt(Bullet* bullet, const vx::Point& point) override;
    // How far from its position isHurt can hold now (negative: nowhere), so
    // that bullets farther off skip the call. An override of isHurt must
    // stay within it.
    float getHitReach() const final
    {
        if (m_dead || m_invincibleTime > 0)
            return -1;
        return m_godMode ? std::max(kHitRadius, kGodModeHitRadius) : kHitRadius;
    }
    void hurtByBullet(Bullet* bullet) override;
    // Nothing homes on the player: no lock marker.
    void showLocked() override {}
    // Laser bullets attach themselves here.
    vx::Layer* getBulletLayer() override { return m_bulletLayer.get(); }
    virtual void openFire() { m_firing = true; }
    virtual void ceasefire() { m_firing = false; }
    virtual void onDie();
    virtual void onHurt();
    virtual void handleDie();

    void enableGodMode(bool on) { m_godMode = on; }
    // Called by the stage once it has placed the fighter below the screen.
    void revive();
    void update(float dt) override;

    // ---- state, for the stage, the HUD and tests ----
    bool isDead() const { return m_dead; }
    bool isFiring() const { return m_firing; }
    bool isMoving() const { return m_moving; }
    bool isGodMode() const { return m_godMode; }
    vx::Point getTargetPoint() const { return m_targetPoint; }
    float getInvincibleTime() const { return m_invincibleTime; }
    float getLockTime() const { return m_lockTime; }
    int getMainWeaponType() const { return m_mainWeaponType; }
    int getWeaponLevel() const { return m_weaponLevel; }
    float getAttackInterval() const { return m_attackInterval; }
    int getStripCount() const { return m_stripCount; }
    float getStripAngle() const { return m_stripAngle; }
    BulletModel* getBulletModel() const { return m_bulletModel.get(); }
    // Volleys fired since creation, and the bullets of the last one.
    int getVolleyCount() const { return m_volleyCount; }
    const std::vector<Shot>& getLastVolley() const { return m_volley; }

    Fighter();

protected:
    ~Fighter() override;

    void shoot();
    void makeVolley();
    void fireBullet(const Shot& shot);
    void addBurst(bool thenHandleDie);
    vx::FiniteTimeAction* handleDieAction();
    void setBloodBar(int hp);

private:
    void moveStep(float dt);
    void startBlinking(float seconds);
    void updateBlink(float dt);
    void updateFiring(float dt);

    float m_speed = kSpeed;
    vx::RefPtr<vx::SpriteFrame> m_spriteFrame;
    vx::Point m_targetPoint;
    float m_moveAngle = 0; // radians
    bool m_moving = false;
    float m_speedDirection = 0;
    float m_faceRotate = 0;
    float m_clock = 0;
    bool m_firing = false;
    int m_mainWeaponType = -1;
    float m_attackInterval = 0;
    float m_lastShotTime = 0;
    int m_stripCount = 1;
    float m_stripAngle = 0;
    int m_weaponLevel = 0;
    vx::RefPtr<BulletModel> m_bulletModel;
    vx::RefPtr<vx::Layer> m_bulletLayer;
    float m_invincibleTime = 0;
    float m_blinkClock = 0; // seconds into the running blink
    float m_lockTime = 0;
    bool m_dead = false;
    bool m_godMode = false;
    vx::RefPtr<vx::Sprite> m_hitPoint;

    std::vector<Shot> m_volley; // reused by every volley
    int m_volleyCount = 0;
};
