#pragma once
// The desktop's own settings, kept across runs in "settings.json" in the
// writable directory (beside the save): the sound switch, fullscreen,
// whether losing the window's focus pauses a stage, and the rest of the
// player's options (GameOptions: levels, sight, speed, keys). A missing file gives the
// defaults; a file that cannot be used gives the defaults with one warning
// naming it, and is replaced at the next change.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "GameOptions.hpp"

namespace vxhost {

struct Settings {
    bool sound = true;
    bool fullscreen = false;
    bool pauseOnFocusLoss = true;
    // The options screen's others; fullscreen and pauseOnFocusLoss above are its own.
    int musicVolume = GameOptions::kMaxVolume;
    int effectVolume = GameOptions::kMaxVolume;
    bool hitBox = false;
    int backgroundDim = GameOptions::kMinDim;
    bool reducedFlash = false;
    int gameSpeed = GameOptions::kMaxSpeed;
    KeyBindings keys;
    bool operator==(const Settings&) const = default;
};

// The options as the game holds them, and back.
GameOptions gameOptionsOf(const Settings& settings);
void storeGameOptions(Settings& settings, const GameOptions& options);

constexpr const char* kSettingsFile = "settings.json";
// Written into the file; a file of another version (a newer build's) is not
// read, and a change made here does not overwrite it.
constexpr int kSettingsVersion = 1;

// The file's text as a JSON object, in the file's order of keys.
nlohmann::ordered_json settingsJson(const Settings& settings);

// The file in the engine's writable directory.
std::string settingsPath();
// The file's settings: the defaults for what it lacks or gets wrong, with a
// warning naming `path`. Never throws.
Settings parseSettings(std::string_view text, const std::string& path);
// A missing file gives the defaults silently; one that is not a regular file
// of at most 64 KB (a FIFO, /dev/zero, a folder, a huge file) is not read,
// and gives them with a warning naming it.
Settings loadSettings(const std::string& path);
// False (with a warning naming the file) when it cannot be written.
bool saveSettings(const std::string& path, const Settings& settings);
// Reads the file, applies `change`, writes it back: one key changes, the
// others keep what the file says. A file of another version is left as it
// is (false, with a warning naming it).
bool updateSettings(const std::string& path, const std::function<void(Settings&)>& change);

} // namespace vxhost
