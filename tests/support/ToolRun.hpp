#pragma once
// Runs the built talvor the way a person would: a shell line, its standard
// output kept, its error output through a file, its exit status.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.hpp"

namespace vxtest {

struct ToolRun {
    int status = -1; // -1: the tool did not run or did not exit
    std::string out;
    std::string err;

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        size_t start = 0;
        for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
            result.push_back(out.substr(start, nl - start));
        return result;
    }
};

// `arguments` as a shell would split them; the error output goes to `errFile`.
inline ToolRun runTalvor(const std::string& arguments, const std::string& errFile)
{
    const std::string command = std::string(VEXARIS_BINARY_DIR) + "/bin/talvor " + arguments + " 2>" + errFile;
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (const auto err = vx::FileUtils::readFile(errFile))
        run.err.assign(err->begin(), err->end());
    return run;
}

} // namespace vxtest
