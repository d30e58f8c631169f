// The content's one lifetime: what the game loads (record, catalogues,
// registries, pools, pictures and particle files) is gone after one purge, part by part as
// asked, and a scope purges on leaving.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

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
#include "StageScene.hpp"
#include "TraceGroup.hpp"
#include "engine/particles/ParticleCache.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "engine/textures/TextureCache.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

// Set in memory without saving, so reading it back later tells whether the record in hand is still
// the changed one or was loaded again.
constexpr int kUnsavedMoney = 12345;

// Each test fills the caches through loadEverything(), purges some or all of them, then asks the
// static helpers what is left. The load asserts that the registries are not empty, or finding them
// empty later would prove nothing.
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
        // True only when all three registries are empty; one that still holds something makes it
        // false.
        return AirframeModel::Models.empty() && Danmaku::m_pDanmakus.empty() && TraceGroup::m_pGroups.empty();
    }
    static bool anyPool()
    {
        // Asks exists() and not shared(), because shared() is how loadEverything() brings a pool
        // into being, and a check must not create what it looks for.
        return BulletPool::exists() || DropGoodsPool::exists() || ScrapPool::exists() || ExplodePool::exists();
    }
    static bool pictureCached() { return vx::TextureCache::shared().textureForKey("bg/level_1.png") != nullptr; }
    static bool particlesCached() { return vx::ParticleCache::shared().size() != 0; }
};

// The bounds on a bullet's events and running commands refuse no shipped
// pattern; the most any shipped bullet needs is far below them.
TEST_F(GameContentFixture, EveryShippedPatternFitsTheBulletsRoom)
{
    // Capturing starts before the load, since a pattern would be refused while it is being read.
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
    // Keeps a wide margin: the neediest model may use at most an eighth of the command limit, so a
    // pattern that comes near the limit fails here long before one is refused.
    EXPECT_LE(most.commands, bullet_script::kMaxCommands / 8);
}

