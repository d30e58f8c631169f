// The stage choice read from "C:L:D": what is taken, what is refused, and
// the one description of the ranges that messages and help print.
#include <gtest/gtest.h>

#include "StageChoice.hpp"

namespace {

// An empty `expected` means that the text must be refused.
struct ParseCase {
    const char* text;
    std::optional<StageChoice> expected;
};

// The test framework finds this by the argument's type, so it must share a namespace with
// ParseCase. Failures then show the text in quotes, which keeps leading spaces and an empty text
// visible.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class StageChoiceParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StageChoiceParse, TakesThreeNumbersInTheirRangesOnly)
{
    const ParseCase& c = GetParam();
    EXPECT_EQ(StageChoice::parse(c.text), c.expected);
}

// 2:4:2 is the top of the ranges, and 3, 5 and 3 go one past in each place. Signs, spaces, and
// missing, extra or empty parts are refused too. The eleven-digit number exceeds 32 bits and must
// not wrap into range.
INSTANTIATE_TEST_SUITE_P(Texts, StageChoiceParse,
                         ::testing::Values(ParseCase{"0:0:0", StageChoice{0, 0, 0}},
                                           ParseCase{"2:4:2", StageChoice{2, 4, 2}},
                                           ParseCase{"1:3:0", StageChoice{1, 3, 0}}, ParseCase{"3:0:0", std::nullopt},
                                           ParseCase{"0:5:0", std::nullopt}, ParseCase{"0:0:3", std::nullopt},
                                           ParseCase{"-1:0:0", std::nullopt}, ParseCase{"+1:0:0", std::nullopt},
                                           ParseCase{"1:2", std::nullopt}, ParseCase{"1:2:0:0", std::nullopt},
                                           ParseCase{"1::0", std::nullopt}, ParseCase{" 1:2:0", std::nullopt},
                                           ParseCase{"", std::nullopt}, ParseCase{"99999999999:0:0", std::nullopt}));

TEST(StageChoice, WritesWhatItReadsAndDescribesItsRanges)
{
    const StageChoice choice{1, 3, 2};
    EXPECT_EQ(choice.toString(), "1:3:2");
    EXPECT_EQ(StageChoice::parse(choice.toString()), choice);
    EXPECT_EQ(StageChoice::describeRanges(), "chapter 0-2, level 0-4, difficulty 0-2");
    // 3 chapters x 5 levels x 3 difficulties, so a change to a range changes this too.
    EXPECT_EQ(StageChoice::kStageCount, 45);
}

} // namespace
