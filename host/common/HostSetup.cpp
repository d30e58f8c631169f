/*
 * Turns parsed options into process-wide settings and checks the paths they name before a run
 * depends on them. Applying the options sets the search paths, the writable directory and the
 * clock on shared objects; the output check then reads that writable directory back to find the
 * files it must protect. The checks return a line of text, empty when all is well, and ask the
 * file system through error codes instead of exceptions.
 */
#include "host/common/HostSetup.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "PlayerDatas.hpp"
#include "RecordStore.hpp"

#include "engine/base/Random.hpp"
#include "engine/platform/FileUtils.hpp"
#include "host/common/Settings.hpp"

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
        // For /opt/game/bin/vexaris the prefix is /opt/game, so these two add /opt/game/resources
        // and /opt/game/share/vexaris. Neither is tested for existence here.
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

namespace {

// The writable directory's files that the game keeps: an output must not replace them.
std::vector<std::string> keptFiles()
{
    const std::string dir = vx::FileUtils::shared().getWritablePath();
    if (dir.empty())
        return {};
    // The names are appended without a separator, so the writable path has to end in one.
    return {dir + PlayerDatas::kRecordName + RecordStore::kSuffix, dir + kSettingsFile};
}

std::string outputProblem(const std::string& path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status))
        return "is a folder";
    // The comparison is of the files themselves, not of their spelling, so a relative path or a
    // link that leads to the save is caught as well.
    for (const std::string& kept : keptFiles())
        if (fs::exists(status) && fs::equivalent(path, kept, ec))
            return "is the game's own " + fs::path(kept).filename().string() + " (" + kept +
                   "), which it would overwrite";
    // A bare name such as "a.json" has an empty parent, which stands for the current directory.
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? "." : parent.string();
    if (!fs::is_directory(folder, ec))
        return "the folder " + folder + " does not exist";
    // The file is replaced through a temporary file beside it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder " + folder + " cannot be written: " + std::strerror(errno);
    return {};
}

} // namespace

std::string outputsProblem(const Options& options)
{
    // Unset options read as empty text and are skipped; the first problem found is the one
    // reported.
    for (const char* option : {"state-out", "record"}) {
        const std::string path = options.text(option);
        if (path.empty())
            continue;
        if (const std::string why = outputProblem(path); !why.empty())
            return std::string("--") + option + " " + path + ": " + why;
    }
    for (const ScreenshotRequest& shot : options.screenshots)
        if (const std::string why = outputProblem(shot.path); !why.empty())
            return "--screenshot " + std::to_string(shot.frame) + ":" + shot.path + ": " + why;
    return {};
}

void applyHostOptions(const Options& options)
{
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    vx::FileUtils& files = vx::FileUtils::shared();
    files.setSearchPaths(resourceSearchPaths(options, executablePath(), ec ? std::string{} : cwd.string()));
    if (!options.dataDir.empty())
        files.setWritablePath(options.dataDir);
    // The clock has to be fixed before the generator is seeded from it, or --seed would have no
    // effect on the random numbers. With --seed 42 the clock stands at {42, 0}.
    if (options.seed)
        vx::Clock::fix({*options.seed, 0});
    vx::seedRandomFromClock();
}

} // namespace vxhost
