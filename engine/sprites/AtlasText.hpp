#pragma once
// Strict readers for the brace-and-comma texts of atlas files: "{x,y}" and
// "{{x,y},{w,h}}". Anything else (missing braces, extra numbers, junk after
// a number) is refused, so a malformed atlas is reported instead of read
// as zeros.
#include <optional>
#include <string>

#include "engine/math/Types.hpp"

namespace vx {

std::optional<Point> parsePointText(const std::string& text);
std::optional<Size> parseSizeText(const std::string& text);
std::optional<Rect> parseRectText(const std::string& text);
// A whole-string number ("12", "-0.5"); nothing for junk or an empty text.
std::optional<float> parseNumberText(const std::string& text);

} // namespace vx
