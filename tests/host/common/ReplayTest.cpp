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

// Compares two checkpoints field by field and expects one line with the recorded and the present
// value, or an empty string when they agree.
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
    // The score differs too, but only the first difference is told; the equal cameraPosition
    // before it is passed over.
    EXPECT_EQ(vxhost::firstDifference(a, b), "fighter.x: recorded 240.0, now 241.0");
    // Puts fighter.x back first, because otherwise it would be named again and the missing score
    // would never show.
    b.fields = a.fields;
    b.fields.erase("score");
    EXPECT_EQ(vxhost::firstDifference(a, b), "score: recorded 100, now (missing)");
}

TEST(Replay, BadFilesAreRefusedWithTheLineAndTheReason)
{
    // The process number in the name keeps test processes that run at the same time out of each
    // other's folder.
    const fs::path dir = fs::temp_directory_path() / ("vexaris-replay-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A header that is accepted, so in the cases that use it the refusal must come from the lines
    // after it. The last part of the test reads its seed back.
    const std::string header = R"({"vexaris-replay":1,"version":"x","seed":7,"options":{},"files":{}})";
    // These go through files on disk. Lines are counted from 1 with the header as the first, so an
    // event right after it is reported at ":2:". A recording without its end line has no single
    // bad line, and its message gives no number.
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
    // A header or a frame of the wrong type or out of range: each used to
    // abort (an uncaught type_error), convert out of range (a seed of 1e300),
    // wrap (-1 frames read as 2^64 - 1), or be ignored (an unknown stage).
    const auto withHeader = [](const std::string& fields, const std::string& rest = R"({"end":9})") {
        // Splices the fields into a header of format 1. The default second line is a proper end,
        // so a case that leaves it alone has its fault in the header.
        return R"({"vexaris-replay":1,)" + fields + "}\n" + rest + "\n";
    };
    // Several values sit just past a limit: 18446744073709551615 is 2^64 - 1, which fits an
    // unsigned 64-bit number but not a signed one; 5184001 is one frame over a day; 2147483648 is
    // one more than a 32-bit int holds. A field that is absent is reported as null. "-1" and " 1"
    // have the two characters of a byte, but '-' and the space are not hexadecimal digits, so a
    // lenient number parser would not do here.
    const struct {
        std::string text;
        std::string error;
    } typed[] = {
        {withHeader(R"("options":{"autopilot":"yes"})"), R"(:1: "autopilot": "yes" is not true or false)"},
        {withHeader(R"("options":{"mute":1})"), R"(:1: "mute": 1 is not true or false)"},
        {withHeader(R"("options":[])"), R"(:1: "options": [] is not an object)"},
        {withHeader(R"("options":{"stage":"9:9:9"})"),
         R"(:1: "stage": "9:9:9" is not a stage C:L:D (chapter 0-2, level 0-4, difficulty 0-2))"},
        {withHeader(R"("options":{"stage":7})"),
         R"(:1: "stage": 7 is not a stage C:L:D (chapter 0-2, level 0-4, difficulty 0-2))"},
        {withHeader(R"("options":{"autopilot":true,"autopilotProfile":"wild"})"),
         R"(:1: "autopilotProfile": "wild" is not a profile of the autopilot)"},
        {withHeader(R"("seed":1e300)"),
         R"(:1: "seed": 1e+300 is not a whole number from -9223372036854775808 to 9223372036854775807)"},
        {withHeader(R"("seed":18446744073709551615)"),
         R"(:1: "seed": 18446744073709551615 is not a whole number from -9223372036854775808 to 9223372036854775807)"},
        {withHeader(R"("seed":"7")"),
         R"(:1: "seed": "7" is not a whole number from -9223372036854775808 to 9223372036854775807)"},
        {withHeader(R"("files":[])"), R"(:1: "files": not an object)"},
        {withHeader("\"seed\":1", R"({"end":-1})"),
         R"(:2: "end": -1 is not a frame (a whole number from 0 to 5184000, a day))"},
        {withHeader("\"seed\":1", R"({"end":5184001})"),
         R"(:2: "end": 5184001 is not a frame (a whole number from 0 to 5184000, a day))"},
        {withHeader("\"seed\":1", R"({"end":1.5})"),
         R"(:2: "end": 1.5 is not a frame (a whole number from 0 to 5184000, a day))"},
        {withHeader("\"seed\":1", R"({"e":"focus-lost"})"),
         R"(:2: "f": null is not a frame (a whole number from 0 to 5184000, a day))"},
        {withHeader("\"seed\":1", R"({"f":60,"hash":7})"),
         R"(:2: a checkpoint needs a "hash" text and a "state" object)"},
        {withHeader("\"seed\":1", R"([1,2])"), ":2: not an object"},
        {withHeader("\"seed\":1", R"({"f":1,"e":"touch-began","id":0,"x":1e300,"y":2})"),
         R"(:2: "x": 1e+300 is not a position (a number within 1000000000 of 0))"},
        {withHeader("\"seed\":1", R"({"f":1,"e":"stick","x":0})"),
         R"(:2: "y": null is not a position (a number within 1000000000 of 0))"},
        {withHeader("\"seed\":1", R"({"f":1,"e":"touch-began","id":1e300,"x":1,"y":2})"),
         R"(:2: "id": 1e+300 is not a touch's number (a whole number an int holds))"},
        {withHeader("\"seed\":1", R"({"f":1,"e":"touch-began","id":2147483648,"x":1,"y":2})"),
         R"(:2: "id": 2147483648 is not a touch's number (a whole number an int holds))"},
        {withHeader("\"seed\":1", R"({"f":1,"e":"key-down","key":5})"), R"(:2: "key": 5 is not a key's name)"},
        {withHeader(R"("files":{"_db":"-1"})"), ":1: the file _db is not a plain name with hexadecimal bytes"},
        {withHeader(R"("files":{"_db":" 1"})"), ":1: the file _db is not a plain name with hexadecimal bytes"},
        {withHeader("\"seed\":1", "{\"f\":12,\"e\":\"focus-lost\"}\n{\"end\":9}"),
         ": an event at frame 12, after the end at 9"},
    };
    // parseReplay takes the text itself, so no file is needed; "r" is just the name that leads the
    // message.
    for (size_t i = 0; i < std::size(typed); ++i) {
        vxhost::ReplayFile file;
        EXPECT_EQ(vxhost::parseReplay(typed[i].text, "r", file), "r" + typed[i].error) << typed[i].text;
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string path = (dir / ("bad" + std::to_string(i))).string();
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // loadReplay opens the path.
        std::ofstream(path) << cases[i].text;
        vxhost::ReplayFile file;
        EXPECT_EQ(vxhost::loadReplay(path, file), path + cases[i].error) << cases[i].text;
    }

    // A valid file with the kinds of line the reader has to sort: two events, a checkpoint and the
    // end.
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
    vxhost::ReplayFile file;
    // ASSERT, because the checks below index into the events, which a failed load need not have
    // filled.
    ASSERT_EQ(vxhost::loadReplay(good, file), "");
    EXPECT_EQ(file.seed, 7);
    // Four lines follow the header, but the checkpoint and the end are not events and go to
    // checkpoints and frames.
    ASSERT_EQ(file.events.size(), 2u);
    EXPECT_EQ(file.events[0].frame, 3u);
    EXPECT_EQ(file.events[0].event.key, "left");
    EXPECT_EQ(file.events[1].frame, 4u);
    EXPECT_EQ(file.events[1].event.kind, vx::InputEvent::Kind::FocusLost);
    ASSERT_EQ(file.checkpoints.size(), 1u);
    // The length comes from the end line and not from the last thing recorded, which is the
    // checkpoint at frame 60.
    EXPECT_EQ(file.frames, 90u);
    fs::remove_all(dir);
}

} // namespace
