#pragma once
// Text from a file, made safe for a terminal before it is shown in a message.
//
// A script, a replay or a level can hold any bytes; echoed raw, an escape
// sequence in one can move the cursor, retitle the window or hide the rest of
// the line. printableText keeps well-formed UTF-8 that prints (and the tab),
// and writes every other byte as \xNN: the C0 controls (newline and escape
// included), DEL, the C1 controls, and bytes that are not UTF-8.
#include <string>
#include <string_view>

namespace vx {

std::string printableText(std::string_view text);

} // namespace vx
