// The game's bullets under load: the stage, the bullet pool, an emitter with
// a scripted pattern, the bullets' update, events, commands, off-screen and
// hit tests, with the null renderer (and the batch's vertex building with
// --draw). One line of figures per scenario; docs/bullets.md has the usage.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <malloc.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "Airframe.hpp"
#include "AirframeData.hpp"
#include "AirframeGroupData.hpp"
#include "AirframeModel.hpp"
#include "AllocationCount.hpp"
#include "AppDelegate.hpp"
#include "Bullet.hpp"
#include "BulletEmitter.hpp"
#include "BulletPool.hpp"
#include "CollideRect.hpp"
#include "Danmaku.hpp"
#include "Fighter.hpp"
#include "GameWorld.hpp"
#include "HitGrid.hpp"
#include "PlayerDatas.hpp"
#include "StageDatas.hpp"
#include "StageScene.hpp"
#include "TalvorLevel.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Action.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scheduler/Scheduler.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "engine/textures/TextureCache.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr vx::Point kEmitterAt{240, 200};
constexpr float kRingRange = 360;
constexpr float kRingTurn = 7;
constexpr int kFramesPerVolley = 2;
constexpr float kSpeedBase = 180;
constexpr float kSpeedSpread = 60;
constexpr float kSlowSpeed = 30;
constexpr float kTurnTime = 1;
constexpr float kTurnCondition = 31;
constexpr float kTurnAngle = 90;
constexpr float kFastSpeed = 150;
constexpr float kFastTime = 0.5f;
constexpr float kLife = 4;
constexpr int kLifeFrames = 240;
constexpr float kPlayerY = 600;
constexpr float kSweepSpeed = 200;
constexpr float kScreenWidth = 480;
// Calibration: rounds of one bullet life each, until the live count is
// within 1% of the goal; then the pool and free lists settle until a
// stretch of frames allocates nothing.
constexpr int kMaxCalibrationRounds = 10;
constexpr double kCountTolerance = 0.01;
constexpr int kQuietFrames = 120;

// The player scenario: a grid of enemies with two hit rectangles each, and
// the fighter's and guarders' shots (plain and weave) flying up into them.
constexpr int kRingBullets = 10000;
constexpr int kPlayerBullets = 200;
constexpr int kEnemyColumns = 6;
constexpr float kEnemyLeft = 40;
constexpr float kEnemySpacingX = 80;
constexpr float kEnemyTop = 760;
constexpr float kEnemySpacingY = 60;
// The rows stay within the band of the first five (30 enemies), closer
// together as enemies grow: the shots meet the same front row from the same
// starting line at every count, and no enemy sits on their muzzles or below
// the screen.
constexpr int kEnemyBandRows = 5;
constexpr float kHitRectSize = 24;
constexpr float kHitRectOffset = 14;
constexpr int kEnemyHP = 1 << 30;
constexpr float kEnemySway = 20;
constexpr float kEnemySwayTime = 0.7f;
constexpr float kShotSpeed = 900;
constexpr float kShotLife = 3;
constexpr float kShotY = 100;
constexpr float kShotMargin = 20;
constexpr float kShotUp = -90;
// The hit test probe: after the timed frames, one probe for every
// kProbeFramesPer of them, kProbeEvery frames apart, asks the flying shots'
// samples kProbeRounds times.
constexpr int kProbeFramesPer = 100;
constexpr int kProbeEvery = 10;
constexpr int kProbeRounds = 20;

