#pragma once
// The desktop host's mapping from SDL keys, controller buttons and stick axes
// to the named keys of engine/input/Keyboard.hpp. Pure functions, so the
// mapping can be checked without a window.
#include <SDL.h>

namespace vxhost {

// The key's name, or null for a key the game does not use. The returned
// string is static.
const char* keyName(SDL_Keycode key);

// The controller button's name ("pad-a" ...), or null for an unused button.
const char* padButtonName(Uint8 button);

// One stick axis in [-1, 1] as SDL reports it (y down), with a dead zone
// around the rest position.
float stickAxis(Sint16 value);

} // namespace vxhost
