/*
 * Makes its pictures in memory, so the widget tests need no image files for them: every row of a
 * small table becomes a texture and a sprite frame cached under the row's name. Tear-down empties
 * both caches before the base fixture counts live objects, since cached pictures would count as
 * leaks. Touches go straight to the shared dispatcher.
 */
#pragma once
// A running scene with a few solid-colour sprite frames in the cache, a
// temporary directory for layout files, and touch helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Touch.hpp"
#include "engine/platform/ScratchDir.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "engine/textures/TextureCache.hpp"
#include "support/EngineFixture.hpp"

namespace vxtest {

struct TestFrame {
    const char* name;
    int width;
    int height;
};

// Sizes differ so that a test can tell which picture a widget shows.
inline const std::vector<TestFrame> kFrames = {
    {"a.png", 20, 10}, {"b.png", 30, 40}, {"btn.png", 40, 20}, {"btn_p.png", 42, 22}, {"btn_d.png", 44, 24},
};

class UiTest : public EngineTest {
protected:
    void SetUp() override
    {
        // Comes first because it takes the count of live objects that tear-down compares with; the
        // pictures below are made after it.
        EngineTest::SetUp();
        for (const TestFrame& f : kFrames) {
            // Four bytes a pixel, all 255, give opaque white: a.png needs 20 * 10 * 4 = 800 bytes.
            std::vector<uint8_t> pixels(static_cast<size_t>(f.width * f.height * 4), 255);
            vx::Texture2D* tex = vx::Texture2D::createWithPixels(f.width, f.height, std::move(pixels), f.name);
            vx::SpriteFrameCache::shared().addSpriteFrame(
                vx::SpriteFrame::create(tex, {0, 0, float(f.width), float(f.height)}, false, {},
                                        {float(f.width), float(f.height)}),
                f.name);
        }
        m_scratch = std::make_unique<vx::ScratchDir>("vexaris-ui-");
        ASSERT_TRUE(m_scratch->ok()) << m_scratch->error();
        dir = m_scratch->path();
    }
    void TearDown() override
    {
        vx::SpriteFrameCache::shared().removeAll();
        vx::TextureCache::shared().removeAllTextures();
        m_scratch.reset();
        EngineTest::TearDown();
    }

    std::string writeFile(const std::string& name, const std::string& text) const
    {
        const std::string path = dir + "/" + name;
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static void tap(vx::Point p, int id = 1)
    {
        vx::TouchDispatcher::shared().touchBegan(id, p);
        vx::TouchDispatcher::shared().touchEnded(id, p);
    }
    // Separate steps let a test drag or hold; one touch keeps the same id from down to up.
    static void down(vx::Point p, int id = 1) { vx::TouchDispatcher::shared().touchBegan(id, p); }
    static void move(vx::Point p, int id = 1) { vx::TouchDispatcher::shared().touchMoved(id, p); }
    static void up(vx::Point p, int id = 1) { vx::TouchDispatcher::shared().touchEnded(id, p); }

    std::string dir;

private:
    std::unique_ptr<vx::ScratchDir> m_scratch;
};

} // namespace vxtest