struct Options {
    std::string scenario = "rings";
    int bullets = 0; // 0: the scenario's own (10000 rings, 200 player)
    int enemies = 30;
    int frames = 600;
    int warmup = 3000; // most frames spent settling before the timed ones
    long seed = 1;
    bool draw = false;
    bool checksum = false;
    bool moving = false; // player: the enemies sway, so their hit grid is rebuilt every frame
    // The stage made and taken down, no scenario run: the peak resident
    // memory of the process without bullets, which a run's peak is read against.
    bool empty = false;
};

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--draw") {
            o.draw = true;
            continue;
        }
        if (a == "--checksum") {
            o.checksum = true;
            continue;
        }
        if (a == "--moving") {
            o.moving = true;
            continue;
        }
        if (a == "--empty") {
            o.empty = true;
            continue;
        }
        if (!v)
            break;
        if (a == "--scenario")
            o.scenario = v;
        else if (a == "--bullets")
            o.bullets = std::atoi(v);
        else if (a == "--enemies")
            o.enemies = std::atoi(v);
        else if (a == "--frames")
            o.frames = std::atoi(v);
        else if (a == "--warmup")
            o.warmup = std::atoi(v);
        else if (a == "--seed")
            o.seed = std::atol(v);
        else
            continue;
        ++i;
    }
    o.frames = std::max(1, o.frames);
    if (o.bullets <= 0)
        o.bullets = o.scenario == "player" ? kPlayerBullets : kRingBullets;
    return o;
}

BulletEventCommand* command(int dataType, int op, float value, float duration)
{
    BulletEventCommand* c = BulletEventCommand::create();
    c->setDataType(dataType);
    c->setOperator(op);
    c->setValueType(-1);
    c->setValue(value);
    c->setDuration(duration);
    return c;
}

// The ring pattern, built from the game's data classes.
vx::RefPtr<Danmaku> ringPattern(int strips)
{
    BulletModel* m = BulletModel::create();
    m->setStartTime(0);
    m->setKeepDuration(1e9f);
    m->setEmitterDirectionType(-1);
    m->setEmitterRange(kRingRange);
    m->setEmitterInterval(kFramesPerVolley * kDt);
    m->setEmitterStripCount(strips);
    m->setBulletTextureName("bullet_01.png");
    m->setBulletLifeDuration(kLife);
    m->setBulletSpeed(kSpeedBase);

    BulletEvent* slow = BulletEvent::create();
    slow->setDurationConditionOperator(1);
    slow->getCommands().emplace_back(command(4, 2, kSlowSpeed, kTurnTime));
    BulletEvent* turn = BulletEvent::create();
    turn->setDurationConditionValue(kTurnTime);
    turn->setDurationConditionOperator(1);
    turn->setConditionDataType(4);
    turn->setConditionOperator(0);
    turn->setConditionValueType(-1);
    turn->setConditionValue(kTurnCondition);
    turn->getCommands().emplace_back(command(5, 1, kTurnAngle, 0));
    turn->getCommands().emplace_back(command(4, 2, kFastSpeed, kFastTime));
    m->getBulletEvents().emplace_back(slow);
    m->getBulletEvents().emplace_back(turn);

    vx::RefPtr<Danmaku> pattern = Danmaku::create();
    pattern->setName("bench-rings");
    pattern->getBulletModels().emplace_back(m);
    return pattern;
}

struct Stage {
    vx::RefPtr<vx::Scene> scene;
    vx::RefPtr<StageScene> stage;
};

// The long stage of the groups scenario: a group marker every
// kGroupSpacing units of a level kGroupScreens screens tall, passed by a
// camera that climbs kGroupCameraSpeed units a second.
constexpr int kGroupScreens = 400;
constexpr float kGroupSpacing = 20;
constexpr float kGroupCameraSpeed = 12000;
constexpr int kGroupWindow = 200;

TalvorLevel* groupsLevel()
{
    TalvorLevel* level = TalvorLevel::create();
    const float height = 800.0f * kGroupScreens;
    level->setWidth(480);
    level->setHeight(static_cast<int>(height));
    level->setCameraSpeed(static_cast<int>(kGroupCameraSpeed));
    level->setBackgroundTextureName("bg/level_1.png");
    for (float y = height - kGroupSpacing; y > 800; y -= kGroupSpacing) {
        AirframeGroupData* group = AirframeGroupData::create();
        group->setPosition({240, y});
        group->setKeepType(-1);
        level->getObjects().emplace_back(group);
    }
    return level;
}

