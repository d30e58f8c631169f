// talvor preview, run as the built tool on the assembled resource tree: the
// fixture patterns fired from (240, 600) facing down at a fighter at (240, 200).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/FileUtils.hpp"
#include "engine/textures/PngIO.hpp"
#include "support/ToolRun.hpp"

namespace {

// Runs the built command as a separate process and judges it from outside, by its exit status,
// stdout, stderr and the PNG it writes. The fixture gives each test an empty scratch folder and a
// way to start the command. Its frames() turns a JSON run into an array of frames, which the shot
// tests measure against positions worked out from speed, heading and 60 frames a second. The other
// tests cover the picture, refused input, where the sprite sheets come from and the help text.
constexpr int kBadInput = 2;
constexpr float kOwnerX = 240;
constexpr float kOwnerY = 600;
constexpr int kFieldWidth = 480;
constexpr int kFieldHeight = 800;

using vxtest::ToolRun;

// The fixture project (tests/fixtures/editor), built beside the shipped tree.
std::string project() { return std::string(VEXARIS_BINARY_DIR) + "/test-resources/stage/helo.pi"; }

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name together keep test processes that run side by side out
        // of each other's folders.
        m_dir = std::filesystem::temp_directory_path() /
                ("vexaris-preview-" + std::to_string(::getpid()) + "-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that crashed earlier may have left a folder under a process id that is now used
        // again. Old files must go, since the bad-input test counts on absent.pi and the bullet
        // sheet not being here.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    ToolRun preview(const std::string& arguments) const
    {
        // stderr is sent to a file in m_dir, so the folder has to exist before the first run;
        // SetUp sees to that.
        return vxtest::runTalvor("preview " + arguments, (m_dir / "stderr.txt").string());
    }

    // The frames of a --json run; fails the test when the tool does.
    nlohmann::json frames(const std::string& pattern, int count) const
    {
        const ToolRun run =
            preview(project() + " --pattern " + pattern + " --frames " + std::to_string(count) + " --json");
        // EXPECT and not ASSERT, because gtest's fatal macros return without a value and this
        // function has a result. After a failure the caller gets an empty array, which its own
        // size check stops.
        EXPECT_EQ(run.status, 0) << run.err;
        // With exceptions turned off, text that is no JSON comes back as a discarded value. That
        // is not an object, so the checks below cover it as well.
        const nlohmann::json doc = nlohmann::json::parse(run.out, nullptr, false);
        EXPECT_TRUE(doc.is_object() && doc.contains("frames")) << run.out.substr(0, 200);
        return doc.is_object() && doc.contains("frames") ? doc["frames"] : nlohmann::json::array();
    }

    std::filesystem::path m_dir;
};

// A frame number is listed once per volley fired on it: two volleys on frame 5 give {5, 5}, so a
// double shot cannot pass for a single one.
std::vector<int> volleyFrames(const nlohmann::json& frames)
{
    std::vector<int> result;
    for (const auto& f : frames)
        for (int v = 0; v < f["volleys"].get<int>(); ++v)
            result.push_back(f["frame"].get<int>());
    return result;
}

TEST_F(PreviewTest, FanFiresFromTheOwnerDownTheScreen)
{
    const nlohmann::json fs = frames("fan5", 100);
    ASSERT_EQ(fs.size(), 100u);
    // Frames count from 1, so fs[k] is frame k + 1. The indexes used further down rest on this.
    for (size_t k = 0; k < fs.size(); ++k)
        ASSERT_EQ(fs[k]["frame"].get<int>(), static_cast<int>(k) + 1);
    // Fired on the first frame, then every 1.5 s.
    EXPECT_EQ(volleyFrames(fs), (std::vector<int>{1, 91}));

    // Five bullets at the owner, one in the middle of each 12-degree sector of
    // the 60-degree fan around straight down.
    const nlohmann::json& first = fs[0]["bullets"];
    ASSERT_EQ(first.size(), 5u);
    std::set<float> directions;
    for (const auto& b : first) {
        EXPECT_FLOAT_EQ(b["x"].get<float>(), kOwnerX);
        EXPECT_FLOAT_EQ(b["y"].get<float>(), kOwnerY);
        EXPECT_FLOAT_EQ(b["speed"].get<float>(), 180.0f);
        EXPECT_EQ(b["color"], nlohmann::json({255, 200, 120}));
        EXPECT_EQ(b["opacity"].get<int>(), 255);
        for (const char* key : {"faceDirection", "acceleration", "accelerationDirection", "scale"})
            EXPECT_TRUE(b.contains(key)) << key;
        directions.insert(b["speedDirection"].get<float>());
    }
    // The sectors run from 60 to 120 degrees, which puts their middles at these five values. A set
    // ignores the order of the bullets, and two bullets on one heading would leave it a value
    // short.
    EXPECT_EQ(directions, (std::set<float>{66, 78, 90, 102, 114}));

    // A second later every bullet of the volley has moved down and kept its heading.
    const nlohmann::json& later = fs[60]["bullets"];
    // fs[60] is frame 61, which is 60 steps after the shot on frame 1.
    ASSERT_EQ(later.size(), 5u);
    for (const auto& b : later) {
        // The outermost bullets fall slowest: 180 * sin(66°) is about 164 points in that second,
        // so they are near y 436, still under the limit of 450.
        EXPECT_LT(b["y"].get<float>(), kOwnerY - 150.0f);
        // Clockwise degrees: past 90 drifts left, short of it right.
        const float dir = b["speedDirection"].get<float>();
        const float dx = b["x"].get<float>() - kOwnerX;
        // At 66 degrees the drift is 180 * cos(66°), about +73 points, and at 114 degrees about
        // -73.
        EXPECT_NEAR(dx, 180.0f * std::cos(dir * static_cast<float>(M_PI) / 180.0f), 1.0f) << "direction " << dir;
    }
    EXPECT_EQ(fs[90]["bullets"].size(), 10u); // the second volley joins the first
}

TEST_F(PreviewTest, AimedShotHeadsStraightAtTheFighterBelow)
{
    const nlohmann::json fs = frames("aimed_single", 80);
    ASSERT_EQ(fs.size(), 80u);
    EXPECT_EQ(volleyFrames(fs), (std::vector<int>{1, 73})); // every 1.2 s
    ASSERT_EQ(fs[0]["bullets"].size(), 1u);
    // Frame 31, 30 steps after the first shot: half a second at 220 points a second is 110 points,
    // so y is about 490. The second shot is still 42 frames away, so bullet 0 is the first one.
    const nlohmann::json& b = fs[30]["bullets"][0];
    EXPECT_FLOAT_EQ(b["speedDirection"].get<float>(), 90.0f);
    EXPECT_NEAR(b["x"].get<float>(), kOwnerX, 1e-3f);
    EXPECT_NEAR(b["y"].get<float>(), kOwnerY - 220.0f * 30 / 60, 1.0f);
}

TEST_F(PreviewTest, PngDrawsThePathsOnTheField)
{
    const std::string png = (m_dir / "fan5.png").string();
    const ToolRun run = preview(project() + " --pattern fan5 --frames 60 --png " + png);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.empty()); // no --json, nothing on stdout
    const auto bytes = vx::FileUtils::readFile(png);
    ASSERT_TRUE(bytes);
    vx::Image image;
    std::string error;
    ASSERT_TRUE(vx::decodePng(bytes->data(), bytes->size(), image, &error, false)) << error;
    ASSERT_EQ(image.width, kFieldWidth);
    ASSERT_EQ(image.height, kFieldHeight);

