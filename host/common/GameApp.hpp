#pragma once
// "The game" as the hosts see it: an application delegate made by one
// factory. The desktop window and the headless runner both call it once,
// before anything else of the game runs, and own what it returns for the
// whole run (it outlives the director's last frame).
#include <functional>
#include <memory>

#include "HostBridge.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/platform/Application.hpp"
#include "host/common/Options.hpp"

namespace vxhost {

// The host's answers to the game (music, exit, advertisements) for a run;
// muted when the run or its last settings have the sound off. Each host
// passes its own; an empty one keeps the host-less answers.
using HostBridgeFactory = std::function<std::unique_ptr<HostBridge>(bool muted)>;

// The one place where the game plugs in (GameApp.cpp). It may also register
// the game's script hooks (host/common/ScriptHooks.hpp) so that scripts
// parsed after it know them. Null aborts the start.
std::unique_ptr<vx::Application> createGameApplication(const Options& options, HostBridgeFactory bridge);

// What a run that is neither headless nor muted plays its sound through: by
// default the SDL2_mixer backend (null when no device opens). The web host
// wraps it. Set before the application launches.
using AudioBackendFactory = std::function<std::unique_ptr<vx::AudioBackend>()>;
void setAudioBackendFactory(AudioBackendFactory factory);

} // namespace vxhost