Stage makeStage(const Options& o)
{
    auto& files = vx::FileUtils::shared();
    // The game's resource tree and pictures: the stage shows what play shows.
    files.setSearchPaths({std::string(VEXARIS_BINARY_DIR) + "/resources"});
    files.setWritablePath(std::string(VEXARIS_BINARY_DIR) + "/bench-data");
    // The game's design space: the stage and its screen edges as in play.
    AppDelegate::prepareDirector();
    GameWorld::loadPictures();
    TalvorLevel* level = o.scenario == "groups" ? groupsLevel() : TalvorLevel::create();
    if (o.scenario != "groups") {
        level->setWidth(480);
        level->setHeight(800);
        level->setCameraSpeed(0);
        level->setBackgroundTextureName("bg/level_1.png");
    }
    Stage s;
    s.scene = vx::Scene::create();
    s.stage = StageScene::createStage(level, "");
    if (s.stage)
        s.scene->addChild(s.stage);
    vx::Director::shared().runWithScene(s.scene);
    vx::Director::shared().stepFrames(1);
    // The fighter takes every hit and lives: hits keep exploding bullets
    // for the whole run instead of ending with the last life.
    if (s.stage && s.stage->getPlayer())
        s.stage->getPlayer()->enableGodMode(true);
    return s;
}

size_t liveBullets(StageScene* stage)
{
    vx::Node* batch = stage->getBulletBatch();
    return batch ? batch->getChildrenCount() : 0;
}

void movePlayer(StageScene* stage, int frame)
{
    auto* player = stage->getPlayer();
    if (!player)
        return;
    const float t = std::fmod(static_cast<float>(frame) * kDt * kSweepSpeed, 2 * kScreenWidth);
    player->setPosition(t < kScreenWidth ? t : 2 * kScreenWidth - t, kPlayerY);
}

struct Figures {
    double seconds = 0;
    double bulletFrames = 0;
    size_t allocations = 0;
    size_t live = 0;
};

// Out of line, so that an instruction count can take the timed frames
// alone (valgrind --toggle-collect='*timeFrames*').
template <class Step>
[[gnu::noinline]] Figures timeFrames(int frames, Step step)
{
    Figures f;
    const size_t allocStart = vxalloc::count();
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const size_t live = step();
        const auto t1 = std::chrono::steady_clock::now();
        f.seconds += std::chrono::duration<double>(t1 - t0).count();
        f.bulletFrames += static_cast<double>(live);
        f.live = live;
    }
    f.allocations = vxalloc::count() - allocStart;
    return f;
}

// Steps until kQuietFrames in a row allocate nothing, at most `limit` frames.
template <class Step>
void settle(int limit, Step step)
{
    int quiet = 0;
    for (int i = 0; i < limit && quiet < kQuietFrames; ++i) {
        const size_t before = vxalloc::count();
        step();
        quiet = vxalloc::count() == before ? quiet + 1 : 0;
    }
}

uint64_t mix(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
}

uint64_t bitsOf(float v)
{
    uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

// An order-free digest of every flying bullet's position, speed and
// direction: equal digests mean the same bullets moved the same way,
// whichever pooled objects carry them.
uint64_t flyingDigest()
{
    uint64_t sum = 0;
    for (const auto& object : BulletPool::shared()->getArray()) {
        const auto* b = static_cast<const Bullet*>(object.get());
        if (!b->getParent() || b->getState() != BulletStates::Flying)
            continue;
        uint64_t h = mix(bitsOf(b->getPositionX()) << 32 | bitsOf(b->getPositionY()));
        h = mix(h ^ (bitsOf(b->getSpeed()) << 32 | bitsOf(b->getSpeedDirection())));
        sum += h;
    }
    return sum;
}

// Heap in use (small blocks and mapped ones): read before the scenario and
// after its timed frames, the difference over the live bullets is what each
// one costs with its pool slot, scheduler entry, caches and free lists.
size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}
size_t g_heapBefore = 0;

