#pragma once
// "The game" as the hosts see it: an application delegate made by one
// factory. The desktop window and the headless runner both call it once,
// before anything else of the game runs, and own what it returns for the
// whole run (it outlives the director's last frame).
#include <memory>

#include "engine/platform/Application.hpp"
#include "host/common/Options.hpp"

namespace vxhost {

// The one place where the game plugs in (GameApp.cpp). It may also register
// the game's script hooks (host/common/ScriptHooks.hpp) so that scripts
// parsed after it know them. Null aborts the start.
std::unique_ptr<vx::Application> createGameApplication(const Options& options);

} // namespace vxhost
