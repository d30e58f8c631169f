// The desktop host turns SDL keys, controller buttons and stick axes into the
// named keys the game and the headless scripts share.
#include "host/desktop/InputNames.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Turning null into text lets the comparisons work on string contents, and a missing name shows up
// as a readable mismatch.
std::string nameOr(const char* name) { return name ? name : "<none>"; }

TEST(InputNamesTest, KeysMapToTheSharedNames)
{
    // Letters and digits are sampled at both ends and in the middle of their ranges. The main and
    // keypad enter keys share one name.
    const struct {
        SDL_Keycode key;
        const char* name;
    } cases[] = {
        {SDLK_LEFT, "left"},     {SDLK_RIGHT, "right"},
        {SDLK_UP, "up"},         {SDLK_DOWN, "down"},
        {SDLK_a, "a"},           {SDLK_m, "m"},
        {SDLK_z, "z"},           {SDLK_0, "0"},
        {SDLK_5, "5"},           {SDLK_9, "9"},
        {SDLK_ESCAPE, "escape"}, {SDLK_SPACE, "space"},
        {SDLK_RETURN, "return"}, {SDLK_KP_ENTER, "return"},
        {SDLK_F11, "f11"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameOr(vxhost::keyName(c.key)), c.name) << "keycode " << c.key;
}

TEST(InputNamesTest, KeysTheGameDoesNotUseHaveNoName)
{
    // Neighbours of the mapped ranges catch off-by-one ranges.
    const SDL_Keycode unused[] = {SDLK_a - 1, SDLK_z + 1,  SDLK_0 - 1, SDLK_9 + 1,     SDLK_F10,    SDLK_F12,
                                  SDLK_TAB,   SDLK_LSHIFT, SDLK_KP_5,  SDLK_BACKSPACE, SDLK_UNKNOWN};
    // The raw pointer is compared here, without nameOr, because the rule is a null result and not
    // some placeholder text.
    for (SDL_Keycode key : unused)
        EXPECT_EQ(vxhost::keyName(key), nullptr) << "keycode " << key;
}

TEST(InputNamesTest, ControllerButtonsMapToPadNames)
{
    const struct {
        SDL_GameControllerButton button;
        const char* name;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, "pad-a"},
        {SDL_CONTROLLER_BUTTON_B, "pad-b"},
        {SDL_CONTROLLER_BUTTON_X, "pad-x"},
        {SDL_CONTROLLER_BUTTON_Y, "pad-y"},
        {SDL_CONTROLLER_BUTTON_START, "pad-start"},
        {SDL_CONTROLLER_BUTTON_BACK, "pad-back"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "pad-up"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "pad-down"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "pad-left"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "pad-right"},
    };
    // SDL's button events carry the button as a Uint8, so the enumerators are narrowed to that
    // type before the lookup.
    for (const auto& c : cases)
        EXPECT_EQ(nameOr(vxhost::padButtonName(static_cast<Uint8>(c.button))), c.name) << "button " << c.button;
    // SDL_CONTROLLER_BUTTON_INVALID is -1 and becomes 255 in the cast, so this list also covers a
    // value far past the real buttons.
    for (SDL_GameControllerButton unused : {SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                            SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_INVALID})
        EXPECT_EQ(vxhost::padButtonName(static_cast<Uint8>(unused)), nullptr) << "button " << unused;
}

TEST(InputNamesTest, StickAxesAreScaledClampedAndDeadNearRest)
{
    // The dead zone ends somewhere between 6000 and 7000. Beyond it the value is divided by 32767
    // without subtracting the zone, so 7000 gives about 0.214 and the axis jumps there from 0.
    const struct {
        Sint16 value;
        float axis;
    } cases[] = {
        {0, 0.0f},
        {6000, 0.0f},
        {-6000, 0.0f}, // inside the dead zone
        {32767, 1.0f},
        {-32767, -1.0f},
        {-32768, -1.0f}, // full deflection, clamped
        {7000, 7000.0f / 32767.0f},
        {16384, 0.5f},
        {-16384, -0.5f}, // scaled, sign kept
    };
    // The tolerance absorbs the uneven range: 16384 / 32767 is about 0.500015, not exactly 0.5.
    for (const auto& c : cases)
        EXPECT_NEAR(vxhost::stickAxis(c.value), c.axis, 1e-3f) << "value " << c.value;
}

} // namespace