// Resident memory (what the pages touched so far hold): unlike the heap's
// count it leaves out reserved arena chunks that nothing has touched yet.
size_t residentBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long pages = 0, resident = 0;
    const bool read = std::fscanf(statm, "%lu %lu", &pages, &resident) == 2;
    std::fclose(statm);
    return read ? resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}
size_t g_residentBefore = 0;

// `more` prints the figures a scenario adds to its line, before the optional ones.
template <class More>
void print(const char* name, const Options& o, const Figures& f, More more)
{
    const double heapGrowth = static_cast<double>(heapInUse()) - static_cast<double>(g_heapBefore);
    const double residentGrowth = static_cast<double>(residentBytes()) - static_cast<double>(g_residentBefore);
    const double live = static_cast<double>(f.live);
    std::printf("scenario=%s live_bullets=%zu frames=%d ns_per_bullet_frame=%.2f allocations_per_frame=%.2f"
                " bytes_per_live_bullet=%.0f resident_bytes_per_live_bullet=%.0f",
                name, f.live, o.frames, f.bulletFrames > 0 ? f.seconds * 1e9 / f.bulletFrames : 0.0,
                static_cast<double>(f.allocations) / o.frames, f.live > 0 ? heapGrowth / live : 0.0,
                f.live > 0 ? residentGrowth / live : 0.0);
    std::printf(" pooled_bullets=%d", BulletPool::shared()->getObjectCount());
    more();
    if (o.draw)
        std::printf(" draw_ms_per_frame=%.3f", f.seconds * 1e3 / o.frames);
    if (o.checksum)
        std::printf(" checksum=%016llx", static_cast<unsigned long long>(flyingDigest()));
    std::printf("\n");
}

// Splits each frame at the end of its updates (an update scheduled last):
// what follows is the drawing, timed in the same frames as the updates it
// is compared with, so that a machine's slow and fast moments fall on both.
class DrawClock {
public:
    DrawClock()
    {
        vx::Scheduler::shared().scheduleUpdate(&m_mark, std::numeric_limits<int>::max(), false,
                                               [this](float) { m_updatesDone = std::chrono::steady_clock::now(); });
    }
    ~DrawClock() { vx::Scheduler::shared().unscheduleUpdate(&m_mark); }
    DrawClock(const DrawClock&) = delete;
    DrawClock& operator=(const DrawClock&) = delete;

    // At the end of each timed frame.
    void frameEnded()
    {
        m_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - m_updatesDone).count();
    }
    double seconds() const { return m_seconds; }

private:
    char m_mark = 0; // the update's key
    std::chrono::steady_clock::time_point m_updatesDone;
    double m_seconds = 0;
};

