#pragma once
// What every host does with the shared options before the application starts:
// the resource search paths, the writable directory and the clock.
#include <string>
#include <vector>

#include "host/common/Options.hpp"

namespace vxhost {

// The running executable (/proc/self/exe); empty when it cannot be read.
std::string executablePath();

// In order: --resources, <directory of the executable>/../resources (a build
// tree), <directory of the executable>/../share/vexaris (an install), the
// working directory.
std::vector<std::string> resourceSearchPaths(const Options& options, const std::string& executable,
                                             const std::string& workingDirectory);

// Empty when --resources is unset or names a folder; else one line saying
// what is wrong with it.
std::string resourcesProblem(const Options& options);

// Empty when the files the run will write (--state-out, --record, --screenshot) can be
// written; else one line naming the option, the file and why not: a folder,
// a folder that is missing or not writable, or one of the game's own files in
// the writable directory (the save, the settings), which the output would
// overwrite. Call after applyHostOptions.
std::string outputsProblem(const Options& options);

// Search paths, writable directory (--data-dir), the fixed clock (--seed),
// and the random generator seeded from that clock.
void applyHostOptions(const Options& options);

} // namespace vxhost
