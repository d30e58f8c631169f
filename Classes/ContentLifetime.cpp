/*
 * Brings the shared game data up and tears it down through static calls. load touches both
 * catalogues and reads the player record before the project file is parsed. purge tests one bit
 * per group, so a mask such as kRecord | kPictures runs the first and last groups and skips the
 * two between.
 */
#include "ContentLifetime.hpp"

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

void ContentLifetime::load(const char* projectFile)
{
    FighterDatas::shared();
    StageDatas::shared();
    PlayerDatas::shared()->loadRecord();
    // A null loader skips the read, and the registries stay as they were.
    if (TalvorLoader* loader = TalvorLoader::create())
        loader->readData(projectFile);
}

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
    }
    if (parts & kPictures) {
        // What was autoreleased may still hold pictures.
        vx::AutoreleasePool::current().drain();
        vx::SpriteFrameCache::shared().removeAll();
        vx::ParticleCache::shared().removeAll();
        vx::TextureCache::shared().removeAllTextures();
    }
}