// The ring: the emitter is started for its model and scripts, then fired by
// hand every second frame, so that each new bullet gets its own start speed
// before its first update (the volley's bullets are the batch's last
// children: enemy bullets sort last and nothing else joins the batch).
int runRings(const Options& o, StageScene* stage)
{
    // Live bullets = K per volley x volleys per life; refined while warming up.
    int strips = std::max(1, o.bullets * kFramesPerVolley / kLifeFrames);
    vx::RefPtr<Danmaku> pattern = ringPattern(strips);
    BulletModel* model = pattern->getBulletModels()[0].get();
    vx::RefPtr<BulletEmitter> emitter = BulletEmitter::create();
    emitter->setPosition(kEmitterAt);
    stage->getGamingLayer()->addChild(emitter);
    emitter->shoot(nullptr, model);
    emitter->stop();

    int frame = 0;
    std::optional<DrawClock> drawClock; // over the timed frames
    std::vector<Bullet*> volley;        // grows during the warm-up only
    auto step = [&]() {
        movePlayer(stage, frame);
        if (frame % kFramesPerVolley == 0) {
            emitter->emitteBullet();
            emitter->setShootDirection(emitter->getShootDirection() + kRingTurn);
            // The volley's bullets are the batch's last children; from the
            // last back, so that the frame's removals stay uncompacted.
            volley.clear();
            const auto strips = static_cast<size_t>(std::max(0, emitter->getStripCount()));
            stage->getBulletBatch()->forEachChildBackwards([&](vx::Node* child) {
                volley.push_back(static_cast<Bullet*>(child));
                return volley.size() < strips;
            });
            for (auto it = volley.rbegin(); it != volley.rend(); ++it)
                (*it)->setSpeed(kSpeedBase + static_cast<float>(vx::random01()) * kSpeedSpread);
        }
        ++frame;
        vx::Director::shared().drawFrame(kDt);
        if (drawClock)
            drawClock->frameEnded();
        return liveBullets(stage);
    };
    int budget = std::max(0, o.warmup);
    for (int r = 0; r < kMaxCalibrationRounds && budget >= kLifeFrames; ++r) {
        for (int i = 0; i < kLifeFrames; ++i)
            step();
        budget -= kLifeFrames;
        const double live = static_cast<double>(liveBullets(stage));
        if (live > 0 && std::abs(live - o.bullets) <= kCountTolerance * o.bullets)
            break;
        if (live > 0)
            strips = std::max(1, static_cast<int>(std::lround(strips * o.bullets / live)));
        emitter->setStripCount(strips);
    }
    // One more life with the final volley size, then until nothing allocates.
    for (int i = 0; i < kLifeFrames; ++i)
        step();
    settle(budget, step);
    if (o.draw)
        drawClock.emplace();
    const Figures f = timeFrames(o.frames, step);
    print("rings", o, f, [&] {
        if (!drawClock)
            return;
        // The drawing against the rest of the same frames.
        const double drawn = drawClock->seconds(), updated = f.seconds - drawn;
        std::printf(" draw_ns_per_bullet_frame=%.2f draw_over_update=%.3f",
                    f.bulletFrames > 0 ? drawn * 1e9 / f.bulletFrames : 0.0, updated > 0 ? drawn / updated : 0.0);
    });
    drawClock.reset();
    emitter->removeFromParent();
    return 0;
}

// Times the pool's step of the flying bullets alone (their moves, hit
// tests, explosions and deaths), apart from the enemies' updates, actions
// and particles the whole frame also holds: one update just before the
// step (the last of the game's own, scheduled after everything the
// scenario made) and one just after it (the pool's priority, scheduled
// after the pool). Updates scheduled while it runs would come between.
class ShotStepClock {
public:
    ShotStepClock()
    {
        auto& scheduler = vx::Scheduler::shared();
        scheduler.scheduleUpdate(&m_start, BulletPool::kFlightPriority - 1, false,
                                 [this](float) { m_t0 = std::chrono::steady_clock::now(); });
        scheduler.scheduleUpdate(&m_end, BulletPool::kFlightPriority, false, [this](float) {
            m_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - m_t0).count();
        });
        m_updates = scheduler.updateCount();
    }
    ~ShotStepClock()
    {
        vx::Scheduler::shared().unscheduleUpdate(&m_start);
        vx::Scheduler::shared().unscheduleUpdate(&m_end);
    }
    ShotStepClock(const ShotStepClock&) = delete;
    ShotStepClock& operator=(const ShotStepClock&) = delete;

    double seconds() const
    {
        if (vx::Scheduler::shared().updateCount() != m_updates)
            std::fprintf(stderr, "vexaris-bench: updates were scheduled while the shots' step was timed\n");
        return m_seconds;
    }

