/*
 * Opens records for reading, and replaces them through a temporary file that takes the record's
 * place only on commit. openPath() resolves links, refuses a target that cannot be read and
 * registers the write under its FILE*. commitPath() or abandonPath() then looks the write up by
 * that same pointer, so each stream opened for writing must go to one of them. The functions that
 * take a name build the path and pass it on to those that take a path.
 */
#include "RecordStore.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>

#include "engine/base/Log.hpp"
#include "engine/platform/FileReplacement.hpp"
#include "engine/platform/FileUtils.hpp"

namespace {

RecordStore::CommitHook& commitHook()
{
    static RecordStore::CommitHook hook;
    return hook;
}

// The writes opened with RMS_WRITE and not yet committed or abandoned, by
// their stream: the FILE* is the caller's handle, the write is kept here.
class PendingWrites {
public:
    // The table is touched only once the temporary file is open, so a failed open leaves no entry
    // behind.
    FILE* open(const std::string& path)
    {
        auto write = std::make_unique<vx::FileReplacement>(path, RecordStore::kTempSuffix);
        FILE* file = write->file();
        if (!file) {
            VX_LOG_ERROR("RecordStore: cannot open a save of %s: %s", path.c_str(), write->error().c_str());
            return nullptr;
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_writes[file] = std::move(write);
        return file;
    }
    // Hands the write of `file` over to the caller; null when there is none.
    std::unique_ptr<vx::FileReplacement> take(FILE* file)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_writes.find(file);
        if (it == m_writes.end())
            return nullptr;
        // The entry leaves the table before the stream is closed, since a later fopen() may return
        // the same FILE* address.
        std::unique_ptr<vx::FileReplacement> write = std::move(it->second);
        m_writes.erase(it);
        return write;
    }

private:
    std::mutex m_mutex; // tools and tests save from more than one thread
    std::map<FILE*, std::unique_ptr<vx::FileReplacement>> m_writes;
};

PendingWrites& pendingWrites()
{
    static PendingWrites writes;
    return writes;
}

constexpr int kMaxLinks = 40; // as the system's own limit on a path's links

// The file a write of `path` replaces: `path` itself, or, when it is a
// symbolic link, the file it names (followed through further links), so that
// the link stays. `why` is set when the links go round or cannot be read.
std::string linkTarget(const std::string& path, std::string& why)
{
    namespace fs = std::filesystem;
    fs::path target = path;
    // Two links that name each other use up the hops and end in the ELOOP message below.
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        std::error_code ec;
        // A path that does not exist is no link either, so it is returned as it stands. A first
        // save, or one through a link to a missing file, can thus create it.
        if (!fs::is_symlink(fs::symlink_status(target, ec)))
            return target.string();
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) {
            why = ec.message();
            return {};
        }
        // A relative link counts from the folder it lies in: /saves/a_db naming "alt/b" leads to
        // /saves/alt/b.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    why = std::strerror(ELOOP);
    return {};
}

bool fail(const std::string& path, const std::string& why)
{
    VX_LOG_ERROR("RecordStore: cannot save %s: %s", path.c_str(), why.c_str());
    return false;
}

} // namespace

std::string RecordStore::recordPath(const char* name)
{
    const std::string dir = vx::FileUtils::shared().getWritablePath();
    if (dir.empty() || !name)
        return {};
    return dir + name + kSuffix;
}

std::vector<std::string> RecordStore::strayTempFiles(const std::string& path)
{
    return vx::FileReplacement::strays(path, kTempSuffix);
}

bool RecordStore::isExisPath(const std::string& path)
{
    return !path.empty() && vx::FileUtils::openForReading(path, kMaxRecordSize) != nullptr;
}

std::string RecordStore::unreadableReason(const std::string& path)
{
    struct stat st {};
    // Only ENOENT counts as missing. Another failure, such as a folder that may not be searched,
    // gives a reason and so blocks a write.
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? std::string{} : std::string(std::strerror(errno));
    std::string why;
    return vx::FileUtils::openForReading(path, kMaxRecordSize, &why) ? std::string{} : why;
}

bool RecordStore::isExis(const char* name)
{
    const std::string path = recordPath(name);
    VX_LOG_DEBUG("record store: %s", path.c_str());
    return isExisPath(path);
}

FILE* RecordStore::openPath(const std::string& path, RMS_Operator op)
{
    if (path.empty()) {
        VX_LOG_ERROR("RecordStore: no writable directory for the record");
        return nullptr;
    }
    if (op == RMS_WRITE) {
        std::string why;
        const std::string target = linkTarget(path, why);
        // The check is made on the file the links lead to, as that is the one to be replaced. It
        // is skipped when the links already gave a reason, because `target` is then empty.
        if (why.empty())
            why = unreadableReason(target);
        if (!why.empty()) {
            VX_LOG_ERROR("RecordStore: the record %s is there but cannot be read (%s); it is kept as it is, "
                         "and nothing is saved over it",
                         path.c_str(), why.c_str());
            return nullptr;
        }
        return pendingWrites().open(target);
    }
    std::string why;
    vx::FileUtils::ReadHandle file = vx::FileUtils::openForReading(path, kMaxRecordSize, &why);
    if (!file)
        VX_LOG_ERROR("RecordStore: cannot open %s: %s", path.c_str(), why.c_str());
    // The handle gives up the stream here, so the caller must close it.
    return file.release();
}

FILE* RecordStore::openRecordStore(const char* name, RMS_Operator op)
{
    const std::string path = recordPath(name);
    VX_LOG_DEBUG("record store: %s", path.c_str());
    return openPath(path, op);
}

bool RecordStore::commitPath(const std::string& path, FILE* file)
{
    // `path` serves only the log messages from here on: the file to replace was settled when the
    // write was opened.
    const std::unique_ptr<vx::FileReplacement> write = pendingWrites().take(file);
    if (!write) {
        // A stream without an entry, such as one opened with RMS_READ, is closed all the same, and
        // the commit fails.
        if (file)
            std::fclose(file);
        return fail(path, "no save of it was opened");
    }
    bool stopped = false;
    // commit() returns false both for a real failure and for a hook that stopped it. `stopped`
    // tells them apart, so that a stop is logged as a warning and not as an error.
    const auto beforeRename = [&stopped](const std::string& temp) {
        const CommitHook& hook = commitHook();
        stopped = hook && !hook(temp);
        return !stopped;
    };
    if (write->commit(true, beforeRename))
        return true;
    if (stopped) {
        VX_LOG_WARN("RecordStore: save of %s interrupted before the rename", path.c_str());
        return false;
    }
    return fail(path, write->error());
}

bool RecordStore::commitRecordStore(const char* name, FILE* file) { return commitPath(recordPath(name), file); }

void RecordStore::abandonPath(const std::string& /*path*/, FILE* file)
{
    // As in commitPath(), a stream without an entry is just closed, and null does nothing.
    if (std::unique_ptr<vx::FileReplacement> write = pendingWrites().take(file))
        write->abandon();
    else if (file)
        std::fclose(file);
}

void RecordStore::setCommitHook(CommitHook hook) { commitHook() = std::move(hook); }
