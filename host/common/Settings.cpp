/*
 * Reads, checks and writes the JSON settings file, and copies options between Settings and
 * GameOptions. Loading starts from a default Settings and overwrites it key by key, so one bad
 * value costs that key alone. A missing file gives the defaults silently; an unreadable one, one
 * that is not a JSON object or one of another version gives them with a warning. The foreign flag
 * set in parse() passes through load() to updateSettings(), which then leaves the file alone.
 */
#include "host/common/Settings.hpp"

#include <cerrno>
#include <optional>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/base/Log.hpp"
#include "engine/platform/FileReplacement.hpp"
#include "engine/platform/FileUtils.hpp"

namespace vxhost {

namespace {

// Far beyond its keys: a larger file is not ours.
constexpr uint64_t kMaxSettingsSize = 64 * 1024;
constexpr const char* kTempTag = ".part";

// The value passed in is both the default and the result: an absent key leaves it as it is
// silently, a wrong type with a warning. Numbers are not taken for booleans, so 1 is refused.
void readKey(const nlohmann::json& json, const char* key, bool& value, const std::string& path)
{
    const auto it = json.find(key);
    if (it == json.end())
        return;
    if (it->is_boolean())
        value = it->get<bool>();
    else
        VX_LOG_WARN("settings \"%s\": \"%s\" must be true or false; kept %s", path.c_str(), key,
                    value ? "true" : "false");
}

void readKey(const nlohmann::json& json, const char* key, int& value, int min, int max, const std::string& path)
{
    const auto it = json.find(key);
    if (it == json.end())
        return;
    // The range is checked in 64 bits before narrowing: 4294967297 cast to int first would become
    // 1 and could pass. A number written with a fraction, such as 5.0, is not an integer here and
    // is refused.
    if (it->is_number_integer() && it->get<int64_t>() >= min && it->get<int64_t>() <= max)
        value = static_cast<int>(it->get<int64_t>());
    else
        VX_LOG_WARN("settings \"%s\": \"%s\" must be a whole number from %d to %d; kept %d", path.c_str(), key, min,
                    max, value);
}

// Each action's key by its name; an unknown or unbindable key keeps the default.
void readKeys(const nlohmann::json& json, KeyBindings& keys, const std::string& path)
{
    const auto it = json.find("keys");
    if (it == json.end())
        return;
    if (!it->is_object()) {
        VX_LOG_WARN("settings \"%s\": \"keys\" must be an object; the default keys are used", path.c_str());
        return;
    }
    // Walks the actions and not the file's entries, so an entry naming no action is ignored
    // without a warning. The index serves as KeyAction and as position in kActionNames and keys,
    // so all three must keep the same order.
    for (int i = 0; i < KeyBindings::kCount; ++i) {
        const auto key = it->find(KeyBindings::kActionNames[static_cast<size_t>(i)]);
        if (key == it->end())
            continue;
        // The type test must come first, since get<std::string>() throws on a value that is not a
        // string.
        if (key->is_string() && KeyBindings::isBindable(key->get<std::string>()))
            keys.bind(static_cast<KeyAction>(i), key->get<std::string>());
        else
            VX_LOG_WARN("settings \"%s\": key \"%s\" is not a key that can be bound; kept \"%s\"", path.c_str(),
                        KeyBindings::kActionNames[static_cast<size_t>(i)], keys.keys[static_cast<size_t>(i)].c_str());
    }
}

} // namespace

// Settings and GameOptions name the options alike: one copy serves both ways.
template <class From, class To>
void copyOptions(const From& from, To& to)
{
    // An option added to both types needs a line here, or it is lost in both directions.
    to.musicVolume = from.musicVolume;
    to.effectVolume = from.effectVolume;
    to.fullscreen = from.fullscreen;
    to.pauseOnFocusLoss = from.pauseOnFocusLoss;
    to.hitBox = from.hitBox;
    to.backgroundDim = from.backgroundDim;
    to.reducedFlash = from.reducedFlash;
    to.gameSpeed = from.gameSpeed;
    to.keys = from.keys;
}

GameOptions gameOptionsOf(const Settings& settings)
{
    GameOptions options;
    copyOptions(settings, options);
    return options;
}

// Settings::sound is not among the copied options and keeps its value, so pass settings that
// already hold the right one.
void storeGameOptions(Settings& settings, const GameOptions& options) { copyOptions(options, settings); }

std::string settingsPath() { return vx::FileUtils::shared().getWritablePath() + kSettingsFile; }

namespace {

// The file's version when it is not ours (a file without one predates it).
std::optional<std::string> foreignVersion(const nlohmann::json& json)
{
    // The version must be an integer equal to kSettingsVersion; the same number as a string counts
    // as foreign.
    const auto it = json.find("version");
    if (it == json.end() || (it->is_number_integer() && it->get<int64_t>() == kSettingsVersion))
        return std::nullopt;
    return it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Settings parse(std::string_view text, const std::string& path, bool* foreign)
{
    Settings settings;
    // With exceptions turned off, broken text yields a discarded value, which is not an object; it
    // takes the same branch as valid JSON of another kind, such as [1].
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        VX_LOG_WARN("settings \"%s\": not a JSON object; the defaults are used", path.c_str());
        return settings;
    }
    if (const std::optional<std::string> version = foreignVersion(json)) {
        VX_LOG_WARN("settings \"%s\": of version %s, not %d; the defaults are used", path.c_str(), version->c_str(),
                    kSettingsVersion);
        // Only ever set to true, so the caller must start it at false.
        if (foreign)
            *foreign = true;
        return settings;
    }
    readKey(json, "sound", settings.sound, path);
    readKey(json, "fullscreen", settings.fullscreen, path);
    readKey(json, "pauseOnFocusLoss", settings.pauseOnFocusLoss, path);
    readKey(json, "musicVolume", settings.musicVolume, GameOptions::kMinVolume, GameOptions::kMaxVolume, path);
    readKey(json, "effectVolume", settings.effectVolume, GameOptions::kMinVolume, GameOptions::kMaxVolume, path);
    readKey(json, "hitBox", settings.hitBox, path);
    readKey(json, "backgroundDim", settings.backgroundDim, GameOptions::kMinDim, GameOptions::kMaxDim, path);
    readKey(json, "reducedFlash", settings.reducedFlash, path);
    readKey(json, "gameSpeed", settings.gameSpeed, GameOptions::kMinSpeed, GameOptions::kMaxSpeed, path);
    readKeys(json, settings.keys, path);
    return settings;
}

Settings load(const std::string& path, bool* foreign)
{
    struct stat st {};
    // Other stat failures go on to readFile, so that the warning gives a reason.
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT)
        return {}; // no file yet: the defaults, without a word
    // Checked before a byte is read: a FIFO would hang the start, /dev/zero fill the memory.
    std::string why;
    const auto data = vx::FileUtils::readFile(path, &why, kMaxSettingsSize);
    if (!data) {
        VX_LOG_WARN("settings \"%s\": %s; the defaults are used", path.c_str(), why.c_str());
        return {};
    }
    return parse(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), path, foreign);
}

} // namespace

