// Replay files and checkpoints: what a bad file is told, and how a
// divergence names its first field. Recording and playing back whole runs is
// checked end to end (tests/host/ReplayVerify.cmake).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "host/common/Replay.hpp"

namespace {

namespace fs = std::filesystem;

// Two fields differ in the first comparison, and the one reported is fighter.x, not score. Values
// keep their number type in the text: 240.0 prints with its fraction, 100 without.
TEST(Replay, TheFirstDifferingFieldIsNamed)
{
    vxhost::Checkpoint a;
    a.fields = {{"cameraPosition", 40.5}, {"fighter.x", 240.0}, {"score", 100}};
    a.hash = "1";
    vxhost::Checkpoint b = a;
    EXPECT_EQ(vxhost::firstDifference(a, b), "");
    b.hash = "2";
    b.fields["fighter.x"] = 241.0;
    b.fields["score"] = 200;
    EXPECT_EQ(vxhost::firstDifference(a, b), "fighter.x: recorded 240.0, now 241.0");
    // The fields are restored but the hash still differs, so the erased score is now the sole
    // difference in the fields and is reported as missing.
    b.fields = a.fields;
    b.fields.erase("score");
    EXPECT_EQ(vxhost::firstDifference(a, b), "score: recorded 100, now (missing)");
}

// An empty string from loadReplay means success. Otherwise it is the path, a line number if one
// line is to blame, and the reason; an empty or unfinished file has no such line.
TEST(Replay, BadFilesAreRefusedWithTheLineAndTheReason)
{
    const fs::path dir = fs::temp_directory_path() / ("vexaris-replay-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string header = R"({"vexaris-replay":1,"version":"x","seed":7,"options":{},"files":{}})";
    const struct {
        std::string text;
        std::string error; // after "PATH"
    } cases[] = {
        {"", ": an empty file is no replay"},
        {R"({"vexaris-replay":2})"
         "\n",
         ":1: not a replay of format 1"},
        {header + "\n" +
             R"({"f":3,"e":"touch-began","id":0,"x":1,"y":2})"
             "\n",
         ": the replay has no end (the recording was cut short)"},
        {header + "\n" +
             R"({"f":3,"e":"jump"})"
             "\n" +
             R"({"end":9})"
             "\n",
         ":2: an unknown event"},
        {R"({"vexaris-replay":1,"files":{"../x":"00"}})"
         "\n",
         ":1: the file ../x is not a plain name with hexadecimal bytes"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string path = (dir / ("bad" + std::to_string(i))).string();
        std::ofstream(path) << cases[i].text;
        vxhost::ReplayFile file;
        EXPECT_EQ(vxhost::loadReplay(path, file), path + cases[i].error) << cases[i].text;
    }

    const std::string good = (dir / "good").string();
    std::ofstream(good) << header << "\n"
                        << R"({"f":3,"e":"key-down","key":"left"})"
                           "\n"
                        << R"({"f":4,"e":"focus-lost"})"
                           "\n"
                        << R"({"f":60,"hash":"ab","state":{"score":1}})"
                           "\n"
                        << R"({"end":90})"
                           "\n";
    // The line with a hash becomes a checkpoint and not a third event, and the length comes from
    // the end line: 90 frames, although the last entry is at 60.
    vxhost::ReplayFile file;
    ASSERT_EQ(vxhost::loadReplay(good, file), "");
    EXPECT_EQ(file.seed, 7);
    // The size checks are fatal because the lines after them index into the lists.
    ASSERT_EQ(file.events.size(), 2u);
    EXPECT_EQ(file.events[0].frame, 3u);
    EXPECT_EQ(file.events[0].event.key, "left");
    EXPECT_EQ(file.events[1].frame, 4u);
    EXPECT_EQ(file.events[1].event.kind, vx::InputEvent::Kind::FocusLost);
    ASSERT_EQ(file.checkpoints.size(), 1u);
    EXPECT_EQ(file.frames, 90u);
    fs::remove_all(dir);
}

} // namespace
