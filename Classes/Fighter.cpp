/*
 * Runs the player's aircraft frame by frame. update() advances one clock and the timers, then
 * moves the fighter toward its target and fires when the attack interval has passed. A hit goes
 * from isHurt() to hurtByBullet(), which spends a hit point and starts the blink, or calls
 * onDie(); the burst that follows calls handleDie() when its time is up, and the stage may then
 * call revive(). Three states gate the steps: dead stops update(), invincible stops hits, locked
 * stops steering.
 */
#include "Fighter.hpp"

#include <algorithm>
#include <cmath>

#include "Bullet.hpp"
#include "BulletPool.hpp"
#include "Explode.hpp"
#include "FighterDatas.hpp"
#include "GameSound.hpp"
#include "PlayerDatas.hpp"
#include "Practice.hpp"
#include "RemoveSelfAndClean.hpp"
#include "StageEvents.hpp"
#include "StageScene.hpp"
#include "engine/base/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Action.hpp"
#include "engine/sprites/SpriteFrame.hpp"

namespace {

// Enough for every volley of the catalogue without growing during play.
constexpr size_t kVolleyReserve = 8;

int weaponTypeOf(const std::string& name)
{
    if (name == "mw1")
        return Fighter::kWeaponSpread;
    if (name == "mw2")
        return Fighter::kWeaponLaser;
    if (name == "mw3")
        return Fighter::kWeaponLevel;
    return -1;
}

} // namespace

Fighter::Fighter() = default;
Fighter::~Fighter() = default;

Fighter* Fighter::create() { return vx::createAutoreleased<Fighter>(); }

Fighter* Fighter::createWithName(const std::string& name)
{
    Fighter* fighter = create();
    if (!fighter || !fighter->initWithName(name))
        return nullptr;
    return fighter;
}

bool Fighter::init()
{
    if (!vx::Sprite::init())
        return false;
    m_volley.reserve(kVolleyReserve);
    scheduleUpdate();
    return true;
}

// Only a missing catalogue entry makes this fail; a missing picture, flame or marker is passed
// over.
bool Fighter::initWithName(const std::string& name)
{
    const vx::PlistValue* entry = FighterDatas::shared()->getFighterData(name);
    if (!entry) {
        VX_LOG_ERROR("Fighter: no fighter '%s' in %s", name.c_str(), FighterDatas::kFile);
        return false;
    }
    const std::string& frameName = entry->stringForKey("frame-name");
    m_spriteFrame = vx::SpriteFrameCache::shared().spriteFrameByName(frameName);
    if (m_spriteFrame)
        setDisplayFrame(m_spriteFrame);
    else
        VX_LOG_WARN("Fighter: '%s' has no sprite frame '%s'", name.c_str(), frameName.c_str());

    // Read after the frame is set, since the frame gives the sprite its size. A width of 60 puts
    // the flames at x 20 and 40, on the lower edge.
    const vx::Size size = getContentSize();
    const float flameX[] = {size.width / 3, size.width * 2 / 3};
    for (const float x : flameX) {
        if (vx::ParticleSystem* flame = vx::ParticleSystem::create(kFlameFile)) {
            flame->setScale(kFlameScale);
            flame->setPosition(x, 0);
            addChild(flame);
        }
    }

    m_firing = true;
    initWeaponData(*entry);

    m_bulletLayer = vx::Layer::create();
    addChild(m_bulletLayer, kBulletLayerZ);

    m_hitPoint = vx::Sprite::createWithSpriteFrameName(kPointFrame);
    if (m_hitPoint) {
        m_hitPoint->setPosition(size.width * 0.5f, size.height * 0.5f);
        addChild(m_hitPoint);
        m_hitPoint->runAction(vx::RepeatForever::create(vx::Sequence::create(
            {vx::TintTo::create(kPointTintTime, 0, 0, 0), vx::TintTo::create(kPointTintTime, 255, 255, 255)})));
    }
    return true;
}

