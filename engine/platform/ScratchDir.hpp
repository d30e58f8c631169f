#pragma once
// A folder of a run's own under the system's temporary directory ($TMPDIR,
// else the platform's default), removed with everything in it when the guard
// goes out of scope, however the run ended (short of the process being
// killed). A guard that could not make its folder has an empty path and says
// why in error().
#include <string>

namespace vx {

class ScratchDir {
public:
    // Makes <temporary directory>/<prefix>XXXXXX, a fresh name every time.
    explicit ScratchDir(const std::string& prefix);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ScratchDir(ScratchDir&& other) noexcept;
    ScratchDir& operator=(ScratchDir&& other) noexcept;

    bool ok() const { return !m_path.empty(); }
    const std::string& path() const { return m_path; }
    const std::string& error() const { return m_error; }

private:
    void remove();

    std::string m_path;
    std::string m_error;
};

} // namespace vx
