/*
 * Gives node tests a renderer that keeps a copy of the geometry it is handed instead of drawing
 * it, and a fixture whose folder the engine's resource lookup searches. SetUp saves the search
 * paths before putting its own folder in front, and TearDown puts them back, so the two work as a
 * pair. Files made by the fixture's write helpers can then be loaded by their short names.
 * Pictures and solid textures are opaque white, so tests can tell them apart by size or name but
 * not by colour.
 */
#pragma once
// Shared pieces of the drawable-node tests: a renderer that records every
// call, a temporary resource folder on the search path, and tiny pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.hpp"
#include "engine/platform/ScratchDir.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "engine/textures/PngIO.hpp"
#include "engine/textures/Texture2D.hpp"
#include "engine/textures/TextureCache.hpp"
#include "support/EngineFixture.hpp"

namespace vxtest {

class RecordingRenderer final : public vx::Renderer {
public:
    // The quads are copied, but the texture is a bare pointer that does not keep the texture
    // alive.
    struct QuadCall {
        const vx::Texture2D* texture;
        vx::BlendFunc blend;
        std::vector<vx::Quad> quads;
    };
    struct StripCall {
        const vx::Texture2D* texture;
        std::vector<vx::Vertex> vertices;
        vx::Color4F tint;
    };
    std::vector<QuadCall> quadCalls;
    std::vector<StripCall> stripCalls;

    // Starting a frame drops the earlier records, so read them before the next beginFrame.
    void beginFrame(vx::Color4F) override { clear(); }
    void endFrame() override {}
    void drawQuads(const vx::Texture2D* texture, vx::BlendFunc blend, const vx::Quad* quads, size_t count) override
    {
        // The range is copied because the caller's array need not outlive the call.
        quadCalls.push_back({texture, blend, std::vector<vx::Quad>(quads, quads + count)});
        ++m_stats.drawCalls;
    }
    // The blend function is ignored here, so a strip's blending cannot be asserted from its
    // record.
    void drawTriangleStrip(const vx::Texture2D* texture, vx::BlendFunc, const vx::Vertex* vertices, size_t count,
                           vx::Color4F tint) override
    {
        stripCalls.push_back({texture, std::vector<vx::Vertex>(vertices, vertices + count), tint});
        ++m_stats.drawCalls;
    }
    void clear()
    {
        quadCalls.clear();
        stripCalls.clear();
        // The counter is reset with the lists, so that drawCalls() keeps agreeing with the number
        // of recorded calls.
        m_stats = {};
    }
    unsigned drawCalls() const { return m_stats.drawCalls; }
};

// A fresh engine plus a temporary folder searched first for resources; the
// caches are emptied afterwards so tests do not see each other's files.
class NodesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Saved before anything can fail: after a fatal failure in SetUp gtest skips the test body
        // but still runs TearDown, which restores these paths.
        m_savedPaths = vx::FileUtils::shared().getSearchPaths();
        m_scratch = std::make_unique<vx::ScratchDir>("vx-nodes-");
        ASSERT_TRUE(m_scratch->ok()) << m_scratch->error();
        dir = m_scratch->path();
        vx::FileUtils::shared().addSearchPath(dir + "/", true);
    }
    void TearDown() override
    {
        vx::SpriteFrameCache::shared().removeAll();
        vx::TextureCache::shared().removeAllTextures();
        // The paths are restored before the scratch folder's owner goes, so that the search list
        // stops naming the folder first.
        vx::FileUtils::shared().setSearchPaths(m_savedPaths);
        m_scratch.reset();
        EngineTest::TearDown();
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    void writeText(const std::string& name, const std::string& text) const
    {
        // An output stream does not create folders, so a name such as "ui/a.txt" needs "ui" made
        // first.
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << text;
    }
    void writePicture(const std::string& name, int w, int h) const
    {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::string err;
        // Four bytes a pixel: a 2 x 3 picture takes 24 bytes of 255. Converting w to size_t first
        // keeps the product out of int arithmetic. A failed assertion leaves this helper but not
        // the calling test.
        ASSERT_TRUE(vx::writePng(path(name), w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255), &err)) << err;
    }

    std::string dir;

private:
    std::vector<std::string> m_savedPaths;
    std::unique_ptr<vx::ScratchDir> m_scratch;
};

inline vx::Texture2D* solidTexture(int w, int h, const std::string& name = "solid")
{
    return vx::Texture2D::createWithPixels(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255), name);
}

} // namespace vxtest
