/*
 * Checks that loading settings copes with missing or damaged files, and that an update rewrites
 * one value and keeps the rest. The tests work on a real file in a folder named after the process,
 * so runs side by side do not meet.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "host/common/Settings.hpp"
#include "support/LogCapture.hpp"

namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vexaris-settings-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        path = (dir / vxhost::kSettingsFile).string();
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& text) const { std::ofstream(path, std::ios::trunc) << text; }

    fs::path dir;
    std::string path;
};

// The defaults are sound on, fullscreen off and pausing on, in the order of the fields. A wrong
// value costs just its own key: the bad sound stays true while fullscreen is still taken. An
// unknown key passes without a warning.
TEST_F(SettingsTest, UnusableFilesGiveTheDefaultsAndSayWhy)
{
    const struct {
        const char* text;
        vxhost::Settings expected;
        const char* warning; // empty: none
    } cases[] = {
        {"", {}, "not a JSON object"},
        {"[true]", {}, "not a JSON object"},
        {"{\"sound\": false", {}, "not a JSON object"},
        {"{\"sound\": \"no\", \"fullscreen\": true}", {true, true, true}, "\"sound\" must be true or false"},
        {"{\"pauseOnFocusLoss\": false, \"extra\": 3}", {true, false, false}, ""},
    };
    for (const auto& c : cases) {
        write(c.text);
        // Made anew for each case, so a warning from an earlier row cannot satisfy this one.
        vxtest::LogCapture log;
        EXPECT_EQ(vxhost::loadSettings(path), c.expected) << c.text;
        if (*c.warning)
            EXPECT_TRUE(log.containsSubstring(c.warning)) << c.text;
        else
            EXPECT_TRUE(log.lines.empty()) << c.text;
    }
    EXPECT_EQ(vxhost::loadSettings((dir / "missing.json").string()), vxhost::Settings{}) << "no file: the defaults";
}

TEST_F(SettingsTest, AnUpdateChangesOneKeyAndKeepsTheOthers)
{
    write("{\"sound\": false, \"fullscreen\": true, \"pauseOnFocusLoss\": false}");
    ASSERT_TRUE(vxhost::updateSettings(path, [](vxhost::Settings& s) { s.fullscreen = false; }));
    EXPECT_EQ(vxhost::loadSettings(path), (vxhost::Settings{false, false, false}));
    // Saving reports failure when the folder does not exist; it does not create it.
    EXPECT_FALSE(vxhost::saveSettings((dir / "no-such-dir" / "s.json").string(), {}));
}

} // namespace