// The bullet model is stored last, so after any early return a new fighter has none, and shoot()
// then does nothing.
void Fighter::initWeaponData(const vx::PlistValue& entry)
{
    const std::string& weapon = entry.stringForKey("main-weapon");
    if (weapon.empty())
        return;
    const int type = weaponTypeOf(weapon);
    if (type < 0) {
        VX_LOG_WARN("Fighter: unknown main weapon '%s'", weapon.c_str());
        return;
    }
    m_mainWeaponType = type;
    m_weaponLevel = PlayerDatas::shared()->getAirframeLevel(type);
    if (m_weaponLevel < 0) {
        // Not owned: no weapon data, so no bullet model and no fire.
        VX_LOG_DEBUG("Fighter: main weapon '%s' is not owned", weapon.c_str());
        return;
    }
    const vx::PlistValue* data = FighterDatas::shared()->getMainWeaponData(weapon, m_weaponLevel);
    if (!data) {
        VX_LOG_WARN("Fighter: main weapon '%s' has no level %d", weapon.c_str(), m_weaponLevel);
        return;
    }
    m_attackInterval = data->floatForKey("attack-interval");

    BulletModel* model = BulletModel::create();
    if (!model)
        return;
    model->setBulletSpeed(data->floatForKey("bullet-speed"));
    model->setBulletTextureBaseAngle(kUp);
    model->setBulletTextureName(data->stringForKey("texture-name"));
    model->setBulletLifeDuration(kBulletLife);
    model->setBulletFaceDirection(kBulletFaceDirection);
    model->setBulletPower(data->floatForKey("bullet-power"));
    if (type == kWeaponSpread) {
        m_stripAngle = data->floatForKey("strip-angle");
        m_stripCount = data->intForKey("strip-count");
        m_volley.reserve(static_cast<size_t>(std::max(0, m_stripCount)));
    }
    if (type == kWeaponLaser)
        model->setLaser(true);
    m_bulletModel = model;
}

// ---- steering -------------------------------------------------------------------

void Fighter::moveTo(const vx::Point& point)
{
    if (m_lockTime > 0 || point == m_targetPoint)
        return;
    m_moving = true;
    m_targetPoint = point;
    const vx::Point d = m_targetPoint - getPosition();
    // The heading is worked out once per order and moveStep() does not correct it, so a new target
    // needs a new angle.
    m_moveAngle = std::atan2(d.y, d.x);
}

void Fighter::moveBy(const vx::Point& delta)
{
    if (m_lockTime > 0 || delta == vx::Point{})
        return;
    // From rest, the delta counts from where the fighter is, not from an old target it may not
    // have reached. While moving, deltas add up: two of 10 aim 20 ahead.
    if (!m_moving)
        m_targetPoint = getPosition();
    m_moving = true;
    m_targetPoint += delta;
    const vx::Point d = m_targetPoint - getPosition();
    m_moveAngle = std::atan2(d.y, d.x);
}

void Fighter::update(float dt)
{
    if (m_dead)
        return;
    // The clock stands still while the fighter is dead, so no backlog of shots builds up.
    m_clock += dt;
    updateBlink(dt);
    if (m_lockTime > 0) {
        m_lockTime -= dt;
        // Keeps the target on the fighter while the actions of revive() move it.
        m_targetPoint = getPosition();
    }
    moveStep(dt);
    updateFiring(dt);
}

void Fighter::moveStep(float dt)
{
    if (!m_moving || m_lockTime > 0) {
        setSkewY(0);
        return;
    }
    const float step = dt * m_speed;
    const float d = getPosition().distance(m_targetPoint);
    // At 5000 units a second a frame of 0.01 s covers up to 50 units; a target 30 away is reached
    // without overshoot and ends the move.
    const float length = d <= step ? d : step;
    if (d <= step)
        m_moving = false;
    const vx::Point move{length * std::cos(m_moveAngle), length * std::sin(m_moveAngle)};
    // Sideways steps of 8 units or less change nothing, so the last lean holds until the fighter
    // stops.
    if (move.x > kLeanThreshold)
        setSkewY(-kLeanSkew);
    else if (move.x < -kLeanThreshold)
        setSkewY(kLeanSkew);

    const vx::Size win = vx::Director::shared().getWinSize();
    const vx::Point wanted = getPosition() + move;
    const vx::Point clamped{std::clamp(wanted.x, 0.0f, win.width), std::clamp(wanted.y, 0.0f, win.height)};
    // A target beyond the window can never be reached; stopping at the edge ends the move, and the
    // next moveBy() then counts from here.
    if (!(clamped == wanted))
        m_moving = false;
    setPosition(clamped);
}

// ---- firing ---------------------------------------------------------------------

