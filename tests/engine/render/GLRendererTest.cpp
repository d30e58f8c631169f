// Pixel tests of the GL renderer on the headless (software) context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/director/Director.hpp"
#include "engine/render/GLRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/textures/Texture2D.hpp"
#include "support/EngineFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

using vx::BlendFactor;
using vx::BlendFunc;
using vx::Color4B;

// A tenth of the design space keeps the software rasteriser quick; the
// projection maps 480 x 800 onto it exactly.
constexpr int kWidth = 48;
constexpr int kHeight = 80;
// Allowed difference per colour channel, in steps of 0 to 255. It takes up rounding in the
// blending: 200 at alpha 128 is 100.4, for instance, which no 8-bit channel can hold.
constexpr int kTolerance = 2;

// Four bytes a pixel, row after row without padding. In a picture 48 wide, at(2, 1) starts at byte
// (48 + 2) * 4 = 200. Callers must stay within width and height.
struct Pixels {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;

    // x from the left, y from the top.
    Color4B at(int x, int y) const
    {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

::testing::AssertionResult near(Color4B actual, Color4B expected)
{
    // Alpha is left out of the comparison, although the expected colours spell it out.
    const auto off = [](int a, int b) { return std::abs(a - b) > kTolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << "), want ("
               << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ")";
    return ::testing::AssertionSuccess();
}

// Corners in the order bottom left, bottom right, top left, top right, in design units with y up.
// v is 1 along the bottom and 0 along the top, which puts the first row of a texture at y1.
vx::Quad rectQuad(float x0, float y0, float x1, float y1, Color4B color = {})
{
    return {{x0, y0, 0, 1, color}, {x1, y0, 1, 1, color}, {x0, y1, 0, 0, color}, {x1, y1, 1, 0, color}};
}

// A single pixel gives the same colour at every texture coordinate, so neither filtering nor uv
// can affect a test that uses it.
vx::RefPtr<vx::Texture2D> solidTexture(Color4B c, const char* name)
{
    return vx::Texture2D::createWithPixels(1, 1, {c.r, c.g, c.b, c.a}, name);
}

// One renderer, and so one GL context, serves the whole suite. Sizes set by one case would carry
// over, so SetUp sets them again before each.
class GLRendererTest : public vxtest::EngineTest {
protected:
    static void SetUpTestSuite() { s_renderer = vx::createHeadlessRenderer(kWidth, kHeight); }
    static void TearDownTestSuite() { s_renderer.reset(); }

    void SetUp() override
    {
        vxtest::EngineTest::SetUp();
        // A skip in SetUp also keeps the test body from running, so the bodies may use s_renderer
        // and gl() without a null check.
        if (!s_renderer)
            GTEST_SKIP() << "no headless GL context on this machine";
        gl().setFramebufferSize(kWidth, kHeight);
        gl().setDesignSize({vxtest::kDesignWidth, vxtest::kDesignHeight});
        // The director gets a plain pointer; ownership stays with s_renderer, which lives until
        // the suite is torn down.
        vx::Director::shared().setRenderer(s_renderer.get());
    }

    vx::GLRenderer& gl() { return static_cast<vx::GLRenderer&>(*s_renderer); }

    Pixels read()
    {
        Pixels p;
        EXPECT_TRUE(s_renderer->readPixels(p.rgba, p.width, p.height));
        return p;
    }

    static std::unique_ptr<vx::Renderer> s_renderer;
};

std::unique_ptr<vx::Renderer> GLRendererTest::s_renderer;

struct BlendCase {
    const char* name;
    BlendFunc blend;
    Color4B expected;
};

// Each expected value is source times first factor plus background times second, cut off at 255.
// Red under "one, one" is 200 + 64 = 264, so 255; under "dst colour, one" it is 200 * 64 / 255 +
// 64 = 114; under "src alpha, 1-src alpha" it is 100 + 32 = 132. The layer's colour goes in as
// given, not multiplied by its alpha beforehand, or "one, one" would yield 164.
TEST_F(GLRendererTest, ColourLayerBlendsOverBackgroundWithEachGameBlend)
{
    // Background (64, 128, 192); layer (200, 100, 50) at alpha 128.
    const BlendCase cases[] = {
        {"one, one", {BlendFactor::One, BlendFactor::One}, {255, 228, 242, 255}},
        {"dst colour, one", {BlendFactor::DstColor, BlendFactor::One}, {114, 178, 230, 255}},
        {"1-dst colour, 1-dst colour",
         {BlendFactor::OneMinusDstColor, BlendFactor::OneMinusDstColor},
         {198, 114, 60, 255}},
        {"src alpha, one", {BlendFactor::SrcAlpha, BlendFactor::One}, {164, 178, 217, 255}},
        {"one, 1-src alpha", {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}, {232, 164, 146, 255}},
        {"src alpha, 1-src alpha", {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha}, {132, 114, 121, 255}},
    };
    auto* background = vx::LayerColor::create({64, 128, 192, 255});
    auto* layer = vx::LayerColor::create({200, 100, 50, 128});
    scene->addChild(background);
    scene->addChild(layer);
    for (const BlendCase& c : cases) {
        layer->setBlendFunc(c.blend);
        // Draws a whole new frame, background included, so the result of one blend does not build
        // up under the next.
        step();
        const Pixels p = read();
        ASSERT_EQ(p.width, kWidth);
        ASSERT_EQ(p.height, kHeight);
        EXPECT_TRUE(near(p.at(kWidth / 2, kHeight / 2), c.expected)) << c.name;
        EXPECT_TRUE(near(p.at(0, 0), c.expected)) << c.name << ": the layer covers the whole screen";
    }
}

TEST_F(GLRendererTest, TextureTopRowShowsAtTopOfScreen)
{
    // 2 x 2 picture, rows top first: red green / blue white.
    vx::RefPtr<vx::Texture2D> texture = vx::Texture2D::createWithPixels(
        2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, "quadrants");
    // Nearest sampling keeps the four colours as flat quadrants; smooth filtering would mix them
    // between the texel centres.
    texture->setAliasTexParameters();
    const vx::Quad q = rectQuad(0, 0, 480, 800);
    s_renderer->beginFrame({0, 0, 0, 1});
    s_renderer->drawQuads(texture, BlendFunc::alphaPremultiplied(), &q, 1);
    s_renderer->endFrame();
    const Pixels p = read();
    EXPECT_TRUE(near(p.at(2, 2), {255, 0, 0, 255})) << "top left";
    EXPECT_TRUE(near(p.at(kWidth - 3, 2), {0, 255, 0, 255})) << "top right";
    EXPECT_TRUE(near(p.at(2, kHeight - 3), {0, 0, 255, 255})) << "bottom left";
    EXPECT_TRUE(near(p.at(kWidth - 3, kHeight - 3), {255, 255, 255, 255})) << "bottom right";
}

TEST_F(GLRendererTest, VertexColourModulatesTexture)
{
    auto texture = solidTexture({255, 255, 255, 255}, "white");
    const vx::Quad q = rectQuad(0, 0, 480, 800, {255, 128, 0, 255});
    s_renderer->beginFrame({0, 0, 0, 1});
    s_renderer->drawQuads(texture, BlendFunc::alphaPremultiplied(), &q, 1);
    s_renderer->endFrame();
    EXPECT_TRUE(near(read().at(10, 10), {255, 128, 0, 255}));
}

TEST_F(GLRendererTest, StripIsTintedByUniformColourNotVertexColour)
{
    auto cyan = solidTexture({0, 255, 255, 255}, "cyan");
    const Color4B black{0, 0, 0, 255};
    // A strip over the left half of the screen; vertex colours must not matter.
    const vx::Vertex strip[] = {
        {0, 0, 0, 0, black}, {240, 0, 1, 0, black}, {0, 800, 0, 1, black}, {240, 800, 1, 1, black}};
    s_renderer->beginFrame({0, 0, 0, 1});
    // The uniform colour is multiplied in per channel: cyan (0, 255, 255) times (1, 0.5, 1) gives
    // (0, 128, 255). Had the black vertex colours counted, the strip would come out black and look
    // just like the cleared background.
    s_renderer->drawTriangleStrip(cyan, BlendFunc::alphaNonPremultiplied(), strip, 4, {1.0f, 0.5f, 1.0f, 1.0f});
    s_renderer->endFrame();
    const Pixels p = read();
    EXPECT_TRUE(near(p.at(kWidth / 4, kHeight / 2), {0, 128, 255, 255}));
    EXPECT_TRUE(near(p.at(kWidth * 3 / 4, kHeight / 2), {0, 0, 0, 255})) << "right half untouched";
    EXPECT_EQ(s_renderer->frameStats().stripVertices, 4u);
    EXPECT_EQ(s_renderer->frameStats().drawCalls, 1u);
}

TEST_F(GLRendererTest, DrawCallsFollowBatchingRules)
{
    auto red = solidTexture({255, 0, 0, 255}, "red");
    auto green = solidTexture({0, 255, 0, 255}, "green");
    constexpr int kQuads = 12;
    // 40 design units, or 4 pixels, for each quad.
    constexpr float kCell = 480.0f / kQuads;
    std::vector<vx::Quad> quads;
    for (int i = 0; i < kQuads; ++i)
        quads.push_back(rectQuad(i * kCell, 0, (i + 1) * kCell, 800));

    // Quads share a draw call as long as texture and blend stay the same as for the quad before.
    // Alternating either one breaks the run at every quad, hence 12 calls for 12 quads. The
    // colours are opaque, so both blends give the same pixels and one colour check serves all the
    // cases.
    struct Case {
        const char* name;
        bool alternateTexture;
        bool alternateBlend;
        unsigned drawCalls;
    };
    const Case cases[] = {
        {"one texture", false, false, 1},
        {"alternating textures", true, false, kQuads},
        {"alternating blends", false, true, kQuads},
    };
    const BlendFunc blends[] = {BlendFunc::alphaPremultiplied(), BlendFunc::alphaNonPremultiplied()};
    for (const Case& c : cases) {
        s_renderer->beginFrame({0, 0, 0, 1});
        for (int i = 0; i < kQuads; ++i) {
            const vx::Texture2D* t = c.alternateTexture && i % 2 ? green.get() : red.get();
            s_renderer->drawQuads(t, blends[c.alternateBlend ? i % 2 : 0], &quads[i], 1);
        }
        s_renderer->endFrame();
        EXPECT_EQ(s_renderer->frameStats().drawCalls, c.drawCalls) << c.name;
        EXPECT_EQ(s_renderer->frameStats().quads, static_cast<unsigned>(kQuads)) << c.name;
        const Pixels p = read();
        for (int i = 0; i < kQuads; ++i) {
            // The middle of the quad's 4-pixel column, away from its neighbours: quad 0 is read at
            // x = 2, quad 11 at x = 46.
            const int x = static_cast<int>((i + 0.5f) * kCell * kWidth / 480.0f);
            const Color4B want = c.alternateTexture && i % 2 ? Color4B{0, 255, 0, 255} : Color4B{255, 0, 0, 255};
            EXPECT_TRUE(near(p.at(x, kHeight / 2), want)) << c.name << ", quad " << i;
        }
    }
}

TEST_F(GLRendererTest, BatchSplitsOnShaderChangeAndWhenFull)
{
    auto red = solidTexture({255, 0, 0, 255}, "red");
    const vx::Quad q = rectQuad(0, 0, 480, 800);
    s_renderer->beginFrame({0, 0, 0, 1});
    // A null texture means plain vertex colour. The blend is the same in both calls, so it cannot
    // be what splits them.
    s_renderer->drawQuads(nullptr, BlendFunc::alphaPremultiplied(), &q, 1);
    s_renderer->drawQuads(red, BlendFunc::alphaPremultiplied(), &q, 1);
    s_renderer->endFrame();
    EXPECT_EQ(s_renderer->frameStats().drawCalls, 2u) << "colour then textured";

    // Handed over in a single call, so the renderer itself has to split it into one full batch and
    // a second with one quad. The count of 2 also shows that the statistics start afresh with each
    // frame.
    const std::vector<vx::Quad> many(vx::GLRenderer::kMaxQuadsPerBatch + 1, q);
    s_renderer->beginFrame({0, 0, 0, 1});
    s_renderer->drawQuads(red, BlendFunc::alphaPremultiplied(), many.data(), many.size());
    s_renderer->endFrame();
    EXPECT_EQ(s_renderer->frameStats().drawCalls, 2u) << "one more than fits";
    EXPECT_EQ(s_renderer->frameStats().quads, static_cast<unsigned>(many.size()));
}

TEST_F(GLRendererTest, TexturesComeBackAfterContextRecreated)
{
    auto green = solidTexture({0, 255, 0, 255}, "green");
    const vx::Quad q = rectQuad(0, 0, 480, 800);
    // This first draw puts the texture into the old context, so that the draw after recreate() has
    // to upload it a second time.
    s_renderer->beginFrame({0, 0, 0, 1});
    s_renderer->drawQuads(green, BlendFunc::alphaPremultiplied(), &q, 1);
    s_renderer->endFrame();
    const unsigned before = gl().generation();

    // The old context's GL objects are gone after this. The same Texture2D is then drawn without
    // any call to reload it.
    ASSERT_TRUE(gl().recreate());
    EXPECT_NE(gl().generation(), before);
    s_renderer->beginFrame({0, 0, 0, 1});
    s_renderer->drawQuads(green, BlendFunc::alphaPremultiplied(), &q, 1);
    s_renderer->endFrame();
    EXPECT_TRUE(near(read().at(kWidth / 2, kHeight / 2), {0, 255, 0, 255}));
    EXPECT_EQ(green->glGeneration(), gl().generation()) << "uploaded again in the new context";
}

TEST_F(GLRendererTest, DesignSpaceFillsLetterboxedViewport)
{
    // The viewport is the upper-right part of the framebuffer; reads return it alone.
    gl().setViewport({kWidth / 2, kHeight / 2, kWidth / 2, kHeight / 2});
    // Design origin is bottom-left, y up: this quad is the bottom-left quarter.
    const vx::Quad bottomLeft = rectQuad(0, 0, 240, 400, {255, 255, 255, 255});
    // Cleared to red, so whatever the white quad does not cover can be told from it.
    s_renderer->beginFrame({1, 0, 0, 1});
    s_renderer->drawQuads(nullptr, BlendFunc::alphaPremultiplied(), &bottomLeft, 1);
    s_renderer->endFrame();
    const Pixels p = read();
    ASSERT_EQ(p.width, kWidth / 2);
    ASSERT_EQ(p.height, kHeight / 2);
    // Rows count from the top, so the bottom-left quarter of the design space lies at large y. It
    // fills 12 x 20 pixels of the 24 x 40 viewport.
    EXPECT_TRUE(near(p.at(1, p.height - 2), {255, 255, 255, 255})) << "bottom left";
    EXPECT_TRUE(near(p.at(1, 1), {255, 0, 0, 255})) << "top left";
    EXPECT_TRUE(near(p.at(p.width - 2, p.height - 2), {255, 0, 0, 255})) << "bottom right";
}

// A plain TEST, because it makes a renderer of its own and needs nothing from the suite's fixture.
TEST(HeadlessRenderer, ImpossibleSizeGivesNullAndOneLine)
{
    vxtest::LogCapture log;
    EXPECT_EQ(vx::createHeadlessRenderer(0, 0), nullptr);
    // Without EGL the renderer is null for another reason and the log says so; skipping here keeps
    // that from failing the exact comparison below, which allows no other line.
    if (log.containsSubstring("no EGL context"))
        GTEST_SKIP() << "no headless GL context on this machine";
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Headless renderer: cannot make a 0x0 framebuffer"});
}

} // namespace
