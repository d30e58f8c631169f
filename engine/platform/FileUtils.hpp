#pragma once
// Files: where resources are found, whole-file reads, and the writable
// directory that holds the save file.
//
// Resources are looked up through search paths in order; a folder given on
// the command line comes before the shipped resources. The writable directory
// is, in order of precedence: the one set with setWritablePath (--data-dir),
// $VEXARIS_DATA_DIR, $XDG_DATA_HOME/vexaris/, ~/.local/share/vexaris/. It is
// created when first asked for, and must be a directory this process can
// write into. The first two are the user's own choice: when the one given
// cannot be used there is no writable directory (the hosts refuse to start),
// rather than a save in some other place. An unusable or relative
// $XDG_DATA_HOME falls back to ~/.local/share/vexaris/ with one warning that
// says so; without $HOME (or with a relative one) the home folder is the
// user's entry in the password database, never the working directory.
//
// Every file read from outside (resources, settings, replays, scripts,
// records) goes through openForReading or readFile: the path must name a
// regular file of bounded size, checked before a byte is read. A FIFO would
// block the open for ever, a device such as /dev/zero never ends, a folder
// has no bytes; each is refused with a reason that says which it is.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx {

class FileUtils {
public:
    // Larger files are refused: no resource of the game comes near it, and a
    // bad path (a device, a huge file) must not exhaust memory.
    static constexpr uint64_t kMaxFileSize = 256ull << 20;

    static FileUtils& shared();

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // The first existing file of that name along the search paths; an
    // absolute path is taken as it is. Empty when nothing matches.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // The whole file, or nothing (with one log line naming it).
    std::optional<std::vector<uint8_t>> getFileData(const std::string& name) const;
    std::optional<std::string> getStringFromFile(const std::string& name) const;
    struct FileCloser {
        void operator()(std::FILE* file) const noexcept;
    };
    // Closes the file when it goes.
    using ReadHandle = std::unique_ptr<std::FILE, FileCloser>;

    // Why `path` cannot be read as a regular file of at most `maxSize` bytes
    // ("is a FIFO", "is 70000 bytes, more than the limit of 65536", the
    // system's reason); empty when it can. Looks, opens nothing.
    static std::string readableFileProblem(const std::string& path, uint64_t maxSize = kMaxFileSize);
    // The file opened for reading once it passed that check (the check is
    // repeated on the opened file, so a swap in between is caught too); null,
    // with `error` set to the reason, otherwise. The reason never names the
    // path: the caller does, with what the file was for.
    static ReadHandle openForReading(const std::string& path, uint64_t maxSize = kMaxFileSize,
                                     std::string* error = nullptr);
    // Reads a path as it is, without the search paths, through openForReading.
    static std::optional<std::vector<uint8_t>> readFile(const std::string& path, std::string* error = nullptr,
                                                        uint64_t maxSize = kMaxFileSize);
    // How many files readFile has opened so far (every read goes through it):
    // what shows that a step loads nothing.
    static unsigned long getFilesOpened() { return s_filesOpened; }

    // With a trailing slash. Empty (logged) when no candidate can be used.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);
    // Empty when there is a writable directory; else one line saying which
    // directory cannot be used and why (not logged: the caller says it).
    std::string writablePathProblem() const;

private:
    static inline unsigned long s_filesOpened = 0;

    std::string resolveWritablePath(bool quiet) const;

    std::vector<std::string> m_searchPaths;
    std::string m_writableOverride;
    mutable std::string m_writableProblem;
    mutable std::string m_fallbackLogged; // a fallback is told once, not at every look-up
};

} // namespace vx