void Fighter::updateFiring(float dt)
{
    if (!m_firing) {
        // The gap since the last shot stays as it was: no burst on resuming.
        m_lastShotTime += dt;
        return;
    }
    if (m_clock - m_lastShotTime < m_attackInterval)
        return;
    shoot();
    // Adds the interval instead of taking the clock, so lateness does not pile up: with an
    // interval of 0.1, a shot at 0.112 makes the next due at 0.2, not 0.212. After a long frame
    // the arrears are fired one volley per frame.
    m_lastShotTime += m_attackInterval;
}

void Fighter::makeVolley()
{
    m_volley.clear();
    const vx::Point p = getPosition();
    switch (m_mainWeaponType) {
    case kWeaponSpread: {
        const int n = m_stripCount;
        const float a = m_stripAngle;
        // Cuts the angle into n equal slices and fires through the middle of each: 3 shots over 30
        // degrees go at -100, -90 and -80, and a single shot goes straight up. A count of 0 skips
        // the loop and its division.
        for (int i = 0; i < n; ++i)
            m_volley.push_back({p, kUp - a / 2 + (static_cast<float>(i) + 0.5f) * a / static_cast<float>(n)});
        break;
    }
    case kWeaponLaser: m_volley.push_back({{p.x, p.y + kLaserOffsetY}, kUp}); break;
    case kWeaponLevel:
        // Level 0 fires one gun, level 1 two guns 32 apart, levels 2 and 3 a triangle with its
        // point 30 ahead. A level above 3 leaves the volley empty.
        if (m_weaponLevel == 0) {
            m_volley.push_back({p, kUp});
        } else if (m_weaponLevel == 1) {
            m_volley.push_back({{p.x - kGunOffsetX, p.y}, kUp});
            m_volley.push_back({{p.x + kGunOffsetX, p.y}, kUp});
        } else if (m_weaponLevel <= kMaxGunLevel) {
            m_volley.push_back({{p.x, p.y + kGunOffsetY}, kUp});
            m_volley.push_back({{p.x - kGunOffsetX, p.y - kGunOffsetY}, kUp});
            m_volley.push_back({{p.x + kGunOffsetX, p.y - kGunOffsetY}, kUp});
        }
        break;
    default: break;
    }
}

void Fighter::shoot()
{
    if (!m_bulletModel)
        return;
    if (m_mainWeaponType == kWeaponLaser)
        m_bulletModel->setBulletScale(kLaserScale);
    makeVolley();
    if (m_volley.empty())
        return;
    ++m_volleyCount;
    for (const Shot& shot : m_volley)
        fireBullet(shot);
}

void Fighter::fireBullet(const Shot& shot)
{
    if (Bullet* bullet = BulletPool::shared()->getBullet())
        bullet->shoot(this, m_bulletModel, shot.position, shot.direction, false, kShotKind);
}

// ---- hits, death and revival ----------------------------------------------------

bool Fighter::isHurt(Bullet*, const vx::Point& point)
{
    if (m_dead || m_invincibleTime > 0)
        return false;
    const float d = getPosition().distance(point);
    // God mode widens the circle instead of closing it: a bullet 40 away counts as a hit, and
    // hurtByBullet() then ignores it. getHitReach() must cover the same radii.
    return d < kHitRadius || (m_godMode && d < kGodModeHitRadius);
}

void Fighter::hurtByBullet(Bullet* bullet)
{
    if (m_godMode)
        return;
    StageScene* stage = StageScene::current();
    if (stage)
        stage->noteHitTaken();
    if (Practice* practice = Practice::current()) {
        const BulletModel* model = bullet ? bullet->getModel() : nullptr;
        practice->noteHit(stage ? stage->toMapPosition(getPosition()) : getPosition(),
                          model ? std::string_view(model->getName()) : std::string_view());
        if (practice->isTrainer()) {
            startBlinking(kHurtInvincible); // one bullet, one hit
            return;
        }
    }
    PlayerDatas* record = PlayerDatas::shared();
    const int hp = record->getRemainHp();
    // The last hit point kills; a record that somehow holds less must not
    // make the fighter unkillable.
    if (hp > 1) {
        record->setRemainHp(hp - 1);
        onHurt();
    } else {
        onDie();
    }
    // Uses the value read before the hit: after a death at 1 hit point the record is already back
    // to 5, but the bar shows 0 until revive() fills it.
    setBloodBar(hp - 1);
}

void Fighter::setBloodBar(int hp)
{
    StageScene* stage = StageScene::current();
    if (StageEvents* hud = stage ? stage->getStageEvents() : nullptr)
        hud->setBloodBar(hp);
}

