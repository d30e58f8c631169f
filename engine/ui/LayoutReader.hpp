#pragma once
// Reads a screen layout: a JSON widget tree (format in docs/layouts.md),
// files named like "UI/UIGaming.ExportJson", found through the file utilities.
#include <string>

#include "engine/ui/Widget.hpp"

namespace vx::ui {

// Deeper trees are refused: no screen comes near it, and a hostile file must
// not run the builder out of stack.
constexpr int kMaxLayoutDepth = 32;

// The root widget (autoreleased), or null with one log line naming the file
// and the reason: missing or unreadable file, malformed JSON, a field of the
// wrong type, a missing required field, an unknown kind, or a tree deeper
// than kMaxLayoutDepth. Unknown keys are ignored. A picture that cannot be
// found logs one line and its widget stays without it; the load goes on.
Widget* loadLayout(const std::string& path);
// The same from text already in memory; `sourceName` names it in the log.
Widget* loadLayoutFromText(const std::string& text, const std::string& sourceName);

} // namespace vx::ui
