/*
 * Finds resources, reads files whole and settles on the writable directory. A resource name passes
 * through fullPathForFilename to a path, then through readFile and openForReading, which refuse
 * what is not a regular file of bounded size. Reads report their reason through an error string,
 * and getFileData is where it gets logged. The writable directory is not cached:
 * resolveWritablePath walks its candidates on each request and leaves the reason for a failure in
 * a mutable member that writablePathProblem returns.
 */
#include "engine/platform/FileUtils.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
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
bool isRegularFile(const std::string& path)
{
    // stat follows symbolic links, so a link to a regular file counts as one.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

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
    // An absolute name bypasses the search paths and is never joined to one of them.
    if (name.front() == '/')
        return isRegularFile(name) ? name : std::string{};
    for (const std::string& dir : m_searchPaths) {
        std::string candidate = joinPath(dir, name);
        if (isRegularFile(candidate))
            return candidate;
    }
    // The working directory is tried only while no search path is set; once there is one, a
    // relative name missing from all of them is not found.
    if (m_searchPaths.empty() && isRegularFile(name))
        return name;
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

void FileUtils::FileCloser::operator()(std::FILE* file) const noexcept
{
    if (file)
        std::fclose(file);
}

namespace {

// Empty for a regular file of at most `maxSize` bytes; else what it is instead.
std::string statProblem(const struct stat& st, uint64_t maxSize)
{
    if (S_ISDIR(st.st_mode))
        return "is a folder, not a file";
    if (S_ISFIFO(st.st_mode))
        return "is a FIFO, not a regular file";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return "is a device, not a regular file";
    if (S_ISSOCK(st.st_mode))
        return "is a socket, not a regular file";
    if (!S_ISREG(st.st_mode))
        return "is not a regular file";
    // The sign is tested before the cast, which would turn a negative size into a huge one. A file
    // of exactly `maxSize` bytes passes.
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxSize)
        return "is " + std::to_string(st.st_size) + " bytes, more than the limit of " + std::to_string(maxSize);
    return {};
}

} // namespace

std::string FileUtils::readableFileProblem(const std::string& path, uint64_t maxSize)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::strerror(errno);
    return statProblem(st, maxSize);
}

FileUtils::ReadHandle FileUtils::openForReading(const std::string& path, uint64_t maxSize, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return ReadHandle{};
    };
    ++s_filesOpened;
    // Looked at before the open: opening a device can have effects of its own.
    if (std::string why = readableFileProblem(path, maxSize); !why.empty())
        return fail(why);
    // Non-blocking, so a FIFO swapped in after the look does not hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(std::strerror(errno));
    // fstat describes the file that was really opened, whatever the path names by now, so type and
    // size are judged a second time here.
    struct stat st {};
    std::string why = ::fstat(fd, &st) != 0 ? std::strerror(errno) : statProblem(st, maxSize);
    // O_NONBLOCK was wanted for the open alone; it is cleared so that reads through the handle are
    // ordinary blocking ones.
    if (why.empty() && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        why = std::strerror(errno);
    // On success the stream owns the descriptor, and fclose closes both. On failure the descriptor
    // is still ours and has to be closed by hand.
    std::FILE* file = why.empty() ? ::fdopen(fd, "rb") : nullptr;
    if (!file) {
        // errno is copied before the close below, which may overwrite it. A reason found earlier
        // is kept, as fdopen was then not tried.
        if (why.empty())
            why = std::strerror(errno);
        ::close(fd);
        return fail(why);
    }
    return ReadHandle(file);
}

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& path, std::string* error, uint64_t maxSize)
{
    const ReadHandle file = openForReading(path, maxSize, error);
    if (!file)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fileno(file.get()), &st) != 0) {
        if (error)
            *error = std::strerror(errno);
        return std::nullopt;
    }
    // The buffer takes the size the file has now. If the file shrinks before the read ends, the
    // call fails as a short read; bytes appended later are left out.
    std::vector<uint8_t> data(static_cast<size_t>(st.st_size));
    // An empty file skips fread, since data() of an empty vector may be null, and gives an empty
    // vector rather than nullopt.
    const size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), file.get());
    if (got != data.size()) {
        if (error)
            *error = "short read";
        return std::nullopt;
    }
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
    // Bytes are copied as they are, embedded zeros included, with no change of encoding or line
    // ends.
    return std::string(data->begin(), data->end());
}

