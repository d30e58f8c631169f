// Cost of building one frame of a 5,000-sprite batch with the null renderer:
// nanoseconds per sprite for the vertices, draw calls per frame, and
// allocations per frame (counted in operator new).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AllocationCount.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/sprites/Sprite.hpp"
#include "engine/sprites/SpriteBatchNode.hpp"
#include "engine/textures/Texture2D.hpp"

namespace {
// Fills one batch node with sprites that share a sheet but differ in place, angle, scale, opacity
// and z order, then visits it repeatedly. After untimed warm visits, each measured frame first
// moves every child and then times the visit alone. The allocation count spans the whole measured
// loop, the moves included.
constexpr int kSprites = 5000;
constexpr int kWarmFrames = 10;
constexpr int kFrames = 300;
constexpr int kSheetSize = 64;
constexpr float kHeight = 800;
} // namespace

int main()
{
    using namespace vx;
    Texture2D* sheet = Texture2D::createWithPixels(kSheetSize, kSheetSize,
                                                   std::vector<uint8_t>(kSheetSize * kSheetSize * 4, 255), "sheet");
    RefPtr<SpriteBatchNode> batch = SpriteBatchNode::createWithTexture(sheet, SpriteBatchNode::kDefaultCapacity);
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::create(sheet, {8, 8, 16, 16}));
        // x wraps every 480 sprites while y climbs 0.16 per sprite: sprite 2500 sits at x = 100, y
        // = 400.
        s->setPosition(static_cast<float>(i % 480), kHeight * static_cast<float>(i) / kSprites);
        s->setRotation(static_cast<float>(i % 360));
        s->setScale(0.5f + static_cast<float>(i % 3) * 0.25f);
        s->setOpacity(static_cast<uint8_t>(i % 256));
        // Cycles through z orders -1, 0 and 1, so neighbours in creation order never share one.
        // The same i % 3 picks the scale, which ties 0.5 to -1, 0.75 to 0 and 1.0 to 1.
        batch->addChild(s, i % 3 - 1);
    }
    AutoreleasePool::current().drain();

    NullRenderer renderer;
    const AffineTransform world = AffineTransform::translation(0, 0);
    for (int i = 0; i < kWarmFrames; ++i)
        batch->visit(renderer, world);

    // Sprites move every frame, as bullets do, so transforms are recomputed.
    const size_t allocationsBefore = vxalloc::count();
    unsigned drawCalls = 0;
    double seconds = 0;
    for (int f = 0; f < kFrames; ++f) {
        // Kept ahead of the clock's start, so setPosition itself is not in the time per sprite.
        // Over 300 frames a sprite drifts about 30 units to the right.
        for (const auto& child : batch->getChildren())
            child->setPosition(child->getPosition() + Point{0.1f, 0.0f});
        renderer.beginFrame({});
        const auto start = std::chrono::steady_clock::now();
        batch->visit(renderer, world);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        drawCalls += renderer.frameStats().drawCalls;
    }
    const size_t allocations = vxalloc::count() - allocationsBefore;

    std::printf("sprites per batch:     %d\n", kSprites);
    // Spread over 300 * 5000 = 1.5 million sprite visits: 0.15 s in total would print as 100.0.
    std::printf("ns per sprite:         %.1f\n", seconds * 1e9 / (double(kFrames) * kSprites));
    std::printf("draw calls per frame:  %.2f\n", double(drawCalls) / kFrames);
    std::printf("allocations per frame: %.2f\n", double(allocations) / kFrames);
    std::printf("quads per frame:       %u\n", renderer.frameStats().quads);
    return 0;
}
