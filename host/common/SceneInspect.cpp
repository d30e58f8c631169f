/*
 * Answers questions about the live node tree by walking it from the director's running scene at
 * the moment of the call. Class names come from run-time type information, so they follow the
 * object's actual type and not the pointer's. Lookup by name, visibility and centre build on one
 * another, while the snapshot turns the same tree into ordered JSON by recursion.
 */
#include "host/common/SceneInspect.hpp"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/director/Director.hpp"
#include "engine/scene/Node.hpp"

namespace vxhost {

namespace {
std::string demangle(const char* mangled)
{
    int status = 0;
    // The demangler hands back a buffer from malloc, so it must be released with free and not
    // delete.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// "a::b::C<d::E>" -> "C<d::E>": the namespace ends at the last "::" before any template argument.
std::string withoutNamespace(const std::string& name)
{
    const size_t templateStart = name.find('<');
    // Searching backwards from the '<' ignores any "::" among the arguments. In "a::b::C<d::E>"
    // the '<' is at 7 and the separator at 4, so the result starts at 6. Without a template the
    // whole name is searched.
    const size_t sep = name.rfind("::", templateStart);
    return sep == std::string::npos ? name : name.substr(sep + 2);
}
} // namespace

std::string classNameOf(const vx::Node* node)
{
    if (!node)
        return "none";
    return withoutNamespace(demangle(typeid(*node).name()));
}

std::string runningSceneClass() { return classNameOf(vx::Director::shared().getRunningScene()); }

vx::Node* findNodeByName(vx::Node* root, const std::string& name)
{
    if (!root)
        return nullptr;
    if (root->getName() == name)
        return root;
    for (const auto& child : root->getChildren())
        if (vx::Node* found = findNodeByName(child.get(), name))
            return found;
    return nullptr;
}

bool isShown(const vx::Node* node)
{
    // A null node passes as shown, so callers test for null first.
    for (; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

std::optional<vx::Point> findShownNodeCentre(const std::string& name)
{
    const vx::Node* node = findNodeByName(vx::Director::shared().getRunningScene(), name);
    if (!node || !isShown(node))
        return std::nullopt;
    const vx::Size size = node->getContentSize();
    if (size.width <= 0 || size.height <= 0)
        return std::nullopt;
    // The point is given in the node's own coordinates, where half the size is the middle.
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

nlohmann::ordered_json nodeToJson(const vx::Node& node)
{
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const auto& child : node.getChildren())
        children.push_back(nodeToJson(*child));
    return {
        {"class", classNameOf(&node)}, {"name", node.getName()},
        {"tag", node.getTag()},        {"position", {node.getPositionX(), node.getPositionY()}},
        {"visible", node.isVisible()}, {"children", std::move(children)},
    };
}

nlohmann::ordered_json sceneSnapshot()
{
    const vx::Director& director = vx::Director::shared();
    const vx::Scene* scene = director.getRunningScene();
    return {
        {"scene", classNameOf(scene)},
        {"frame", director.getTotalFrames()},
        {"root", scene ? nodeToJson(*scene) : nlohmann::ordered_json()},
    };
}

} // namespace vxhost
