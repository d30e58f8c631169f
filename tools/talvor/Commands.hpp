#pragma once
// The talvor subcommands. Each lives in its own source; main dispatches.
// Exit status: 0 success, 1 problems found (lint) or a failed check, 2 a
// missing or unreadable file or bad arguments.
#include <string>
#include <vector>

namespace talvor {

using Args = std::vector<std::string>;

// The resource tree the build assembles beside this tool (<bin>/../resources);
// empty when the tool's own path cannot be read.
std::string shippedResourceTree();
// Makes `tree` the one place files are searched; the one-line reason when it
// lacks `sheet` (the `what` sprite sheet the command needs), else empty.
std::string useResourceTree(const std::string& tree, const std::string& what, const char* sheet);

int runDump(const Args& args);
int runBuild(const Args& args);
int runSave(const Args& args);
int runLint(const Args& args);
int runPreview(const Args& args);
int runMap(const Args& args);

} // namespace talvor
