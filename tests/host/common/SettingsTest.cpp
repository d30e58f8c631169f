/*
 * Puts files into a scratch folder and checks what loadSettings makes of them and what it logs,
 * and when saving or updating refuses. Loading has no error result: an unusable file gives the
 * default Settings, a bad value gives the default for its own key, and the reason goes to the log,
 * which LogCapture collects. saveSettings and updateSettings return a bool instead. Most results
 * are compared as whole Settings objects, so a field that changes by accident is noticed too.
 */
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/common/Settings.hpp"
#include "support/LogCapture.hpp"

namespace {

namespace fs = std::filesystem;

// Starts from the default Settings, so the fields that are not parameters are expected at their
// defaults.
vxhost::Settings flags(bool sound, bool fullscreen, bool pauseOnFocusLoss)
{
    vxhost::Settings s;
    s.sound = sound;
    s.fullscreen = fullscreen;
    s.pauseOnFocusLoss = pauseOnFocusLoss;
    return s;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time from sharing a folder.
        dir = fs::temp_directory_path() / ("vexaris-settings-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        path = (dir / vxhost::kSettingsFile).string();
    }
    void TearDown() override { fs::remove_all(dir); }
    // Truncating lets a test write one case after another to the same path.
    void write(const std::string& text) const { std::ofstream(path, std::ios::trunc) << text; }

    fs::path dir;
    std::string path;
};

TEST_F(SettingsTest, UnusableFilesGiveTheDefaultsAndSayWhy)
{
    // The third text lacks its closing brace, and its readable "sound" is not salvaged. In the
    // fourth the object is well formed, so only the bad value falls back to true while fullscreen
    // is taken. The unknown key "extra" is passed over without a log line.
    const struct {
        const char* text;
        vxhost::Settings expected;
        const char* warning; // empty: none
    } cases[] = {
        {"", {}, "not a JSON object"},
        {"[true]", {}, "not a JSON object"},
        {"{\"sound\": false", {}, "not a JSON object"},
        {"{\"sound\": \"no\", \"fullscreen\": true}", flags(true, true, true), "\"sound\" must be true or false"},
        {"{\"pauseOnFocusLoss\": false, \"extra\": 3}", flags(true, false, false), ""},
    };
    for (const auto& c : cases) {
        write(c.text);
        // Made anew for each case, so a line logged by an earlier one cannot satisfy the check.
        vxtest::LogCapture log;
        EXPECT_EQ(vxhost::loadSettings(path), c.expected) << c.text;
        // Looks at the first character: an empty text means that nothing at all may be logged.
        if (*c.warning)
            EXPECT_TRUE(log.containsSubstring(c.warning)) << c.text;
        else
            EXPECT_TRUE(log.lines.empty()) << c.text;
    }
    EXPECT_EQ(vxhost::loadSettings((dir / "missing.json").string()), vxhost::Settings{}) << "no file: the defaults";
}

TEST_F(SettingsTest, WhatIsNotASmallRegularFileIsNotReadAtAll)
{
    // Each of these used to be read whole first: a FIFO hung the start, a link
    // to /dev/zero read until memory ran out, a sparse gigabyte took seconds.
    const struct {
        const char* what;
        // Creates the thing at the given path. An ASSERT inside one of these lambdas leaves only
        // the lambda, so the load below still runs.
        std::function<void(const std::string&)> make;
        const char* reason;
    } cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a FIFO"},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "is a device"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "is a folder"},
        {"a sparse gigabyte",
         [](const std::string& p) {
             std::ofstream(p) << "{}";
             // Sets the length without writing the bytes: 1 << 30 is the 1073741824 in the
             // expected reason.
             fs::resize_file(p, 1ull << 30);
         },
         "is 1073741824 bytes, more than the limit of 65536"},
        {"one byte over the limit",
         [](const std::string& p) { std::ofstream(p) << "{\"sound\": false}" << std::string(65536, ' '); },
         "is 65552 bytes, more than the limit of 65536"},
    };
    for (const auto& c : cases) {
        // The last case may have left a folder, a FIFO or a link here, and opening those for
        // writing would fail, block or write to the link's target. remove_all removes a link
        // itself, not what it points to.
        fs::remove_all(path);
        c.make(path);
        vxtest::LogCapture log;
        EXPECT_EQ(vxhost::loadSettings(path), vxhost::Settings{}) << c.what;
        EXPECT_TRUE(log.containsSubstring("settings \"" + path + "\": " + c.reason)) << c.what;
    }
    fs::remove_all(path);
    // The object is 16 characters long, so the padding brings the file to exactly 65536 bytes.
    // Trailing spaces are valid JSON, and "sound" differs from its default, which shows that the
    // file was really read.
    std::ofstream(path) << "{\"sound\": false}" << std::string(65536 - 16, ' ');
    EXPECT_FALSE(vxhost::loadSettings(path).sound) << "exactly the limit is read";
}

