#pragma once
// UTF-8 checks for text read from files: names in binary content files are
// meant to be UTF-8, but a damaged file holds any bytes, and a JSON writer
// refuses (throws on) text that is not UTF-8.
#include <string>
#include <string_view>

namespace vx {

// Well-formed UTF-8: no stray continuation byte, no cut sequence, no
// overlong form, no surrogate, nothing past U+10FFFF.
bool isValidUtf8(std::string_view text);
// `text` with each byte that does not start a well-formed sequence replaced
// by U+FFFD; well-formed text comes back unchanged.
std::string replaceInvalidUtf8(std::string_view text);

} // namespace vx
