/*
 * Tests the scrolling stage background and the cloud layer, frame by frame and without reading
 * pixels back. Most tests put a node under the fixture's scene, advance it with step(), where 60
 * frames make one second, then read positions, counters or child counts. Generated textures give
 * the tile tests exact heights, while the picture-choice and cloud tests read the real resource
 * directory. The naming test needs no engine state, so it runs without the fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CloudLayer.hpp"
#include "ScrollBackground.hpp"
#include "engine/platform/FileUtils.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

class BackgroundFixture : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        vxtest::GameTest::SetUp();
        // Set after the base SetUp, so that relative names such as "bg/level_1.png" resolve in the
        // build's resources.
        vx::FileUtils::shared().setSearchPaths({std::string(VEXARIS_BINARY_DIR) + "/resources"});
    }
    static vx::Texture2D* picture(int height)
    {
        // Four pixels wide at four bytes a pixel: a height of 400 needs 4 * 400 * 4 = 6400 bytes.
        return vx::Texture2D::createWithPixels(4, height,
                                               std::vector<uint8_t>(static_cast<size_t>(4 * height * 4), 255), "test");
    }
};

TEST_F(BackgroundFixture, TileCountCoversTheWindowWithAtLeastTwo)
{
    struct Case {
        int pictureHeight;
        size_t tiles;
    };
    // For a window 800 high the counts fit 800 / height in whole numbers plus one spare, with a
    // floor of two: 400 gives 2 + 1 = 3, while 1600 gives 0 + 1 and is raised to 2.
    for (const Case c : {Case{1600, 2}, Case{800, 2}, Case{400, 3}, Case{300, 3}}) {
        ScrollBackground* bg = ScrollBackground::createWithTexture(picture(c.pictureHeight));
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->getTiles().size(), c.tiles) << c.pictureHeight;
    }
}

TEST_F(BackgroundFixture, TilesSlideDownAndTheLowestComesBackOnTop)
{
    ScrollBackground* bg = ScrollBackground::createWithTexture(picture(400));
    bg->setScrollSpeed(600); // 10 points a frame
    scene->addChild(bg);
    step(1);
    EXPECT_FLOAT_EQ(bg->getTiles()[0]->getPositionY(), -10);
    EXPECT_FLOAT_EQ(bg->getDistance(), 10);
    // After 41 frames the tiles have moved 410 points. Tile 0 went up by three heights to 1200 -
    // 410 = 790, and tile 2 is at 800 - 410 = 390, exactly one height lower.
    step(40); // tile 0 has gone below -400 and sits on top now
    std::vector<float> ys;
    for (const auto& t : bg->getTiles())
        ys.push_back(t->getPositionY());
    EXPECT_GT(ys[0], ys[2]);
    EXPECT_FLOAT_EQ(ys[0] - ys[2], 400) << "no gap and no overlap after recycling";
}

TEST_F(BackgroundFixture, SpeedZeroStandsStillWhileTimeGoesOn)
{
    ScrollBackground* bg = ScrollBackground::createWithTexture(picture(400));
    bg->setScrollSpeed(0);
    scene->addChild(bg);
    step(30);
    EXPECT_FLOAT_EQ(bg->getDistance(), 0);
    EXPECT_NEAR(bg->getDuration(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(bg->getTiles()[0]->getPositionY(), 0);
}

TEST(StageBackground, VariantNameCarriesTheLevelCountedFromOne)
{
    struct Case {
        const char* chapter;
        int level;
        const char* variant;
    };
    // The number goes before the extension. The last case has a dot only in its directory, so the
    // suffix must go at the end of the name.
    for (const Case c : {Case{"bg/level_2.png", 0, "bg/level_2_1.png"}, Case{"bg/level_3.png", 4, "bg/level_3_5.png"},
                         Case{"res/bg/level_1.png", 2, "res/bg/level_1_3.png"}, Case{"bg.d/sky", 1, "bg.d/sky_2"}})
        EXPECT_EQ(ScrollBackground::stageVariant(c.chapter, c.level), c.variant) << c.chapter;
}

TEST_F(BackgroundFixture, EveryStageOfTheThreeChaptersHasItsOwnPicture)
{
    vxtest::LogCapture log;
    for (int chapter = 1; chapter <= 3; ++chapter)
        for (int level = 0; level < 5; ++level) {
            const std::string base = "bg/level_" + std::to_string(chapter) + ".png";
            // The fallback would return the base name, which never equals the variant, so equality
            // proves the variant was found.
            EXPECT_EQ(ScrollBackground::choosePicture(base, level), ScrollBackground::stageVariant(base, level));
        }
    // The message is evaluated only on failure, when there is a first line to read.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
}

TEST_F(BackgroundFixture, MissingVariantFallsBackToTheChapterPictureWithOneLine)
{
    vxtest::LogCapture log;
    EXPECT_EQ(ScrollBackground::choosePicture("bg/level_4.png", 1), "bg/level_4.png");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text,
              "ScrollBackground: no stage background \"bg/level_4_2.png\"; the chapter's \"bg/level_4.png\" instead");
}

TEST_F(BackgroundFixture, FirstCloudStartsInTheFirstFrameThenTenASecond)
{
    CloudLayer* clouds = CloudLayer::create();
    ASSERT_NE(clouds, nullptr);
    ASSERT_NE(clouds->getCloudBatch(), nullptr) << "pic/cloud.png is in the resources";
    scene->addChild(clouds);
    step(1);
    EXPECT_EQ(clouds->getCloudBatch()->getChildrenCount(), 1u);
    step(59);
    // One every 0.1 s; each lives 0.8 s, so about eight fly at once.
    const size_t flying = clouds->getCloudBatch()->getChildrenCount();
    EXPECT_GE(flying, 7u);
    EXPECT_LE(flying, 9u);
}

} // namespace
