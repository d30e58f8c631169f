/*
 * Turns text into numbers with std::from_chars, which neither skips spaces nor consults the
 * locale. One template insists that the entire text is used up, the public parsers add their own
 * limits, and a refusal is an empty optional.
 */
#include "host/common/TextParse.hpp"

#include <charconv>
#include <cmath>

namespace vxhost {

namespace {
template <class T>
std::optional<T> parseWhole(std::string_view text)
{
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // For "12a" the value is 12 but ptr stops at the "a", so the text is refused; a number too
    // large for T sets ec.
    if (ec != std::errc{} || ptr != end)
        return std::nullopt;
    return value;
}
} // namespace

std::optional<unsigned long> parseCount(std::string_view text)
{
    // The sign is refused on its own because "-0" would otherwise pass as 0.
    if (!text.empty() && text.front() == '-')
        return std::nullopt;
    const auto value = parseWhole<long>(text);
    if (!value)
        return std::nullopt;
    return static_cast<unsigned long>(*value);
}

std::optional<unsigned long> parseFrameCount(std::string_view text)
{
    const auto value = parseCount(text);
    if (!value || *value > kMaxFrameCount)
        return std::nullopt;
    return value;
}

std::optional<long> parseInteger(std::string_view text) { return parseWhole<long>(text); }

std::optional<float> parseNumber(std::string_view text)
{
    const auto value = parseWhole<float>(text);
    // from_chars also accepts "inf" and "nan", which are filtered out here.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

} // namespace vxhost
