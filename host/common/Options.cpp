/*
 * Parses the command line against a single table, which also produces the help text, so an option
 * added to the table is accepted and documented at once. The parser splits an argument into name
 * and value, finds the table entry and calls its function, which checks the value and stores it in
 * the options. Those functions share one convention: an empty string is success, and other text
 * describes the value that was expected. Parsing stops at the first error.
 */
#include "host/common/Options.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "Practice.hpp"
#include "host/common/TextParse.hpp"

namespace vxhost {

namespace {

// Applies an option's value; returns what is expected of the value when it is bad.
using Apply = std::string (*)(Options& options, const std::string& name, const std::string& value);

// One row of the table. The strings are held as plain pointers, so whatever they point to must
// live as long as the table.
struct OptionEntry {
    const char* name;    // without the leading dashes
    const char* valueOf; // null for a flag, else the value's placeholder ("=X": optional, after '=' only)
    const char* help;
    Apply apply;
};

std::string ok() { return {}; }

// For options the game adds: stored by name, read with Options::flag / text.
[[maybe_unused]] std::string storeFlag(Options& o, const std::string& name, const std::string&)
{
    o.extra.insert_or_assign(name, std::string(1, '1'));
    return ok();
}
// A repeated option overwrites the earlier value, so the last one on the command line wins.
[[maybe_unused]] std::string storeText(Options& o, const std::string& name, const std::string& value)
{
    o.extra[name] = value;
    return ok();
}

// --autopilot or --autopilot=PROFILE: the profile's name is stored ("" for the default).
std::string setAutopilot(Options& o, const std::string& name, const std::string& v)
{
    constexpr const char* kDefaultProfile = "exact";
    if (v != "" && v != kDefaultProfile && v != "casual")
        return "exact or casual";
    // Plain --autopilot arrives with an empty value and is stored as "exact", so readers of the
    // option find a profile name in both forms.
    o.extra.insert_or_assign(name, v.empty() ? std::string(kDefaultProfile) : v);
    return ok();
}

// The null test comes first because flags have no placeholder to look into.
bool takesOptionalValue(const OptionEntry& entry) { return entry.valueOf && entry.valueOf[0] == '='; }

std::string setStage(Options& o, const std::string&, const std::string& v)
{
    o.stage = StageChoice::parse(v);
    return o.stage ? ok() : "C:L:D (" + StageChoice::describeRanges() + ")";
}

std::string setPractice(Options& o, const std::string& name, const std::string& v)
{
    // The parse serves only as a check here; it is the text itself that is stored.
    if (!Practice::Start::parse(v))
        return "start, lineN (N from 1) or boss";
    return storeText(o, name, v);
}

std::string setFrames(Options& o, const std::string&, const std::string& v)
{
    const auto n = parseFrameCount(v);
    if (!n)
        return "a whole number of frames (at most " + std::to_string(kMaxFrameCount) + ", a day)";
    o.frames = *n;
    return ok();
}

std::string setSeed(Options& o, const std::string&, const std::string& v)
{
    const auto n = parseInteger(v);
    if (!n)
        return "a whole number";
    o.seed = *n;
    return ok();
}

std::string setScreenshot(Options& o, const std::string&, const std::string& v)
{
    const size_t colon = v.find(':');
    // The split is at the first colon, so the path may contain more of them: "120:out/a:b.png"
    // gives frame 120 and path "out/a:b.png".
    const auto frame =
        colon == std::string::npos ? std::nullopt : parseFrameCount(std::string_view(v).substr(0, colon));
    // A missing colon leaves `frame` empty, and that test comes first, so the position arithmetic
    // is reached only with a real colon. Frame 0 is refused because frames count from 1, and
    // "120:" is refused for its empty path.
    if (!frame || *frame == 0 || colon + 1 >= v.size())
        return "FRAME:PATH with a frame of 1 or more";
    o.screenshots.push_back({*frame, v.substr(colon + 1)});
    return ok();
}

// Shared by the path options. The field is assigned only after the check, so a refused value
// leaves it as it was.
std::string nonEmpty(std::string& field, const std::string& v)
{
    if (v.empty())
        return "a non-empty path";
    field = v;
    return ok();
}

// The table keeps a pointer into this string, so it must stay at namespace scope and be defined
// above the table: objects in one file are initialized in order of definition.
const std::string kStageHelp = "start in that stage: " + StageChoice::describeRanges();

// clang-format off
const OptionEntry kOptions[] = {
    {"headless",   nullptr,      "run without a window or GPU, at fixed 1/60 s steps",
        [](Options& o, const std::string&, const std::string&) { o.headless = true; return ok(); }},
    {"frames",     "N",          "stop after N frames (default: the script's length, else 600)", setFrames},
    {"seed",       "N",          "fix the clock that seeds the random generator at N seconds", setSeed},
    {"data-dir",   "DIR",        "writable directory (the save file)",
        [](Options& o, const std::string&, const std::string& v) { return nonEmpty(o.dataDir, v); }},
    {"resources",  "DIR",        "resource folder searched before the shipped ones",
        [](Options& o, const std::string&, const std::string& v) { return nonEmpty(o.resourcesDir, v); }},
    {"script",     "FILE",       "play the commands of FILE (see docs/scripting.md)",
        [](Options& o, const std::string&, const std::string& v) { return nonEmpty(o.scriptPath, v); }},
    {"screenshot", "FRAME:PATH", "write frame FRAME as a PNG to PATH (repeatable)", setScreenshot},
    {"null-renderer", nullptr,   "headless: draw nothing (no GL context, no pixels for screenshots)",
        [](Options& o, const std::string&, const std::string&) { o.nullRenderer = true; return ok(); }},
    {"mute",       nullptr,      "no sound",
        [](Options& o, const std::string&, const std::string&) { o.mute = true; return ok(); }},
    {"help",       nullptr,      "show this help (also -h)",
        [](Options& o, const std::string&, const std::string&) { o.help = true; return ok(); }},
    // Options of the game.
    {"stage",      "C:L:D",      kStageHelp.c_str(), setStage},
    {"practice",   "START",      "with --stage: practise it from start, lineN or boss; the record is left as it was",
        setPractice},
    {"hit-map",    "PNG",        "with --practice: write the run's hit map to PNG when it ends", storeText},
    {"trainer",    nullptr,      "with --practice: a hit is counted instead of costing a hit point", storeFlag},
    {"state-out",  "FILE",       "write the game's state as JSON to FILE when the run ends", storeText},
    {"autopilot",  "=PROFILE",   "a bot steers the fighter in every stage: exact (the default) or casual (docs/autopilot.md)",
        setAutopilot},
    {"record",     "FILE",       "record the run's input (and its seed, options and save) to FILE", storeText},
    {"replay",     "FILE",       "play the input recorded in FILE back (docs/replays.md)", storeText},
    {"verify",     nullptr,      "with --record or --replay: compare the game's state every 60 frames", storeFlag},
};
// clang-format on

const OptionEntry* findOption(std::string_view name)
{
    // Names must match in full; abbreviations are not recognized.
    for (const OptionEntry& entry : kOptions)
        if (name == entry.name)
            return &entry;
    return nullptr;
}

} // namespace

// On an error the options read so far are still in the result, so callers must look at `error`
// before using them.
ParsedOptions parseOptions(const std::vector<std::string>& args)
{
    ParsedOptions result;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h") { // the one short spelling: what people type first
            result.options.help = true;
            continue;
        }
        // Searching backwards from position 0 makes this a prefix test. The size test refuses a
        // bare "--", which would have an empty name.
        if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
            result.error = "unexpected argument '" + arg + "' (see --help)";
            return result;
        }
        const size_t eq = arg.find('=');
        // For "--seed=5" the equals sign is at index 6, so four characters from index 2 give
        // "seed".
        const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const OptionEntry* entry = findOption(name);
        if (!entry) {
            result.error = "unknown option '--" + name + "' (see --help)";
            return result;
        }
        std::string value;
        // An optional value is read only after '='. In "--autopilot casual" the second word is
        // left for the next turn of the loop, where it is refused as an unexpected argument.
        if (takesOptionalValue(*entry)) {
            if (eq != std::string::npos)
                value = arg.substr(eq + 1);
        } else if (!entry->valueOf) {
            if (eq != std::string::npos) {
                result.error = "--" + name + " takes no value";
                return result;
            }
        } else if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // Advancing `i` consumes the next argument, so the loop does not read it as an option.
            // It is taken as it stands, leading dashes included: "--seed -5" passes "-5" to
            // setSeed.
            value = args[++i];
        } else {
            result.error = "--" + name + " needs a value: " + entry->valueOf;
            return result;
        }
        // The returned text completes the message, as in: bad value 'x' for --seed: expected a
        // whole number. A new setter should word its answer to fit after "expected".
        const std::string expected = entry->apply(result.options, name, value);
        if (!expected.empty()) {
            result.error = "bad value '" + value + "' for --" + name + ": expected " + expected;
            return result;
        }
    }
    return result;
}

std::string usageText()
{
    std::string text = "usage: vexaris [options]\n";
    for (const OptionEntry& entry : kOptions) {
        std::string left = std::string("  --") + entry.name;
        if (takesOptionalValue(entry))
            left += std::string("[") + entry.valueOf + "]";
        else if (entry.valueOf)
            left += std::string(" ") + entry.valueOf;
        constexpr size_t kHelpColumn = 26;
        // Resizing pads with spaces up to the help column: "  --frames N" is 12 characters and
        // grows to 26. Taking the larger of the two sizes keeps a longer entry from being cut and
        // leaves at least one space before its help.
        left.resize(std::max(left.size() + 1, kHelpColumn), ' ');
        text += left + entry.help + "\n";
    }
    return text;
}

} // namespace vxhost
