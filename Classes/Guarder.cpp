/*
 * Runs a small escort plane that keeps a fixed offset from a fighter and fires its secondary
 * weapon by itself. initWithName() reads the guarder's entry, then the weapon data for the level
 * in the player's record, into one bullet model. update() advances a clock, calls shoot() when a
 * shot is due, and then follows the fighter. shoot() picks the weapon's pattern, whose bullets all
 * go through fireBullet(). That model is shared by the volleys, so a pattern adjusts it before
 * firing.
 */
#include "Guarder.hpp"

#include <algorithm>
#include <array>

#include "Bullet.hpp"
#include "BulletPool.hpp"
#include "Fighter.hpp"
#include "FighterDatas.hpp"
#include "PlayerDatas.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/sprites/SpriteFrame.hpp"

namespace {

// Sums of float frame times drift below whole multiples of the frame time;
// a shot due within this slack counts as due, so that a 0.2 s interval is
// 12 frames at 60 fps rather than sometimes 13.
constexpr float kDueSlack = 1e-4f;

// Enough for the widest volley of the catalogue without growing during play.
constexpr size_t kVolleyReserve = 8;

// "sw2": streak directions for a right guarder; a left guarder adds 90.
constexpr float kStreakMirror = 90;
// One row per weapon level, with zeros as padding that kStreakCounts keeps from being fired. At
// level 1 a right guarder fires at 55 and 35, a left one at 145 and 125.
constexpr std::array<std::array<float, 4>, Guarder::kMaxStreakLevel + 1> kStreakDirections{{
    {45, 0, 0, 0},
    {55, 35, 0, 0},
    {55, 45, 35, 0},
    {60, 40, 50, 30},
}};
constexpr std::array<int, Guarder::kMaxStreakLevel + 1> kStreakCounts{1, 2, 3, 4};

// 2u - 1 with u uniform in [0, 1): a fresh draw in [-1, 1).
float spread() { return static_cast<float>(2.0 * vx::random01() - 1.0); }

} // namespace

Guarder::Guarder() = default;
Guarder::~Guarder() = default;

Guarder* Guarder::create() { return vx::createAutoreleased<Guarder>(); }

Guarder* Guarder::createWithName(const std::string& name)
{
    Guarder* guarder = create();
    if (!guarder || !guarder->initWithName(name))
        return nullptr;
    return guarder;
}

bool Guarder::init()
{
    if (!vx::Sprite::init())
        return false;
    m_volley.reserve(kVolleyReserve);
    scheduleUpdate();
    return true;
}

int Guarder::weaponTypeOf(const std::string& name)
{
    static constexpr std::array<const char*, kWeaponCount> names{"sw1", "sw2", "sw3", "sw4", "sw5", "sw6"};
    // The position in the list is the weapon type: "sw1" gives 0, "sw6" gives 5, and an unknown
    // name gives -1.
    for (size_t i = 0; i < names.size(); ++i)
        if (name == names[i])
            return static_cast<int>(i);
    return -1;
}

bool Guarder::initWithName(const std::string& name)
{
    const vx::PlistValue* entry = FighterDatas::shared()->getGuarderData(name);
    // A missing entry is the one thing that fails here. Without its frame, weapon or flame the
    // guarder is still created.
    if (!entry) {
        VX_LOG_ERROR("Guarder: no guarder '%s' in %s", name.c_str(), FighterDatas::kFile);
        return false;
    }
    const std::string& frameName = entry->stringForKey("frame-name");
    if (vx::SpriteFrame* frame = vx::SpriteFrameCache::shared().spriteFrameByName(frameName))
        setDisplayFrame(frame);
    else
        VX_LOG_WARN("Guarder: '%s' has no sprite frame '%s'", name.c_str(), frameName.c_str());

    const std::string& weapon = entry->stringForKey("secondary-weapon");
    m_secondaryWeaponType = weaponTypeOf(weapon);
    if (m_secondaryWeaponType < 0)
        VX_LOG_WARN("Guarder: '%s' has an unknown secondary weapon '%s'", name.c_str(), weapon.c_str());
    else
        readWeapon(weapon);

    if (vx::ParticleSystem* flame = vx::ParticleSystem::create(kFlameFile)) {
        flame->setScale(kFlameScale);
        // Placed from the content size, so the display frame has to be chosen first.
        flame->setPosition(getContentSize().width * 0.5f, 0);
        addChild(flame);
    }
    return true;
}

