// talvor map LEVEL --project PROJECT --png OUT [--scale S] [--resources DIR]
// Draws a whole level for designers: the background tiled as the stage tiles
// it, the activation rows, every placement with its motion path, and the
// groups with their links and holds. Read with the game's own loader; drawn
// with a few raster primitives of its own and written with the engine's PNG
// writer.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ContentLifetime.hpp"
#include "StageMap.hpp"
#include "TalvorLevel.hpp"
#include "TalvorLoader.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "extension/io/IOHelper.hpp"
#include "tools/talvor/Commands.hpp"

namespace talvor {
namespace {

constexpr int kOk = 0;
constexpr int kBadInput = 2;
constexpr float kScreenWidth = StageMap::kScreenWidth;
constexpr float kMaxDefaultHeight = 2000; // pixels, when --scale is not given
constexpr float kMaxScale = 8;
constexpr const char* kEnemySheet = StageMap::kEnemySheet;

const char* const kHelp = "usage: talvor map LEVEL --project PROJECT --png OUT [--scale S] [--resources DIR]\n"
                          "\n"
                          "Draws the level file LEVEL as a PNG: the map's width x height times S (by\n"
                          "default the largest scale up to 1 that keeps the picture at most 2000\n"
                          "pixels tall), the level's background tiled from the bottom of the map, a\n"
                          "faint line at every screen height (800 points: the activation rows), every\n"
                          "enemy placement with its picture from the enemy sheet (or a dot) and a dot\n"
                          "in its model's colour, its motion path, and every group as a line across\n"
                          "the map with thin lines to the placements it links. PROJECT is the project\n"
                          "file (e.g. resources/stage/helo.pi).\n"
                          "--resources DIR  the resource tree whose enemy sheet and backgrounds the map\n"
                          "              shows (default: the tree the build assembles beside talvor)\n"
                          "\n"
                          "Group line colours by keep type: -1 grey, 0 (timed) yellow, 1 (until its\n"
                          "enemies are gone) orange, 2 (until the screen is clear) red, other magenta.\n"
                          "A \"stageover\" group is a thick green line, a \"final_war\" group a thick\n"
                          "dashed red one.\n"
                          "\n"
                          "Exit status: 0 done, 2 a missing or unreadable file, a tree without the enemy\n"
                          "sheet or bad arguments.\n";

// An empty string means not given; parse() relies on that to find a second LEVEL, an absent
// required argument and the need for the default tree.
struct Options {
    std::string level;
    std::string project;
    std::string png;
    std::string resources;
    float scale = 0; // 0: choose from the height
};

int fail(const std::string& message)
{
    std::fprintf(stderr, "talvor map: %s\n", message.c_str());
    return kBadInput;
}

// An option's value is taken as it stands, even when it begins with two dashes, and a repeated
// option overrides the earlier one. A second LEVEL is an error.
bool parse(const Args& args, Options& o, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // Checked before the branches below, so that none of their args[++i] can run past the end.
        if ((a == "--project" || a == "--png" || a == "--scale" || a == "--resources") && !hasValue) {
            error = a + " needs a value";
            return false;
        }
        if (a == "--project") {
            o.project = args[++i];
        } else if (a == "--png") {
            o.png = args[++i];
        } else if (a == "--resources") {
            o.resources = args[++i];
        } else if (a == "--scale") {
            char* end = nullptr;
            const float s = std::strtof(args[++i].c_str(), &end);
            // The whole text must be a number: in "1x" end stops at the x. The form !(s > 0) also
            // refuses NaN, which s <= 0 would let through.
            if (!end || *end || !(s > 0) || s > kMaxScale) {
                error = "bad scale '" + args[i] + "' (expected a number above 0, at most 8)";
                return false;
            }
            o.scale = s;
        } else if (o.level.empty() && !a.starts_with("--")) {
            o.level = a;
        } else {
            error = "unexpected argument '" + a + "'";
            return false;
        }
    }
    if (o.level.empty() || o.project.empty() || o.png.empty()) {
        error = "usage: talvor map LEVEL --project PROJECT --png OUT [--scale S] [--resources DIR]";
        return false;
    }
    if (o.resources.empty())
        o.resources = shippedResourceTree();
    return true;
}

// Uses a handle of its own that closes on return, so run() opens the file afresh and the loader
// starts at the first byte. A file that cannot be opened gives false, like one with other
// contents.
bool hasMagic(const std::string& path, const char* magic)
{
    // Through openForReading: a FIFO or a device is refused, never opened.
    const vx::FileUtils::ReadHandle f = vx::FileUtils::openForReading(path);
    return f && IOHelper::readUTF8String(f.get()) == magic;
}

void purgeAll() { ContentLifetime::purge(ContentLifetime::kRegistries | ContentLifetime::kPictures); }

int run(const Options& o)
{
    // These tests come before anything is loaded, so their returns need no purge. From readProject
    // on, each way out has to call purgeAll().
    if (!hasMagic(o.project, TalvorLoader::kProjectMagic))
        return fail(o.project + ": not a readable project file");
    if (!hasMagic(o.level, TalvorLoader::kLevelMagic))
        return fail(o.level + ": not a readable level file");
    const std::string noSheet = useResourceTree(o.resources, "enemy", kEnemySheet);
    if (!noSheet.empty())
        return fail(noSheet);

    vx::RefPtr<TalvorLoader> loader = TalvorLoader::create();
    vx::FileUtils::ReadHandle f = vx::FileUtils::openForReading(o.project);
    if (!f)
        return fail(o.project + ": cannot be read");
    // The project goes first because the level's placements refer to the models and traces it
    // defines.
    loader->readProject(f.get(), {kScreenWidth, StageMap::kScreenHeight});
    f = vx::FileUtils::openForReading(o.level);
    if (!f) {
        purgeAll();
        return fail(o.level + ": cannot be read");
    }
    vx::RefPtr<TalvorLevel> level = loader->readLevel(f.get());
    f.reset();

    const float height = static_cast<float>(level->getHeight());
    // A given scale wins. Otherwise a map 8000 points tall gets 2000 / 8000 = 0.25, and one 1000
    // tall stays at 1 instead of being enlarged. The inner max keeps a height of 0 from dividing
    // by zero.
    const float scale = o.scale > 0 ? o.scale : std::min(1.0f, kMaxDefaultHeight / std::max(height, 1.0f));
    // The enemy frames must be in the cache before the drawing, which shows placements with their
    // pictures from this sheet.
    vx::SpriteFrameCache::shared().addSpriteFramesWithFile(kEnemySheet);
    std::string why;
    const std::optional<StageMap::Picture> picture = StageMap::draw(*level, scale, {}, why);
    // Both references are dropped before the registries they worked with are purged. The picture
    // is written after the purge, so it must hold its own pixels.
    level = nullptr;
    loader = nullptr;
    purgeAll();
    // The hint depends on how StageMap::draw words its reason: if the text no longer ends in "too
    // large", the hint silently disappears.
    if (!picture)
        return fail(o.level + ": " + why + (why.ends_with("too large") ? " (lower --scale)" : ""));
    std::string error;
    if (!picture->write(o.png, &error))
        return fail("cannot write " + o.png + ": " + error);
    return kOk;
}

} // namespace

int runMap(const Args& args)
{
    // Help is honoured anywhere among the arguments, and before parse(), which would otherwise
    // complain about the required ones.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return kOk;
        }
    }
    Options o;
    std::string error;
    if (!parse(args, o, error))
        return fail(error);
    return run(o);
}

} // namespace talvor
