#pragma once
// A guarder (wingman): flies glued to the fighter at a fixed offset, is never
// hit, and fires its secondary weapon ("sw1".."sw6") on its own timer while
// attack is on. Hidden, it neither moves nor fires and its timers stand still.
//
// Ownership and lifetime: the stage retains both guarders for the life of the
// stage (and the gaming layer holds them as children). A guarder retains its
// follow target (the fighter) and its own bullet model, which no one else
// owns: the shield scales that model's bullet speed while it runs.
// Updated every frame from init().
#include <string>
#include <vector>

#include "BulletModel.hpp"
#include "BulletShooter.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/plist/PropertyList.hpp"
#include "engine/sprites/Sprite.hpp"

class Fighter;

class Guarder : public vx::Sprite, public BulletShooter {
public:
    // A guarder carries its lasers itself.
    vx::Node* getBulletLayer() override { return this; }
    // Secondary weapon types, by catalogue name "sw1".."sw6".
    static constexpr int kWeaponMissile = 0;  // "sw1"
    static constexpr int kWeaponStreak = 1;   // "sw2"
    static constexpr int kWeaponStraight = 2; // "sw3"
    static constexpr int kWeaponFan = 3;      // "sw4"
    static constexpr int kWeaponLaser = 4;    // "sw5"
    static constexpr int kWeaponWeave = 5;    // "sw6"
    static constexpr int kWeaponCount = 6;

    static constexpr const char* kFlameFile = "particle/rocket_engine_fire.plist";
    static constexpr float kFlameScale = 0.3f;

    // Directions are clockwise degrees: -90 up, 90 down, 0 right.
    static constexpr float kUp = -90;
    static constexpr float kDown = 90;
    static constexpr float kLeft = 180;
    static constexpr float kRight = 0;
    static constexpr float kBulletLife = 10;
    // As the fighter's: stored only (face direction type 0), so shots stay
    // upright; the streaks face their heading through bulletFaceToSpeed.
    static constexpr float kBulletFaceDirection = 1;

    static constexpr float kMissileBaseSpeed = 100;
    static constexpr float kMissileSpeedSpread = 10;
    static constexpr float kMissileDirectionSpread = 45;
    static constexpr float kLaserOffsetY = 25;
    static constexpr float kWeaveScale = 0.5f;
    static constexpr float kWeaveSpin = 720;
    static constexpr float kWeaveMuzzleX = 64;
    static constexpr int kMaxStreakLevel = 3;

    // Bullet kinds of the bullet runtime.
    static constexpr int kKindPlain = 0;
    static constexpr int kKindWeave = 1;
    static constexpr int kKindMissile = 2;
    static constexpr int kKindStreak = 3;

    // One bullet of a volley: start position (stage space), clockwise
    // direction, bullet kind, and the model's speed when it left.
    struct Shot {
        vx::Point position;
        float direction = 0;
        int kind = kKindPlain;
        float speed = 0;
    };

    static Guarder* create();
    // create() then initWithName(); null for a name the catalogue lacks.
    static Guarder* createWithName(const std::string& name);
    bool init() override;
    void update(float dt) override;

    virtual void setFollowTarget(Fighter* target, const vx::Point& offset);
    virtual bool getAttack() const { return m_attack; }
    virtual void setAttack(bool attack) { m_attack = attack; }
    virtual bool initWithName(const std::string& name);
    virtual void initWeaponData(const vx::PlistValue& data);
    virtual void shoot();
    virtual void onMoveFinished() { m_moving = false; }
    virtual void shoot1(const vx::Point& muzzle);
    virtual void shoot2(const vx::Point& muzzle);
    virtual void shoot3(const vx::Point& muzzle);
    virtual void shoot4(const vx::Point& muzzle);
    virtual void shoot5(const vx::Point& muzzle);
    virtual void shoot6(const vx::Point& muzzle);

    // Puts the guarder at the target's position + offset (no target: stays).
    void refreshPosition();
    BulletModel* getBulletModel() const { return m_bulletModel.get(); }

    // ---- state, for the stage, the shield and tests ----
    // "sw1".."sw6" -> 0..5; -1 for any other name.
    static int weaponTypeOf(const std::string& name);
    int getSecondaryWeaponType() const { return m_secondaryWeaponType; }
    int getWeaponLevel() const { return m_weaponLevel; }
    void setWeaponLevel(int level) { m_weaponLevel = level; }
    int getStripCount() const { return m_stripCount; }
    float getStripAngle() const { return m_stripAngle; }
    float getAttackInterval() const { return m_attackInterval; }
    float getLastShotTime() const { return m_lastShotTime; }
    float getClock() const { return m_clock; }
    Fighter* getFollowTarget() const { return m_followTarget.get(); }
    vx::Point getOffset() const { return m_offset; }
    bool isMoving() const { return m_moving; }
    vx::Point getTargetPoint() const { return m_targetPoint; }
    int getWaveCounter() const { return m_waveCounter; }
    int getWaveBulletCount() const { return m_waveBulletCount; }
    float getWaveInterval() const { return m_waveInterval; }
    // Left of the fighter (no target: right).
    bool isLeft() const;
    // Volleys fired since creation, and the bullets of the last one.
    int getVolleyCount() const { return m_volleyCount; }
    const std::vector<Shot>& getLastVolley() const { return m_volley; }

    Guarder();

protected:
    ~Guarder() override;

    void fireBullet(const vx::Point& position, float direction, int kind);

private:
    // The record's level of the weapon (-1: not owned, nothing more is read).
    void readWeapon(const std::string& weapon);
    void follow();

    bool m_attack = true;
    int m_secondaryWeaponType = -1;
    int m_weaponLevel = -1;
    int m_stripCount = 1;
    float m_stripAngle = 0;
    vx::RefPtr<BulletModel> m_bulletModel;
    float m_attackInterval = 0;
    float m_lastShotTime = 0;
    float m_clock = 0;
    vx::RefPtr<Fighter> m_followTarget;
    vx::Point m_offset;
    bool m_moving = false;
    vx::Point m_targetPoint;
    int m_waveCounter = 0;
    int m_waveBulletCount = 0;
    float m_waveInterval = 0;

    std::vector<Shot> m_volley; // reused by every volley
    int m_volleyCount = 0;
};