Settings parseSettings(std::string_view text, const std::string& path) { return parse(text, path, nullptr); }

Settings loadSettings(const std::string& path) { return load(path, nullptr); }

// The ordered type keeps the keys in the order listed here. Their names must match those parse()
// reads, or a saved value would not come back.
nlohmann::ordered_json settingsJson(const Settings& settings)
{
    nlohmann::ordered_json keys = nlohmann::ordered_json::object();
    for (int i = 0; i < KeyBindings::kCount; ++i)
        keys[KeyBindings::kActionNames[static_cast<size_t>(i)]] = settings.keys.keys[static_cast<size_t>(i)];
    nlohmann::ordered_json json = {{"version", kSettingsVersion},
                                   {"sound", settings.sound},
                                   {"fullscreen", settings.fullscreen},
                                   {"pauseOnFocusLoss", settings.pauseOnFocusLoss},
                                   {"musicVolume", settings.musicVolume},
                                   {"effectVolume", settings.effectVolume},
                                   {"hitBox", settings.hitBox},
                                   {"backgroundDim", settings.backgroundDim},
                                   {"reducedFlash", settings.reducedFlash},
                                   {"gameSpeed", settings.gameSpeed},
                                   {"keys", keys}};
    return json;
}

bool saveSettings(const std::string& path, const Settings& settings)
{
    const nlohmann::ordered_json json = settingsJson(settings);
    // Whole or not at all: two instances may write it at once, and a reader must not find half of it.
    vx::FileReplacement file(path, kTempTag);
    const std::string text = json.dump(2) + "\n";
    file.write(text.data(), text.size());
    if (file.commit(false))
        return true;
    VX_LOG_WARN("settings \"%s\": cannot be written: %s", path.c_str(), file.error().c_str());
    return false;
}

// Works on a fresh load, so values already saved by another instance survive the change. With no
// file yet, it starts from the defaults and creates one. The file is rebuilt from Settings alone:
// a missing version is added, and keys unknown to parse() are dropped. For a foreign file, the
// change function is not called.
bool updateSettings(const std::string& path, const std::function<void(Settings&)>& change)
{
    bool foreign = false;
    Settings settings = load(path, &foreign);
    if (foreign) {
        VX_LOG_WARN("settings \"%s\": another build's file is kept as it is; this change is not saved", path.c_str());
        return false;
    }
    change(settings);
    return saveSettings(path, settings);
}

} // namespace vxhost
