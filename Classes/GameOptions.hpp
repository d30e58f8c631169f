#pragma once
// The player's options: sound levels, the window, what helps the eye, the
// game's speed and the keyboard. A value type: the game world holds the
// ones in force, the options screen changes them through it, and a host
// keeps them across runs ("settings.json" on the desktop).
#include <array>
#include <string>
#include <string_view>

// The keyboard actions a player can move to other keys.
enum class KeyAction { Left, Right, Up, Down, Skill1, Skill2, Pause, Count };

struct KeyBindings {
    static constexpr int kCount = static_cast<int>(KeyAction::Count);
    // The keys a fresh game answers to.
    static constexpr std::array<const char*, kCount> kDefaults{"left", "right", "up", "down", "x", "c", "p"};
    // The names settings.json and the options screen use for each action.
    static constexpr std::array<const char*, kCount> kActionNames{"left",   "right",  "up",   "down",
                                                                  "skill1", "skill2", "pause"};

    std::array<std::string, kCount> keys = defaultKeys();

    static std::array<std::string, kCount> defaultKeys()
    {
        std::array<std::string, kCount> out;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = kDefaults[i];
        return out;
    }

    const std::string& of(KeyAction action) const { return keys[static_cast<size_t>(action)]; }
    // Binds `key` to `action`; an action that had `key` before takes the
    // action's old key, so that no key ever does two things.
    void bind(KeyAction action, const std::string& key);
    // Whether `key` is bound to `action`.
    bool is(KeyAction action, std::string_view key) const { return of(action) == key; }
    // Whether any action has `key`.
    bool isBound(std::string_view key) const;
    void reset() { *this = KeyBindings{}; }
    bool operator==(const KeyBindings&) const = default;

    // The keys a player may bind: the keyboard's named keys, except the
    // ones the menus keep for themselves (escape, return, f11).
    static bool isBindable(std::string_view key);
};

struct GameOptions {
    static constexpr int kMinVolume = 0;
    static constexpr int kMaxVolume = 100;
    static constexpr int kMinDim = 0;
    static constexpr int kMaxDim = 80;
    static constexpr int kMinSpeed = 50;
    static constexpr int kMaxSpeed = 100;

    // Percent of the game's own level.
    int musicVolume = kMaxVolume;
    int effectVolume = kMaxVolume;
    bool fullscreen = false;
    bool pauseOnFocusLoss = true;
    // A bright dot at the fighter's hit point, above the bullets.
    bool hitBox = false;
    // Percent of black laid over the stage's background.
    int backgroundDim = kMinDim;
    // No full-screen flash; explosions and the bomb without strobing.
    bool reducedFlash = false;
    // Percent of the normal pace: fewer fixed steps per real second.
    int gameSpeed = kMaxSpeed;
    KeyBindings keys;

    bool operator==(const GameOptions&) const = default;

    // Every number brought into its range.
    GameOptions clamped() const;
    // A run under full speed is marked assisted and earns no medals.
    bool isAssisted() const { return gameSpeed < kMaxSpeed; }
};
