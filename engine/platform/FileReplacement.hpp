#pragma once
// A file replaced whole: the new bytes go into a temporary file of this write's
// own beside the target, "<target><tag>-<pid>-<n>", which is renamed over the
// target once complete. A reader finds the old file or the new one, never a
// mix, and two processes writing the same file (two game instances, the game
// and a tool) never share a temporary file: the last rename wins, whole.
//
// The temporary file is locked while its write is under way. A process that
// dies before the rename leaves at most that stray file, which nothing reads
// as the target; the next successful replacement of the same target removes
// the strays whose lock is free (a locked one is another writer's, at work).
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace vx {

class FileReplacement {
public:
    // Opens the temporary file for writing; file() is null and error() says
    // why when it cannot be made.
    FileReplacement(std::string target, std::string tag);
    // A write that was not committed is abandoned: its temporary file goes.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Null once committed or abandoned. Owned here: never fclose it.
    FILE* file() const { return m_file; }
    const std::string& target() const { return m_target; }
    const std::string& tempPath() const { return m_temp; }
    // fwrite into file(), keeping the system's reason when it falls short,
    // which commit() then reports; false then. Writing straight into file()
    // is as good, only such a failure then reads "Input/output error".
    bool write(const void* data, size_t size);

    // The failing step with the path and the system's reason, e.g.
    // "cannot rename A to B: Is a directory".
    const std::string& error() const { return m_error; }

    // Run after the temporary file is complete and closed, just before the
    // rename; false stops the commit there and leaves the temporary file, as
    // a process that died at that moment would (for tests).
    using BeforeRename = std::function<bool(const std::string& tempPath)>;

    // Flushes and closes the temporary file (with `durable`, syncs it to the
    // disk first and the directory after), renames it over the target and
    // removes the target's stray temporary files. False on failure, with
    // error() set and the temporary file removed (unless `beforeRename` stopped it).
    bool commit(bool durable, const BeforeRename& beforeRename = {});
    // Drops the write: closes and removes the temporary file.
    void abandon();

    // The temporary files beside `target` that writes with `tag` made and did
    // not rename (a writer's at work, or a dead one's), by full path.
    static std::vector<std::string> strays(const std::string& target, const std::string& tag);

private:
    bool fail(const std::string& step, const std::string& path, int err);
    void release(bool removeTemp);
    void removeStrays() const;

    std::string m_target;
    std::string m_tag;
    std::string m_temp;
    std::string m_error;
    FILE* m_file = nullptr;
    int m_writeError = 0;
    int m_lock = -1; // holds the temporary file's lock until the rename
};

} // namespace vx