// The burst is a sibling, not a child, because onDie() hides the fighter and a hidden node hides
// its children. With thenHandleDie the death is reported once the burst has faded, before it
// removes itself.
void Fighter::addBurst(bool thenHandleDie)
{
    vx::Node* parent = getParent();
    vx::Sprite* burst = parent ? vx::Sprite::createWithSpriteFrameName(kBurstFrame) : nullptr;
    if (!burst) {
        // Without the picture the timing still holds.
        if (thenHandleDie)
            runAction(vx::Sequence::create({vx::DelayTime::create(kBurstTime), handleDieAction()}));
        return;
    }
    burst->setBlendFunc(vx::BlendFunc::add());
    burst->setPosition(getPosition());
    parent->addChild(burst, getZOrder() + 1);
    vx::FiniteTimeAction* grow =
        vx::Spawn::create({vx::ScaleTo::create(kBurstTime, kBurstScale), vx::FadeTo::create(kBurstTime, 0)});
    if (thenHandleDie)
        burst->runAction(vx::Sequence::create({grow, handleDieAction(), RemoveSelfAndClean::create()}));
    else
        burst->runAction(vx::Sequence::create({grow, RemoveSelfAndClean::create()}));
}

vx::FiniteTimeAction* Fighter::handleDieAction()
{
    // The burst lives in the parent: keep the fighter alive until it calls back.
    vx::RefPtr<Fighter> self(this);
    return vx::CallFunc::create([self] { self->handleDie(); });
}

void Fighter::onHurt()
{
    addBurst(false);
    startBlinking(kHurtInvincible);
    runAction(vx::Repeat::create(
        vx::Sequence::create({vx::CallFunc::create([] { GameSound::playEffect(GameSound::kEffectHurt); }),
                              vx::DelayTime::create(kHurtSoundGap)}),
        kHurtSoundTimes));
}

void Fighter::onDie()
{
    // Set first: from here isHurt() refuses further bullets and update() stands still, until
    // revive() clears it.
    m_dead = true;
    m_invincibleTime = 0;
    setVisible(false);
    if (StageScene* stage = StageScene::current())
        stage->stopGuarder();
    Explode::explode(getPosition(), kExplodeKind);
    addBurst(true);
    PlayerDatas::shared()->setRemainHp(kFullHp);
    GameSound::playEffect(GameSound::kEffectExplosion);
}

void Fighter::handleDie()
{
    if (StageScene* stage = StageScene::current())
        stage->heroDied();
}

void Fighter::revive()
{
    PlayerDatas::shared()->setRemainHp(kFullHp);
    setBloodBar(kFullHp);
    setVisible(true);
    m_dead = false;
    m_firing = false;
    m_moving = false;
    // The lock lasts as long as the two moves below, 1 + 0.2 s, so steering cannot pull against
    // them. Fire is held until they end, and the invincibility runs on for about 3.8 s more.
    m_lockTime = kReviveLock;
    startBlinking(kReviveInvincible);
    const float x = getPositionX();
    runAction(vx::Sequence::create({vx::MoveTo::create(kReviveRiseTime, {x, kReviveRiseY}),
                                    vx::MoveTo::create(kReviveSettleTime, {x, kReviveSettleY}),
                                    vx::CallFunc::create([this] { openFire(); })}));
}

bool Fighter::blinkShows(float elapsed)
{
    // With a period of 0.2 s the fighter shows for the first 0.133 s: 0.25 s is 0.05 into its
    // period, so shown; 0.35 s is 0.15 in, so hidden.
    return std::fmod(elapsed, kBlinkPeriod) < kBlinkPeriod * (1 - kBlinkHiddenShare);
}

void Fighter::startBlinking(float seconds)
{
    // Replaces the time left rather than adding to it; the blink clock restarts too, so a blink
    // begins in its shown part.
    m_invincibleTime = seconds;
    m_blinkClock = 0;
    setVisible(true);
}

// Driven by the frame rather than an action, so that the share of frames the
// fighter is seen in does not depend on where a blink's slices fall.
void Fighter::updateBlink(float dt)
{
    if (m_invincibleTime <= 0)
        return;
    m_invincibleTime -= dt;
    m_blinkClock += dt;
    // The frame that uses up the time always shows the fighter, since later frames return early
    // and would leave a hidden one hidden.
    setVisible(m_invincibleTime <= 0 || blinkShows(m_blinkClock));
}