void Guarder::readWeapon(const std::string& weapon)
{
    // The level comes from the player's record, looked up by weapon type, so a weapon bought later
    // takes effect when a guarder is next initialised.
    m_weaponLevel = PlayerDatas::shared()->getWeaponLevel(m_secondaryWeaponType);
    if (m_weaponLevel < 0) {
        // Not owned: no weapon data, so no bullet model and no fire.
        VX_LOG_DEBUG("Guarder: secondary weapon '%s' is not owned", weapon.c_str());
        return;
    }
    if (const vx::PlistValue* data = FighterDatas::shared()->getSecondaryWeaponData(weapon, m_weaponLevel))
        initWeaponData(*data);
    else
        VX_LOG_WARN("Guarder: secondary weapon '%s' has no level %d", weapon.c_str(), m_weaponLevel);
}

void Guarder::initWeaponData(const vx::PlistValue& data)
{
    m_attackInterval = data.floatForKey("attack-interval");
    BulletModel* model = BulletModel::create();
    if (!model)
        return;
    model->setBulletSpeed(data.floatForKey("bullet-speed"));
    model->setBulletPower(data.floatForKey("bullet-power"));
    model->setBulletTextureBaseAngle(kUp);
    model->setBulletTextureName(data.stringForKey("texture-name"));
    model->setBulletLifeDuration(kBulletLife);
    model->setBulletFaceDirection(kBulletFaceDirection);
    // Stored once its values are filled in. While it is null, shoot() does nothing.
    m_bulletModel = model;

    if (m_secondaryWeaponType == kWeaponFan) {
        m_stripCount = data.intForKey("strip-count");
        m_stripAngle = data.floatForKey("strip-angle");
        // A negative count from the file would become a huge size in the cast, so it is raised to
        // 0.
        m_volley.reserve(static_cast<size_t>(std::max(0, m_stripCount)));
    }
    if (m_secondaryWeaponType == kWeaponMissile || m_secondaryWeaponType == kWeaponWeave) {
        m_waveBulletCount = data.intForKey("wave-bullet-count");
        m_waveInterval = data.floatForKey("wave-interval");
    }
}

// ---- following ------------------------------------------------------------------

void Guarder::setFollowTarget(Fighter* target, const vx::Point& offset)
{
    VX_ASSERT(target, "target is null!");
    m_followTarget = target;
    m_offset = offset;
    // Puts the guarder in place at once instead of waiting for the next update().
    refreshPosition();
}

void Guarder::refreshPosition()
{
    if (m_followTarget)
        setPosition(m_followTarget->getPosition() + m_offset);
}

// Equal x counts as right, and so does having no target.
bool Guarder::isLeft() const { return m_followTarget && getPositionX() < m_followTarget->getPositionX(); }

void Guarder::follow()
{
    if (!m_followTarget)
        return;
    const vx::Point target = m_followTarget->getPosition() + m_offset;
    // m_moving is true just for frames in which the fighter has moved; the guarder jumps straight
    // to its place and does not ease towards it.
    if (target == getPosition()) {
        m_moving = false;
        return;
    }
    m_moving = true;
    m_targetPoint = target;
    setPosition(target);
}

void Guarder::update(float dt)
{
    // A hidden guarder neither fires nor follows. Its clock stands still too, so no shots pile up
    // until it is shown again.
    if (!isVisible())
        return;
    m_clock += dt;
    if (m_attack) {
        if (m_clock - m_lastShotTime >= m_attackInterval - kDueSlack) {
            shoot();
            // Advanced by the interval, not set to the clock, so lateness does not add up. With a
            // last shot at 1.0 and an interval of 0.2, a frame at 1.21 fires and stores 1.2; the
            // next shot is due at 1.4, not 1.41.
            m_lastShotTime += m_attackInterval;
        }
    } else {
        // The gap since the last shot stays as it was: no burst on resuming.
        m_lastShotTime += dt;
    }
    // Follows after firing, so a volley from the guarder's own position starts where it stood
    // before this frame's move.
    follow();
}

// ---- firing ---------------------------------------------------------------------

