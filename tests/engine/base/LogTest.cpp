// The log, the assertion's exact lines, and the random source with its clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "support/LogCapture.hpp"

namespace {

TEST(Log, AssertLogsTheMessageThenTheSourceFunctionAndLineAndGoesOn)
{
    vxtest::LogCapture log;
    bool after = false;
    // Holds the line number of the assertion, so the VX_ASSERT must stay directly below; even a
    // comment put between them would make the last check fail.
    const int line = __LINE__ + 1;
    VX_ASSERT(1 + 1 == 3, "arithmetic is broken");
    after = true;
    VX_ASSERT(true, "never logged");
    EXPECT_TRUE(after);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].text, "Assert failed: arithmetic is broken");
    EXPECT_EQ(log.lines[0].level, vx::LogLevel::Error);
    EXPECT_EQ(log.lines[1].level, vx::LogLevel::Error);
    // TestBody is the function into which GoogleTest puts the code of a TEST.
    EXPECT_EQ(log.lines[1].text, "tests/engine/base/LogTest function:TestBody line:" + std::to_string(line));
}

TEST(Log, SourcePathOfDropsTheRootAndTheExtension)
{
    // The path is kept from its outermost known folder on, so "tests/engine/LogTest.cpp" does not
    // shrink to "engine/LogTest". The dot in "some.dir/file" belongs to a folder and is not taken
    // for an extension.
    const struct {
        const char* in;
        const char* out;
    } table[] = {
        {"Classes/StageScene.cpp", "Classes/StageScene"},
        {"/home/ci/src/vexaris/Classes/StageScene.cpp", "Classes/StageScene"},
        {"engine/base/Ref.cpp", "engine/base/Ref"},
        {"/x/y/engine/scene/Node.hpp", "engine/scene/Node"},
        {"Classes/extension/io/IOHelper.cpp", "Classes/extension/io/IOHelper"},
        {"tests/engine/LogTest.cpp", "tests/engine/LogTest"},
        {"/ci/checkout/tests/engine/LogTest.cpp", "tests/engine/LogTest"},
        {"/ci/checkout/tests/support/LogCapture.hpp", "tests/support/LogCapture"},
        {"some.dir/file", "some.dir/file"},
        {"noext", "noext"},
        {"", ""},
    };
    for (const auto& row : table)
        EXPECT_EQ(vx::sourcePathOf(row.in), row.out) << row.in;
    // A null path gives an empty string and is not read.
    EXPECT_EQ(vx::sourcePathOf(nullptr), "");
}

TEST(Log, MessagesArePrintfFormattedAndLevelled)
{
    vxtest::LogCapture log;
    VX_LOG_WARN("%s has %d lives", "fighter", 3);
    VX_LOG_DEBUG("debug %.1f", 0.5);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].text, "fighter has 3 lives");
    EXPECT_EQ(log.lines[0].level, vx::LogLevel::Warning);
    EXPECT_EQ(log.lines[1].text, "debug 0.5");
    EXPECT_EQ(log.lines[1].level, vx::LogLevel::Debug);
}

// A fault met at every frame cannot flood the log: a text is printed once,
// then at its 10th, 100th... time with the count; other texts are not held
// back by it, and texts beyond those remembered are printed every time.
TEST(Log, RepeatsArePrintedOnceThenAtEveryPowerOfTen)
{
    // admit() returns the line to print, or an empty string when the text is held back.
    vx::LogRepeats repeats;
    std::vector<std::string> printed;
    // Each text is admitted 1000 times, and its own count lets it through at 1, 10, 100 and 1000.
    // That makes 8 lines out of 2000 calls, and the alternation shows that the counts are
    // separate.
    for (int i = 0; i < 1000; ++i) {
        for (const char* text : {"Assert failed: frame cannot be null!", "SpriteFrameCache: frame not found: b.png"})
            if (std::string line = repeats.admit(text); !line.empty())
                printed.push_back(line);
    }
    EXPECT_EQ(printed, (std::vector<std::string>{
                           "Assert failed: frame cannot be null!",
                           "SpriteFrameCache: frame not found: b.png",
                           "(10 times so far) Assert failed: frame cannot be null!",
                           "(10 times so far) SpriteFrameCache: frame not found: b.png",
                           "(100 times so far) Assert failed: frame cannot be null!",
                           "(100 times so far) SpriteFrameCache: frame not found: b.png",
                           "(1000 times so far) Assert failed: frame cannot be null!",
                           "(1000 times so far) SpriteFrameCache: frame not found: b.png",
                       }));

    vx::LogRepeats full;
    // Fills the memory to its limit, so "one more" finds no room and is never counted. "text 7" is
    // inside, and its second appearance is held back.
    for (size_t i = 0; i < vx::LogRepeats::kRemembered; ++i)
        full.admit("text " + std::to_string(i));
    EXPECT_EQ(full.admit("one more"), "one more");
    EXPECT_EQ(full.admit("one more"), "one more") << "not remembered: printed again";
    EXPECT_EQ(full.admit("text 7"), "") << "remembered: held back";
}

TEST(Random, AFixedClockMakesClockSeedingReproducible)
{
    vx::Clock::fix({1700000000, 123456});
    EXPECT_TRUE(vx::Clock::isFixed());
    EXPECT_EQ(vx::Clock::now().seconds, 1700000000);
    vx::seedRandomFromClock();
    // The declarators are evaluated from left to right, so a1 is the first draw after seeding and
    // a2 the second.
    const long a1 = vx::random31(), a2 = vx::random31();
    vx::seedRandomFromClock();
    EXPECT_EQ(vx::random31(), a1);
    EXPECT_EQ(vx::random31(), a2);
    vx::seedRandom(1700000000 + 123456);
    EXPECT_EQ(vx::random31(), a1) << "the seed is seconds + microseconds";
    // The clock is shared by the whole process, and left fixed it would stand still for later
    // tests too.
    vx::Clock::unfix();
    EXPECT_FALSE(vx::Clock::isFixed());
}

TEST(Random, DrawsTheSameNumbersAsTheCLibrarysLrand48ForEverySeed)
{
    // Saved games and replays hold seeds that were drawn through lrand48.
    const long seeds[] = {
        0, 1, 1234, -1, 1700123456, std::numeric_limits<long>::max(), std::numeric_limits<long>::min(), (5L << 32) + 7};
    // srand48 uses only the low 32 bits of its seed, so (5L << 32) + 7 has to draw the same
    // numbers as 7. The extreme values and -1 check the same cut on large and negative seeds.
    for (const long seed : seeds) {
        srand48(seed);
        vx::seedRandom(seed);
        // The two generators are drawn in turn, so they must not share state: a common one would
        // advance twice in each round.
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(vx::random31(), lrand48()) << "seed " << seed << ", draw " << i;
    }
}

TEST(Random, Random01IsInTheHalfOpenUnitInterval)
{
    vx::seedRandom(42);
    double lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        const double u = vx::random01();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    // About 100 of the 100000 draws should fall below 0.001 and as many above 0.999, so a range
    // squeezed at either end would show.
    EXPECT_LT(lo, 0.001);
    EXPECT_GT(hi, 0.999);
    // Seeding again before each draw makes both functions use the first number of the sequence.
    // The largest draw, 2147483647, divided by 2^31 stays just below 1, which keeps the interval
    // open at the top.
    vx::seedRandom(42);
    const long r = vx::random31();
    vx::seedRandom(42);
    EXPECT_DOUBLE_EQ(vx::random01(), static_cast<double>(r) / 2147483648.0) << "u = lrand48() * 2^-31";
}

} // namespace
