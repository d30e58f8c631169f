/*
 * Writes plists and pictures to disk, loads them through the shared SpriteFrameCache and checks
 * the frames it then gives by name. Two helpers put the atlas text together, so a test spells out
 * only the keys it cares about. Loading is all or nothing: it adds the sheet's frames without a
 * log line, or returns false with one line and leaves none of them behind. The last test covers
 * SpriteFrameByName, which may keep the frame it found but must notice when the cache changes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/sprites/Sprite.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "support/LogCapture.hpp"
#include "support/NodesSupport.hpp"

using namespace vx;
using namespace vxtest;

namespace {

// `frames` is the joined output of frame(). The texture name is written as given, and the cache
// looks for it beside the plist. The size matches the 32 x 32 pictures the tests write.
std::string atlas(const std::string& frames, const std::string& texture = "sheet.png")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" +
           frames +
           "</dict>"
           "<key>metadata</key><dict><key>texture</key><string>" +
           texture +
           "</string>"
           "<key>size</key><string>{32,32}</string></dict></dict></plist>";
}

std::string frame(const std::string& name, const std::string& body)
{
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}

// Three ways to describe a frame: in full, by rect and rotation only, and by separate x, y, width
// and height, where a real number is accepted beside integers.
const std::string kGoodFrames =
    frame("a.png", "<key>rect</key><string>{{1,2},{4,6}}</string><key>offset</key><string>{1,-1}</string>"
                   "<key>originalSize</key><string>{8, 10}</string><key>rotated</key><false/>") +
    frame("b.png", "<key>rect</key><string>{{10,0},{6,4}}</string><key>rotated</key><true/>") +
    frame("c.png", "<key>x</key><integer>20</integer><key>y</key><integer>20</integer>"
                   "<key>width</key><integer>12</integer><key>height</key><real>12</real>");

} // namespace

class AtlasTest : public NodesTest {};

TEST_F(AtlasTest, ReadsFramesAndFindsThePictureBesideThePlist)
{
    writePicture("sheets/sheet.png", 32, 32);
    writeText("sheets/s.plist", atlas(kGoodFrames));
    LogCapture log;
    auto& cache = SpriteFrameCache::shared();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/s.plist"));
    EXPECT_TRUE(log.lines.empty()) << log.texts()[0];

    SpriteFrame* a = cache.spriteFrameByName("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getRect(), Rect(1, 2, 4, 6));
    EXPECT_EQ(a->getOffset(), Point(1, -1));
    EXPECT_EQ(a->getOriginalSize(), Size(8, 10));
    EXPECT_FALSE(a->isRotated());
    // The plist says only "sheet.png"; the plist's own folder is put in front to form the key.
    EXPECT_EQ(a->getTexture(), TextureCache::shared().textureForKey("sheets/sheet.png"));

    SpriteFrame* b = cache.spriteFrameByName("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isRotated());
    // b.png gives no originalSize, so the size of its rect is used.
    EXPECT_EQ(b->getOriginalSize(), Size(6, 4));
    SpriteFrame* c = cache.spriteFrameByName("c.png");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getRect(), Rect(20, 20, 12, 12));
    // A sprite takes the original size of 8 x 10 as its content size, not the 4 x 6 left after
    // trimming.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("a.png")->getContentSize(), Size(8, 10));
}

TEST_F(AtlasTest, SheetLoadedTwiceIsReadOnce)
{
    writePicture("sheet.png", 32, 32);
    writeText("s.plist", atlas(kGoodFrames));
    auto& cache = SpriteFrameCache::shared();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("s.plist"));
    // With the file gone, the second load can succeed only from what the cache remembers. Reading
    // again would fail and log a line.
    std::filesystem::remove(path("s.plist"));
    LogCapture log;
    EXPECT_TRUE(cache.addSpriteFramesWithFile("s.plist"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(AtlasTest, MalformedAtlasLogsOneLineAndAddsNothing)
{
    writePicture("sheet.png", 32, 32);
    // Stands before the bad frame in the cases that have both, so finding it in the cache
    // afterwards would show that a sheet had been added in part.
    const std::string good = frame("good.png", "<key>rect</key><string>{{0,0},{4,4}}</string>");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"no frames",
         "<plist><dict><key>metadata</key><dict><key>texture</key><string>sheet.png</string></dict></dict></plist>"},
        {"root array", "<plist><array/></plist>"},
        {"no texture", "<plist><dict><key>frames</key><dict>" + good + "</dict></dict></plist>"},
        {"bad rect text", atlas(good + frame("x.png", "<key>rect</key><string>{{0,0},{4}}</string>"))},
        {"junk in rect", atlas(good + frame("x.png", "<key>rect</key><string>{{0,0},{4,4x}}</string>"))},
        {"no rect", atlas(good + frame("x.png", "<key>offset</key><string>{0,0}</string>"))},
        {"zero size", atlas(good + frame("x.png", "<key>rect</key><string>{{0,0},{0,4}}</string>"))},
        {"negative origin", atlas(good + frame("x.png", "<key>rect</key><string>{{-1,0},{4,4}}</string>"))},
        {"bad number",
         atlas(good + frame("x.png", "<key>x</key><string>a</string><key>y</key><integer>0</integer>"
                                     "<key>width</key><integer>2</integer><key>height</key><integer>2</integer>"))},
        {"bad offset",
         atlas(good +
               frame("x.png", "<key>rect</key><string>{{0,0},{4,4}}</string><key>offset</key><string>1,2</string>"))},
        {"original too small",
         atlas(good +
               frame("x.png",
                     "<key>rect</key><string>{{0,0},{4,4}}</string><key>originalSize</key><string>{2,2}</string>"))},
        {"bad rotated",
         atlas(good + frame("x.png",
                            "<key>rect</key><string>{{0,0},{4,4}}</string><key>rotated</key><string>maybe</string>"))},
        {"frame not a dict", atlas(good + "<key>x.png</key><string>{{0,0},{4,4}}</string>")},
        {"outside picture", atlas(good + frame("x.png", "<key>rect</key><string>{{30,0},{4,4}}</string>"))},
        // Rotated, it covers 8 x 4 sheet pixels: past the 32-pixel edge from x = 28.
        {"rotated outside picture",
         atlas(good + frame("x.png", "<key>rect</key><string>{{28,0},{4,8}}</string><key>rotated</key><true/>"))},
    };
    auto& cache = SpriteFrameCache::shared();
    for (const auto& c : cases) {
        // The same name is written anew for each case. If a failed load counted as loaded, the
        // next case would return true without a line, as a repeated good load does.
        writeText("bad.plist", c.text);
        LogCapture log;
        EXPECT_FALSE(cache.addSpriteFramesWithFile("bad.plist")) << c.name;
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        // rfind from position 0 can match only at the start, so this tests for a prefix. The
        // reason after it differs by case and is left open.
        EXPECT_EQ(log.lines[0].text.rfind("SpriteFrameCache: malformed atlas bad.plist: ", 0), 0u)
            << c.name << ": " << log.lines[0].text;
        EXPECT_FALSE(cache.hasFrame("good.png")) << c.name;
    }
}

TEST_F(AtlasTest, MissingFilesLogOneLineNamingThem)
{
    auto& cache = SpriteFrameCache::shared();
    {
        LogCapture log;
        EXPECT_FALSE(cache.addSpriteFramesWithFile("absent.plist"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.containsSubstring("absent.plist"));
    }
    // This plist is well formed and only its picture is missing. The line must name the resolved
    // path, p/gone.png, and the frames already read must not stay in the cache.
    writeText("p/s.plist", atlas(kGoodFrames, "gone.png"));
    LogCapture log;
    EXPECT_FALSE(cache.addSpriteFramesWithFile("p/s.plist"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.containsSubstring("p/gone.png"));
    EXPECT_FALSE(cache.hasFrame("a.png"));
}

TEST_F(AtlasTest, WholePictureFrameAndMissingName)
{
    auto& cache = SpriteFrameCache::shared();
    cache.addSpriteFrame(SpriteFrame::create(solidTexture(480, 800), {0, 0, 480, 800}), "beijing.png");
    ASSERT_TRUE(cache.hasFrame("beijing.png"));
    EXPECT_EQ(cache.spriteFrameByName("beijing.png")->getOriginalSize(), Size(480, 800));
    LogCapture log;
    EXPECT_EQ(cache.spriteFrameByName("nope.png"), nullptr);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"SpriteFrameCache: frame not found: nope.png"});
}

TEST_F(AtlasTest, AFrameByNameIsFoundOnceAndAgainWhenTheCacheChanges)
{
    auto& cache = SpriteFrameCache::shared();
    // The test holds its own reference to each frame. Otherwise a frame dropped by the cache could
    // be freed and its address reused by the next one, and comparing pointers would prove nothing.
    const RefPtr<SpriteFrame> first = SpriteFrame::create(solidTexture(8, 8), {0, 0, 8, 8});
    cache.addSpriteFrame(first.get(), "shot.png");
    const SpriteFrameByName shot{"shot.png"};
    EXPECT_EQ(shot.get(), first.get());
    EXPECT_EQ(shot.get(), first.get());

    const RefPtr<SpriteFrame> second = SpriteFrame::create(solidTexture(4, 4), {0, 0, 4, 4});
    cache.addSpriteFrame(second.get(), "shot.png");
    EXPECT_EQ(shot.get(), second.get()) << "the name was given another frame";

    // The test still keeps `second` alive, so a stale pointer would look valid. The lookup has to
    // go by the state of the cache and give null.
    cache.removeAll();
    LogCapture log;
    EXPECT_EQ(shot.get(), nullptr);
    EXPECT_EQ(shot.get(), nullptr);
    EXPECT_EQ(log.texts().size(), 2u) << "a missing frame is asked for, and logged, every time";

    const RefPtr<SpriteFrame> third = SpriteFrame::create(solidTexture(2, 2), {0, 0, 2, 2});
    // The misses before this must not be remembered as an answer: the same object finds the name
    // once it exists.
    cache.addSpriteFrame(third.get(), "shot.png");
    EXPECT_EQ(shot.get(), third.get());
}
