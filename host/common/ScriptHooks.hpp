#pragma once
// Extension points of the headless scripts, for code outside the runner:
//
//  - name finders: `tap NAME` asks them, in the order they registered, for
//    the centre of the visible widget called NAME (the UI layer registers one
//    that looks names up in its layouts). When none answers, the runner tries
//    a visible scene node of that name; when that fails too, the tap fails.
//  - expect subjects: `expect SUBJECT ARGS...` runs the subject's check
//    (the game registers e.g. "state" to compare its values).
//  - the scene namer: `expect scene NAME` compares NAME with its answer
//    (the game names the screen on top, e.g. "UIMainMenu"); without one, or
//    when it answers nothing, the running scene's class is the name.
//
// Header only, so that any library (the game included) can register without
// linking the runner. Register before the script is parsed — in the
// application factory (host/common/GameApp.cpp) — so that parsing knows the
// subjects. Everything runs on the engine's one thread; nothing is locked.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Types.hpp"

namespace vxhost {

// The centre of the visible widget of that name, in design coordinates, or nothing.
using NameFinder = std::function<std::optional<vx::Point>(const std::string& name)>;

struct ExpectSubject {
    std::string usage; // shown in errors, e.g. "expect state KEY VALUE"
    size_t minArgs = 0;
    size_t maxArgs = 0;
    // At parse time: the reason the arguments are bad, or empty. Optional.
    std::function<std::string(const std::vector<std::string>& args)> validate;
    // At run time: empty when the expectation holds, else what was found instead.
    std::function<std::string(const std::vector<std::string>& args)> check;
};

namespace detail {
template <class T>
using Registry = std::vector<std::pair<std::string, T>>;

inline Registry<NameFinder>& nameFinders()
{
    static Registry<NameFinder> registry;
    return registry;
}
inline Registry<ExpectSubject>& expectSubjects()
{
    static Registry<ExpectSubject> registry;
    return registry;
}
template <class T>
void put(Registry<T>& registry, const std::string& key, T value)
{
    for (auto& entry : registry)
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    registry.emplace_back(key, std::move(value));
}
template <class T>
void erase(Registry<T>& registry, const std::string& key)
{
    std::erase_if(registry, [&](const auto& entry) { return entry.first == key; });
}
} // namespace detail

// Registering again under the same id replaces the finder.
inline void registerNameFinder(const std::string& id, NameFinder finder)
{
    detail::put(detail::nameFinders(), id, std::move(finder));
}
inline void unregisterNameFinder(const std::string& id) { detail::erase(detail::nameFinders(), id); }

// The first answer of the registered finders.
inline std::optional<vx::Point> findRegisteredName(const std::string& name)
{
    for (const auto& [id, finder] : detail::nameFinders())
        if (finder)
            if (auto point = finder(name))
                return point;
    return std::nullopt;
}

// Subjects registered here do not override the runner's own (scene, node, frames).
inline void registerExpectSubject(const std::string& subject, ExpectSubject definition)
{
    detail::put(detail::expectSubjects(), subject, std::move(definition));
}
inline void unregisterExpectSubject(const std::string& subject) { detail::erase(detail::expectSubjects(), subject); }

using SceneNamer = std::function<std::string()>;

namespace detail {
inline SceneNamer& sceneNamer()
{
    static SceneNamer namer;
    return namer;
}
} // namespace detail

// Registering again replaces the namer; an empty function removes it.
inline void registerSceneNamer(SceneNamer namer) { detail::sceneNamer() = std::move(namer); }

// The namer's answer, or empty when there is none.
inline std::string registeredSceneName()
{
    const SceneNamer& namer = detail::sceneNamer();
    return namer ? namer() : std::string{};
}

inline const ExpectSubject* findRegisteredExpectSubject(const std::string& subject)
{
    for (const auto& entry : detail::expectSubjects())
        if (entry.first == subject)
            return &entry.second;
    return nullptr;
}

} // namespace vxhost
