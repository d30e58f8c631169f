/*
 * Translates SDL key codes and controller buttons to static strings and scales raw stick values to
 * the unit range. It holds no changing state. A null name marks an input without a mapping, which
 * the desktop host does not pass on.
 */
#include "host/desktop/InputNames.hpp"

#include <algorithm>
#include <cmath>

namespace vxhost {

namespace {

constexpr float kStickDeadZone = 0.2f; // resting sticks drift a little
constexpr float kAxisMax = 32767.0f;

} // namespace

const char* keyName(SDL_Keycode key)
{
    static const char* const letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                          "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // SDL's codes for letters and for digits run without gaps in table order, so the difference is
    // the index: SDLK_c - SDLK_a is 2, which is "c".
    if (key >= SDLK_a && key <= SDLK_z)
        return letters[key - SDLK_a];
    if (key >= SDLK_0 && key <= SDLK_9)
        return digits[key - SDLK_0];
    switch (key) {
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_ESCAPE: return "escape";
    case SDLK_SPACE: return "space";
    // Both Enter keys share one name, so the game cannot tell them apart.
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "return";
    case SDLK_F11: return "f11";
    default: return nullptr;
    }
}

const char* padButtonName(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "pad-a";
    case SDL_CONTROLLER_BUTTON_B: return "pad-b";
    case SDL_CONTROLLER_BUTTON_X: return "pad-x";
    case SDL_CONTROLLER_BUTTON_Y: return "pad-y";
    case SDL_CONTROLLER_BUTTON_START: return "pad-start";
    case SDL_CONTROLLER_BUTTON_BACK: return "pad-back";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "pad-up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "pad-down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "pad-left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "pad-right";
    default: return nullptr;
    }
}

float stickAxis(Sint16 value)
{
    // The raw range is lopsided: -32768 divided by 32767 lies just below -1, and the clamp brings
    // it back.
    const float v = std::clamp(static_cast<float>(value) / kAxisMax, -1.0f, 1.0f);
    // A raw 5000 is about 0.15 and becomes 0, while 16384 stays at about 0.5. Values outside the
    // dead zone are not rescaled, so the output jumps from 0 to about 0.2 at its edge.
    return std::fabs(v) < kStickDeadZone ? 0.0f : v;
}

} // namespace vxhost
