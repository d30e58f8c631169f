#pragma once
// The game's tests: the engine fixture plus the game's shared state. Set-up
// keeps the search paths (useGameResources() points them at the game's
// resources); tear-down empties the game's registries and pools, restores
// the search paths and clears the texture and sprite-frame caches, so that
// nothing the game keeps for later counts as a leak. A fixture empties its
// scene first (some tests replace the running scene, so this one cannot).
#include <string>
#include <vector>

#include "Classes/AirframeModel.hpp"
#include "Classes/Bullet.hpp"
#include "Classes/BulletPool.hpp"
#include "Classes/Danmaku.hpp"
#include "Classes/DropGoodsPool.hpp"
#include "Classes/ExplodePool.hpp"
#include "Classes/FighterDatas.hpp"
#include "Classes/GameContent.hpp"
#include "Classes/GameWorld.hpp"
#include "Classes/PlayerDatas.hpp"
#include "Classes/ScrapPool.hpp"
#include "Classes/StageDatas.hpp"
#include "Classes/TalvorLevel.hpp"
#include "Classes/TraceGroup.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "engine/textures/TextureCache.hpp"
#include "support/EngineFixture.hpp"

namespace vxtest {

class GameTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_savedPaths = vx::FileUtils::shared().getSearchPaths();
    }
    void TearDown() override
    {
        GameWorld::purgeShared();
        vx::FileUtils::shared().setSearchPaths(m_savedPaths);
        // All the content, the game's way. A stage makes the pools; they live
        // until purged, like in the game. Cached pictures would count as
        // leaks of the first test that loads them.
        GameContent::purge();
        EngineTest::TearDown();
    }

    // A level as wide as the screen that holds still (camera speed 0) over
    // the first background: what the stage tests fly in.
    static vx::RefPtr<TalvorLevel> stillLevel(int height)
    {
        vx::RefPtr<TalvorLevel> level(TalvorLevel::create());
        level->setWidth(480);
        level->setHeight(height);
        level->setCameraSpeed(0);
        level->setBackgroundTextureName("bg/level_1.png");
        return level;
    }

    // Searches the hand-written content, then the built resource tree.
    static void useGameResources()
    {
        vx::FileUtils::shared().setSearchPaths(
            {std::string(VEXARIS_SOURCE_DIR) + "/content/static", std::string(VEXARIS_BINARY_DIR) + "/resources"});
    }
    // useGameResources() with a writable dir of that name in the temporary
    // directory; the player's and the stages' records load afresh from there.
    static void useGameResources(const std::string& writableDir)
    {
        useGameResources();
        vx::FileUtils::shared().setWritablePath(::testing::TempDir() + writableDir);
        PlayerDatas::purge();
        StageDatas::purgeData();
    }

private:
    std::vector<std::string> m_savedPaths;
};

} // namespace vxtest
