// talvor map, run as the built tool on the assembled resource tree: the map
// of fixture level01 (480 x 4000, the enemy sheet and the background found)
// and the one-line failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/FileUtils.hpp"
#include "engine/textures/PngIO.hpp"
#include "support/ToolRun.hpp"

namespace {

// Exit status for every failure tested here, be it a wrong argument, an unreadable file or a path
// that cannot be written.
constexpr int kBadInput = 2;

using vxtest::ToolRun;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The fixture content (tests/fixtures/editor), built beside the shipped tree.
std::string stageFile(const std::string& name)
{
    return std::string(VEXARIS_BINARY_DIR) + "/test-resources/stage/" + name;
}

class MapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together keep tests that run side by side out of each other's
        // folder.
        m_dir = std::filesystem::temp_directory_path() /
                ("vexaris-map-" + std::to_string(::getpid()) + "-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Every drawing of a test goes to this one path, and a run that fails must leave it absent.
    std::string png() const { return (m_dir / "map.png").string(); }

    ToolRun map(const std::string& arguments) const
    {
        return vxtest::runTalvor("map " + arguments, (m_dir / "stderr.txt").string());
    }

    // Runs the tool and decodes the picture it wrote. Failures are recorded without stopping the
    // test, and the image may then come back unfilled, so tests that read pixels assert the size
    // first.
    vx::Image drawn(const std::string& extra = "", const std::string& level = stageFile("level01.lvl"),
                    const std::string& project = stageFile("helo.pi")) const
    {
        const ToolRun run = map(level + " --project " + project + " --png " + png() + " " + extra);
        EXPECT_EQ(run.status, 0) << run.err;
        vx::Image image;
        const auto bytes = vx::FileUtils::readFile(png());
        if (bytes) {
            std::string error;
            EXPECT_TRUE(vx::decodePng(bytes->data(), bytes->size(), image, &error, false)) << error;
        }
        return image;
    }

    std::filesystem::path m_dir;
};

Rgb pixel(const vx::Image& image, int x, int y)
{
    // Rows run from the top, four bytes a pixel, with no bounds check. In a picture 240 wide, (30,
    // 1850) starts at byte (1850 * 240 + 30) * 4 = 1776120.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

// Model colours by model index (docs/maps.md): scout 0, drone 2, gunship 3.
constexpr Rgb kScout{255, 80, 80};
constexpr Rgb kDrone{120, 255, 120};
constexpr Rgb kGunship{255, 200, 60};
// Not a model's colour: the line drawn for the stage end group.
constexpr Rgb kStageOver{40, 255, 90};

TEST_F(MapTest, LevelFitsTwoThousandPixelsWithMarkersAtThePlacements)
{
    const vx::Image image = drawn();
    // 4000 points tall: scale 0.5.
    ASSERT_EQ(image.width, 240);
    ASSERT_EQ(image.height, 2000);

    // Editor coordinates (y down from the top) times the scale.
    const std::vector<std::tuple<const char*, int, int, Rgb>> markers = {
        {"dive_l300_0 (scout at 60, 3700)", 30, 1850, kScout},
        {"ai620_0 (drone at 100, 3380)", 50, 1690, kDrone},
        {"hover1250_0 (gunship at 120, 2750)", 60, 1375, kGunship},
    };
    for (const auto& [what, x, y, colour] : markers)
        EXPECT_EQ(pixel(image, x, y), colour) << what;
    // The stage end group (editor y 150) is a green line across the whole map.
    for (const int x : {0, 10, 239})
        EXPECT_EQ(pixel(image, x, 75), kStageOver) << "x " << x;

    // Not blank: the background, the rows and the drawings give many colours.
    std::set<int> colours;
    // Every seventh row and third column, 286 * 80 = 22880 samples, shows the variety without
    // visiting all 480000 pixels.
    for (int y = 0; y < image.height; y += 7)
        for (int x = 0; x < image.width; x += 3) {
            const Rgb c = pixel(image, x, y);
            // Packs the three channels into one number so that equal colours fall together in the
            // set: the scout's 255, 80, 80 becomes 0xFF5050.
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 100u);
}

TEST_F(MapTest, ScaleGivesTheSizeAndMovesTheMarkers)
{
    // One pixel a point, so the markers sit at their editor coordinates: the scout moves from 30,
    // 1850 at scale 0.5 to 60, 3700.
    const vx::Image image = drawn("--scale 1");
    ASSERT_EQ(image.width, 480);
    ASSERT_EQ(image.height, 4000);
    EXPECT_EQ(pixel(image, 60, 3700), kScout);
    EXPECT_EQ(pixel(image, 100, 3380), kDrone);
}

TEST_F(MapTest, FilesOutsideAResourceTreeUseTheShippedPictures)
{
    // The reference is decoded into memory, so the later drawings may overwrite the same file.
    const vx::Image inTree = drawn();
    for (const char* file : {"level01.lvl", "helo.pi"})
        std::filesystem::copy_file(stageFile(file), m_dir / file);
    const std::string level = (m_dir / "level01.lvl").string(), project = (m_dir / "helo.pi").string();
    // Without the option the tool has to find the shipped pictures by itself; naming their folder
    // must give the same result.
    for (const std::string& resources :
         {std::string(), "--resources " + std::string(VEXARIS_BINARY_DIR) + "/resources"}) {
        const vx::Image image = drawn(resources, level, project);
        // Compared as a bool, so a mismatch prints the message rather than pixel values.
        EXPECT_TRUE(image.rgba == inTree.rgba) << "the same pictures " << resources;
    }
}

TEST_F(MapTest, BadArgumentsFailWithOneLine)
{
    const std::string level = stageFile("level01.lvl");
    const std::string project = stageFile("helo.pi");
    const std::string out = " --png " + png();
    // Arguments, then a piece of the message they must produce. A piece is enough, as some
    // messages also hold a path.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {level + " --project " + project, "usage: talvor map LEVEL"},
        {level + out, "usage: talvor map LEVEL"},
        {level + " --project " + project + out + " --scale 0", "bad scale '0'"},
        {level + " --project " + project + out + " --scale abc", "bad scale 'abc'"},
        {level + " --project " + project + out + " --scale", "--scale needs a value"},
        {level + " --project " + project + out + " --frames 3", "unexpected argument '--frames'"},
        {level + " --project " + (m_dir / "missing.pi").string() + out, "missing.pi: not a readable project file"},
        {project + " --project " + project + out, "helo.pi: not a readable level file"},
        // 3840 x 40000 pixels: refused before anything is allocated.
        {stageFile("level02.lvl") + " --project " + project + out + " --scale 8", "is too large"},
        {level + " --project " + project + " --png " + (m_dir / "no" / "dir.png").string(), "cannot write"},
        {level + " --project " + project + out + " --resources", "--resources needs a value"},
        {level + " --project " + project + out + " --resources " + m_dir.string(),
         "no enemy sheet plane/enemy_plane.plist in " + m_dir.string() +
             " (name the resource tree with --resources DIR)"},
    };
    for (const auto& [arguments, expected] : cases) {
        const ToolRun run = map(arguments);
        EXPECT_EQ(run.status, kBadInput) << arguments;
        EXPECT_EQ(run.err.rfind("talvor map: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
        // The first newline is also the last character, so there is exactly one line. Empty output
        // would make both sides npos and pass here, but the prefix check above fails on it.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        // The folder started empty and is shared by the cases, so a picture left by an earlier
        // case would show up here too.
        EXPECT_FALSE(std::filesystem::exists(png())) << arguments;
    }
}

TEST_F(MapTest, HelpDescribesTheCommand)
{
    // Help that was asked for goes to standard output with status 0, while the usage line for
    // missing arguments goes to the error output with status 2.
    const ToolRun run = map("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: talvor map LEVEL --project PROJECT --png OUT [--scale S] [--resources DIR]", 0), 0u)
        << run.out;
    EXPECT_NE(run.out.find("stageover"), std::string::npos);
}

} // namespace
