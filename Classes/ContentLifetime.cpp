/*
 * Loads the catalogues, the player record and the project file, decides whether a stage may be
 * played, and empties the shared stores again in a fixed order. Loading leaves one line of text
 * behind, the project file's problem, which later refusals read and a purge of the registries
 * clears. A refusal runs its checks one after another and returns the first problem found; an
 * empty string means there is none. The frame checks ask the shared sprite frame cache, so a stage
 * asked about before its bullet frames are cached is refused.
 */
#include "ContentLifetime.hpp"

#include "AirframeData.hpp"
#include "AirframeModel.hpp"
#include "Danmaku.hpp"
#include "FighterDatas.hpp"
#include "PlayerDatas.hpp"
#include "StageDatas.hpp"
#include "TalvorLoader.hpp"
#include "TraceGroup.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/particles/ParticleCache.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "engine/textures/TextureCache.hpp"

namespace {

// Built on first use and handed out by reference, so loading, reading and purging all work on the
// same string.
std::string& projectProblemSlot()
{
    static std::string problem;
    return problem;
}

// Used only in the problem texts: the lookups go by frame name through the whole cache, whichever
// sheet a frame came from.
constexpr const char* kBulletSheet = "bullet/bullet.plist";

// The bullet pictures of one weapon at every level the catalogue gives it.
std::string weaponFramesProblem(const FighterDatas& catalogue, const std::string& craft, const std::string& weapon,
                                bool main)
{
    for (int level = 0; level < FighterDatas::kLevelCount; ++level) {
        const vx::PlistValue* data =
            main ? catalogue.getMainWeaponData(weapon, level) : catalogue.getSecondaryWeaponData(weapon, level);
        // A level without data is skipped, not reported, so a weapon with no data at any level
        // gives an empty result.
        if (!data)
            continue;
        const std::string& frame = data->stringForKey("texture-name");
        if (!vx::SpriteFrameCache::shared().hasFrame(frame))
            return std::string(kBulletSheet) + ": no frame '" + frame + "' for the bullets of " + craft + " (" +
                   weapon + " level " + std::to_string(level) + ")";
    }
    return {};
}

std::string craftProblem()
{
    const FighterDatas& catalogue = *FighterDatas::shared();
    const PlayerDatas& record = *PlayerDatas::shared();
    // The name may be null; it is tested before the lookup and shown as '?' in the message.
    const char* fighter = FighterDatas::getFighterName(record.getAirframeIndex());
    const vx::PlistValue* entry = fighter ? catalogue.getFighterData(fighter) : nullptr;
    if (!entry)
        return std::string(FighterDatas::kFile) + ": no fighter '" + (fighter ? fighter : "?") + "'";
    if (std::string problem = weaponFramesProblem(catalogue, fighter, entry->stringForKey("main-weapon"), true);
        !problem.empty())
        return problem;
    const char* guarder = FighterDatas::getGuarderName(record.getWeaponIndex());
    const vx::PlistValue* wing = guarder ? catalogue.getGuarderData(guarder) : nullptr;
    if (!wing)
        return std::string(FighterDatas::kFile) + ": no guarder '" + (guarder ? guarder : "?") + "'";
    return weaponFramesProblem(catalogue, guarder, wing->stringForKey("secondary-weapon"), false);
}

std::string patternFramesProblem(const std::string& pattern)
{
    // An empty name or a pattern the registry does not hold passes without a problem; only
    // patterns that are found have their frames checked.
    const Danmaku* danmaku = pattern.empty() ? nullptr : Danmaku::get(pattern.c_str());
    if (!danmaku)
        return {};
    for (const auto& bullet : danmaku->getBulletModels()) {
        const std::string& frame = bullet->getBulletTextureName();
        // A model that names no texture is let through, unlike a weapon level, whose name is
        // always looked up.
        if (!frame.empty() && !vx::SpriteFrameCache::shared().hasFrame(frame))
            return std::string(kBulletSheet) + ": no frame '" + frame + "' for the bullets of pattern '" + pattern +
                   "'";
    }
    return {};
}

// The patterns the level's enemies fire from the start, one look each.
std::string levelFramesProblem(const TalvorLevel& level)
{
    // The cast picks the airframes out of the level's mixed objects; the others are passed over.
    for (const auto& object : level.getObjects())
        if (const auto* airframe = dynamic_cast<const AirframeData*>(object.get()))
            if (std::string problem = patternFramesProblem(airframe->getBulletName()); !problem.empty())
                return problem;
    return {};
}

} // namespace

void ContentLifetime::load(const char* projectFile)
{
    FighterDatas::shared();
    StageDatas::shared();
    PlayerDatas::shared()->loadRecord();
    // Declared outside the branch, so there is a report to judge even when no loader could be
    // created.
    TalvorLoadReport report;
    if (TalvorLoader* loader = TalvorLoader::create())
        loader->readData(projectFile, &report);
    // Overwritten by every load, so a good load wipes the problem of an earlier one.
    projectProblemSlot() = report.usable() && report.complete ? std::string() : report.problem;
}

const std::string& ContentLifetime::projectProblem() { return projectProblemSlot(); }

std::string ContentLifetime::stageRefusal(const std::string& path, const TalvorLevel& level,
                                          const TalvorLoadReport& report)
{
    // The generic text stands in for an empty problem, because an empty return would let the stage
    // be played.
    if (!report.usable() || !report.complete)
        return report.problem.empty() ? path + ": cannot be read whole" : report.problem;
    if (!projectProblem().empty())
        return projectProblem();
    if (std::string problem = level.playProblem(); !problem.empty())
        return path + ": " + problem;
    if (std::string problem = craftProblem(); !problem.empty())
        return problem;
    return levelFramesProblem(level);
}

// Each bit is tested on its own: kRecord | kPictures is 1 | 8 = 9, which drops the record, then
// the pictures, and leaves the rest.
void ContentLifetime::purge(unsigned parts)
{
    if (parts & kRecord)
        PlayerDatas::purge();
    if (parts & kCatalogues) {
        FighterDatas::purgeShareData();
        StageDatas::purgeData();
    }
    if (parts & kRegistries) {
        Danmaku::purgeData();
        TraceGroup::purgeData();
        AirframeModel::purgeData();
        // The text described the registries just emptied, so it goes with them.
        projectProblemSlot().clear();
    }
    if (parts & kPictures) {
        // What was autoreleased may still hold pictures.
        vx::AutoreleasePool::current().drain();
        // Textures go last, after the frames and particle files that may still refer to them.
        vx::SpriteFrameCache::shared().removeAll();
        vx::ParticleCache::shared().removeAll();
        vx::TextureCache::shared().removeAllTextures();
    }
}
