/*
 * Builds the new contents in a locked temporary file next to the target, then renames it into
 * place. The constructor leaves an open stream, the temporary path and a second descriptor holding
 * the lock; commit() closes the stream, renames and only then drops the lock. The lock tells a
 * live writer's file from a dead one's, so it must outlast the rename. release() is the shared way
 * out for success, failure and abandonment. Write first, then commit once: afterwards the stream
 * is null, and further writes with data or commits return false.
 */
#include "engine/platform/FileReplacement.hpp"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "engine/base/Log.hpp"

namespace vx {

namespace {

namespace fs = std::filesystem;

constexpr int kCreateAttempts = 16;
constexpr mode_t kFileMode = 0666; // less the umask, as fopen makes files

// Numbers this process's temporary files; with the pid, a name no other live writer uses.
std::atomic<unsigned long> g_writes{0};

// A bare file name has an empty parent path, which could be neither opened nor listed, so "."
// stands in for it.
fs::path directoryOf(const std::string& path)
{
    const fs::path dir = fs::path(path).parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

// Compares device and inode, so the answer is false once the path names another file or none, even
// though the descriptor still works.
bool sameFile(int fd, const std::string& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// A rename is only durable once the directory entry itself is on disk.
void syncDirectory(const std::string& path)
{
    const std::string dir = directoryOf(path).string();
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        VX_LOG_WARN("FileReplacement: cannot open %s to sync it: %s", dir.c_str(), std::strerror(errno));
        return;
    }
    if (::fsync(fd) != 0)
        VX_LOG_WARN("FileReplacement: cannot sync %s: %s", dir.c_str(), std::strerror(errno));
    ::close(fd);
}

} // namespace

FileReplacement::FileReplacement(std::string target, std::string tag)
    : m_target(std::move(target)), m_tag(std::move(tag))
{
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        // With target "save.plist", tag ".tmp", pid 412 and counter 3 this gives
        // "save.plist.tmp-412-3". The counter moves on at each attempt, so a retry asks for a new
        // name.
        const std::string temp = m_target + m_tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(g_writes++);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            fail("cannot create", temp, errno);
            return;
        }
        // Another writer's clean-up may have taken the new file for a stray in
        // the instant before the lock: it is gone (or going), so take another name.
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        // Only a lock held elsewhere counts as taken; if flock fails for another reason, the write
        // goes on without a lock.
        if (taken || !sameFile(fd, temp)) {
            ::close(fd);
            continue;
        }
        // A flock belongs to the open file description, which both descriptors share, so closing
        // one of them does not drop it.
        m_lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0); // keeps the lock past the stream's close, until the rename
        m_file = ::fdopen(fd, "wb");
        // Set before the stream is checked, so that fail() below has a name to unlink.
        m_temp = temp;
        if (!m_file) {
            // Saved first because close() may overwrite errno.
            const int err = errno;
            ::close(fd);
            fail("cannot open", temp, err);
        }
        return;
    }
    m_error = "cannot create a temporary file beside " + m_target + ": every name tried was taken";
}

FileReplacement::~FileReplacement()
{
    if (m_file)
        release(true);
}

bool FileReplacement::write(const void* data, size_t size)
{
    if (!m_file)
        return false;
    if (size == 0 || std::fwrite(data, 1, size, m_file) == size)
        return true;
    // Kept now because commit() runs later, when errno may hold something else. The stream's own
    // error flag stays set, so commit() fails even if the caller ignored this result.
    m_writeError = errno;
    return false;
}

bool FileReplacement::commit(bool durable, const BeforeRename& beforeRename)
{
    if (!m_file) {
        // The text of an earlier failure is kept; this message is for a commit after a successful
        // one or after abandon().
        if (m_error.empty())
            m_error = "cannot write " + m_target + ": the write was already finished";
        return false;
    }
    // Taken out of the member so that release(), reached through fail(), does not close the stream
    // a second time.
    FILE* file = std::exchange(m_file, nullptr);
    std::string step;
    int err = 0;
    if (std::ferror(file)) {
        step = "cannot write";
        err = m_writeError ? m_writeError : EIO;
    } else if (std::fflush(file) != 0) {
        step = "cannot write";
        err = errno;
    } else if (durable && ::fsync(fileno(file)) != 0) {
        step = "cannot sync";
        err = errno;
    }
    // The stream is closed whatever happened above, but the first failing step keeps its own
    // reason.
    if (std::fclose(file) != 0 && step.empty()) {
        step = "cannot close";
        err = errno;
    }
    if (!step.empty())
        return fail(step, m_temp, err);
    if (beforeRename && !beforeRename(m_temp)) {
        m_error = "interrupted before the rename of " + m_temp;
        release(false);
        return false;
    }
    if (std::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        m_error = "cannot rename " + m_temp + " to " + m_target + ": " + std::strerror(errno);
        release(true);
        return false;
    }
    // The target is already replaced here, so a directory that cannot be synced is logged and does
    // not fail the commit.
    if (durable)
        syncDirectory(m_target);
    release(false);
    removeStrays();
    return true;
}

void FileReplacement::abandon() { release(true); }

bool FileReplacement::fail(const std::string& step, const std::string& path, int err)
{
    m_error = step + " " + path + ": " + std::strerror(err);
    release(true);
    return false;
}

// Unlinks while the lock is still held, so no other writer's clean-up can claim the file in
// between. The exchanges leave null and -1, so a repeated call closes nothing twice.
void FileReplacement::release(bool removeTemp)
{
    if (m_file)
        std::fclose(std::exchange(m_file, nullptr));
    if (removeTemp && !m_temp.empty())
        ::unlink(m_temp.c_str());
    if (m_lock >= 0)
        ::close(std::exchange(m_lock, -1));
}

void FileReplacement::removeStrays() const
{
    for (const std::string& stray : strays(m_target, m_tag)) {
        const int fd = ::open(stray.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A free lock: its writer is gone. Still the same file: nobody removed it meanwhile.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, stray))
            ::unlink(stray.c_str());
        ::close(fd);
    }
}

// Matches on the prefix alone, whatever the pid and number after it. A directory that cannot be
// read ends the loop without throwing, and what was found so far is returned.
std::vector<std::string> FileReplacement::strays(const std::string& target, const std::string& tag)
{
    const std::string prefix = fs::path(target).filename().string() + tag + "-";
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(directoryOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.starts_with(prefix) && it->is_regular_file(ec))
            found.push_back(it->path().string());
    }
    return found;
}

} // namespace vx
