/*
 * Runs a cloud layer for three seconds and watches the children of its sprite batch frame by
 * frame. Sprites that newly appear must start near the top with the layer's opacity and colour,
 * and the number of different sprites must stay small, which shows reuse.
 */
#include <gtest/gtest.h>

#include <set>

#include "CloudLayer.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/sprites/Sprite.hpp"
#include "support/GameFixture.hpp"

namespace {

class CloudPoolFixture : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        vxtest::GameTest::SetUp();
        // The cloud picture is looked up here, so the path must be set before a layer is created.
        vx::FileUtils::shared().setSearchPaths({std::string(VEXARIS_BINARY_DIR) + "/resources"});
    }
};

// Thirty clouds over three seconds fly on the few sprites of one screenful:
// a cloud that left comes back from the top with the same look.
TEST_F(CloudPoolFixture, CloudsThatLeftFlyAgainFromTheTop)
{
    CloudLayer* clouds = CloudLayer::create();
    ASSERT_NE(clouds, nullptr);
    ASSERT_NE(clouds->getCloudBatch(), nullptr) << "pic/cloud.png is in the resources";
    scene->addChild(clouds);
    std::set<const vx::Node*> seen;
    std::set<const vx::Node*> previous;
    for (int frame = 0; frame < 180; ++frame) {
        step(1);
        std::set<const vx::Node*> now;
        for (const auto& child : clouds->getCloudBatch()->getChildren()) {
            now.insert(child.get());
            seen.insert(child.get());
            const auto* cloud = static_cast<const vx::Sprite*>(child.get());
            EXPECT_EQ(cloud->getOpacity(), CloudLayer::kOpacity);
            EXPECT_EQ(cloud->getColor().r, CloudLayer::kColor.r);
            // Absent a frame ago means a new flight; in frame 0 that holds for all.
            if (!previous.count(child.get())) {
                EXPECT_GT(cloud->getPositionY(), 700.0f) << "a new flight starts at the top, frame " << frame;
            }
        }
        previous = now;
    }
    EXPECT_LE(seen.size(), 10u);
}

} // namespace
