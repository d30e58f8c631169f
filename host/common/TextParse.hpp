#pragma once
// Strict number parsing for the command line and the scripts: the whole text
// must be the number, nothing before or after it.
#include <optional>
#include <string_view>

namespace vxhost {

// The most frames a script's count or --frames may ask for: a day of play.
// Larger counts are typing mistakes, not runs anyone waits for.
constexpr unsigned long kMaxFrameCount = 60UL * 60 * 60 * 24;

// A whole number in [0, 2^63): digits only.
std::optional<unsigned long> parseCount(std::string_view text);
// A count of frames: a whole number in [0, kMaxFrameCount].
std::optional<unsigned long> parseFrameCount(std::string_view text);
// A signed whole number.
std::optional<long> parseInteger(std::string_view text);
// A finite decimal number ("12", "-3.5", "1e2").
std::optional<float> parseNumber(std::string_view text);

} // namespace vxhost
