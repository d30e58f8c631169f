#pragma once
// The game's state as the runner reports it: the --state-out file and the
// `expect state KEY VALUE` script check read the same JSON.
#include <nlohmann/json.hpp>
#include <string>

namespace vxhost {

// The running stage's state (nulls where there is no stage) and the result
// of the last finished stage, or null.
nlohmann::json gameState();
// The screen on top ("UIMainMenu", "StageScene", ...; the arriving one during
// a fade), else the running scene's class; empty without a scene.
std::string screenName();
bool writeGameState(const std::string& path, std::string* error);
// Registers `expect state KEY VALUE` (VALUE compared with the key's JSON text)
// and names the screens for `expect scene NAME`.
void registerGameStateExpect();

} // namespace vxhost