private:
    char m_start = 0, m_end = 0; // the updates' keys
    std::chrono::steady_clock::time_point m_t0;
    double m_seconds = 0;
    size_t m_updates = 0;
};

BulletModel* shotModel()
{
    BulletModel* m = BulletModel::create();
    m->setBulletTextureName("bullet_01.png");
    m->setBulletLifeDuration(kShotLife);
    m->setBulletSpeed(kShotSpeed);
    m->setBulletPower(1);
    return m;
}

long long totalHP(const std::vector<vx::RefPtr<Airframe>>& enemies)
{
    long long sum = 0;
    for (const auto& enemy : enemies)
        sum += enemy->getHP();
    return sum;
}

volatile size_t g_probeAnswers = 0;

// Out of line, so that an instruction count can take it alone
// (valgrind --toggle-collect='*askEach*').
[[gnu::noinline]] size_t askEach(ObjectLayer* layer, const std::vector<vx::Point>& samples)
{
    size_t found = 0;
    for (size_t i = 0; i + 1 < samples.size(); i += 2)
        found += layer->enemyHurtAlong(nullptr, samples[i], samples[i + 1]) != nullptr;
    return found;
}

// The hit test alone, in ns per shot: between frames, the two samples of
// the last move of every shot still flying are asked of the object layer
// again, together, kProbeRounds times over, as the shots' step asks them;
// `probes` frames apart by kProbeEvery stepped frames (not timed).
struct HitTestFigures {
    double nsPerShot = 0;
    double shots = 0; // probed, counting each round
};

template <class Step>
HitTestFigures timeHitTests(StageScene* stage, Step step, int probes)
{
    ObjectLayer* layer = stage->getObjectLayer();
    const auto& pooled = BulletPool::shared()->getArray();
    std::vector<vx::Point> samples;
    samples.reserve(2 * pooled.size());
    std::vector<vx::Point> before(pooled.size());
    double seconds = 0;
    double shots = 0;
    size_t found = 0;
    auto flying = [](const Bullet* b) { return b->getParent() && b->getState() == BulletStates::Flying; };
    for (int p = 0; p < probes; ++p) {
        for (int i = 0; i + 1 < kProbeEvery; ++i)
            step();
        // Where each shot starts its last move (the pool does not grow once warm).
        for (size_t i = 0; i < pooled.size() && i < before.size(); ++i)
            before[i] = static_cast<const Bullet*>(pooled[i].get())->getPosition();
        step();
        samples.clear();
        for (size_t i = 0; i < pooled.size() && i < before.size(); ++i) {
            const auto* b = static_cast<const Bullet*>(pooled[i].get());
            if (!flying(b) || b->getElapsed() == 0)
                continue; // fired in that frame: no move yet
            const vx::AffineTransform toWorld = b->getParent()->nodeToWorldTransform();
            const vx::Point p0 = before[i];
            const vx::Point p1 = b->getPosition();
            for (const float f : {0.5f, 1.0f})
                samples.push_back(toWorld.apply({p0.x + (p1.x - p0.x) * f, p0.y + (p1.y - p0.y) * f}));
        }
        const auto t0 = std::chrono::steady_clock::now();
        for (int r = 0; r < kProbeRounds; ++r)
            found += askEach(layer, samples);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        shots += static_cast<double>(kProbeRounds) * static_cast<double>(samples.size()) / 2;
    }
    g_probeAnswers = g_probeAnswers + found; // keeps the answers asked for
    return {shots > 0 ? seconds * 1e9 / shots : 0.0, shots};
}

// Two hit rectangles side by side, centred on the picture.
int enemyModel()
{
    AirframeModel* model = AirframeModel::create();
    model->setName("bench-enemy");
    for (const float x : {-kHitRectOffset - kHitRectSize * 0.5f, kHitRectOffset - kHitRectSize * 0.5f}) {
        CollideRect* rect = CollideRect::create();
        rect->setX(static_cast<int>(x));
        rect->setY(static_cast<int>(-kHitRectSize * 0.5f));
        rect->setWidth(static_cast<int>(kHitRectSize));
        rect->setHeight(static_cast<int>(kHitRectSize));
        model->getCollideRects().emplace_back(rect);
    }
    AirframeModel::Models.emplace_back(model);
    return static_cast<int>(AirframeModel::Models.size()) - 1;
}

