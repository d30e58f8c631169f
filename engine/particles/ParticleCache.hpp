#pragma once
// The particle definitions read so far, by the file they came from: a screen
// that shows the same flame on several planes reads its file once. Kept
// until removeAll() (the game purges it with its pictures), so a file
// rewritten on disk is read again only after that.
#include <string>
#include <unordered_map>

#include "engine/particles/ParticleSystem.hpp"

namespace vx {

class ParticleCache {
public:
    static ParticleCache& shared();

    // The definition in `file` (a name the search paths resolve), read and
    // parsed on its first use. Null, with one log line, when the file is
    // missing or malformed; a failure is not kept, so a file put right is
    // read on the next call.
    const ParticleSystem::Definition* definition(const std::string& file);
    void removeAll() { m_definitions.clear(); }
    size_t size() const { return m_definitions.size(); }

private:
    // By full path: one name may stand for another file under other search paths.
    std::unordered_map<std::string, ParticleSystem::Definition> m_definitions;
};

} // namespace vx
