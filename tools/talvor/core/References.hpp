#pragma once
// Dangling references in the readable editor sources: a placement's model,
// pattern and motion path, an enemy script's pattern and path, a group's
// links, a trace node's pattern, and the pictures models, patterns and
// levels name. One line per problem, naming the file, the object and the
// missing name, so that `talvor build` refuses content the game cannot play.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/talvor/core/Compile.hpp"

namespace talvor {

// The pictures an output tree offers. A sheet that is not there yet (a tree
// the art has not been written into) is not checked.
struct PictureSets {
    std::optional<std::set<std::string>> enemyFrames;  // plane/enemy_plane.plist
    std::optional<std::set<std::string>> bulletFrames; // bullet/bullet.plist
    std::string root;                                  // for the backgrounds, when the tree has the sheets
};

PictureSets readPictureSets(const std::string& outputRoot);

// Problems of the project: trace nodes' patterns and the pictures of models
// and patterns.
std::vector<std::string> projectReferences(const ProjectSources& sources, const PictureSets& pictures);

// Problems of one level, `file` naming it in the lines.
std::vector<std::string> levelReferences(const ProjectSources& sources, const nlohmann::json& level,
                                         const std::string& file, const PictureSets& pictures);

} // namespace talvor
