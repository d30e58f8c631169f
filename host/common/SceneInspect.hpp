#pragma once
// Read-only looks at the running scene for the scripts and the summary line:
// class names, nodes by name, and the JSON snapshot written by `dump`.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Types.hpp"

namespace vx {
class Node;
}

namespace vxhost {

// The dynamic class of the node without its namespace ("vx::Scene" -> "Scene");
// "none" for null.
std::string classNameOf(const vx::Node* node);
// The class name of the director's running scene ("none" when there is none).
std::string runningSceneClass();

// Depth first, children in drawing order; the first node called `name`.
vx::Node* findNodeByName(vx::Node* root, const std::string& name);
// The node and every ancestor are visible.
bool isShown(const vx::Node* node);
// The world-space centre of a shown node of that name with a content size,
// in the running scene.
std::optional<vx::Point> findShownNodeCentre(const std::string& name);

// {"class", "name", "tag", "position": [x, y], "visible", "children": [...]}
nlohmann::ordered_json nodeToJson(const vx::Node& node);
// {"scene": CLASS, "frame": N, "root": <the running scene>}; root null without a scene.
nlohmann::ordered_json sceneSnapshot();

} // namespace vxhost
