#include "host/common/HostSetup.hpp"

#include <filesystem>
#include <system_error>

#include "engine/base/Random.hpp"
#include "engine/platform/FileUtils.hpp"

namespace vxhost {

namespace fs = std::filesystem;

std::string executablePath()
{
    std::error_code ec;
    const fs::path path = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string{} : path.string();
}

std::vector<std::string> resourceSearchPaths(const Options& options, const std::string& executable,
                                             const std::string& workingDirectory)
{
    std::vector<std::string> paths;
    if (!options.resourcesDir.empty())
        paths.push_back(options.resourcesDir);
    if (!executable.empty()) {
        // A build tree keeps bin/ beside resources/; an install keeps bin/ beside share/vexaris/.
        const fs::path prefix = fs::path(executable).parent_path().parent_path();
        paths.push_back((prefix / "resources").string());
        paths.push_back((prefix / "share" / "vexaris").string());
    }
    if (!workingDirectory.empty())
        paths.push_back(workingDirectory);
    return paths;
}

std::string resourcesProblem(const Options& options)
{
    if (options.resourcesDir.empty())
        return {};
    std::error_code ec;
    if (fs::is_directory(options.resourcesDir, ec))
        return {};
    const char* why = fs::exists(options.resourcesDir, ec) ? "not a folder" : "no such folder";
    return "--resources " + options.resourcesDir + ": " + why;
}

void applyHostOptions(const Options& options)
{
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    vx::FileUtils& files = vx::FileUtils::shared();
    files.setSearchPaths(resourceSearchPaths(options, executablePath(), ec ? std::string{} : cwd.string()));
    if (!options.dataDir.empty())
        files.setWritablePath(options.dataDir);
    if (options.seed)
        vx::Clock::fix({*options.seed, 0});
    vx::seedRandomFromClock();
}

} // namespace vxhost
