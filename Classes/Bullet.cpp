#include "Bullet.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "Airframe.hpp"
#include "BulletExplosion.hpp"
#include "BulletPool.hpp"
#include "BulletTail.hpp"
#include "EventMachinery.hpp"
#include "Fighter.hpp"
#include "MathHelper.hpp"
#include "RemoveSelfAndClean.hpp"
#include "StageScene.hpp"
#include "engine/actions/Action.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/RecycleList.hpp"
#include "engine/base/SlabArena.hpp"
#include "engine/director/Director.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "extension/advance/Blade.hpp"

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kRadToDeg = 180.0f / kPi;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kFullTurn = 360;
constexpr float kStreakStroke = 8;
constexpr int kStreakPointLimit = 25;
constexpr uint8_t kStreakOpacity = 64;
// Where no target is: every distance to it compares false.
constexpr float kNowhere = std::numeric_limits<float>::quiet_NaN();
constexpr float kStreakDrain = 1.0f / 60.0f;
constexpr const char* kStreakPicture = "pic/streak.png";
constexpr const char* kExplodeFrame = "bullet_explode.png";
constexpr const char* kGunLightFrame = "gun_light.png";
constexpr int kGunLightZ = -1;
constexpr float kHitSamples[] = {0.5f, 1.0f};

// The collision and homing partners are the fighter and the enemies, through
// what they declare as hit targets. Called on their own classes (not the
// interface) so that the per-bullet calls stay direct.
template <class Target>
constexpr void requireHitTarget()
{
    static_assert(std::is_base_of_v<HitTarget, Target>, "bullets hit HitTargets only");
}

// False only when a target hurt within `reach` of `at` cannot be hit
// anywhere on the step from `from` to `to` (world points): the hit samples
// lie on its second half. A target at a position that is not a number is
// within no reach (the caller's mark for one that cannot be hurt).
bool withinHitReach(float reach, const vx::Point& at, const vx::Point& from, const vx::Point& to)
{
    // Half the step (as |dx| + |dy|, never shorter) plus a unit of
    // slack: the squared test never rejects what the target's own
    // distance test would take.
    const float r = reach + 1 + 0.5f * (std::fabs(to.x - from.x) + std::fabs(to.y - from.y));
    const float dx = to.x - at.x;
    const float dy = to.y - at.y;
    return dx * dx + dy * dy < r * r;
}

// The stage's player, or null off the stage.
Fighter* currentPlayer()
{
    StageScene* stage = StageScene::current();
    return stage ? stage->getPlayer() : nullptr;
}

} // namespace

// What the bullets of a frame share, found once a frame (and again for a
// bullet of another layer): the world transform of the layer they fly in
// and the off-screen test's bounds for the window's size. Both hold for the
// whole frame: layers do not move, nor the window change, while bullets
// update. A layer at the world's origin (the usual case) skips the
// products, which would give the same values.
struct Bullet::FrameShared {
    unsigned long frame = ~0ul;
    vx::Node* parent = nullptr;
    vx::AffineTransform toWorld;
    bool identity = true;
    bool testsHits = false; // in a layer, and no show layer set
    // For an integer bound L <= 0, trunc(x) < L exactly when x <= L - 1;
    // for H >= 0, trunc(x) > H exactly when x >= H + 1. So the test on the
    // truncated position is four float compares, which also rule out the
    // positions no int holds and those that are not numbers.
    float aboveX = 0, belowX = 0, aboveY = 0, belowY = 0;
    // How far the stage's player can be hurt and where it is: the same
    // for every bullet until one hits it (hitPlayerAt forgets them then).
    float playerReach = 0;
    vx::Point playerAt;
    bool playerKnown = false;

    vx::Point world(const vx::Point& p) const { return identity ? p : toWorld.apply(p); }
    bool inside(float x, float y) const { return x > aboveX && x < belowX && y > aboveY && y < belowY; }
};

Bullet::FrameShared Bullet::s_frameShared;

namespace {
// Never a node's address: what the shared values of a new frame, or of a
// changed show layer, are kept for until the first bullet asks.
char s_staleMark;
vx::Node* staleParent() { return reinterpret_cast<vx::Node*>(&s_staleMark); }
} // namespace

void Bullet::beginFrame()
{
    const unsigned long frame = vx::Director::shared().getTotalFrames();
    if (frame == s_frameShared.frame)
        return;
    s_frameShared.frame = frame;
    s_frameShared.parent = staleParent();
}

void Bullet::setShowLayer(vx::Node* layer)
{
    s_showLayer = layer;
    s_frameShared.parent = staleParent(); // whether bullets test hits changed
}