// The fighter's and guarders' shots against enemies on screen: the pool is
// topped up to N player bullets every frame (plain and weave shots, from
// random points along the bottom), each testing every enemy's two rectangles
// at both samples until it hits one and explodes.
int runPlayer(const Options& o, StageScene* stage)
{
    const int modelID = enemyModel();
    std::vector<vx::RefPtr<Airframe>> enemies;
    const int rows = (o.enemies + kEnemyColumns - 1) / kEnemyColumns;
    const float rowSpacing =
        rows <= kEnemyBandRows ? kEnemySpacingY : kEnemySpacingY * (kEnemyBandRows - 1) / static_cast<float>(rows - 1);
    for (int i = 0; i < o.enemies; ++i) {
        AirframeData* data = AirframeData::create();
        data->setName("bench-enemy");
        data->setModelID(modelID);
        data->setHP(kEnemyHP);
        data->setAiName("Static");
        data->setPosition({kEnemyLeft + kEnemySpacingX * static_cast<float>(i % kEnemyColumns),
                           kEnemyTop - rowSpacing * static_cast<float>(i / kEnemyColumns)});
        Airframe* enemy = Airframe::create(data);
        if (!enemy)
            continue;
        enemy->setPosition(data->getPosition());
        if (o.moving) {
            const vx::Point sway{i % 2 == 0 ? kEnemySway : -kEnemySway, 0};
            enemy->runAction(vx::RepeatForever::create(vx::Sequence::create(
                {vx::MoveBy::create(kEnemySwayTime, sway), vx::MoveBy::create(kEnemySwayTime, -sway)})));
        }
        stage->getObjectLayer()->addChild(enemy);
        enemies.emplace_back(enemy);
    }
    vx::RefPtr<BulletModel> model = shotModel();
    vx::Node* shooter = stage->getPlayer();
    int frame = 0;
    auto step = [&]() {
        movePlayer(stage, frame++);
        for (size_t live = liveBullets(stage); live < static_cast<size_t>(o.bullets); ++live) {
            const float x = kShotMargin + static_cast<float>(vx::random01()) * (kScreenWidth - 2 * kShotMargin);
            const int kind = live % 2 == 0 ? Bullet::kKindPlain : Bullet::kKindWeave;
            BulletPool::shared()->getBullet()->shoot(shooter, model.get(), {x, kShotY}, kShotUp, false, kind);
        }
        vx::Director::shared().drawFrame(kDt);
        return liveBullets(stage);
    };
    for (int i = 0; i < kLifeFrames; ++i)
        step();
    settle(std::max(0, o.warmup - kLifeFrames), step);
    ShotStepClock stepClock;
    const HitGrid& grid = stage->getObjectLayer()->getHitGrid();
    const uint64_t buildsBefore = grid.builds();
    const long long hpBefore = totalHP(enemies);
    const Figures f = timeFrames(o.frames, step);
    const double builds = static_cast<double>(grid.builds() - buildsBefore);
    const double hits = static_cast<double>(hpBefore - totalHP(enemies)); // one point a hit
    const double stepSeconds = stepClock.seconds();
    const HitTestFigures hitTests = timeHitTests(stage, step, std::max(1, o.frames / kProbeFramesPer));
    print("player", o, f, [&] {
        std::printf(" step_ns_per_bullet_frame=%.2f hit_test_ns_per_shot=%.2f hit_test_shots=%.0f"
                    " hits_per_frame=%.2f grid_builds_per_frame=%.3f",
                    f.bulletFrames > 0 ? stepSeconds * 1e9 / f.bulletFrames : 0.0, hitTests.nsPerShot, hitTests.shots,
                    hits / o.frames, builds / o.frames);
    });
    for (auto& enemy : enemies)
        enemy->removeFromParent();
    AirframeModel::purgeData();
    return 0;
}

