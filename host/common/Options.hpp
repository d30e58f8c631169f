#pragma once
// The command line of the vexaris executable, shared by the desktop and the
// headless hosts and readable by the game.
//
// Every option is one line of the table in Options.cpp. Options the game adds
// later (a stage to start in, an autopilot, a state file) need no new field:
// their table line stores into `extra` with storeFlag / storeText, and the
// game reads them with flag("autopilot") or text("state-out"). The stage to
// start in is parsed once, into its own type.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Classes/StageChoice.hpp"

namespace vxhost {

struct ScreenshotRequest {
    unsigned long frame = 0; // 1-based: the frame that has just been drawn
    std::string path;
    bool operator==(const ScreenshotRequest&) const = default;
};

struct Options {
    static constexpr unsigned long kDefaultFrames = 600;            // ten seconds of demo
    static constexpr unsigned long kStageFrameCap = 60UL * 60 * 30; // half an hour of play

    bool headless = false;
    std::optional<unsigned long> frames; // unset: the script's length, else kDefaultFrames
    std::optional<long> seed;
    std::string dataDir;
    std::string resourcesDir;
    std::string scriptPath;
    std::vector<ScreenshotRequest> screenshots;
    bool mute = false;
    bool nullRenderer = false; // headless: draw nothing, even where a GL context could be made
    bool help = false;
    std::optional<StageChoice> stage; // --stage: straight into that stage
    // Options stored by name without the dashes ("state-out" -> "a.json"); flags store "1".
    std::map<std::string, std::string> extra;

    bool flag(const std::string& name) const { return extra.count(name) != 0; }
    std::string text(const std::string& name) const
    {
        const auto it = extra.find(name);
        return it == extra.end() ? std::string{} : it->second;
    }
};

struct ParsedOptions {
    Options options;
    std::string error; // empty on success; else one line saying what was wrong
    bool ok() const { return error.empty(); }
};

// `args` excludes the program name.
ParsedOptions parseOptions(const std::vector<std::string>& args);
// The --help text: one line per option of the table.
std::string usageText();

} // namespace vxhost
