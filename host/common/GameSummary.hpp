#pragma once
// The game's words on the headless summary line: what a person wants to
// know when a run ends.
#include <string>

namespace vxhost {

// "stage=C:L:D cleared|failed|playing score=N money=N save=PATH": the stage
// part only when a stage was played or is running; "save=none" when the run
// ended before loading read the record (nothing is saved then).
std::string gameSummary();

} // namespace vxhost