TEST_F(GameContentFixture, ScopeLeavesNothingOfWhatWasLoaded)
{
    loadEverything();
    {
        // The scope needs a name and its own braces: it purges when it is destroyed at the closing
        // brace, before the checks below. An unnamed temporary would be gone at the end of its own
        // statement.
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
    // The parts are bit flags joined with |, and the pools' flag is used beside those of
    // ContentLifetime, so a new part in either class needs a bit that the other does not use.
    GameContent::purge(ContentLifetime::kRegistries | GameContent::kPools);
    EXPECT_TRUE(registriesEmpty());
    EXPECT_FALSE(anyPool());
    EXPECT_TRUE(pictureCached());
    EXPECT_TRUE(particlesCached());
    EXPECT_EQ(PlayerDatas::shared()->getMoneyCount(), kUnsavedMoney);

    // The second purge takes what the first one left. Asking for the pictures drops the particle
    // definitions as well, though they have no flag of their own here.
    ContentLifetime::purge(ContentLifetime::kRecord | ContentLifetime::kPictures);
    EXPECT_FALSE(pictureCached());
    EXPECT_FALSE(particlesCached());
    EXPECT_NE(PlayerDatas::shared()->getMoneyCount(), kUnsavedMoney);
}

namespace fs = std::filesystem;

// Opened as binary so that no byte is translated. A file that cannot be opened gives an empty
// string, not an error.
std::string shippedBytes(const std::string& file)
{
    std::ifstream in(std::string(VEXARIS_BINARY_DIR) + "/resources/" + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `text` with the first `from` (a length-prefixed editor string) made `to`.
std::string replaceString(std::string bytes, const std::string& from, const std::string& to)
{
    // Puts the length in front as four bytes, lowest first: "wing" becomes 4, 0, 0, 0 and then its
    // letters. Searching with the prefix keeps a longer string such as "wings", which starts with
    // 5, from matching.
    auto prefixed = [](const std::string& s) {
        const auto n = static_cast<uint32_t>(s.size());
        return std::string{char(n & 0xff), char(n >> 8 & 0xff), char(n >> 16 & 0xff), char(n >> 24)} + s;
    };
    const size_t at = bytes.find(prefixed(from));
    EXPECT_NE(at, std::string::npos) << from;
    // The 4 covers the old length prefix, so "stageover" takes out 13 bytes, and the new text
    // brings its own count. When nothing matches, the test has already failed and the bytes go
    // back unchanged.
    if (at != std::string::npos)
        bytes.replace(at, from.size() + 4, prefixed(to));
    return bytes;
}

// A stage of content that loaded only partly, where what was lost matters,
// is refused with one line naming the file, instead of a stage that never
// ends or one cleared with nothing to fight.
TEST_F(GameContentFixture, AStageOfDamagedContentIsRefusedNamingTheFile)
{
    const std::string level = "stage/c1s1_easy.lvl";
    // Each case swaps one file for damaged bytes and names a part of the expected refusal. The
    // first swaps nothing and shows that the same steps build a stage from whole content.
    const struct {
        const char* file;
        std::function<std::string()> bytes;
        std::string logged; // empty: the stage is built
    } cases[] = {
        {nullptr, nullptr, ""},
        {"stage/c1s1_easy.lvl",
         [&] {
             const std::string b = shippedBytes(level);
             return b.substr(0, b.size() / 2);
         },
         "stage/c1s1_easy.lvl: cut short or damaged"},
        {"stage/c1s1_easy.lvl", [&] { return replaceString(shippedBytes(level), "stageover", "stageOver"); },
         "stage/c1s1_easy.lvl: it has no stage end"},
        {"stage/helo.pi",
         [] {
             const std::string b = shippedBytes("stage/helo.pi");
             return b.substr(0, b.size() - 9);
         },
         "stage/helo.pi: cut short or damaged"},
        {"stage/helo.pi", [] { return std::string(); }, "stage/helo.pi: not a project file"},
        {"stage/helo.pi", [] { return replaceString(shippedBytes("stage/helo.pi"), "wing", "wong"); },
         "names the model 'wing', which the project file lacks"},
        {"HeroDatas.plist", [] { return std::string(); }, "HeroDatas.plist: no fighter 'hero1'"},
        {"bullet/bullet.plist", [] { return std::string(); }, "bullet/bullet.plist: no frame 'mw1_bullet.png'"},
    };
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const fs::path shadow = fs::path(::testing::TempDir()) / ("damaged-content-" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        // Starts each case without the damaged file of the one before, so only one fault is
        // present at a time.
        fs::remove_all(shadow);
        useGameResources("damaged-content");
        std::vector<std::string> paths = vx::FileUtils::shared().getSearchPaths();
        if (c.file) {
            fs::create_directories((shadow / c.file).parent_path());
            std::ofstream(shadow / c.file, std::ios::binary) << c.bytes();
            // Placed first, the shadow directory wins for the one file it holds, while the other
            // files are still found in the shipped resources.
            paths.insert(paths.begin(), shadow.string());
        }
        vx::FileUtils::shared().setSearchPaths(paths);
        vxtest::LogCapture log;
        // The sheets are read only after the search paths are set, so that a damaged sheet in the
        // shadow directory is the one that gets loaded.
        for (int i = 0; i < GameWorld::kSpriteSheetCount; ++i)
            vx::SpriteFrameCache::shared().addSpriteFramesWithFile(GameWorld::kSpriteSheets[i]);
        ContentLifetime::load();
        const bool built = StageScene::createStage("chapter1-stage1-easy", "") != nullptr;
        const std::string what = c.file ? c.file : "the shipped content";
        // An empty expected text means the stage must be built, and any other text means it must
        // not be, so one comparison serves both kinds of case.
        EXPECT_EQ(built, c.logged.empty()) << what << ": " << StageScene::refusal();
        if (!c.logged.empty()) {
            EXPECT_NE(StageScene::refusal().find(c.logged), std::string::npos) << what << ": " << StageScene::refusal();
            EXPECT_TRUE(log.containsSubstring("StageScene: stage 'chapter1-stage1-easy' cannot be played: ")) << what;
        }
        // Without this the next case would find this one's content still loaded, and its own
        // damaged file might not be read.
        GameContent::purge();
    }
    fs::remove_all(shadow);
}

} // namespace
