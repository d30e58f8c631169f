/*
 * Resolves a particle file's name, then returns its stored definition or parses and stores it.
 */
#include "engine/particles/ParticleCache.hpp"

#include "engine/base/Log.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/plist/PropertyList.hpp"

namespace vx {

ParticleCache& ParticleCache::shared()
{
    static ParticleCache cache;
    return cache;
}

const ParticleSystem::Definition* ParticleCache::definition(const std::string& file)
{
    const std::string path = FileUtils::shared().fullPathForFilename(file);
    if (path.empty()) {
        loadPlist(file); // for the reader's line naming the missing file
        return nullptr;
    }
    if (const auto found = m_definitions.find(path); found != m_definitions.end())
        return &found->second;
    const auto root = loadPlist(path);
    if (!root)
        return nullptr; // the plist reader logged why
    ParticleSystem::Definition definition;
    std::string error;
    // Gets the name as requested, not the full path, because the parser looks for the picture in
    // that name's folder.
    if (!ParticleSystem::parseDefinition(*root, file, definition, error)) {
        VX_LOG_ERROR("ParticleSystem: malformed %s: %s", file.c_str(), error.c_str());
        return nullptr;
    }
    // Stored only after a successful parse. Later insertions leave the pointer valid, but
    // removeAll() ends it.
    return &(m_definitions[path] = std::move(definition));
}

} // namespace vx
