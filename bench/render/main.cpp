// Submits 5,000 sprites' worth of quads per frame, one drawQuads call each
// (as sprites outside a batch node do), through the headless GL renderer.
// Prints key=value figures: submission cost per quad, whole-frame CPU time,
// draw calls per frame, and heap allocations per frame once warm.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AllocationCount.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/textures/Texture2D.hpp"

namespace {

// Builds one fixed set of quads and one texture, then sends that same set through the renderer in
// every frame. Warm frames run first and their times are dropped; the measured frames follow, with
// the allocation counter read just before and just after them. Each frame yields two spans,
// submission alone and the whole frame, which are summed for the averages.
constexpr int kWidth = 480;
constexpr int kHeight = 800;
constexpr int kSprites = 5000;
constexpr int kSpriteSide = 16;
constexpr int kTextureSide = 32;
constexpr int kWarmFrames = 10;
constexpr int kFrames = 100;

// Positions follow from the index alone, so each run draws the same picture. The modulus leaves
// room for a whole sprite: x is at most 463, its right edge 479. Quad 20 lands at x = 740 % 464 =
// 276 and y = 1060 % 784 = 276.
std::vector<vx::Quad> makeQuads()
{
    std::vector<vx::Quad> quads;
    quads.reserve(kSprites);
    const vx::Color4B c{255, 255, 255, 255};
    for (int i = 0; i < kSprites; ++i) {
        const float x = static_cast<float>((i * 37) % (kWidth - kSpriteSide));
        const float y = static_cast<float>((i * 53) % (kHeight - kSpriteSide));
        const float s = kSpriteSide;
        quads.push_back({{x, y, 0, 1, c}, {x + s, y, 1, 1, c}, {x, y + s, 0, 0, c}, {x + s, y + s, 1, 0, c}});
    }
    return quads;
}

struct FrameTimes {
    double submitNs = 0;
    double frameNs = 0;
};

// The submission span lies inside the frame span, so the cost of beginFrame and endFrame shows
// only in frameNs.
FrameTimes frame(vx::Renderer& renderer, const vx::Texture2D* texture, const std::vector<vx::Quad>& quads)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    renderer.beginFrame({0, 0, 0, 1});
    const auto submitStart = Clock::now();
    for (const vx::Quad& q : quads)
        renderer.drawQuads(texture, vx::BlendFunc::alphaPremultiplied(), &q, 1);
    const auto submitEnd = Clock::now();
    renderer.endFrame();
    const auto end = Clock::now();
    return {std::chrono::duration<double, std::nano>(submitEnd - submitStart).count(),
            std::chrono::duration<double, std::nano>(end - start).count()};
}

} // namespace

int main()
{
    std::unique_ptr<vx::Renderer> renderer = vx::createHeadlessRenderer(kWidth, kHeight);
    if (!renderer) {
        // Status 0: a machine without headless GL counts as a skip, not as a failure.
        std::printf("render_bench: skipped (no headless GL context)\n");
        return 0;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(kTextureSide) * kTextureSide * 4, 200);
    vx::RefPtr<vx::Texture2D> texture = vx::Texture2D::createWithPixels(kTextureSide, kTextureSide, pixels, "bench");
    vx::AutoreleasePool::current().drain();
    const std::vector<vx::Quad> quads = makeQuads();

    for (int i = 0; i < kWarmFrames; ++i)
        frame(*renderer, texture, quads);

    const size_t allocationsBefore = vxalloc::count();
    FrameTimes total;
    for (int i = 0; i < kFrames; ++i) {
        const FrameTimes t = frame(*renderer, texture, quads);
        total.submitNs += t.submitNs;
        total.frameNs += t.frameNs;
    }
    const size_t allocations = vxalloc::count() - allocationsBefore;

    std::printf("quads_per_frame=%d\n", kSprites);
    std::printf("frames=%d\n", kFrames);
    // Divides by 100 * 5000 = 500,000 quads, so a total of 50 ms would print as 100.0.
    std::printf("ns_per_quad=%.1f\n", total.submitNs / (static_cast<double>(kFrames) * kSprites));
    std::printf("frame_cpu_ms=%.3f\n", total.frameNs / kFrames / 1e6);
    // Taken from the last frame alone, not averaged over the run.
    std::printf("draw_calls_per_frame=%u\n", renderer->frameStats().drawCalls);
    std::printf("allocations_per_frame=%.2f\n", static_cast<double>(allocations) / kFrames);
    return 0;
}
