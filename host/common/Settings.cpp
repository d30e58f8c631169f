/*
 * Keeps three switches in a small JSON object on disk. Loading starts from the defaults and
 * overwrites a switch only when the file holds a boolean for it, so a failed read still yields
 * complete settings. Saving writes the whole object through a replacement file, and an update is a
 * load, the caller's change and a save in a row.
 */
#include "host/common/Settings.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/Log.hpp"
#include "engine/platform/FileReplacement.hpp"
#include "engine/platform/FileUtils.hpp"

namespace vxhost {

namespace {

// Far beyond three keys: a larger file is not ours.
constexpr std::streamsize kMaxSettingsSize = 64 * 1024;
constexpr const char* kTempTag = ".part";

// A missing key is silent and a key of another type is logged; both leave `value` as the caller
// set it, which here is the default.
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

} // namespace

std::string settingsPath() { return vx::FileUtils::shared().getWritablePath() + kSettingsFile; }

Settings loadSettings(const std::string& path)
{
    Settings settings;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return settings;
    std::ostringstream text;
    text << file.rdbuf();
    // For an empty file the stream insertion fails and tellp() gives -1, which passes this check;
    // the empty text then fails to parse below and the defaults are returned.
    if (text.tellp() > kMaxSettingsSize) {
        VX_LOG_WARN("settings \"%s\": larger than any settings file; the defaults are used", path.c_str());
        return settings;
    }
    // With exceptions switched off, a syntax error comes back as a discarded value. That is not an
    // object either, so one check covers broken text and valid JSON of the wrong shape.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object()) {
        VX_LOG_WARN("settings \"%s\": not a JSON object; the defaults are used", path.c_str());
        return settings;
    }
    readKey(json, "sound", settings.sound, path);
    readKey(json, "fullscreen", settings.fullscreen, path);
    readKey(json, "pauseOnFocusLoss", settings.pauseOnFocusLoss, path);
    return settings;
}

bool saveSettings(const std::string& path, const Settings& settings)
{
    // The ordered variant writes the keys in the order listed here instead of sorting them.
    const nlohmann::ordered_json json = {{"sound", settings.sound},
                                         {"fullscreen", settings.fullscreen},
                                         {"pauseOnFocusLoss", settings.pauseOnFocusLoss}};
    // Whole or not at all: two instances may write it at once, and a reader must not find half of it.
    vx::FileReplacement file(path, kTempTag);
    const std::string text = json.dump(2) + "\n";
    file.write(text.data(), text.size());
    if (file.commit(false))
        return true;
    VX_LOG_WARN("settings \"%s\": cannot be written: %s", path.c_str(), file.error().c_str());
    return false;
}

bool updateSettings(const std::string& path, const std::function<void(Settings&)>& change)
{
    Settings settings = loadSettings(path);
    change(settings);
    return saveSettings(path, settings);
}

} // namespace vxhost