[[gnu::noinline]] void Bullet::refreshFrameShared(vx::Node* parent)
{
    FrameShared& f = s_frameShared;
    f.parent = parent;
    f.testsHits = parent && !s_showLayer;
    const vx::AffineTransform t = parent ? parent->nodeToWorldTransform() : vx::AffineTransform::identity();
    f.toWorld = t;
    f.identity = t.isIdentity();
    const vx::Size win = vx::Director::shared().getWinSize();
    const float low = std::ceil(-Bullet::kOffScreenMargin);
    f.aboveX = f.aboveY = low - 1;
    f.belowX = std::floor(win.width + Bullet::kOffScreenMargin) + 1;
    f.belowY = std::floor(win.height + Bullet::kOffScreenMargin) + 1;
    f.playerKnown = false;
}

// One compare a bullet: beginFrame makes the values stale once a frame.
[[gnu::always_inline]] inline Bullet::FrameShared& Bullet::frameShared(vx::Node* parent)
{
    if (parent != s_frameShared.parent)
        refreshFrameShared(parent);
    return s_frameShared;
}

namespace {

float directionFromTo(const vx::Point& from, const vx::Point& to)
{
    return MathHelper::Degrees_CCW2CW(std::atan2(to.y - from.y, to.x - from.x) * kRadToDeg);
}

// `count` values made in place at `room`, the first returned.
template <class T>
T* makeValues(char* room, size_t count)
{
    static_assert(std::is_trivially_destructible_v<T>, "given back without being destroyed");
    T* first = new (room) T();
    for (size_t i = 1; i < count; ++i)
        new (room + i * sizeof(T)) T();
    return first;
}

uint8_t lowByte(float value)
{
    if (!(value > 0))
        return 0;
    return static_cast<uint8_t>(static_cast<unsigned int>(value) & 0xffu);
}

} // namespace

// ---- Bullet: life ----------------------------------------------------------------

vx::Node* Bullet::s_showLayer = nullptr;

Bullet* Bullet::create() { return vx::createAutoreleased<Bullet>(); }

namespace {
constexpr size_t kBulletHugeFrom = 4 * vx::SlabArena::kHugeChunk;

vx::SlabArena& bulletArena()
{
    // Never destroyed: a bullet released during exit still has its arena.
    // Huge pages once the bullets fill several: below that a half-used huge
    // page would be a large share of their memory, and a step reads a
    // bullet only for its running commands.
    static auto* arena = new vx::SlabArena(sizeof(Bullet), alignof(Bullet), kBulletHugeFrom);
    return *arena;
}
} // namespace

// Bullet is final: every request is for one bullet.
void* Bullet::operator new(size_t, const std::nothrow_t&) noexcept { return bulletArena().allocate(); }