TEST_F(SettingsTest, AnUpdateChangesOneKeyAndKeepsTheOthers)
{
    // "sound" and "pauseOnFocusLoss" are set against their defaults of true, so an update that
    // wrote defaults for the keys it was not asked to change would be caught.
    write("{\"sound\": false, \"fullscreen\": true, \"pauseOnFocusLoss\": false}");
    ASSERT_TRUE(vxhost::updateSettings(path, [](vxhost::Settings& s) { s.fullscreen = false; }));
    EXPECT_EQ(vxhost::loadSettings(path), flags(false, false, false));
    // Saving does not create missing parent folders; it returns false.
    EXPECT_FALSE(vxhost::saveSettings((dir / "no-such-dir" / "s.json").string(), {}));
}

TEST_F(SettingsTest, EveryOptionIsKeptAndABadValueKeepsItsDefaultWithAWarning)
{
    // Three values sit on the edge of their range, musicVolume at 0, backgroundDim at 80 and
    // gameSpeed at 50, so the limits have to be inclusive when the file is read back.
    vxhost::Settings changed;
    changed.musicVolume = 0;
    changed.effectVolume = 70;
    changed.hitBox = true;
    changed.backgroundDim = 80;
    changed.reducedFlash = true;
    changed.gameSpeed = 50;
    changed.keys.bind(KeyAction::Left, "j");
    changed.keys.bind(KeyAction::Skill1, "space");
    ASSERT_TRUE(vxhost::saveSettings(path, changed));
    EXPECT_EQ(vxhost::loadSettings(path), changed);

    // A value out of range is replaced by the default, not moved to the nearest limit: a gameSpeed
    // of 40 gives 100, not 50. Nor are types converted: 75.5 is not rounded and 1 does not count
    // as true.
    const struct {
        const char* text;
        const char* warning;
    } cases[] = {
        {"{\"musicVolume\": 101}", "\"musicVolume\" must be a whole number from 0 to 100; kept 100"},
        {"{\"effectVolume\": \"loud\"}", "\"effectVolume\" must be a whole number from 0 to 100"},
        {"{\"backgroundDim\": 90}", "\"backgroundDim\" must be a whole number from 0 to 80; kept 0"},
        {"{\"gameSpeed\": 40}", "\"gameSpeed\" must be a whole number from 50 to 100; kept 100"},
        {"{\"gameSpeed\": 75.5}", "\"gameSpeed\" must be a whole number"},
        {"{\"hitBox\": 1}", "\"hitBox\" must be true or false"},
        {"{\"keys\": [\"x\"]}", "\"keys\" must be an object"},
        {"{\"keys\": {\"left\": \"escape\"}}", "key \"left\" is not a key that can be bound; kept \"left\""},
        {"{\"keys\": {\"skill1\": 5}}", "key \"skill1\" is not a key that can be bound"},
    };
    for (const auto& c : cases) {
        write(c.text);
        vxtest::LogCapture log;
        EXPECT_EQ(vxhost::loadSettings(path), vxhost::Settings{}) << c.text;
        EXPECT_TRUE(log.containsSubstring(c.warning)) << c.text;
    }
}

TEST_F(SettingsTest, AFileOfAnotherVersionIsNotReadNorOverwritten)
{
    // The other two keys are valid and differ from their defaults, so getting plain defaults back
    // shows that the version alone rules the file out.
    const std::string newer = "{\"version\": 2, \"sound\": false, \"gameSpeed\": 60}";
    write(newer);
    {
        vxtest::LogCapture log;
        EXPECT_EQ(vxhost::loadSettings(path), vxhost::Settings{});
        EXPECT_TRUE(log.containsSubstring("settings \"" + path + "\": of version 2, not 1; the defaults are used"));
    }
    // Going ahead would write the defaults plus hitBox over values that were not read, so the
    // update has to refuse.
    EXPECT_FALSE(vxhost::updateSettings(path, [](vxhost::Settings& s) { s.hitBox = true; }));
    std::ifstream in(path);
    // Compared byte for byte, so even a rewrite with equal values in another layout would fail.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), newer) << "another build's file is left alone";

    // Files without a version, as in the tests above, are read as well; only a different number is
    // refused.
    write("{\"version\": 1, \"sound\": false}");
    EXPECT_FALSE(vxhost::loadSettings(path).sound) << "our own version is read";
}

} // namespace
