// The content's one lifetime: what the game loads (record, catalogues,
// registries, pools, pictures and particle files) is gone after one purge, part by part as
// asked, and a scope purges on leaving.
#include <gtest/gtest.h>

#include <algorithm>

#include "AirframeModel.hpp"
#include "BulletModel.hpp"
#include "BulletPool.hpp"
#include "ContentLifetime.hpp"
#include "Danmaku.hpp"
#include "DropGoodsPool.hpp"
#include "ExplodePool.hpp"
#include "GameContent.hpp"
#include "PlayerDatas.hpp"
#include "ScrapPool.hpp"
#include "TraceGroup.hpp"
#include "engine/particles/ParticleCache.hpp"
#include "engine/textures/TextureCache.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

constexpr int kUnsavedMoney = 12345;

class GameContentFixture : public vxtest::GameTest {
protected:
    // The game's content as a start-up loads it, a pool of each kind, a
    // picture, and a record changed without a save.
    void loadEverything()
    {
        useGameResources("content-lifetime");
        ContentLifetime::load();
        BulletPool::shared();
        DropGoodsPool::shared();
        ScrapPool::shared();
        ExplodePool::shared();
        ASSERT_NE(vx::TextureCache::shared().addImage("bg/level_1.png"), nullptr);
        ASSERT_NE(vx::ParticleCache::shared().definition("particle/rocket_engine_fire.plist"), nullptr);
        PlayerDatas::shared()->setMoneyCount(kUnsavedMoney, true);
        ASSERT_FALSE(AirframeModel::Models.empty());
        ASSERT_FALSE(Danmaku::m_pDanmakus.empty());
        ASSERT_FALSE(TraceGroup::m_pGroups.empty());
    }

    static bool registriesEmpty()
    {
        return AirframeModel::Models.empty() && Danmaku::m_pDanmakus.empty() && TraceGroup::m_pGroups.empty();
    }
    static bool anyPool()
    {
        return BulletPool::exists() || DropGoodsPool::exists() || ScrapPool::exists() || ExplodePool::exists();
    }
    static bool pictureCached() { return vx::TextureCache::shared().textureForKey("bg/level_1.png") != nullptr; }
    static bool particlesCached() { return vx::ParticleCache::shared().size() != 0; }
};

// The bounds on a bullet's events and running commands refuse no shipped
// pattern; the most any shipped bullet needs is far below them.
TEST_F(GameContentFixture, EveryShippedPatternFitsTheBulletsRoom)
{
    vxtest::LogCapture log;
    loadEverything();
    EXPECT_FALSE(log.containsSubstring("refused"));
    BulletScriptNeeds most;
    for (const auto& danmaku : Danmaku::m_pDanmakus)
        for (const auto& model : danmaku->getBulletModels()) {
            const BulletScriptNeeds needs = bullet_script::needsOf(*model);
            EXPECT_TRUE(needs.fits()) << danmaku->getName();
            most.shells = std::max(most.shells, needs.shells);
            most.commands = std::max(most.commands, needs.commands);
        }
    EXPECT_LE(most.commands, bullet_script::kMaxCommands / 8);
}

TEST_F(GameContentFixture, ScopeLeavesNothingOfWhatWasLoaded)
{
    loadEverything();
    {
        const ContentLifetime::Scope scope = GameContent::scope();
    }
    EXPECT_TRUE(registriesEmpty());
    EXPECT_FALSE(anyPool());
    EXPECT_FALSE(pictureCached());
    EXPECT_FALSE(particlesCached());
    EXPECT_NE(PlayerDatas::shared()->getMoneyCount(), kUnsavedMoney) << "the record is read afresh";
}

TEST_F(GameContentFixture, PurgeTakesOnlyThePartsAsked)
{
    loadEverything();
    GameContent::purge(ContentLifetime::kRegistries | GameContent::kPools);
    EXPECT_TRUE(registriesEmpty());
    EXPECT_FALSE(anyPool());
    EXPECT_TRUE(pictureCached());
    EXPECT_TRUE(particlesCached());
    EXPECT_EQ(PlayerDatas::shared()->getMoneyCount(), kUnsavedMoney);

    ContentLifetime::purge(ContentLifetime::kRecord | ContentLifetime::kPictures);
    EXPECT_FALSE(pictureCached());
    EXPECT_FALSE(particlesCached());
    EXPECT_NE(PlayerDatas::shared()->getMoneyCount(), kUnsavedMoney);
}

} // namespace
