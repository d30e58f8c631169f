/*
 * Finds resources along an ordered list of directories, reads whole files into memory and picks
 * the directory for saved data. Look-ups by name go through fullPathForFilename(); getFileData()
 * hands its result to readFile(), and getStringFromFile() turns the same bytes into text. The
 * writable directory is worked out afresh at each request by resolveWritablePath(), which
 * getWritablePath() calls with logging and writablePathProblem() without. Both calls update the
 * stored problem text.
 */
#include "engine/platform/FileUtils.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.hpp"

namespace vx {

namespace fs = std::filesystem;

FileUtils& FileUtils::shared()
{
    static FileUtils utils;
    return utils;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { m_searchPaths = paths; }

void FileUtils::addSearchPath(const std::string& path, bool front)
{
    if (front)
        m_searchPaths.insert(m_searchPaths.begin(), path);
    else
        m_searchPaths.push_back(path);
}

namespace {
// stat follows symbolic links, so a link to a regular file counts, while a directory of the same
// name is passed over.
bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Both "maps" and "maps/" joined with "a.png" give "maps/a.png"; an empty directory leaves the
// name relative to the working directory.
std::string joinPath(const std::string& dir, const std::string& name)
{
    if (dir.empty())
        return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}
} // namespace

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty())
        return {};
    if (name.front() == '/')
        return isRegularFile(name) ? name : std::string{};
    for (const std::string& dir : m_searchPaths) {
        const std::string candidate = joinPath(dir, name);
        if (isRegularFile(candidate))
            return candidate;
    }
    // The working directory is tried only while no search path is set; after that it has to be
    // listed to be searched.
    if (m_searchPaths.empty() && isRegularFile(name))
        return name;
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& path, std::string* error)
{
    auto fail = [&](const std::string& why) -> std::optional<std::vector<uint8_t>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Counted before the open, so a failed open counts as well.
    ++s_filesOpened;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return fail(std::strerror(errno));
    struct stat st {};
    // Asks the open stream, not the path, so the file checked is the one that is read.
    if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return fail("not a regular file");
    }
    // Tested before the buffer is allocated; a file of exactly 256 MiB still passes.
    if (static_cast<uint64_t>(st.st_size) > kMaxFileSize) {
        std::fclose(f);
        return fail("file too large");
    }
    std::vector<uint8_t> data(static_cast<size_t>(st.st_size));
    // An empty file skips fread, as the vector's pointer may be null, and yields an empty vector,
    // not a failure.
    const size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), f);
    std::fclose(f);
    // A file that shrank since fstat ends up here; bytes added since then are not read.
    if (got != data.size())
        return fail("short read");
    return data;
}

std::optional<std::vector<uint8_t>> FileUtils::getFileData(const std::string& name) const
{
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        VX_LOG_ERROR("FileUtils: file not found: %s", name.c_str());
        return std::nullopt;
    }
    std::string why;
    auto data = readFile(path, &why);
    if (!data)
        VX_LOG_ERROR("FileUtils: cannot read %s: %s", path.c_str(), why.c_str());
    return data;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const
{
    auto data = getFileData(name);
    if (!data)
        return std::nullopt;
    return std::string(data->begin(), data->end());
}

void FileUtils::setWritablePath(const std::string& dir) { m_writableOverride = dir; }

namespace {

// Empty when `dir` is, or could be made, a directory this process can write
// into; else the system's reason.
std::string unusableReason(const std::string& dir)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Judged by what exists now, with ec only supplying the reason when no directory is there.
    if (!fs::is_directory(dir))
        return ec ? ec.message() : "not a directory";
    // Creating an entry in a directory takes both write and search permission.
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    return {};
}

// Needs a non-empty string for back(); the candidate loop skips empty ones before it gets here.
std::string withSlash(std::string dir) { return dir.back() == '/' ? dir : dir + '/'; }

} // namespace

std::string FileUtils::getWritablePath() const { return resolveWritablePath(false); }

// Takes the first usable candidate. If $XDG_DATA_HOME is /ro, which cannot be written, and $HOME
// is /home/u, then /ro/vexaris is skipped with a warning and the result is
// /home/u/.local/share/vexaris/.
std::string FileUtils::resolveWritablePath(bool quiet) const
{
    struct Candidate {
        const char* source;
        std::string dir;
        bool chosen; // named by the user: never replaced by another
    };
    const char* env = std::getenv("VEXARIS_DATA_DIR");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Unset variables become empty strings, since a std::string cannot be built from null. The
    // last entry is never empty: without $HOME it lies under the working directory.
    const Candidate candidates[] = {
        {"--data-dir", m_writableOverride, true},
        {"$VEXARIS_DATA_DIR", env ? env : "", true},
        {"$XDG_DATA_HOME", xdg && *xdg ? joinPath(xdg, "vexaris") : "", false},
        {"$HOME", joinPath(home && *home ? home : ".", ".local/share/vexaris"), false},
    };
    std::string skipped;
    for (const Candidate& c : candidates) {
        if (c.dir.empty())
            continue;
        const std::string why = unusableReason(c.dir);
        if (why.empty()) {
            m_writableProblem.clear();
            // A different problem is logged again. Quiet calls leave m_fallbackLogged alone, so
            // they do not use up the warning.
            if (!quiet && !skipped.empty() && skipped != m_fallbackLogged) {
                VX_LOG_WARN("FileUtils: %s; using %s", skipped.c_str(), c.dir.c_str());
                m_fallbackLogged = skipped;
            }
            return withSlash(c.dir);
        }
        const std::string problem = "the writable directory " + c.dir + " (" + c.source + ") cannot be used: " + why;
        if (c.chosen) {
            m_writableProblem = problem;
            if (!quiet)
                VX_LOG_ERROR("FileUtils: %s", problem.c_str());
            return {};
        }
        // The first problem is kept, so when both defaults fail the message names the preferred
        // one.
        if (skipped.empty())
            skipped = problem;
    }
    m_writableProblem = skipped.empty() ? "no writable directory is set" : skipped;
    if (!quiet)
        VX_LOG_ERROR("FileUtils: %s", m_writableProblem.c_str());
    return {};
}

std::string FileUtils::writablePathProblem() const
{
    // Runs the whole search for its effect on m_writableProblem, which may also create the
    // directory.
    resolveWritablePath(true);
    return m_writableProblem;
}

} // namespace vx
