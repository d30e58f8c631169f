/*
 * Checks how a tiled background scrolls and how a cloud layer fills, by putting each on the
 * fixture's scene and stepping a fixed number of frames of 1/60 s. The fixture points the file
 * search at the built resources, which the cloud picture needs, while the background tests make
 * their own textures in memory. The scrolling tests set the speed before they add the node, so
 * even the first stepped frame runs at it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CloudLayer.hpp"
#include "ScrollBackground.hpp"
#include "engine/platform/FileUtils.hpp"
#include "support/GameFixture.hpp"

namespace {

class BackgroundFixture : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        vxtest::GameTest::SetUp();
        vx::FileUtils::shared().setSearchPaths({std::string(VEXARIS_BINARY_DIR) + "/resources"});
    }
    static vx::Texture2D* picture(int height)
    {
        // The buffer must match the size: 4 pixels of 4 bytes make 16 bytes a row, so a height of
        // 400 takes 6400 bytes.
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
    // With the first step this makes 41 frames and 410 points, 10 past one picture height.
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

TEST_F(BackgroundFixture, FirstCloudStartsInTheFirstFrameThenTenASecond)
{
    CloudLayer* clouds = CloudLayer::create();
    ASSERT_NE(clouds, nullptr);
    ASSERT_NE(clouds->getCloudBatch(), nullptr) << "pic/cloud.png is in the resources";
    scene->addChild(clouds);
    step(1);
    EXPECT_EQ(clouds->getCloudBatch()->getChildrenCount(), 1u);
    // Completes one second, longer than a cloud's life, so old clouds are leaving by now as new
    // ones come.
    step(59);
    // One every 0.1 s; each lives 0.8 s, so about eight fly at once.
    const size_t flying = clouds->getCloudBatch()->getChildrenCount();
    // One cloud of leeway on either side of eight.
    EXPECT_GE(flying, 7u);
    EXPECT_LE(flying, 9u);
}

} // namespace
