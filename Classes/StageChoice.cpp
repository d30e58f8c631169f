/*
 * Converts a stage choice to and from its colon-separated text. parse() cuts the text into three
 * numbers, then checks their ranges together through isValid(), so a caller gets a complete valid
 * choice or nothing.
 */
#include "StageChoice.hpp"

#include <charconv>

namespace {

bool inRange(int value, int count) { return value >= 0 && value < count; }

// A whole number and nothing else (no sign, no spaces).
std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Empty text, a number too large for int and trailing characters, as in "3x", all give no
    // value.
    if (text.empty() || text.front() == '+' || ec != std::errc{} || ptr != end)
        return std::nullopt;
    return value;
}

std::string range(const char* name, int count) { return std::string(name) + " 0-" + std::to_string(count - 1); }

} // namespace

bool StageChoice::isValid() const
{
    return inRange(chapter, kChapterCount) && inRange(level, kLevelCount) && inRange(difficulty, kDifficultyCount);
}

std::optional<StageChoice> StageChoice::parse(std::string_view text)
{
    int parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The last part takes all that remains, so "1:2:0:5" fails on "0:5".
        const size_t end = i < 2 ? text.find(':') : text.size();
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::optional<int> n = wholeNumber(text.substr(0, end));
        if (!n)
            return std::nullopt;
        parts[i] = *n;
        // Drops the part and its colon: "1:4:2" becomes "4:2", then "2".
        text.remove_prefix(i < 2 ? end + 1 : end);
    }
    const StageChoice choice{parts[0], parts[1], parts[2]};
    if (!choice.isValid())
        return std::nullopt;
    return choice;
}

std::string StageChoice::toString() const
{
    return std::to_string(chapter) + ":" + std::to_string(level) + ":" + std::to_string(difficulty);
}

std::string StageChoice::describeRanges()
{
    // Built from the counts, so the text follows them: 5 levels print as "level 0-4".
    return range("chapter", kChapterCount) + ", " + range("level", kLevelCount) + ", " +
           range("difficulty", kDifficultyCount);
}