void* Bullet::operator new(size_t size, std::align_val_t, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void* Bullet::operator new(size_t size)
{
    if (void* bullet = operator new(size, std::nothrow))
        return bullet;
    throw std::bad_alloc();
}

void* Bullet::operator new(size_t size, std::align_val_t) { return operator new(size); }

void Bullet::operator delete(void* bullet) { bulletArena().free(bullet); }

void Bullet::operator delete(void* bullet, std::align_val_t) { operator delete(bullet); }

void Bullet::operator delete(void* bullet, const std::nothrow_t&) noexcept { operator delete(bullet); }

void Bullet::operator delete(void* bullet, std::align_val_t, const std::nothrow_t&) noexcept
{
    operator delete(bullet);
}

namespace {
vx::SlabArena& flightArena()
{
    // Never destroyed, like the bullets' own arena.
    static auto* arena = new vx::SlabArena(sizeof(BulletFlight), alignof(BulletFlight));
    return *arena;
}

BulletFlight* makeFlight()
{
    void* slot = flightArena().allocate();
    if (!slot)
        throw std::bad_alloc();
    return new (slot) BulletFlight();
}
} // namespace

void Bullet::FlightRelease::operator()(BulletFlight* flight) const
{
    flight->~BulletFlight();
    flightArena().free(flight);
}

Bullet::Bullet() : m_flight(makeFlight()) { bindPosition(&m_flight->position); }

Bullet::~Bullet()
{
    bindPosition(nullptr); // before the record goes
}

bool Bullet::init()
{
    // Nothing reserved: a bullet's shells and commands come from the room
    // its model needs (initEvents); the pool makes its actions' and tail's
    // slots as it grows (BulletPool::createNewObject).
    return vx::Sprite::init();
}

void Bullet::makeSlots()
{
    runningActions().reserve(kActionSlots);
    m_children.reserve(kChildSlots);
}

void Bullet::parentChanged()
{
    if (BulletPool::exists())
        BulletPool::shared()->noteParent(this);
}

void Bullet::cleanup()
{
    for (const auto& child : getChildren())
        child->cleanup();
}

void Bullet::dropEvents()
{
    m_shellCount = 0;
    m_commands.useRoom(nullptr, 0);
    m_room.giveBack();
    noteCommands();
}

void Bullet::setLockTarget(Airframe* target)
{
    if (target || m_shot)
        shot().lockTarget = target;
    m_flight->guided = target != nullptr;
}

namespace {
vx::RecycleList<std::unique_ptr<Bullet::ShotState>>& shotFreeList()
{
    static vx::RecycleList<std::unique_ptr<Bullet::ShotState>> list;
    return list;
}
} // namespace

Bullet::ShotState& Bullet::shot()
{
    if (!m_shot)
        m_shot = shotFreeList().take([] { return std::make_unique<ShotState>(); });
    if (!m_shot)
        throw std::bad_alloc();
    return *m_shot;
}

void Bullet::releaseShot()
{
    if (!m_shot)
        return;
    *m_shot = ShotState();
    shotFreeList().give(std::move(m_shot));
}

void Bullet::purgeShotStates() { shotFreeList().purge(); }

void Bullet::reset()
{
    // A reused bullet starts clean: nothing of its previous flight (an
    // appear effect, an explosion cut short by clear()) carries over.
    stopAllActions();
    releaseExplodeActions();
    dropEvents();
    m_flight->died = false;
    m_flight->elapsed = m_flight->lastElapsed = 0;
    m_flight->acceleration = 0;
    m_steer.accelerationDirection = 0;
    m_steer.angular = m_steer.angularAcceleration = 0;
    m_flight->spins = false;
    setScaleX(1);
    setScaleY(1);
    setOpacity(255);
    m_steer.textureBaseAngle = 0;
    m_flight->state = BulletStates::Flying;
    setFaceDirection(0);
    setVisible(true);
    m_model = nullptr;
    if (m_tail) {
        m_tail->removeFromParentAndCleanup(true);
        BulletTail::recycle(m_tail.get());
    }
    m_tail = nullptr;
    setLockTarget(nullptr);
    releaseShot(); // the weave, the follow speed and the trail start anew
}

void Bullet::shoot(vx::Node* shooter, BulletModel* model, const vx::Point& point, float direction, bool hitsPlayer,
                   int kind)
{
    m_shotKind = kind;
    m_flight->kind = kind >= kKindPattern && kind <= kKindStreak ? static_cast<int8_t>(kind) : BulletFlight::kOtherKind;
    m_flight->hitsPlayer = hitsPlayer;
    // The reset releases the current model, which may be this one and held by nothing else.
    const vx::RefPtr<BulletModel> keep(model);
    reset();
    m_model = model;
    if (!model)
        return;
    showModelFrame(model);
    if (model->getLaser())
        placeLaser(shooter);
    else
        setPosition(point);
    m_flight->speed = model->getBulletSpeed();
    m_flight->speedDirection = direction;
    m_steer.textureBaseAngle = model->getBulletTextureBaseAngle();
    applyFacing(model, point);
    m_steer.angular = model->getBulletAngular();
    m_steer.angularAcceleration = model->getBulletAngularAcceleration();
    noteSpin();
    setScale(model->getBulletScale());
    setOpacity(static_cast<uint8_t>(model->getBulletOpacity() & 0xff));
    m_flight->lifeDuration = model->getBulletLifeDuration();
    setColor(model->getBulletColor());
    attachToLayer(shooter, model);
    initEvents();
    if (model->getBulletAppearEffect()) {
        setOpacity(0);
        setScale(kAppearScale);
        runAction(vx::FadeTo::create(kAppearFade, 255));
        runAction(vx::ScaleTo::create(kAppearShrink, 1.0f));
    }
    if (model->getLaser())
        setBlendFunc(vx::BlendFunc::additive());
    else if (model->getBulletBlending() && !hitsPlayer)
        // Only the player's shots are lit additively: an enemy bullet's
        // picture carries its own glow around a dark rim, which adding
        // would wash out on bright backgrounds.
        setBlendFunc(vx::BlendFunc::add());
    else
        setBlendFunc(vx::BlendFunc::alphaPremultiplied());
    if (model->getBulletTailing()) {
        m_tail = BulletTail::obtain();
        m_tail->setPosition(getContentSize().width * 0.5f, 0);
        addChild(m_tail);
    }
    startKind();
}

void Bullet::showModelFrame(BulletModel* model)
{
    vx::SpriteFrame* frame = model->getBulletFrame();
    if (!frame) {
        VX_ASSERT(false, "frame cannot be null!");
        return;
    }
    setDisplayFrame(frame);
}

void Bullet::placeLaser(vx::Node* shooter)
{
    if (!shooter)
        return;
    const vx::Size size = shooter->getContentSize();
    const vx::Point at{size.width * 0.5f, size.height * 0.5f + kLaserOffsetY};
    setPosition(at);
    vx::Sprite* flash = vx::Sprite::createWithSpriteFrameName(kGunLightFrame);
    if (!flash)
        return;
    flash->setPosition(at);
    flash->setRotation(static_cast<float>(vx::random01()) * kFullTurn);
    flash->setScale(kGunLightScale);
    flash->setColor(vx::Color3B::white());
    flash->setBlendFunc(vx::BlendFunc::add());
    shooter->addChild(flash, kGunLightZ);
    flash->runAction(vx::Sequence::create({vx::DelayTime::create(kGunLightLife), RemoveSelfAndClean::create()}));
}

void Bullet::applyFacing(BulletModel* model, const vx::Point& point)
{
    if (model->getBulletFaceToSpeed()) {
        m_flight->faceToSpeedDirection = true;
        setFaceDirection(m_flight->speedDirection);
    } else {
        m_flight->faceToSpeedDirection = false;
        switch (model->getBulletFaceDirectionType()) {
        case -1: setFaceDirection(model->getBulletFaceDirection()); break;
        case 1: setFaceDirection(m_flight->speedDirection); break;
        case 2: setFaceDirection(MathHelper::directionToPlayer(point)); break;
        default: break;
        }
    }
    m_flight->acceleration = model->getBulletAcceleration();
    switch (model->getBulletAccelerationDirectionType()) {
    case -1: m_steer.accelerationDirection = model->getBulletAccelerationDirection(); break;
    case 1: m_steer.accelerationDirection = m_flight->speedDirection; break;
    case 2: m_steer.accelerationDirection = MathHelper::directionToPlayer(point); break;
    default: break;
    }
}

void Bullet::attachToLayer(vx::Node* shooter, BulletModel* model)
{
    if (!model->getLaser()) {
        vx::Node* layer = s_showLayer;
        if (!layer) {
            StageScene* stage = StageScene::current();
            vx::Node* bulletLayer = stage ? stage->getBulletLayer() : nullptr;
            layer = bulletLayer ? bulletLayer->getChildByTag(kBulletBatchTag) : nullptr;
        }
        if (layer)
            layer->addChild(this, m_flight->hitsPlayer ? kEnemyBulletZ : kPlayerBulletZ);
        return;
    }
    auto* mount = dynamic_cast<BulletShooter*>(shooter);
    if (vx::Node* layer = mount ? mount->getBulletLayer() : nullptr)
        layer->addChild(this);
}

void Bullet::startKind()
{
    if (m_shotKind == kKindWeave) {
        ShotState& weaving = shot();
        weaving.weaveRate = m_flight->speedDirection == 0 ? -kWeaveRate : kWeaveRate;
        weaving.weaveTimer = 0;
        weaving.weaveHalfPeriod = kWeaveHalfPeriod;
        return;
    }
    if (m_shotKind != kKindStreak)
        return;
    Blade* trail = Blade::create(kStreakPicture, kStreakStroke, kStreakPointLimit);
    if (trail) {
        trail->setColor(vx::Color3B::white());
        trail->setOpacity(kStreakOpacity);
        trail->setDrainInterval(kStreakDrain);
        trail->setPosition(0, 0);
        vx::Node* layer = s_showLayer;
        if (!layer && StageScene::current())
            layer = StageScene::current()->getBulletLayer();
        if (layer)
            layer->addChild(trail);
        // The shot's point starts the path: the drain ticks every frame from
        // the first, and a path fed its first point only then would lose it
        // before the second push and never grow.
        trail->push(getPosition());
        shot().trail = trail;
    }
    setVisible(false);
}

void Bullet::endTail()
{
    if (!m_tail)
        return;
    m_tail->over();
    BulletTail::recycle(m_tail.get());
    m_tail = nullptr;
}

void Bullet::die()
{
    if (m_flight->died)
        VX_ASSERT(false, "error");
    m_flight->died = true;
    m_flight->state = BulletStates::Dead;
    // Without clean-up: the bullet's actions are its own until the next shot.
    const vx::RefPtr<Bullet> keep(this);
    removeFromParentAndCleanup(false);
    BulletPool::shared()->freeBullet(this);
    // The shells and commands go back to their lists now, not at the next
    // shot: the ones in use then track the bullets in flight.
    dropEvents();
    endTail();
    if (Blade* trail = getTrail()) {
        trail->setDrainInterval(kTrailDrainDying);
        m_shot->trail = nullptr;
    }
}

void Bullet::explode()
{
    static const vx::SpriteFrameByName explodeFrame{kExplodeFrame}; // looked up once while the cache keeps it
    if (vx::SpriteFrame* frame = explodeFrame.get())
        setDisplayFrame(frame);
    setScale(kExplodeScale);
    setOpacity(255);
    const float u1 = static_cast<float>(vx::random01());
    const float u2 = static_cast<float>(vx::random01());
    const vx::Point p = getPosition();
    setPosition(p.x + kExplodeScatter * (2 * u1 - 1), p.y + kExplodeScatter * (2 * u2 - 1));
    // A bullet already holding one (explode called twice) gets a new one.
    ExplodeActions set = m_explodeActions ? makeExplodeActions() : takeExplodeActions();
    if (!m_explodeActions)
        m_explodeActions = set;
    runAction(static_cast<vx::Action*>(set.explosion.get()));
    m_flight->state = BulletStates::Exploding;
    endTail();
}

void Bullet::onExplodeFinished() { die(); }

// ---- Bullet: pooled explosion actions ---------------------------------------------

namespace {
vx::RecycleList<Bullet::ExplodeActions>& explodeFreeList()
{
    static vx::RecycleList<Bullet::ExplodeActions> list;
    return list;
}
} // namespace

Bullet::ExplodeActions Bullet::makeExplodeActions() { return {BulletExplosion::create()}; }

Bullet::ExplodeActions Bullet::takeExplodeActions() { return explodeFreeList().take(makeExplodeActions); }

void Bullet::releaseExplodeActions()
{
    // Called after stopAllActions: the action is no longer running anywhere.
    if (!m_explodeActions)
        return;
    explodeFreeList().give(std::move(m_explodeActions));
    m_explodeActions = {};
}

void Bullet::purgeExplodeActions() { explodeFreeList().purge(); }

size_t Bullet::explodeActionsFreeListSize() { return explodeFreeList().size(); }

float Bullet::getPower() const { return m_model ? m_model->getBulletPower() : 0; }

// ---- Bullet: the frame -----------------------------------------------------------

namespace {

// Directions met again and again (every weave shot swings through the same
// few dozen of them, every ring of a pattern through the same turns) keep
// what they give: the heading's cosine and sine, and the direction
// normalised through the vector. Each is a function of the direction's bits
// alone, so an answer remembered is the answer computed. Direct-mapped by
// the bits; a direction that is not a number is never remembered.
struct DirectionMemo {
    static constexpr size_t kSize = 512;
    static constexpr uint32_t kEmpty = 0xffffffffu; // a NaN: never a key
    struct Entry {
        uint32_t key = kEmpty;
        float cosine = 1, sine = 0;
        uint32_t normalKey = kEmpty;
        float normal = 0;
    };
    Entry entries[kSize];

    static uint32_t bitsOf(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return bits;
    }
    Entry& slot(uint32_t bits) { return entries[(bits * 2654435761u) >> 23 & (kSize - 1)]; }
};

DirectionMemo s_directions;

} // namespace

namespace {

using Heading = BulletFlight::Heading;

// Brings `h` to the heading of `direction`.
[[gnu::always_inline]] inline void turnTo(Heading& h, float direction)
{
    if (direction == h.degrees)
        return;
    const uint32_t bits = DirectionMemo::bitsOf(direction);
    DirectionMemo::Entry& memo = s_directions.slot(bits);
    if (memo.key != bits) {
        const float r = MathHelper::Degrees_CW2CCW(direction) * kDegToRad;
        const float c = std::cos(r);
        const float s = std::sin(r);
        if (!std::isnan(direction)) {
            memo.key = bits;
            memo.cosine = c;
            memo.sine = s;
            memo.normalKey = DirectionMemo::kEmpty;
        }
        h.cosine = c;
        h.sine = s;
    } else {
        h.cosine = memo.cosine;
        h.sine = memo.sine;
    }
    h.degrees = direction;
}

// The direction of the vector (cos, sin) of `direction`'s heading, in [0, 360).
float normalisedDirection(float direction, const Heading& h)
{
    const uint32_t bits = DirectionMemo::bitsOf(direction);
    DirectionMemo::Entry& memo = s_directions.slot(bits);
    if (memo.key == bits && memo.normalKey == bits)
        return memo.normal;
    const float normal = MathHelper::Degrees_CCW2CW(std::atan2(h.sine, h.cosine) * kRadToDeg);
    if (memo.key == bits) {
        memo.normalKey = bits;
        memo.normal = normal;
    }
    return normal;
}

// The direction of a velocity, in [0, 360).
float directionOf(float vx, float vy) { return MathHelper::Degrees_CCW2CW(std::atan2(vy, vx) * kRadToDeg); }

} // namespace

void Bullet::stepKind(BulletFlight& f, float dt)
{
    switch (f.kind) {
    case kKindWeave: weave(dt); break;
    case kKindMissile:
        if (f.elapsed > kMissileStart && !f.guided)
            seekTarget(true);
        break;
    case kKindStreak:
        if (f.elapsed > kStreakStart && !f.guided)
            seekTarget(false);
        if (Blade* trail = getTrail())
            trail->push(getPosition());
        break;
    default: break;
    }
}

void Bullet::step(BulletFlight& f, vx::Node* parent, float dt) { stepInline(f, parent, dt); }

void Bullet::stepInline(BulletFlight& f, vx::Node* parent, float dt)
{
    f.elapsed += dt;
    if (f.state != BulletStates::Flying)
        return;
    if (f.elapsed >= f.lifeDuration) {
        die();
        return;
    }
    const vx::Point p = f.position;
    float d = f.speedDirection;
    if (f.guided) {
        // Through a copy: `d` itself stays out of memory on the common path.
        float steered = d;
        if (!steer(dt, steered))
            return;
        d = steered;
    }

    if (d != f.heading.degrees) {
        turnTo(f.heading, d);
        f.steadyValid = false;
    }
    const Heading& h = f.heading;
    // The node's position is bound to the record: moved here, it is seen
    // when the node's transform is next asked.
    f.position = {p.x + f.speed * h.cosine * dt, p.y + f.speed * h.sine * dt};

    if (f.acceleration != 0) {
        turnTo(m_steer.accelerationHeading, m_steer.accelerationDirection);
        const Heading& a = m_steer.accelerationHeading;
        const float vx = f.speed * h.cosine + f.acceleration * a.cosine * dt;
        const float vy = f.speed * h.sine + f.acceleration * a.sine * dt;
        f.speed = std::sqrt(vx * vx + vy * vy);
        f.speedDirection = directionOf(vx, vy);
    } else if (f.speed > 0) {
        // The velocity (speed x heading) has the same length and angle: only
        // the direction is normalised through the vector, once per heading.
        if (!f.steadyValid) {
            f.steadyResultDirection = normalisedDirection(d, h);
            f.steadyValid = true;
        }
        f.speedDirection = f.steadyResultDirection;
    } else {
        // Still or backwards: the vector turns the direction (to 0 when still).
        const float vx = f.speed * h.cosine;
        const float vy = f.speed * h.sine;
        f.speed = std::sqrt(vx * vx + vy * vy);
        f.speedDirection = directionOf(vx, vy);
    }

    if (f.faceToSpeedDirection) {
        setFaceDirection(f.speedDirection);
    } else if (f.spins) {
        setFaceDirection(getFaceDirection() + dt * m_steer.angular);
        m_steer.angular += dt * m_steer.angularAcceleration;
    }

    // Pattern bullets first: nearly every bullet of a barrage is one.
    if (f.kind == kKindPattern) {
        if (f.elapsed >= f.eventWake)
            updateEvent();
        if (f.hasCommands)
            updateCommands(f, dt);
    } else {
        stepKind(f, dt);
    }
    FrameShared& frame = frameShared(parent);
    if (!f.died && leftScreen(frame, f.position)) {
        die();
        return;
    }
    if (frame.testsHits)
        hitTest(frame, f, p);
    f.lastElapsed = f.elapsed;
}

bool Bullet::steer(float dt, float& direction)
{
    ShotState& homing = shot(); // guided: it has one
    if (homing.lockTarget->isDead()) {
        setLockTarget(nullptr);
        return false;
    }
    const float target = directionFromTo(getPosition(), homing.lockTarget->getPosition());
    if (target != direction) {
        // Numeric comparison, no wrap-around: 350 reaches 10 by turning down through 180.
        const float turn = dt * homing.followAngleSpeed;
        if (direction < target)
            direction = std::min(direction + turn, target);
        else
            direction = std::max(direction - turn, target);
    }
    homing.followAngleSpeed += dt * kFollowAngleGrowth;
    return true;
}

void Bullet::weave(float dt)
{
    ShotState& w = shot();
    w.weaveTimer += dt;
    m_flight->speedDirection += w.weaveRate * dt;
    if (w.weaveTimer < w.weaveHalfPeriod)
        return;
    w.weaveTimer = 0;
    if (w.weaveRate > 0)
        m_flight->speedDirection = 0;
    else if (w.weaveRate < 0)
        m_flight->speedDirection = 180;
    w.weaveRate = -w.weaveRate;
}

void Bullet::seekTarget(bool missile)
{
    if (Airframe* target = searchLockTarget()) {
        setLockTarget(target);
        target->showLocked();
    }
    if (!missile)
        return;
    m_flight->speed = kMissileSpeed;
    m_flight->speedDirection = kMissileDirection;
    m_flight->acceleration = kMissileSpeed;
    m_steer.accelerationDirection = kMissileDirection;
    m_flight->faceToSpeedDirection = true;
}

Airframe* Bullet::searchLockTarget()
{
    StageScene* stage = StageScene::current();
    if (s_showLayer || !stage)
        return nullptr;
    const auto& table = stage->getInScreenObjectTable();
    if (table.empty())
        return nullptr;
    const size_t count = table.size();
    auto i = static_cast<size_t>(vx::random01() * static_cast<double>(count));
    if (i >= count)
        i = count - 1;
    return table[i].get();
}

// Inlined, with the test below, into the frame: they run for every bullet.
[[gnu::always_inline]] inline bool Bullet::leftScreen(const FrameShared& b, const vx::Point& p)
{
    // On the position truncated to ints (see FrameShared): x = -50.5 stays,
    // -51.5 leaves; a position that is not a number leaves too.
    return !b.inside(p.x, p.y);
}

// From the flight state the step was given, not through m_flight: that
// pointer is in the bullet, whose lines a moving bullet's step never reads.
[[gnu::always_inline]] inline void Bullet::hitTest(FrameShared& space, const BulletFlight& flight, const vx::Point& p0)
{
    const vx::Point p1 = flight.position;
    auto sample = [&](float f) { return space.world({p0.x + (p1.x - p0.x) * f, p0.y + (p1.y - p0.y) * f}); };
    if (!flight.hitsPlayer) {
        hitEnemyAlong(sample(kHitSamples[0]), sample(kHitSamples[1]));
        return;
    }
    if (!withinPlayerReach(space, space.world(p0), space.world(p1)))
        return;
    for (const float f : kHitSamples) {
        if (hitPlayerAt(sample(f)))
            return;
    }
}

[[gnu::always_inline]] inline bool Bullet::withinPlayerReach(FrameShared& space, const vx::Point& from,
                                                             const vx::Point& to)
{
    requireHitTarget<Fighter>();
    if (!space.playerKnown) {
        const Fighter* player = currentPlayer();
        const float reach = player ? player->getHitReach() : -1;
        // No player, or one that cannot be hurt: a place within no reach,
        // so that the test below needs no branch of its own for them.
        const bool hurtable = player && !(reach < 0);
        space.playerReach = hurtable ? reach : 0;
        space.playerAt = hurtable ? player->getPosition() : vx::Point{kNowhere, kNowhere};
        space.playerKnown = true;
    }
    return withinHitReach(space.playerReach, space.playerAt, from, to);
}

bool Bullet::hitPlayerAt(const vx::Point& world)
{
    Fighter* player = currentPlayer();
    if (!player || !player->isHurt(this, world))
        return false;
    player->hurtByBullet(this);
    s_frameShared.playerKnown = false; // its reach changed
    explode();
    return true;
}

// Both samples asked at once: nothing changes between them unless the
// first hits, and then the second is not asked. Inlined into the frame,
// with the grid's test: most shots stop at its first compare.
[[gnu::always_inline]] inline void Bullet::hitEnemyAlong(const vx::Point& first, const vx::Point& second)
{
    StageScene* stage = StageScene::current();
    ObjectLayer* objects = stage ? stage->getObjectLayer() : nullptr;
    Airframe* enemy = objects ? objects->enemyHurtAlong(this, first, second) : nullptr;
    if (!enemy)
        return;
    enemy->hurtByBullet(this);
    explode();
}

// ---- Bullet: events --------------------------------------------------------------

float Bullet::getValue(int dataType) const
{
    switch (dataType) {
    case 1: return getPositionX();
    case 2: return getPositionY();
    case 3: return getFaceDirection();
    case 4: return m_flight->speed;
    case 5: return m_flight->speedDirection;
    case 6: return m_flight->acceleration;
    case 7: return m_steer.accelerationDirection;
    case 8: return getScale();
    case 9: return getColor().r;
    case 10: return getColor().g;
    case 11: return getColor().b;
    case 12: return getOpacity();
    default: return 0;
    }
}

namespace {
// The values a command may move that live in the flight record; false for the others
// (the acceleration's direction is the bullet's: BulletSteer).
bool setFlightValue(BulletFlight& flight, int dataType, float value)
{
    switch (dataType) {
    case 4: flight.speed = value; return true;
    case 5: flight.speedDirection = value; return true;
    case 6: flight.acceleration = value; return true;
    default: return false;
    }
}
} // namespace

// The owner the frame's commands set their values on: the record the step
// holds for the flight's values, the bullet for the rest, so that a bullet
// whose commands move its speed or direction is not read for its pointer
// to the record.
struct Bullet::FlightValues {
    Bullet& bullet;
    BulletFlight& flight;
    void setValue(int dataType, float value)
    {
        if (!setFlightValue(flight, dataType, value))
            bullet.setValue(dataType, value);
    }
};

void Bullet::setValue(int dataType, float value)
{
    if (setFlightValue(*m_flight, dataType, value))
        return;
    // The colour only when it changes: the node's lines are cold for the
    // many bullets whose commands move their speed or direction.
    auto setChannel = [this](uint8_t vx::Color3B::*channel, float v) {
        vx::Color3B color = getColor();
        color.*channel = lowByte(v);
        setColor(color);
    };
    switch (dataType) {
    case 1: setPositionX(value); break;
    case 2: setPositionY(value); break;
    case 3: setFaceDirection(value); break;
    case 7: m_steer.accelerationDirection = value; break;
    case 8: setScale(value); break;
    case 9: setChannel(&vx::Color3B::r, value); break;
    case 10: setChannel(&vx::Color3B::g, value); break;
    case 11: setChannel(&vx::Color3B::b, value); break;
    case 12: setOpacity(lowByte(value)); break;
    default: break;
    }
}

float Bullet::parseValue(int valueType, float literal) const
{
    const vx::Size win = vx::Director::shared().getWinSize();
    StageScene* stage = StageScene::current();
    switch (valueType) {
    case 0: return getFaceDirection();
    case 1: return m_flight->speedDirection;
    case 2: return MathHelper::directionToPlayer(getPosition());
    case 3: return stage ? stage->getPlayerPosition().x : StageScene::kHeroStart.x;
    case 4: return stage ? stage->getPlayerPosition().y : StageScene::kHeroStart.y;
    case 5: return win.width * 0.5f;
    case 6: return win.height * 0.5f;
    default: return literal;
    }
}

void Bullet::initEvents()
{
    m_flight->eventWake = 0;
    dropEvents();
    if (!m_model)
        return;
    const auto& events = m_model->getBulletEvents();
    if (events.empty())
        return;
    const BulletScriptNeeds needs = bullet_script::needsOf(*m_model);
    // A model the project file's reader would refuse (one made in code)
    // gets the most there is, and drops what does not fit.
    size_t shellCount = std::min(needs.shells, bullet_script::kMaxShells);
    size_t commands =
        needs.unbounded ? bullet_script::kMaxCommands : std::min(needs.commands, bullet_script::kMaxCommands);
    const size_t shellBytes = shellCount > kInlineShells ? shellCount * sizeof(BulletShell) : 0;
    const size_t commandBytes = commands > CommandList::kInline ? commands * sizeof(CommandProgress) : 0;
    static_assert(sizeof(BulletShell) % alignof(CommandProgress) == 0, "the commands follow the shells");
    if (shellBytes + commandBytes > 0) {
        m_room = BulletScriptRoom::take(shellBytes + commandBytes);
        if (!m_room) {
            VX_LOG_WARN("bullet %s: no room for its %zu events' state; it keeps %zu", m_model->getName().c_str(),
                        shellCount, kInlineShells);
            shellCount = std::min(shellCount, kInlineShells);
        }
    }
    auto* room = static_cast<char*>(m_room.data());
    if (m_room && shellBytes > 0)
        makeValues<BulletShell>(room, shellCount);
    if (m_room && commandBytes > 0)
        m_commands.useRoom(makeValues<CommandProgress>(room + shellBytes, commands), commands);
    m_shellCount = static_cast<uint32_t>(std::min(shellCount, events.size()));
    for (size_t i = 0; i < m_shellCount; ++i)
        shells()[i].start(events[i].get());
}

void Bullet::updateEvent()
{
    float wake = std::numeric_limits<float>::infinity();
    // No model (taken away in flight): its shells read as of no event.
    static const std::vector<vx::RefPtr<BulletEvent>> kNoEvents;
    const auto& events = m_model ? m_model->getBulletEvents() : kNoEvents;
    for (size_t i = 0; i < m_shellCount; ++i) {
        const BulletEvent* event = i < events.size() ? events[i].get() : nullptr;
        BulletShellView shell(shells()[i], event);
        if (checkEvent(&shell))
            excuteEvent(&shell, event);
        wake = std::min(wake, bullet_events::nextCheckTime(shell, m_flight->elapsed));
    }
    m_flight->eventWake = wake;
}

bool Bullet::checkEvent(BulletShellView* shell) { return bullet_events::checkEvent(*this, shell); }

bool Bullet::checkValue(int dataType, int op, int valueType, float value) const
{
    return bullet_events::checkValue(*this, dataType, op, valueType, value);
}

void Bullet::excuteEvent(BulletShellView* shell, const BulletEvent* event)
{
    bullet_events::excuteEvent(*this, shell, event, m_commands);
    noteCommands();
}

void Bullet::updateCommands(BulletFlight& flight, float dt)
{
    FlightValues owner{*this, flight};
    bullet_events::updateCommands(owner, m_commands, dt);
    noteCommands(flight);
}