// Only stored here; the directory is created and tested when the writable path is next resolved.
// An empty string counts as no choice.
void FileUtils::setWritablePath(const std::string& dir) { m_writableOverride = dir; }

namespace {

// Empty when `dir` is, or could be made, a directory this process can write
// into; else the system's reason.
std::string unusableReason(const std::string& dir)
{
    // Every look-up takes an error code: a symlink loop, a name too long or a
    // folder that may not be searched is a reason, not an exception.
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::error_code lookup;
    // The reason for a failed creation comes first, as it says most; the look-up's own error is
    // next, and the fixed text serves when neither call reported one.
    if (!fs::is_directory(dir, lookup))
        return ec ? ec.message() : lookup ? lookup.message() : "not a directory";
    // Making a file in a directory needs search permission as well as write permission.
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    return {};
}

// `dir` must not be empty, as back() is undefined then; the caller skips empty candidates first.
std::string withSlash(std::string dir) { return dir.back() == '/' ? dir : dir + '/'; }

bool isAbsolute(const char* path) { return path && path[0] == '/'; }

// $HOME when it is absolute, else the user's entry in the password database;
// empty when neither names a folder (never the working directory).
std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    if (isAbsolute(home))
        return home;
    const struct passwd* entry = ::getpwuid(::getuid());
    return entry && isAbsolute(entry->pw_dir) ? entry->pw_dir : "";
}

} // namespace

std::string FileUtils::getWritablePath() const { return resolveWritablePath(false); }

// Returns the first usable candidate in order of precedence. `quiet` silences the log only:
// folders are still created and m_writableProblem is still updated.
std::string FileUtils::resolveWritablePath(bool quiet) const
{
    struct Candidate {
        const char* source;
        std::string dir;
        bool chosen;         // named by the user: never replaced by another
        const char* refusal; // refused before it is looked at, or null
    };
    const char* env = std::getenv("VEXARIS_DATA_DIR");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string home = homeFolder();
    // The convention: a relative $XDG_DATA_HOME is invalid and ignored.
    const bool xdgSet = xdg && *xdg;
    const Candidate candidates[] = {
        {"--data-dir", m_writableOverride, true, nullptr},
        {"$VEXARIS_DATA_DIR", env ? env : "", true, nullptr},
        {"$XDG_DATA_HOME", xdgSet ? joinPath(xdg, "vexaris") : "", false,
         xdgSet && !isAbsolute(xdg) ? "not an absolute path" : nullptr},
        {"$HOME", home.empty() ? "" : joinPath(home, ".local/share/vexaris"), false, nullptr},
    };
    std::string skipped;
    for (const Candidate& c : candidates) {
        // A variable that is set but empty is treated like one that is unset.
        if (c.dir.empty())
            continue;
        // A refusal is taken before unusableReason runs, because that call would create the
        // folder. With $XDG_DATA_HOME set to "data", no "data/vexaris" appears under the working
        // directory, and the walk goes on to $HOME.
        const std::string why = c.refusal ? c.refusal : unusableReason(c.dir);
        if (why.empty()) {
            m_writableProblem.clear();
            // The warning is repeated only when its text changes. A quiet call does not record it,
            // so the next call that may log still gives it.
            if (!quiet && !skipped.empty() && skipped != m_fallbackLogged) {
                VX_LOG_WARN("FileUtils: %s; using %s", skipped.c_str(), c.dir.c_str());
                m_fallbackLogged = skipped;
            }
            return withSlash(c.dir);
        }
        const std::string problem = "the writable directory " + c.dir + " (" + c.source + ") cannot be used: " + why;
        // A directory the user named ends the walk here, even if a later candidate would work.
        if (c.chosen) {
            m_writableProblem = problem;
            if (!quiet)
                VX_LOG_ERROR("FileUtils: %s", problem.c_str());
            return {};
        }
        // Only the first problem is kept, the one with the preferred candidate; it is reported if
        // the later ones fail too.
        if (skipped.empty())
            skipped = problem;
    }
    if (skipped.empty())
        skipped = home.empty() ? "no writable directory: $HOME is not set and the user has no home folder"
                               : "no writable directory is set";
    m_writableProblem = skipped;
    if (!quiet)
        VX_LOG_ERROR("FileUtils: %s", m_writableProblem.c_str());
    return {};
}

std::string FileUtils::writablePathProblem() const
{
    // Run for its effect on m_writableProblem, which it clears on success, so the answer reflects
    // the disk as it is now.
    resolveWritablePath(true);
    return m_writableProblem;
}

} // namespace vx
