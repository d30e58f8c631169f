#include "RecordStore.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.hpp"
#include "engine/platform/FileUtils.hpp"

namespace {

RecordStore::CommitHook& commitHook()
{
    static RecordStore::CommitHook hook;
    return hook;
}

std::string directoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A rename is only durable once the directory entry itself is on disk.
void syncDirectory(const std::string& path)
{
    const std::string dir = directoryOf(path);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        VX_LOG_WARN("RecordStore: cannot open %s to sync it: %s", dir.c_str(), std::strerror(errno));
        return;
    }
    if (::fsync(fd) != 0)
        VX_LOG_WARN("RecordStore: cannot sync %s: %s", dir.c_str(), std::strerror(errno));
    ::close(fd);
}

bool fail(const std::string& path, const std::string& temp, const char* step, int err)
{
    VX_LOG_ERROR("RecordStore: cannot save %s (%s): %s", path.c_str(), step, std::strerror(err));
    std::remove(temp.c_str());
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

std::string RecordStore::tempPathFor(const std::string& path) { return path + kTempSuffix; }

bool RecordStore::isExisPath(const std::string& path)
{
    if (path.empty())
        return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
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
    const std::string target = op == RMS_WRITE ? tempPathFor(path) : path;
    FILE* file = std::fopen(target.c_str(), op == RMS_WRITE ? "wb" : "rb");
    if (!file)
        VX_LOG_ERROR("RecordStore: cannot open %s: %s", target.c_str(), std::strerror(errno));
    return file;
}

FILE* RecordStore::openRecordStore(const char* name, RMS_Operator op)
{
    const std::string path = recordPath(name);
    VX_LOG_DEBUG("record store: %s", path.c_str());
    return openPath(path, op);
}

bool RecordStore::commitPath(const std::string& path, FILE* file)
{
    const std::string temp = tempPathFor(path);
    if (!file)
        return fail(path, temp, "no file", EBADF);
    if (std::ferror(file)) {
        std::fclose(file);
        return fail(path, temp, "write", EIO);
    }
    if (std::fflush(file) != 0 || ::fsync(fileno(file)) != 0) {
        const int err = errno;
        std::fclose(file);
        return fail(path, temp, "sync", err);
    }
    if (std::fclose(file) != 0)
        return fail(path, temp, "close", errno);
    if (commitHook() && !commitHook()(temp)) {
        VX_LOG_WARN("RecordStore: save of %s interrupted before the rename", path.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        return fail(path, temp, "rename", errno);
    syncDirectory(path);
    return true;
}

bool RecordStore::commitRecordStore(const char* name, FILE* file) { return commitPath(recordPath(name), file); }

void RecordStore::abandonPath(const std::string& path, FILE* file)
{
    if (file)
        std::fclose(file);
    std::remove(tempPathFor(path).c_str());
}

void RecordStore::setCommitHook(CommitHook hook) { commitHook() = std::move(hook); }