// A long stage of group markers passing by while the player's shots fly:
// the frames of the last stretch cost what those of the first did once
// done groups leave the object layer (the shots' hit test and the stage's
// tables walk it every frame).
int runGroups(const Options& o, StageScene* stage)
{
    vx::RefPtr<BulletModel> model = shotModel();
    vx::Node* shooter = stage->getPlayer();
    auto step = [&]() {
        for (size_t live = liveBullets(stage); live < static_cast<size_t>(o.bullets); ++live) {
            const float x = kShotMargin + static_cast<float>(vx::random01()) * (kScreenWidth - 2 * kShotMargin);
            BulletPool::shared()->getBullet()->shoot(shooter, model.get(), {x, kShotY}, kShotUp, false,
                                                     Bullet::kKindPlain);
        }
        vx::Director::shared().drawFrame(kDt);
        return liveBullets(stage);
    };
    const float end = 800.0f * (kGroupScreens - 1);
    std::vector<double> frameSeconds;
    while (stage->getCameraPosition() < end) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        frameSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    if (frameSeconds.size() < 4 * kGroupWindow) {
        std::fprintf(stderr, "vexaris-bench: the groups stage ended after %zu frames\n", frameSeconds.size());
        return 1;
    }
    auto windowMedian = [&](size_t from) {
        std::vector<double> w(frameSeconds.begin() + static_cast<std::ptrdiff_t>(from),
                              frameSeconds.begin() + static_cast<std::ptrdiff_t>(from + kGroupWindow));
        std::nth_element(w.begin(), w.begin() + kGroupWindow / 2, w.end());
        return w[kGroupWindow / 2] * 1e6;
    };
    const double early = windowMedian(kGroupWindow);
    const double late = windowMedian(frameSeconds.size() - kGroupWindow);
    std::printf("scenario=groups frames=%zu activated=%zu layer_children=%zu us_per_frame_early=%.1f"
                " us_per_frame_late=%.1f late_over_early=%.2f\n",
                frameSeconds.size(), stage->getActivatedOrder().size(), stage->getObjectLayer()->getChildrenCount(),
                early, late, late / early);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const Options o = parse(argc, argv);
    vx::Clock::fix({o.seed, 0});
    vx::NullRenderer renderer;
    vx::Director::shared().setRenderer(o.draw ? &renderer : nullptr);
    Stage s = makeStage(o);
    if (!s.stage) {
        std::fprintf(stderr, "vexaris-bench: the stage could not be built (resources missing?)\n");
        return 1;
    }
    vx::seedRandom(o.seed);
    g_heapBefore = heapInUse();
    g_residentBefore = residentBytes();
    int rc = 0;
    if (o.empty)
        std::printf("scenario=empty\n");
    else if (o.scenario == "rings")
        rc = runRings(o, s.stage);
    else if (o.scenario == "player")
        rc = runPlayer(o, s.stage);
    else if (o.scenario == "groups")
        rc = runGroups(o, s.stage);
    else {
        std::fprintf(stderr, "vexaris-bench: unknown scenario %s\n", o.scenario.c_str());
        rc = 2;
    }
    vx::Director::shared().setRenderer(nullptr);
    s.stage = nullptr;
    s.scene = nullptr;
    vx::Director::shared().end();
    BulletPool::purgeData();
    vx::AutoreleasePool::current().drain();
    // The peak of the whole run, its taking down included (bench-rings-compare
    // reads it against an --empty run's).
    struct rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        std::printf("peak_resident_kb=%ld\n", usage.ru_maxrss);
    return rc;
}