    std::set<std::tuple<int, int, int>> colours;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        colours.insert({image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]});
    EXPECT_TRUE(colours.count({0, 0, 0})) << "the field is black";
    EXPECT_TRUE(colours.count({255, 200, 120})) << "the paths are in the bullets' colour";
    // The straight-down bullet's path passes 100 points below the owner (rows run down).
    const size_t below = (static_cast<size_t>(kFieldHeight - 1 - 500) * kFieldWidth + 240) * 4;
    // Row 0 is y 799, so y 500 is row 299, and column 240 puts the pixel at byte (299 * 480 + 240)
    // * 4 = 575040. Within 60 frames the bullet gets down to about y 423, so its path covers this
    // point.
    EXPECT_EQ(std::vector<uint8_t>(image.rgba.begin() + static_cast<long>(below),
                                   image.rgba.begin() + static_cast<long>(below) + 3),
              (std::vector<uint8_t>{255, 200, 120}));
}

TEST_F(PreviewTest, BadInputFailsWithOneLine)
{
    const std::string p = project();
    const std::string missing = (m_dir / "absent.pi").string();
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {p + " --pattern nope", "no pattern named nope in " + p},
        {p + " --pattern fan5 --model nope", "no model named nope in " + p},
        {missing + " --pattern fan5", "cannot open " + missing},
        {p + " --pattern fan5 --frames 0", "bad frame count 0"},
        {p + " --pattern fan5 --frames", "--frames needs a value"},
        {p + " --pattern fan5 --bogus", "unknown argument --bogus"},
        {p, "usage: talvor preview PROJECT --pattern NAME [--frames N] [--json] [--png OUT] [--model NAME] "
            "[--resources DIR]"},
        {p + " --pattern fan5 --resources " + m_dir.string(),
         "no bullet sheet bullet/bullet.plist in " + m_dir.string() + " (name the resource tree with --resources DIR)"},
    };
    for (const auto& c : cases) {
        const ToolRun run = preview(c.arguments);
        EXPECT_EQ(run.status, kBadInput) << c.arguments;
        // The whole of stderr is compared, so an extra line fails the case just as a wrong message
        // does.
        EXPECT_EQ(run.err, "talvor preview: " + c.message + "\n") << c.arguments;
        EXPECT_TRUE(run.out.empty()) << c.arguments;
    }
}

TEST_F(PreviewTest, AProjectOutsideAResourceTreeUsesTheShippedSheets)
{
    // The copy lies in a folder without any sheets, so the tool cannot find them next to the
    // project.
    const std::filesystem::path copy = m_dir / "helo.pi";
    std::filesystem::copy_file(project(), copy);
    // The first round passes no --resources and the second names the built tree; bullets must
    // appear either way.
    for (const std::string& resources :
         {std::string(), " --resources " + std::string(VEXARIS_BINARY_DIR) + "/resources"}) {
        const ToolRun run = preview(copy.string() + " --pattern fan5 --frames 30 --json" + resources);
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json doc = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << run.out.substr(0, 200);
        EXPECT_FALSE(doc["frames"].back()["bullets"].empty()) << "bullets fly" << resources;
    }
}

TEST_F(PreviewTest, HelpPrintsTheUsage)
{
    const ToolRun run = preview("--help");
    EXPECT_EQ(run.status, 0);
    // rfind from position 0 can match just at the start, so this tests a prefix and leaves the
    // rest of the help free to change.
    EXPECT_EQ(run.out.rfind("usage: talvor preview PROJECT --pattern NAME", 0), 0u) << run.out;
}

} // namespace
