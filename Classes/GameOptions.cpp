/*
 * Keeps the options valid: a key moves between actions by swapping, and clamped() makes a copy
 * with numbers in range and bindable keys. Both bindable tests compare exact lowercase names, so
 * "X" is refused while "x" passes.
 */
#include "GameOptions.hpp"

#include <algorithm>

namespace {

constexpr std::array<std::string_view, 3> kMenuKeys{"escape", "return", "f11"};
constexpr std::array<std::string_view, 5> kNamedKeys{"left", "right", "up", "down", "space"};

bool isLetterOrDigit(std::string_view key)
{
    return key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9'));
}

} // namespace

// On the defaults, binding Left to "x" first gives Skill1 the old "left", then writes "x" to Left.
// The swap must come before the last assignment, which overwrites the old key.
void KeyBindings::bind(KeyAction action, const std::string& key)
{
    std::string& slot = keys[static_cast<size_t>(action)];
    for (std::string& other : keys)
        if (&other != &slot && other == key)
            other = slot;
    slot = key;
}

bool KeyBindings::isBound(std::string_view key) const { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

bool KeyBindings::isBindable(std::string_view key)
{
    if (std::find(kMenuKeys.begin(), kMenuKeys.end(), key) != kMenuKeys.end())
        return false;
    return isLetterOrDigit(key) || std::find(kNamedKeys.begin(), kNamedKeys.end(), key) != kNamedKeys.end();
}

GameOptions GameOptions::clamped() const
{
    GameOptions out = *this;
    out.musicVolume = std::clamp(musicVolume, kMinVolume, kMaxVolume);
    out.effectVolume = std::clamp(effectVolume, kMinVolume, kMaxVolume);
    out.backgroundDim = std::clamp(backgroundDim, kMinDim, kMaxDim);
    out.gameSpeed = std::clamp(gameSpeed, kMinSpeed, kMaxSpeed);
    // A key that cannot be bound falls back to its own action's default: "escape" on Pause becomes
    // "p".
    for (size_t i = 0; i < out.keys.keys.size(); ++i)
        if (!KeyBindings::isBindable(out.keys.keys[i]))
            out.keys.keys[i] = KeyBindings::kDefaults[i];
    return out;
}
