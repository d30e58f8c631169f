// Explosions and debris: sprites per level, where sprite 0 goes and how long
// it lives, the pools' reuse and growth. Frames at 1/60 s.
#include "Explode.hpp"
#include "ExplodePool.hpp"
#include "ScrapPool.hpp"
#include "support/AirframeFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

constexpr vx::Point kPoint{200, 300};

// The z order is what tells the kinds of sprite in a layer apart, so the count is right only while
// no other node of that layer uses the same z.
int childrenAt(vx::Node* layer, int z)
{
    int n = 0;
    for (const auto& child : layer->getChildren())
        if (child->getZOrder() == z)
            ++n;
    return n;
}

} // namespace

TEST_F(AirframeFixture, ExplosionsScatterTheirLevelsSpritesAndEightPiecesOfDebris)
{
    // The number is per layer: each sprite of an explosion has a bright half in the foreground and
    // a dark half in the background. Levels above 4 give none without a report, and negative
    // levels give none with one.
    const struct {
        int level;
        int sprites;
    } cases[] = {{0, 2}, {1, 4}, {2, 10}, {3, 18}, {4, 18}, {5, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        vxtest::LogCapture log;
        Explode::explode(kPoint, c.level);
        EXPECT_EQ(log.contains("Assert failed: level error!"), c.level < 0);
        EXPECT_EQ(childrenAt(stage->getForegroundLayer(), Explode::kBrightZ), c.sprites);
        EXPECT_EQ(childrenAt(stage->getBackgroundLayer(), Explode::kDarkZ), c.sprites);
        // Debris does not depend on the level, so the two levels without sprites throw their eight
        // pieces as well.
        EXPECT_EQ(childrenAt(stage->getBackgroundLayer(), ScrapPool::kZ), ScrapPool::kBurstPieces);
        // Emptying the layers also lets the next case count its sprites from zero.
        step(120); // everything has gone back to its pool
        EXPECT_EQ(childrenAt(stage->getForegroundLayer(), Explode::kBrightZ), 0);
        EXPECT_EQ(childrenAt(stage->getBackgroundLayer(), ScrapPool::kZ), 0);
    }
}

TEST_F(AirframeFixture, SpriteZeroSitsOnThePointDriftsAlongXAndLivesPointSixFiveSeconds)
{
    Explode::explode(kPoint, 0);
    // Sprite 0's bright half is the first taken from a fresh pool: index 63.
    auto* first = static_cast<Explode*>(ExplodePool::shared()->getArray()[63].get());
    ASSERT_EQ(first->getParent(), stage->getForegroundLayer());
    EXPECT_EQ(first->getPosition(), kPoint);
    EXPECT_EQ(first->getBlendFunc(), vx::BlendFunc::add());
    EXPECT_FLOAT_EQ(first->getScale(), 0);
    step(30);
    EXPECT_FLOAT_EQ(first->getPositionY(), kPoint.y);
    // 300 units in 5 s are 60 a second, so after half a second the sprite has moved 30, from x 200
    // to 230.
    EXPECT_NEAR(first->getPositionX(), kPoint.x + 300 * 0.5f / 5, 1e-3) << "300 units in 5 s";
    // With the 30 frames before, this makes 50, or 0.833 s. The sprite's whole life of 0.85 s ends
    // on frame 51.
    step(20); // 0.65 + 0.2 s = 51 frames
    EXPECT_NE(first->getParent(), nullptr);
    step();
    EXPECT_EQ(first->getParent(), nullptr);
}

TEST_F(AirframeFixture, ExplosionSpritesAreReusedAndThePoolDoublesWhenExhausted)
{
    ExplodePool* pool = ExplodePool::shared();
    // A sprite takes two objects from the pool, one for each half, so level 2 with 10 sprites uses
    // 20.
    Explode::explode(kPoint, 2); // 20 sprites
    step(120);
    EXPECT_EQ(pool->getObjectCount(), 64);
    // From here no frame runs until the end of the test, so nothing returns to the pool and the
    // use adds up: 36 + 20 + 8 = 64.
    Explode::explode(kPoint, 3); // 36 sprites
    Explode::explode(kPoint, 2); // 20 more: 56 busy
    EXPECT_EQ(pool->getObjectCount(), 64);
    Explode::explode(kPoint, 1); // 8 more: all 64 busy
    EXPECT_EQ(pool->getObjectCount(), 64);
    Explode::explode(kPoint, 0); // its first sprite is the 65th: the pool doubles
    EXPECT_EQ(pool->getObjectCount(), 128);
    // The pool serves from the end of the array, so the first object taken after the growth is the
    // last of the new half, 127.
    auto* served = static_cast<Explode*>(pool->getArray()[127].get());
    EXPECT_EQ(served->getParent(), stage->getForegroundLayer());
    EXPECT_EQ(served->getPosition(), kPoint) << "sprite 0 of the last explosion";
    EXPECT_EQ(childrenAt(stage->getForegroundLayer(), Explode::kBrightZ), 18 + 10 + 4 + 2);
}

TEST_F(AirframeFixture, DebrisPiecesShowTheirOwnColoursShrinkAndComeBackAfterOneAndAHalfSeconds)
{
    ScrapPool* pool = ScrapPool::shared();
    pool->generateScraps(kPoint, stage->getBackgroundLayer());
    auto* piece = static_cast<Scrap*>(pool->getArray()[63].get());
    ASSERT_EQ(piece->getParent(), stage->getBackgroundLayer());
    // Untinted: a black tint flattened the lit shards into black polygons.
    EXPECT_EQ(piece->getColor(), vx::Color3B::white());
    EXPECT_FLOAT_EQ(piece->getScale(), Scrap::kResetScale);
    EXPECT_GE(piece->getFirstFrame(), 1);
    EXPECT_LE(piece->getFirstFrame(), 4);
    step(89);
    EXPECT_NE(piece->getParent(), nullptr);
    step();
    EXPECT_EQ(piece->getParent(), nullptr);
    // Reused: the next burst takes the same pieces and the pool does not grow.
    pool->generateScraps(kPoint, stage->getBackgroundLayer());
    EXPECT_EQ(piece->getParent(), stage->getBackgroundLayer());
    EXPECT_EQ(piece->getOpacity(), 255);
    EXPECT_EQ(pool->getObjectCount(), 64);
}

TEST_F(AirframeFixture, PurgingThePoolsTakesTheirSpritesOffTheScreen)
{
    Explode::explode(kPoint, 4);
    ASSERT_TRUE(ExplodePool::exists());
    ScrapPool::purgeData();
    ExplodePool::purge();
    EXPECT_FALSE(ExplodePool::exists());
    EXPECT_FALSE(ScrapPool::exists());
    EXPECT_EQ(childrenAt(stage->getForegroundLayer(), Explode::kBrightZ), 0);
    EXPECT_EQ(childrenAt(stage->getBackgroundLayer(), ScrapPool::kZ), 0);
    // A second of frames runs after the purge, so an action still working on a purged sprite would
    // show up here.
    step(60);
}
