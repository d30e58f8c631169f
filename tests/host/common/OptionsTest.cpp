/*
 * Checks how command-line arguments become an Options value and what the host setup works out from
 * it. parseOptions returns the options together with an error text, and ok() tells whether they
 * can be used; the tables here pair arguments with the exact text expected. The last two tests
 * fill in Options directly and cover the order of the resource folders and the check of the folder
 * named by --resources.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/common/HostSetup.hpp"
#include "host/common/Options.hpp"

namespace {

using vxhost::Options;
using vxhost::parseOptions;

TEST(Options, AcceptsEveryOptionInBothSpellings)
{
    // Mixes values given as the next argument with values given after '='. --screenshot may be
    // repeated and keeps its order, and its value is split at the first colon only:
    // "20:dir/b:c.png" is frame 20 and the path "dir/b:c.png".
    const auto parsed = parseOptions({"--headless", "--frames", "120", "--seed=42", "--data-dir", "/tmp/d",
                                      "--resources=res", "--script", "a.vxs", "--screenshot", "10:a.png",
                                      "--screenshot=20:dir/b:c.png", "--mute", "--null-renderer"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const Options& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120u);
    EXPECT_EQ(o.seed, 42);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.resourcesDir, "res");
    EXPECT_EQ(o.scriptPath, "a.vxs");
    const std::vector<vxhost::ScreenshotRequest> shots{{10, "a.png"}, {20, "dir/b:c.png"}};
    EXPECT_EQ(o.screenshots, shots);
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.nullRenderer);
    EXPECT_FALSE(o.help);
}

TEST(Options, DefaultsLeaveFramesToTheRun)
{
    const auto parsed = parseOptions({});
    ASSERT_TRUE(parsed.ok());
    EXPECT_FALSE(parsed.options.headless);
    // An unset value is kept apart from any number, so the run can tell "not given" from a length
    // that was asked for and pick its own default.
    EXPECT_FALSE(parsed.options.frames.has_value());
    EXPECT_FALSE(parsed.options.seed.has_value());
    EXPECT_TRUE(parsed.options.screenshots.empty());
}

TEST(Options, RejectsBadInputWithOneClearLine)
{
    // "-5" after --frames is read as its value and not as another option, so the message is about
    // the number. The twenty nines exceed 64 bits and must be refused, not wrapped. The limit is
    // 86400 seconds at 60 frames each: 5184000. "--data-dir=" does carry a value, an empty one, so
    // it gets a different message from "--frames" with nothing after it.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--fly"}, "unknown option '--fly' (see --help)"},
        {{"headless"}, "unexpected argument 'headless' (see --help)"},
        {{"--"}, "unexpected argument '--' (see --help)"},
        {{"--frames"}, "--frames needs a value: N"},
        {{"--frames", "ten"},
         "bad value 'ten' for --frames: expected a whole number of frames (at most 5184000, a day)"},
        {{"--frames", "-5"}, "bad value '-5' for --frames: expected a whole number of frames (at most 5184000, a day)"},
        {{"--frames", "99999999999999999999"},
         "bad value '99999999999999999999' for --frames: expected a whole number of frames (at most 5184000, a day)"},
        {{"--seed", "1.5"}, "bad value '1.5' for --seed: expected a whole number"},
        {{"--screenshot", "a.png"},
         "bad value 'a.png' for --screenshot: expected FRAME:PATH with a frame of 1 or more"},
        {{"--screenshot", "0:a.png"},
         "bad value '0:a.png' for --screenshot: expected FRAME:PATH with a frame of 1 or more"},
        {{"--screenshot", "5:"}, "bad value '5:' for --screenshot: expected FRAME:PATH with a frame of 1 or more"},
        {{"--data-dir="}, "bad value '' for --data-dir: expected a non-empty path"},
        {{"--mute=yes"}, "--mute takes no value"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseOptions(c.args);
        EXPECT_EQ(parsed.error, c.error) << c.args.front();
    }
}

// The bot's profile follows '=' or is the default; a bare word after it is no value of it.
TEST(Options, AutopilotTakesAnOptionalProfile)
{
    // In the last case "casual" is an argument of its own, so it is refused like any stray word
    // and does not select the profile.
    const struct {
        std::vector<std::string> args;
        std::string profile;
        std::string error;
    } cases[] = {
        {{"--autopilot"}, "exact", ""},
        {{"--autopilot=exact"}, "exact", ""},
        {{"--autopilot=casual"}, "casual", ""},
        {{"--autopilot=lazy"}, "", "bad value 'lazy' for --autopilot: expected exact or casual"},
        {{"--autopilot", "casual"}, "", "unexpected argument 'casual' (see --help)"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseOptions(c.args);
        EXPECT_EQ(parsed.error, c.error) << c.args.back();
        // The profile is compared for accepted arguments only; for refused ones the error is the
        // whole result. One option is read in two ways here, as a flag for being on and as text
        // for its profile.
        if (c.error.empty()) {
            EXPECT_TRUE(parsed.options.flag("autopilot"));
            EXPECT_EQ(parsed.options.text("autopilot"), c.profile);
        }
    }
    EXPECT_NE(vxhost::usageText().find("--autopilot[=PROFILE]"), std::string::npos);
}

TEST(Options, DashHAsksForHelpLikeDashDashHelp)
{
    for (const char* arg : {"-h", "--help"}) {
        // Asking for help is no error and does not stop the parsing: it sets a flag beside the
        // other options, and acting on it is left to the caller.
        const auto parsed = parseOptions({"--headless", arg});
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_TRUE(parsed.options.help) << arg;
    }
}

TEST(Options, HelpListsEveryOption)
{
    const std::string usage = vxhost::usageText();
    // Looks for substrings, so the order and layout of the help are free, but the placeholder
    // after a name, such as "--frames N", has to match.
    for (const char* name : {"--headless", "--frames N", "--seed N", "--data-dir DIR", "--resources DIR",
                             "--script FILE", "--screenshot FRAME:PATH", "--null-renderer", "--mute", "--help"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

TEST(HostSetup, ResourcesComeBeforeTheShippedTreeThenTheWorkingDirectory)
{
    Options o;
    // The folders follow from the program's path: /opt/vx/bin/vexaris loses its name and "bin",
    // leaving /opt/vx, to which "resources" and "share/vexaris" are added.
    EXPECT_EQ(vxhost::resourceSearchPaths(o, "/opt/vx/bin/vexaris", "/home/p"),
              (std::vector<std::string>{"/opt/vx/resources", "/opt/vx/share/vexaris", "/home/p"}));
    o.resourcesDir = "mods";
    EXPECT_EQ(vxhost::resourceSearchPaths(o, "/usr/bin/vexaris", "/home/p"),
              (std::vector<std::string>{"mods", "/usr/resources", "/usr/share/vexaris", "/home/p"}));
}

TEST(HostSetup, ResourcesMustNameAFolder)
{
    const std::string dir = ::testing::TempDir() + "options-resources";
    // An existing folder is accepted here and the file is simply rewritten, so the test can run
    // again over what an earlier run left.
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/a-file";
    std::ofstream(file) << "x";
    // An empty string stands for the option not being given and is no problem. A missing path and
    // a path to a file get different messages.
    const struct {
        std::string resources;
        std::string problem;
    } cases[] = {
        {"", ""},
        {dir, ""},
        {dir + "/missing", "--resources " + dir + "/missing: no such folder"},
        {file, "--resources " + file + ": not a folder"},
    };
    for (const auto& c : cases) {
        Options o;
        o.resourcesDir = c.resources;
        EXPECT_EQ(vxhost::resourcesProblem(o), c.problem) << c.resources;
    }
}

} // namespace
