#pragma once
// Finds, opens and durably replaces the save file in the writable directory.
//
// The record of a name lives at <writable path><name>"_db". A write never
// touches that file directly: openRecordStore(name, RMS_WRITE) opens a
// temporary file of that write's own beside it (the record's name plus
// ".tmp-<pid>-<n>", see vx::FileReplacement), and commitRecordStore flushes
// and syncs it, renames it over the record and syncs the directory. A crash
// or power loss at any point therefore leaves either the old record or the
// new one, never a torn mix, and two processes saving the same record (two
// game instances, the game and `talvor save`) never write into one
// temporary file. A temporary file left by an interrupted save is never read
// and is removed by the next save of that record.
//
// A record that is there but cannot be read (no permission, a folder or a
// FIFO in its place, larger than any record) is never replaced: a write to it
// is refused, so the progress it may hold is not lost to a new player's. A
// record that is a symbolic link is written through: the new record replaces
// the file the link names (beside it, in its folder), and the link stays.
//
// The caller owns every FILE* returned here; commitRecordStore and
// abandonPath close one opened for writing.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

enum RMS_Operator {
    RMS_READ = 0,
    RMS_WRITE = 1,
};

class RecordStore {
public:
    RecordStore() = delete;

    static constexpr const char* kSuffix = "_db";
    static constexpr const char* kTempSuffix = ".tmp";
    // Far beyond the record's 562 bytes: a larger file is not a record.
    static constexpr uint64_t kMaxRecordSize = 64 * 1024;

    // <writable path><name>"_db"; empty when there is no writable directory.
    static std::string recordPath(const char* name);
    // Whether the record of `name` is a regular file that can be opened for reading.
    static bool isExis(const char* name);
    // RMS_READ opens the record "rb"; RMS_WRITE opens its temporary file "wb"
    // (refused when the record is there but cannot be read). Null (logged) on failure.
    static FILE* openRecordStore(const char* name, RMS_Operator op);

    // The same by path, for tools that name the file themselves.
    static bool isExisPath(const std::string& path);
    // Why the record at `path` is there but cannot be read; empty when it is
    // missing (a first start) or can be read.
    static std::string unreadableReason(const std::string& path);
    static FILE* openPath(const std::string& path, RMS_Operator op);
    // The temporary files of saves of the record at `path` that were not
    // renamed over it (a save under way, or one a crash cut short).
    static std::vector<std::string> strayTempFiles(const std::string& path);

    // Finishes a write opened with RMS_WRITE: flush, fsync, close, rename
    // over the record, fsync the directory. Closes `file` in every case.
    // False (logged, the temporary file removed) when any step fails; the
    // record on disk is then the previous one.
    static bool commitRecordStore(const char* name, FILE* file);
    static bool commitPath(const std::string& path, FILE* file);
    // Drops a write opened with RMS_WRITE: closes it and removes the temporary file.
    static void abandonPath(const std::string& path, FILE* file);

    // Test hook run after the temporary file is synced and closed, before
    // the rename. Returning false simulates the process dying there: the
    // commit stops, leaves the temporary file and reports false.
    using CommitHook = std::function<bool(const std::string& tempPath)>;
    static void setCommitHook(CommitHook hook);
};
