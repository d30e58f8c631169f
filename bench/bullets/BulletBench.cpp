// The game's bullets under load: the stage, the bullet pool, an emitter with
// a scripted pattern, the bullets' update, events, commands, off-screen and
// hit tests, with the null renderer (and the batch's vertex building with
// --draw). One line of figures per scenario.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "Airframe.hpp"
#include "Bullet.hpp"
#include "Danmaku.hpp"
#include "Fighter.hpp"
#include "GameWorld.hpp"
#include "PlayerDatas.hpp"
#include "StageDatas.hpp"
#include "StageScene.hpp"
#include "TalvorLevel.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "engine/textures/TextureCache.hpp"

namespace {
std::atomic<size_t> g_allocations{0};

void* countedAlloc(std::size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* countedAllocOrThrow(std::size_t size)
{
    if (void* p = countedAlloc(size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return countedAllocOrThrow(size); }
void* operator new[](std::size_t size) { return countedAllocOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr vx::Point kEmitterAt{240, 200};
constexpr float kRingTurn = 7;
constexpr float kVolleyInterval = 1.5f / 60.0f; // every second frame
constexpr float kSpeedBase = 180;
constexpr float kSpeedSpread = 60;
constexpr float kSlowSpeed = 30;
constexpr float kTurnTime = 1;
constexpr float kTurnCondition = 31;
constexpr float kTurnAngle = 90;
constexpr float kFastSpeed = 150;
constexpr float kFastTime = 0.5f;
constexpr float kLife = 4;
constexpr float kPlayerY = 600;
constexpr float kSweepSpeed = 200;
constexpr int kCalibrationRounds = 6;

struct Options {
    std::string scenario = "rings";
    int bullets = 10000;
    int enemies = 30;
    int frames = 600;
    int warmup = 600;
    long seed = 1;
    bool draw = false;
};

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--draw") { o.draw = true; continue; }
        if (!v) break;
        if (a == "--scenario") o.scenario = v;
        else if (a == "--bullets") o.bullets = std::atoi(v);
        else if (a == "--enemies") o.enemies = std::atoi(v);
        else if (a == "--frames") o.frames = std::atoi(v);
        else if (a == "--warmup") o.warmup = std::atoi(v);
        else if (a == "--seed") o.seed = std::atol(v);
        else continue;
        ++i;
    }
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
    m->setEmitterRange(360);
    m->setEmitterInterval(kVolleyInterval);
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

Stage makeStage()
{
    auto& files = vx::FileUtils::shared();
    files.setSearchPaths({std::string(VEXARIS_SOURCE_DIR) + "/content/static", std::string(VEXARIS_BINARY_DIR) + "/resources"});
    files.setWritablePath(std::string(VEXARIS_BINARY_DIR) + "/bench-data");
    vx::SpriteFrameCache::shared().addSpriteFramesWithFile("bullet/bullet.plist");
    TalvorLevel* level = TalvorLevel::create();
    level->setWidth(480);
    level->setHeight(800);
    level->setCameraSpeed(0);
    level->setBackgroundTextureName("bg/level_1.png");
    Stage s;
    s.scene = vx::Scene::create();
    s.stage = StageScene::createStage(level, "");
    if (s.stage)
        s.scene->addChild(s.stage);
    vx::Director::shared().runWithScene(s.scene);
    vx::Director::shared().stepFrames(1);
    return s;
}

size_t liveBullets(StageScene* stage)
{
    vx::Node* batch = stage->getBulletBatch();
    return batch ? batch->getChildrenCount() : 0;
}

// New bullets are the last children of the batch (enemy bullets sort last):
// each gets its own start speed before its first frame.
void randomiseNewSpeeds(StageScene* stage, size_t before)
{
    const auto& children = stage->getBulletBatch()->getChildren();
    for (size_t i = before; i < children.size(); ++i) {
        auto* b = static_cast<Bullet*>(children[i].get());
        if (b->getElapsed() == 0)
            b->setSpeed(kSpeedBase + static_cast<float>(vx::random01()) * kSpeedSpread);
    }
}

void movePlayer(StageScene* stage, int frame)
{
    auto* player = stage->getPlayer();
    if (!player)
        return;
    const float span = 480;
    const float t = std::fmod(static_cast<float>(frame) * kDt * kSweepSpeed, 2 * span);
    player->setPosition(t < span ? t : 2 * span - t, kPlayerY);
}

struct Figures {
    double seconds = 0;
    double bulletFrames = 0;
    size_t allocations = 0;
    size_t live = 0;
};

template <class Step>
Figures timeFrames(int frames, Step step)
{
    Figures f;
    const size_t allocStart = g_allocations.load();
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const size_t live = step(i);
        const auto t1 = std::chrono::steady_clock::now();
        f.seconds += std::chrono::duration<double>(t1 - t0).count();
        f.bulletFrames += static_cast<double>(live);
        f.live = live;
    }
    f.allocations = g_allocations.load() - allocStart;
    return f;
}

void print(const char* name, const Options& o, const Figures& f)
{
    std::printf("scenario=%s live_bullets=%zu frames=%d ns_per_bullet_frame=%.2f allocations_per_frame=%.2f", name, f.live,
                o.frames, f.bulletFrames > 0 ? f.seconds * 1e9 / f.bulletFrames : 0.0,
                static_cast<double>(f.allocations) / o.frames);
    if (o.draw)
        std::printf(" draw_ms_per_frame=%.3f", f.seconds * 1e3 / o.frames);
    std::printf("\n");
}

int runRings(const Options& o, StageScene* stage)
{
    // A first guess of the volley size, refined while warming up.
    int strips = std::max(1, o.bullets / 100);
    vx::RefPtr<Danmaku> pattern = ringPattern(strips);
    BulletModel* model = pattern->getBulletModels()[0].get();
    vx::RefPtr<BulletEmitter> emitter = BulletEmitter::create();
    emitter->setPosition(kEmitterAt);
    stage->getGamingLayer()->addChild(emitter);
    emitter->shoot(nullptr, model);
    BulletPool::shared();

    int frame = 0;
    auto step = [&](int) {
        movePlayer(stage, frame++);
        const size_t before = liveBullets(stage);
        const float lastShot = emitter->getLastShotTime();
        vx::Director::shared().drawFrame(kDt);
        if (emitter->getLastShotTime() != lastShot)
            emitter->setShootDirection(emitter->getShootDirection() + kRingTurn);
        randomiseNewSpeeds(stage, std::min(before, liveBullets(stage)));
        return liveBullets(stage);
    };
    const int round = std::max(1, o.warmup / kCalibrationRounds);
    for (int r = 0; r < kCalibrationRounds; ++r) {
        for (int i = 0; i < round; ++i)
            step(i);
        const size_t live = liveBullets(stage);
        if (live > 0)
            strips = std::max(1, static_cast<int>(std::lround(strips * static_cast<double>(o.bullets) / live)));
        emitter->setStripCount(strips);
    }
    for (int i = 0; i < round * 2; ++i)
        step(i);
    const Figures f = timeFrames(o.frames, step);
    print("rings", o, f);
    emitter->removeFromParent();
    return 0;
}

int runPlayer(const Options&, StageScene*)
{
    // Needs the enemies' hit rectangles (Airframe::isHurt), which the
    // enemy class does not offer yet.
    std::printf("scenario=player skipped=enemy_hit_test_not_available\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const Options o = parse(argc, argv);
    vx::Clock::fix({o.seed, 0});
    vx::NullRenderer renderer;
    vx::Director::shared().setRenderer(o.draw ? &renderer : nullptr);
    Stage s = makeStage();
    if (!s.stage) {
        std::fprintf(stderr, "vexaris-bench: the stage could not be built (resources missing?)\n");
        return 1;
    }
    vx::seedRandom(o.seed);
    int rc = 0;
    if (o.scenario == "rings")
        rc = runRings(o, s.stage);
    else if (o.scenario == "player")
        rc = runPlayer(o, s.stage);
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
    return rc;
}
