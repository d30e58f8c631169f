#include "host/common/Settings.hpp"

#include <cerrno>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/base/Log.hpp"
#include "engine/platform/FileReplacement.hpp"
#include "engine/platform/FileUtils.hpp"

namespace vxhost {

namespace {

// Far beyond three keys: a larger file is not ours.
constexpr uint64_t kMaxSettingsSize = 64 * 1024;
constexpr const char* kTempTag = ".part";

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

Settings parseSettings(std::string_view text, const std::string& path)
{
    Settings settings;
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        VX_LOG_WARN("settings \"%s\": not a JSON object; the defaults are used", path.c_str());
        return settings;
    }
    readKey(json, "sound", settings.sound, path);
    readKey(json, "fullscreen", settings.fullscreen, path);
    readKey(json, "pauseOnFocusLoss", settings.pauseOnFocusLoss, path);
    return settings;
}

Settings loadSettings(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT)
        return {}; // no file yet: the defaults, without a word
    // Checked before a byte is read: a FIFO would hang the start, /dev/zero fill the memory.
    std::string why;
    const auto data = vx::FileUtils::readFile(path, &why, kMaxSettingsSize);
    if (!data) {
        VX_LOG_WARN("settings \"%s\": %s; the defaults are used", path.c_str(), why.c_str());
        return {};
    }
    return parseSettings(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), path);
}

bool saveSettings(const std::string& path, const Settings& settings)
{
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
