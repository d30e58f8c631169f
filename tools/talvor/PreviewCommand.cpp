// talvor preview PROJECT --pattern NAME [--frames N] [--json] [--png OUT] [--model NAME] [--resources DIR]
// Runs one bullet pattern with the game's own enemy, emitters, bullets and
// pool on a minimal headless stage, and prints the bullets frame by frame
// (--json) or draws their paths over the 480 x 800 field (--png).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Airframe.hpp"
#include "AirframeData.hpp"
#include "AirframeModel.hpp"
#include "Bullet.hpp"
#include "BulletEmitter.hpp"
#include "BulletPool.hpp"
#include "Commands.hpp"
#include "Danmaku.hpp"
#include "DropGoodsPool.hpp"
#include "ExplodePool.hpp"
#include "Fighter.hpp"
#include "GameContent.hpp"
#include "ScrapPool.hpp"
#include "ShootPoint.hpp"
#include "StageScene.hpp"
#include "TalvorLevel.hpp"
#include "TalvorLoader.hpp"
#include "TraceGroup.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "engine/textures/PngIO.hpp"
#include "engine/textures/TextureCache.hpp"

namespace talvor {
namespace {

constexpr int kBadInput = 2;
constexpr int kDefaultFrames = 180;
constexpr float kFieldWidth = 480;
constexpr float kFieldHeight = 800;
constexpr vx::Point kOwnerAt{240, 600};
constexpr vx::Point kPlayerAt{240, 200};
constexpr float kFacingDown = 90;
constexpr float kFrame = 1.0f / 60.0f;

constexpr const char* kBulletSheet = "bullet/bullet.plist";

const char* const kHelp =
    "usage: talvor preview PROJECT --pattern NAME [--frames N] [--json] [--png OUT] [--model NAME]\n"
    "                      [--resources DIR]\n"
    "\n"
    "Runs the pattern NAME of the project file PROJECT on an enemy at (240, 600)\n"
    "facing down, with the fighter at (240, 200) invulnerable, for N frames\n"
    "(default 180).\n"
    "--resources DIR  the resource tree whose sprite sheets and catalogues the\n"
    "              run uses (default: the tree the build assembles beside talvor)\n"
    "--json        print the enemy bullets alive after each frame:\n"
    "              {\"frames\": [{\"frame\", \"volleys\", \"bullets\": [...]}]}\n"
    "--png OUT     draw every bullet's path in its colour on a 480 x 800 field\n"
    "--model NAME  fire from the guns of this enemy model instead of one gun per\n"
    "              bullet model at the centre\n"
    "\n"
    "Exit status: 0 done, 2 a missing file, bullet sheet, pattern or model or bad\n"
    "arguments.\n";

struct Options {
    std::string project;
    std::string pattern;
    std::string model;
    std::string png;
    std::string resources;
    int frames = kDefaultFrames;
    bool json = false;
};

int fail(const std::string& message)
{
    std::fprintf(stderr, "talvor preview: %s\n", message.c_str());
    return kBadInput;
}

// Reads the arguments from left to right and stops at the first bad one, with the reason in error;
// an option given twice keeps its last value. The branch for a missing value stands before those
// that take one, so each of them can use args[++i] without a bounds test.
bool parse(const Args& args, Options& o, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--json") {
            o.json = true;
        } else if ((a == "--pattern" || a == "--model" || a == "--png" || a == "--frames" || a == "--resources") &&
                   !hasValue) {
            error = a + " needs a value";
            return false;
        } else if (a == "--pattern") {
            o.pattern = args[++i];
        } else if (a == "--model") {
            o.model = args[++i];
        } else if (a == "--png") {
            o.png = args[++i];
        } else if (a == "--resources") {
            o.resources = args[++i];
        } else if (a == "--frames") {
            char* end = nullptr;
            // A leftover character at *end refuses 12x, n < 1 refuses an empty text, which strtol
            // reads as 0, and the upper limit refuses a number too large for long, which comes
            // back as LONG_MAX. What passes fits an int.
            const long n = std::strtol(args[++i].c_str(), &end, 10);
            if (!end || *end || n < 1 || n > 100000) {
                error = "bad frame count " + args[i];
                return false;
            }
            o.frames = static_cast<int>(n);
        } else if (o.project.empty() && a.rfind("--", 0) != 0) {
            // Only the first argument without a leading -- becomes the project; a second one is
            // reported as unknown.
            o.project = a;
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    if (o.project.empty() || o.pattern.empty()) {
        error = "usage: talvor preview PROJECT --pattern NAME [--frames N] [--json] [--png OUT] [--model NAME] "
                "[--resources DIR]";
        return false;
    }
    if (o.resources.empty())
        o.resources = shippedResourceTree();
    return true;
}

// One gun at the centre per bullet model; base angle 90 keeps the sprite unrotated.
int makeModel(const Danmaku& pattern)
{
    AirframeModel* model = AirframeModel::create();
    model->setName("talvor-preview");
    model->setTextureBaseAngle(kFacingDown);
    for (size_t i = 0; i < pattern.getBulletModels().size(); ++i)
        model->getShootPoints().emplace_back(ShootPoint::create());
    // The model goes to the end of the shared table, so the indices of the models already there
    // stay valid; after 12 others the new one has index 12.
    AirframeModel::Models.emplace_back(model);
    return static_cast<int>(AirframeModel::Models.size()) - 1;
}

// Copies the values out at once, since the pool may reuse the same Bullet for a later shot before
// the JSON is printed at the end of the run.
nlohmann::json bulletJson(const Bullet& b)
{
    const vx::Color3B c = b.getColor();
    return {{"x", b.getPositionX()},
            {"y", b.getPositionY()},
            {"speed", b.getSpeed()},
            {"speedDirection", b.getSpeedDirection()},
            {"faceDirection", b.getFaceDirection()},
            {"acceleration", b.getAcceleration()},
            {"accelerationDirection", b.getAccelerationDirection()},
            {"scale", b.getScale()},
            {"opacity", b.getOpacity()},
            {"color", {c.r, c.g, c.b}}};
}

// An RGBA picture of the field with its top row stored first. line() takes field coordinates,
// where y grows upwards, and plot() drops the points outside, so callers need not clip.
class Field {
public:
    // 480 x 800 x 4 is 1536000 bytes, which a float holds exactly. The loop makes the black
    // picture opaque, and plot() leaves alpha alone.
    Field() : m_rgba(static_cast<size_t>(kFieldWidth * kFieldHeight * 4), 0)
    {
        for (size_t i = 3; i < m_rgba.size(); i += 4)
            m_rgba[i] = 255;
    }
    // Steps along the longer axis, so neighbouring points are at most one unit apart on either
    // axis and the path has no gaps. From (10, 10) to (13, 11) there are 3 steps and 4 points,
    // both ends included.
    void line(vx::Point a, vx::Point b, vx::Color3B c)
    {
        const float len = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
        // At least one step, or equal ends would divide 0 by 0 below; such a line becomes a single
        // dot.
        const int steps = std::max(1, static_cast<int>(std::ceil(len)));
        for (int s = 0; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            plot(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, c);
        }
    }
    bool write(const std::string& path, std::string* error) const
    {
        return vx::writePng(path, static_cast<int>(kFieldWidth), static_cast<int>(kFieldHeight), m_rgba, error);
    }

private:
    void plot(float x, float y, vx::Color3B c)
    {
        // floor, not a plain cast: a cast would turn -0.5 into 0 and draw a point left of the
        // field in its first column.
        const int px = static_cast<int>(std::floor(x));
        const int py = static_cast<int>(kFieldHeight) - 1 - static_cast<int>(std::floor(y)); // rows run down
        if (px < 0 || py < 0 || px >= static_cast<int>(kFieldWidth) || py >= static_cast<int>(kFieldHeight))
            return;
        const size_t i = (static_cast<size_t>(py) * static_cast<size_t>(kFieldWidth) + static_cast<size_t>(px)) * 4;
        m_rgba[i] = c.r;
        m_rgba[i + 1] = c.g;
        m_rgba[i + 2] = c.b;
    }
    std::vector<uint8_t> m_rgba;
};

// A volley fired in this frame: the emitter's last shot time is this frame's time.
int volleysThisFrame(const Airframe& owner)
{
    // Counts emitters, not bullets: two that fire in the same frame give 2. An emitter whose clock
    // still stands at 0 is left out, since a last shot time of 0 would match it without a shot.
    int n = 0;
    for (const auto& emitter : owner.getEmitters())
        if (emitter->getElapsed() > 0 && emitter->getLastShotTime() == emitter->getElapsed())
            ++n;
    return n;
}

// Frees what a run made, on every way out, so that a failed run leaves
// nothing behind either; passes the exit status through.
int purgeAll(int status)
{
    GameContent::purge(GameContent::kPools | ContentLifetime::kRegistries);
    // The scene goes before the pictures it shows.
    vx::Director::shared().reset();
    ContentLifetime::purge(ContentLifetime::kPictures);
    return status;
}

// Reads the project, builds a stage with fighter and enemy, then steps the game one frame at a
// time and records the bullets after each step. The JSON and the picture are put out only after
// the last frame, so a run that fails during setup prints nothing on stdout.
int run(const Options& o)
{
    vx::Director& director = vx::Director::shared();
    director.reset();
    director.setDesignResolutionSize(kFieldWidth, kFieldHeight, vx::ResolutionPolicy::ExactFit);
    // Besides looking for the sheet this sets the search path, so it must come before the relative
    // file names below are used.
    const std::string noSheet = useResourceTree(o.resources, "bullet", kBulletSheet);
    vx::FileUtils::shared().setWritablePath((std::filesystem::temp_directory_path() / "talvor-preview").string());
    // A missing project is the one line of the failure, before any sheet is looked for.
    vx::FileUtils::ReadHandle f = vx::FileUtils::openForReading(o.project);
    if (!f)
        return fail("cannot open " + o.project);
    if (!noSheet.empty())
        return purgeAll(fail(noSheet));
    for (const char* sheet : {kBulletSheet, "ui_res/gameData.plist", "plane/enemy_plane.plist"})
        vx::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    vx::RefPtr<TalvorLoader> loader = TalvorLoader::create();
    // Fills the tables that Danmaku::get() and AirframeModel::indexOfName() search, so it comes
    // before both lookups.
    loader->readProject(f.get(), {kFieldWidth, kFieldHeight});
    f.reset();
    Danmaku* pattern = Danmaku::get(o.pattern.c_str());
    if (!pattern)
        return purgeAll(fail("no pattern named " + o.pattern + " in " + o.project));
    // makeModel() counts the pattern's bullet models, so the pattern is looked up first. A
    // negative index can only come from an unknown name.
    const int modelID = o.model.empty() ? makeModel(*pattern) : AirframeModel::indexOfName(o.model.c_str());
    if (modelID < 0)
        return purgeAll(fail("no model named " + o.model + " in " + o.project));

    vx::RefPtr<vx::Scene> scene = vx::Scene::create();
    director.runWithScene(scene.get());
    // This step runs before the stage exists and is not one of the N frames counted below.
    director.stepFrames(1);
    vx::RefPtr<TalvorLevel> level = TalvorLevel::create();
    level->setWidth(static_cast<int>(kFieldWidth));
    level->setHeight(static_cast<int>(kFieldHeight));
    level->setCameraSpeed(0);
    level->setBackgroundTextureName("bg/level_1.png");
    vx::RefPtr<StageScene> stage = StageScene::createStage(level.get(), "");
    if (!stage)
        return purgeAll(fail("cannot build a stage"));
    scene->addChild(stage.get());
    if (Fighter* fighter = stage->getPlayer()) {
        fighter->setPosition(kPlayerAt);
        fighter->enableGodMode(true);
    }
    // The fighter stands straight below the enemy, at the same x of 240, so his shots could hit it
    // during the run.
    stage->ceaseHeroFire();

    AirframeData* data = AirframeData::create();
    data->setModelID(modelID);
    data->setPosition(kOwnerAt);
    vx::RefPtr<Airframe> owner = Airframe::create(data);
    owner->setFaceRotate(kFacingDown);
    owner->setSpeedDirection(kFacingDown);
    stage->getObjectLayer()->addChild(owner.get());
    owner->shoot(pattern);

    nlohmann::json frames = nlohmann::json::array();
    Field field;
    std::map<int, vx::Point> last; // by pool index: where each bullet was a frame ago
    for (int k = 1; k <= o.frames; ++k) {
        director.stepFrames(1);
        nlohmann::json bullets = nlohmann::json::array();
        // Built anew for each frame, so a bullet that has gone drops out and its index counts as
        // fresh when it turns up again.
        std::map<int, vx::Point> now;
        for (const auto& object : BulletPool::shared()->getArray()) {
            auto* b = static_cast<Bullet*>(object.get());
            // The array also holds bullets that are not on the stage, which have no parent, and
            // may hold the fighter's, which do not hit the player.
            if (!b->getParent() || !b->getHitsPlayer())
                continue;
            if (o.json)
                bullets.push_back(bulletJson(*b));
            const auto seen = last.find(b->getIndex());
            // A pool index outlives its bullet. If index 7 vanishes at (100, 50) and is fired
            // again at (240, 600) before the next look, it is still in last, and only its age of
            // at most one frame tells the two apart. Without that test a false streak would join
            // the two places; a fresh bullet starts as a dot.
            const bool fresh = seen == last.end() || b->getElapsed() <= kFrame;
            field.line(fresh ? b->getPosition() : seen->second, b->getPosition(), b->getColor());
            now[b->getIndex()] = b->getPosition();
        }
        last = std::move(now);
        // A frame without bullets is added too, so the array has exactly N entries.
        if (o.json)
            frames.push_back({{"frame", k}, {"volleys", volleysThisFrame(*owner)}, {"bullets", bullets}});
    }
    if (o.json)
        std::printf("%s\n", nlohmann::json{{"frames", frames}}.dump().c_str());
    // A picture that cannot be written changes the exit status only; the JSON is already out and
    // the cleanup below still runs.
    int status = 0;
    if (!o.png.empty()) {
        std::string error;
        if (!field.write(o.png, &error))
            status = fail("cannot write " + o.png + ": " + error);
    }

    // These references are dropped by hand because locals live until the return expression has
    // been evaluated, and would still hold the enemy, stage and scene while purgeAll() clears the
    // pools and registries.
    owner->removeFromParentAndCleanup(true);
    owner = nullptr;
    stage = nullptr;
    scene->removeAllChildren();
    scene = nullptr;
    return purgeAll(status);
}

} // namespace

// Looks for the help flag before parsing, so it wins over bad or missing arguments and nothing is
// loaded for it.
int runPreview(const Args& args)
{
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    Options o;
    std::string error;
    if (!parse(args, o, error))
        return fail(error);
    return run(o);
}

} // namespace talvor
