// A PNG picture is decoded when its pixels are first asked for: until then
// only its header is read (its size is known at once), and a body that fails
// to decode is reported by name when it is first drawn, as transparent
// pixels of the header's size; a file cut short is refused when taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/RefPtr.hpp"
#include "engine/textures/PngIO.hpp"
#include "engine/textures/Texture2D.hpp"
#include "support/LogCapture.hpp"

namespace {

constexpr int kWide = 5;
constexpr int kHigh = 3;

// A small picture with straight alpha, as PNG files hold it, in bytes.
std::vector<uint8_t> pngBytes()
{
    std::vector<uint8_t> rgba;
    for (int i = 0; i < kWide * kHigh; ++i)
        rgba.insert(rgba.end(), {static_cast<uint8_t>(40 * i), 200, 10, static_cast<uint8_t>(i % 2 ? 255 : 128)});
    const std::string path = ::testing::TempDir() + "texture2d-test.png";
    std::string error;
    EXPECT_TRUE(vx::writePng(path, kWide, kHigh, rgba, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(path.c_str());
    return bytes;
}

TEST(Texture2D, APngIsDecodedOnFirstUseWithTheSamePixels)
{
    const std::vector<uint8_t> bytes = pngBytes();
    vx::Image eager;
    ASSERT_TRUE(vx::decodePng(bytes.data(), bytes.size(), eager, nullptr));

    vx::RefPtr<vx::Texture2D> texture = vx::Texture2D::createWithPngData(bytes.data(), bytes.size(), "small.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->isDecoded());
    EXPECT_EQ(texture->getPixelsWide(), kWide);
    EXPECT_EQ(texture->getPixelsHigh(), kHigh);
    EXPECT_EQ(texture->getPixels(), eager.rgba);
    EXPECT_TRUE(texture->isDecoded());
}

TEST(Texture2D, AnUnreadableHeaderGivesNoTextureAndABadBodyTransparentPixels)
{
    vxtest::LogCapture log;
    const std::vector<uint8_t> bytes = pngBytes();
    const std::vector<uint8_t> junk(bytes.size(), 7);
    EXPECT_EQ(vx::Texture2D::createWithPngData(junk.data(), junk.size(), "junk.png"), nullptr);
    EXPECT_TRUE(log.containsSubstring("cannot decode junk.png"));

    // Whole chunks, the compressed pixels damaged: found when first drawn.
    std::vector<uint8_t> damaged = bytes;
    const std::string idat = "IDAT";
    const auto at = std::search(damaged.begin(), damaged.end(), idat.begin(), idat.end());
    ASSERT_NE(at, damaged.end());
    for (auto b = at + 4; b < at + 10; ++b)
        *b ^= 0x5a;
    vx::RefPtr<vx::Texture2D> texture = vx::Texture2D::createWithPngData(damaged.data(), damaged.size(), "bad.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), kWide);
    EXPECT_FALSE(log.containsSubstring("cannot decode bad.png"));
    EXPECT_EQ(texture->getPixels(), std::vector<uint8_t>(kWide * kHigh * 4, 0));
    EXPECT_TRUE(log.containsSubstring("cannot decode bad.png"));
}

// A file cut short is refused when it is taken, with the reason, wherever
// the cut falls: in its pixels, or after them, where libpng itself would
// draw it without a word.
TEST(Texture2D, APictureCutShortIsRefusedWhenTakenWithItsName)
{
    const std::vector<uint8_t> bytes = pngBytes();
    // Cut in the header, libpng says why; past it, the chunk walk does.
    const size_t ihdrEnd = 8 + 12 + 13;
    const struct {
        size_t size;
        std::string logged;
    } cases[] = {
        {ihdrEnd, "Texture2D: cannot decode cut.png: "},
        {ihdrEnd + 6, "Texture2D: cannot decode cut.png: "},
        {bytes.size() / 2, "Texture2D: cannot decode cut.png: cut short (" + std::to_string(bytes.size() / 2)},
        {bytes.size() - 12, "cut short (" + std::to_string(bytes.size() - 12) + " bytes"},
        {bytes.size() - 1, "cut short (" + std::to_string(bytes.size() - 1) + " bytes"},
    };
    for (const auto& c : cases) {
        vxtest::LogCapture log;
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.size));
        EXPECT_EQ(vx::Texture2D::createWithPngData(cut.data(), cut.size(), "cut.png"), nullptr) << c.size;
        EXPECT_TRUE(log.containsSubstring(c.logged)) << c.size;
        vx::Image image;
        EXPECT_FALSE(vx::decodePng(cut.data(), cut.size(), image, nullptr)) << c.size;
    }
}

} // namespace
