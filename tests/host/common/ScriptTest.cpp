/*
 * Feeds text to the script parser and checks the steps it yields or the error it reports, without
 * running a frame. A result carries either steps or an error that starts with the given file name,
 * and the first bad line voids the whole script. A tap or a key press becomes several steps that
 * share their source line, while a drag stays one step. Subjects for expect can be registered from
 * outside, so a test that adds one takes it out again. loadScript looks at what kind of file it
 * has been given before it reads the text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/common/Script.hpp"
#include "host/common/ScriptHooks.hpp"

namespace {

using vxhost::parseScript;
using Kind = vxhost::ScriptStep::Kind;

TEST(ScriptParse, ReportsTheFirstBadLineWithFileLineAndReason)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"jump 3", "s.vxs:1: unknown command 'jump'"},
        {"# intro\n\nwait 2\nwait", "s.vxs:4: wait takes 1 argument: wait N"},
        {"wait -1", "s.vxs:1: '-1' is not a frame count (a whole number from 0 to 5184000)"},
        // The file's bytes are escaped before they reach a terminal: this one would clear the screen.
        {"wait \x1B[2J", "s.vxs:1: '\\x1B[2J' is not a frame count (a whole number from 0 to 5184000)"},
        {"\x1B]0;x\x07 1", "s.vxs:1: unknown command '\\x1B]0;x\\x07'"},
        {"wait 1.5", "s.vxs:1: '1.5' is not a frame count (a whole number from 0 to 5184000)"},
        {"touch-down 10", "s.vxs:1: touch-down takes 2 arguments: touch-down X Y"},
        {"touch-move 10 y", "s.vxs:1: 'y' is not a number"},
        {"touch-up 1 nan", "s.vxs:1: 'nan' is not a number"},
        {"drag 0 0 10 10", "s.vxs:1: drag takes 5 arguments: drag X1 Y1 X2 Y2 N"},
        {"drag 0 0 10 10 0", "s.vxs:1: drag needs at least 1 frame"},
        {"drag 0 0 10 10 2.5", "s.vxs:1: '2.5' is not a frame count (a whole number from 0 to 5184000)"},
        {"tap", "s.vxs:1: tap takes 2 arguments: tap X Y or tap NAME"},
        {"tap 1 2 3", "s.vxs:1: tap takes 2 arguments: tap X Y or tap NAME"},
        {"tap 1 x", "s.vxs:1: 'x' is not a number"},
        {"tap 1 1e30", "s.vxs:1: '1e30' is not a position (a number within 1000000000 of 0)"},
        {"drag 0 0 -2e9 1 5", "s.vxs:1: '-2e9' is not a position (a number within 1000000000 of 0)"},
        {"key", "s.vxs:1: key takes 1 argument: key NAME"},
        {"focus-lost now", "s.vxs:1: focus-lost takes 0 arguments: focus-lost"},
        {"key warp", "s.vxs:1: unknown key 'warp'"},
        {"dump", "s.vxs:1: dump takes 1 argument: dump PATH"},
        {"screenshot a.png b.png", "s.vxs:1: screenshot takes 1 argument: screenshot PATH"},
        {"expect", "s.vxs:1: expect needs a subject: scene, node, frames or one the game adds"},
        {"expect weather sunny", "s.vxs:1: unknown expect subject 'weather'"},
        {"expect scene", "s.vxs:1: wrong number of arguments: expect scene NAME"},
        {"expect node ship", "s.vxs:1: wrong number of arguments: expect node NAME visible|hidden|exists|missing"},
        {"expect node ship shiny", "s.vxs:1: the state must be visible, hidden, exists or missing, not 'shiny'"},
        {"expect frames soon", "s.vxs:1: 'soon' is not a frame count (a whole number from 0 to 5184000)"},
        // Counts beyond a day of frames are refused, not waited for.
        {"wait 4294967296", "s.vxs:1: '4294967296' is not a frame count (a whole number from 0 to 5184000)"},
        {"wait-for 10", "s.vxs:1: wait-for takes a frame count and an expectation: wait-for N SUBJECT ..."},
        {"wait-for soon scene X", "s.vxs:1: 'soon' is not a frame count (a whole number from 0 to 5184000)"},
        {"wait-for 10 node ship shiny", "s.vxs:1: the state must be visible, hidden, exists or missing, not 'shiny'"},
        {"drag 0 0 1 1 5184001", "s.vxs:1: '5184001' is not a frame count (a whole number from 0 to 5184000)"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseScript(c.text, "s.vxs");
        // The whole text is compared, so a change to a command's usage line has to be made here as
        // well.
        EXPECT_EQ(parsed.error, c.error) << c.text;
        EXPECT_TRUE(parsed.script.steps.empty()) << c.text;
    }
}

TEST(ScriptParse, CommentsAndBlankLinesAreSkippedAndStepsKeepTheirLines)
{
    const auto parsed = parseScript("# a comment\n\n   \nwait 3  # settle\r\ntap 10 20\nkey space\n", "s.vxs");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const auto& steps = parsed.script.steps;
    // The tap and the key each become press, wait and release, and all three carry the line they
    // came from, so a failure while running can point back to the script.
    const std::vector<std::pair<Kind, int>> expected = {
        {Kind::Wait, 4},    {Kind::TouchDown, 5}, {Kind::Wait, 5},  {Kind::TouchUp, 5},
        {Kind::KeyDown, 6}, {Kind::Wait, 6},      {Kind::KeyUp, 6},
    };
    // Fatal, because the loop indexes expected by the size of steps and would read past its end if
    // there were more steps.
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].kind, expected[i].first) << i;
        EXPECT_EQ(steps[i].line, expected[i].second) << i;
    }
    EXPECT_EQ(steps[0].frames, 3u);
    EXPECT_EQ(steps[1].point, (vx::Point{10, 20}));
}

TEST(ScriptParse, ABomIsSkippedAndALongDragIsOneStep)
{
    // The first three bytes are the UTF-8 byte order mark; left in place, they would become part
    // of the word "wait" and make it an unknown command. A hex escape in C++ runs on for as long
    // as hex digits follow, so this literal relies on "w" not being one.
    const auto parsed = parseScript("\xEF\xBB\xBFwait 2\ndrag 0 0 480 800 5184000\nwait 5184000\n", "s.vxs");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const auto& steps = parsed.script.steps;
    ASSERT_EQ(steps.size(), 3u) << "a drag is not expanded while the script is read";
    EXPECT_EQ(steps[0].kind, Kind::Wait);
    EXPECT_EQ(steps[1].kind, Kind::Drag);
    // This is the largest count allowed. One step per frame would mean more than five million
    // steps in memory for a single line.
    EXPECT_EQ(steps[1].frames, 5184000u);
    EXPECT_EQ(steps[1].to, (vx::Point{480, 800}));
}

TEST(ScriptParse, RegisteredExpectSubjectsAreCheckedAtParseTime)
{
    vxhost::ExpectSubject score;
    score.usage = "expect score N";
    score.minArgs = score.maxArgs = 1;
    // Runs while the script is parsed; an empty string accepts the arguments and other text
    // becomes the error after file and line. args[0] can be read because a wrong number of
    // arguments is reported with the usage line instead.
    score.validate = [](const std::vector<std::string>& args) {
        return args[0] == "lots" ? std::string("'lots' is not a score") : std::string{};
    };
    // Not called in this test, since parsing alone does not evaluate an expectation.
    score.check = [](const std::vector<std::string>&) { return std::string{}; };
    vxhost::registerExpectSubject("score", score);

    EXPECT_TRUE(parseScript("expect score 100", "s.vxs").ok());
    EXPECT_EQ(parseScript("expect score lots", "s.vxs").error, "s.vxs:1: 'lots' is not a score");
    EXPECT_EQ(parseScript("expect score", "s.vxs").error, "s.vxs:1: wrong number of arguments: expect score N");

    vxhost::unregisterExpectSubject("score");
    // Subjects are looked up anew at each parse, so text that was accepted above is refused once
    // its subject is gone.
    EXPECT_EQ(parseScript("expect score 100", "s.vxs").error, "s.vxs:1: unknown expect subject 'score'");
}

TEST(ScriptParse, AnUnreadableFileNamesTheFile)
{
    const auto parsed = vxhost::loadScript("/nonexistent/run.vxs");
    // rfind with position 0 can match only at the very start, which makes this a prefix test; the
    // reason after the prefix is left open.
    EXPECT_EQ(parsed.error.rfind("/nonexistent/run.vxs: cannot read the script: ", 0), 0u) << parsed.error;
    // Looked at before it is opened or read: a FIFO would hang the start, /dev/zero never end.
    const std::string fifo = ::testing::TempDir() + "script-fifo-" + std::to_string(::getpid());
    // Fatal, because without the FIFO the next check would be looking at a missing file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(vxhost::loadScript(fifo).error, fifo + ": cannot read the script: is a FIFO, not a regular file");
    ::unlink(fifo.c_str());
    EXPECT_EQ(vxhost::loadScript("/dev/zero").error,
              "/dev/zero: cannot read the script: is a device, not a regular file");
}

} // namespace