void Guarder::shoot()
{
    if (!m_bulletModel)
        return;
    // Emptied for each call, so m_volley describes the latest volley; clearing keeps the reserved
    // memory.
    m_volley.clear();
    // The streak weapon fires from the fighter's position, the others from the guarder's own.
    const bool fromFighter = m_secondaryWeaponType == kWeaponStreak && m_followTarget;
    const vx::Point muzzle = fromFighter ? m_followTarget->getPosition() : getPosition();
    switch (m_secondaryWeaponType) {
    case kWeaponMissile: shoot1(muzzle); break;
    case kWeaponStreak: shoot2(muzzle); break;
    case kWeaponStraight: shoot3(muzzle); break;
    case kWeaponFan: shoot4(muzzle); break;
    case kWeaponLaser: shoot5(muzzle); break;
    case kWeaponWeave: shoot6(muzzle); break;
    default: break;
    }
    if (!m_volley.empty())
        ++m_volleyCount;
    // A count of 0 means the weapon has no waves, and its shots keep an even pace.
    if (m_waveBulletCount == 0)
        return;
    // A pause after each wave.
    if (++m_waveCounter >= m_waveBulletCount) {
        // update() adds the attack interval on top of this. With intervals of 0.1 and 1.0, the
        // last shot of a wave is followed by a gap of 1.1 seconds.
        m_lastShotTime += m_waveInterval;
        m_waveCounter = 0;
    }
}

void Guarder::fireBullet(const vx::Point& position, float direction, int kind)
{
    // Recorded with the model's current speed, and before the pool is asked, so the volley lists
    // the shot even when no bullet is to be had.
    m_volley.push_back({position, direction, kind, m_bulletModel->getBulletSpeed()});
    if (Bullet* bullet = BulletPool::shared()->getBullet())
        bullet->shoot(this, m_bulletModel.get(), position, direction, false, kind);
}

void Guarder::shoot1(const vx::Point& muzzle)
{
    // A fresh draw for each missile, up to kMissileSpeedSpread either side of the base speed; the
    // direction below gets its own draw.
    m_bulletModel->setBulletSpeed(kMissileBaseSpeed + spread() * kMissileSpeedSpread);
    m_bulletModel->setBulletTailing(true);
    fireBullet(muzzle, kDown + spread() * kMissileDirectionSpread, kKindMissile);
}

void Guarder::shoot2(const vx::Point& muzzle)
{
    m_bulletModel->setBulletFaceToSpeed(true);
    // The level indexes both tables, so a value outside them fires nothing.
    if (m_weaponLevel < 0 || m_weaponLevel > kMaxStreakLevel)
        return;
    const size_t level = static_cast<size_t>(m_weaponLevel);
    const float mirror = isLeft() ? kStreakMirror : 0;
    for (int i = 0; i < kStreakCounts[level]; ++i)
        fireBullet(muzzle, kStreakDirections[level][static_cast<size_t>(i)] + mirror, kKindStreak);
}

void Guarder::shoot3(const vx::Point& muzzle) { fireBullet(muzzle, kUp, kKindPlain); }

void Guarder::shoot4(const vx::Point& muzzle)
{
    const int n = m_stripCount;
    const float a = m_stripAngle;
    // Each bullet flies along the middle of one of n equal slices of the angle. With 3 bullets
    // over 30 degrees they go 10 below kUp, at kUp and 10 above it; a single bullet goes straight
    // along kUp. With n at 0 the loop does not run, so nothing is divided by zero.
    for (int i = 0; i < n; ++i)
        fireBullet(muzzle, kUp - a / 2 + (static_cast<float>(i) + 0.5f) * a / static_cast<float>(n), kKindPlain);
}

void Guarder::shoot5(const vx::Point& muzzle)
{
    m_bulletModel->setLaser(true);
    fireBullet({muzzle.x, muzzle.y + kLaserOffsetY}, kUp, kKindPlain);
}

void Guarder::shoot6(const vx::Point& muzzle)
{
    m_bulletModel->setBulletScale(kWeaveScale);
    m_bulletModel->setBulletColor(vx::Color3B::white());
    // The two sides mirror each other: offset, direction and spin all change sign or side
    // together, so change them as a pair.
    if (isLeft()) {
        m_bulletModel->setBulletAngular(kWeaveSpin);
        fireBullet({muzzle.x + kWeaveMuzzleX, muzzle.y}, kLeft, kKindWeave);
    } else {
        m_bulletModel->setBulletAngular(-kWeaveSpin);
        fireBullet({muzzle.x - kWeaveMuzzleX, muzzle.y}, kRight, kKindWeave);
    }
}
