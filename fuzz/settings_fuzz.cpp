// Feeds arbitrary text to the settings reader. Reading must end without a
// crash or an exception, and every key the text holds as a JSON object's
// boolean must be the setting read; anything else leaves that setting's default.
// A file of another version gives the defaults whole.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/Log.hpp"
#include "host/common/Settings.hpp"

namespace {

bool isOtherVersion(const nlohmann::json& json)
{
    const auto it = json.find("version");
    return it != json.end() && !(it->is_number_integer() && it->get<int64_t>() == vxhost::kSettingsVersion);
}

bool expected(const nlohmann::json& json, const char* key, bool fallback)
{
    if (!json.is_object() || isOtherVersion(json))
        return fallback;
    const auto it = json.find(key);
    return it != json.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (vx::setLogSink([](vx::LogLevel, const std::string&) {}), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vxhost::Settings read = vxhost::parseSettings(text, "fuzz.json");
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    const vxhost::Settings defaults;
    if (read.sound != expected(json, "sound", defaults.sound) ||
        read.fullscreen != expected(json, "fullscreen", defaults.fullscreen) ||
        read.pauseOnFocusLoss != expected(json, "pauseOnFocusLoss", defaults.pauseOnFocusLoss))
        std::abort();
    return 0;
}
