#pragma once
// Compiles the readable JSON sources of the editor data (docs/talvor.md) into
// the binary project and level layouts, byte for byte as TalvorLoader reads
// them. Missing fields take the defaults of the data classes; a field of the
// wrong kind is an error naming the record and the field.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace talvor {

struct ProjectSources {
    nlohmann::json models;   // {"models": [...]}
    nlohmann::json patterns; // {"danmakus": [...]}
    nlohmann::json traces;   // {"widthModulus", "heightModulus", "groups": [...]}
    int randomCode = 0;
};

// Empty on success, else the reason. Writes to `out` from its position.
std::string compileProject(const ProjectSources& sources, FILE* out);
std::string compileLevel(const nlohmann::json& level, FILE* out);

} // namespace talvor
