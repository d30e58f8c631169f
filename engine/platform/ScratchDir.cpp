/*
 * Makes a uniquely named temporary folder and deletes it with its contents at the end, a non-empty
 * m_path marking the object that owns it.
 */
#include "engine/platform/ScratchDir.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace vx {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(const std::string& prefix)
{
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        m_error = "no temporary directory: " + ec.message();
        return;
    }
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so pattern holds the folder's real name
    // afterwards.
    if (!::mkdtemp(pattern.data())) {
        m_error = "cannot make " + pattern + ": " + std::strerror(errno);
        return;
    }
    m_path = std::move(pattern);
}

ScratchDir::~ScratchDir() { remove(); }

// A moved-from string is not guaranteed to be empty; the exchange clears it, or both guards could
// remove the folder.
ScratchDir::ScratchDir(ScratchDir&& other) noexcept
    : m_path(std::exchange(other.m_path, {})), m_error(std::move(other.m_error))
{}

ScratchDir& ScratchDir::operator=(ScratchDir&& other) noexcept
{
    if (this != &other) {
        remove();
        m_path = std::exchange(other.m_path, {});
        m_error = std::move(other.m_error);
    }
    return *this;
}

void ScratchDir::remove()
{
    if (m_path.empty())
        return;
    std::error_code ec; // a folder that cannot go is left; nothing to tell at the end of a run
    fs::remove_all(m_path, ec);
    m_path.clear();
}

} // namespace vx
