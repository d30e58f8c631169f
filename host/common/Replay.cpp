/*
 * Saves a run as JSON lines and turns such a file back into a run. When recording, start() writes
 * the header and installs an input listener, the frame hooks stamp events with the current frame
 * and add checkpoints, and finish() writes the end line. When playing, loadReplay fills a
 * ReplayFile, applyReplayOptions and prepareReplayData restore the starting point, and
 * ReplayPlayer dispatches the events frame by frame. Both sides build checkpoints with
 * takeCheckpoint, so their hashes can be compared as text. The reading and setup functions report
 * a problem as a returned string, empty on success.
 */
#include "host/common/Replay.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "Autopilot.hpp"
#include "PlayerDatas.hpp"
#include "engine/base/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/platform/PrintableText.hpp"
#include "engine/platform/StopRequest.hpp"
#include "host/common/GameState.hpp"
#include "host/common/SceneInspect.hpp"
#include "host/common/Settings.hpp"
#include "host/common/TextParse.hpp"

namespace vxhost {

namespace {

using json = nlohmann::json;

// The usual 64-bit FNV-1a starting value and prime. Recordings store hashes made with them, so
// after a change here an existing recording would no longer match under --verify.
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
// 256 MiB (256 * 1048576 = 268435456 bytes), the limit loadReplay passes to readFile.
constexpr size_t kMaxReplayBytes = 256u << 20;
// Far beyond any screen: a recorded touch or stick lies within it.
constexpr double kMaxCoordinate = 1e9;
// A suffix, not a whole name: playFiles appends it to PlayerDatas::kRecordName.
constexpr const char* kSaveName = "_db";
constexpr const char* kScratchPrefix = "vexaris-replay-";

// Mixes in one byte at a time: xor first, then multiply, with the product wrapping modulo 2^64 as
// unsigned arithmetic does. Passing an earlier result as h continues that hash over more text.
uint64_t fnv1a(const std::string& text, uint64_t h = kFnvOffset)
{
    for (const char c : text) {
        // char may be signed: without the cast a byte such as 0xE9 would be sign-extended and flip
        // the upper 56 bits of h too.
        h ^= static_cast<unsigned char>(c);
        h *= kFnvPrime;
    }
    return h;
}

std::string hex64(uint64_t v)
{
    // 16 digits and the terminating null. The leading zeros keep the width fixed: 255 becomes
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// The 48-bit generator's state, read without drawing: seed48 hands back the
// old state, which is then put back.
std::string randomState()
{
    // The probe's values do not matter, as the generator holds them just until the second seed48
    // call. A draw instead would shift the numbers the game gets next, and a run with checkpoints
    // would differ from one without.
    unsigned short probe[3] = {0, 0, 0};
    const unsigned short* old = seed48(probe);
    // Copied at once, since old points into a buffer that the next seed48 call overwrites.
    unsigned short state[3] = {old[0], old[1], old[2]};
    seed48(state);
    char text[13];
    // Highest word first, so the text reads as one 48-bit number: state {0x330e, 0x0001, 0x0000}
    // gives 00000001330e.
    std::snprintf(text, sizeof text, "%04x%04x%04x", state[2], state[1], state[0]);
    return text;
}

// Nested objects and arrays as flat "a.b[2].c" paths, in document order.
void flatten(const json& value, const std::string& path, json& out)
{
    // {"a": {"b": [5, 7]}} ends up as a.b[0] = 5 and a.b[1] = 7. An empty object or array has no
    // leaves and so leaves no entry at all.
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            flatten(it.value(), path.empty() ? it.key() : path + "." + it.key(), out);
        return;
    }
    if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i)
            flatten(value[i], path + "[" + std::to_string(i) + "]", out);
        return;
    }
    out[path] = value;
}

// Two lowercase digits a byte, high half first: 0xA0 gives a0.
std::string hexOf(const std::vector<uint8_t>& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0xF];
    }
    return text;
}

// The inverse of hexOf, which also takes capital digits. An empty text is a success and gives an
// empty list; nullopt means an odd length or a character that is not a hexadecimal digit.
std::optional<std::vector<uint8_t>> bytesOf(const std::string& hex)
{
    if (hex.size() % 2)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        // Two hexadecimal digits, nothing else (strtol would take " 1", "+1" or "-1").
        uint8_t v = 0;
        const char* first = hex.data() + i;
        // from_chars stops at the first character that does not fit, so "1g" yields 1 with end one
        // short of first + 2, and the check of end catches it.
        const auto [end, ec] = std::from_chars(first, first + 2, v, 16);
        if (ec != std::errc{} || end != first + 2)
            return std::nullopt;
        bytes.push_back(v);
    }
    return bytes;
}

// The files of the writable directory that shape play: the save and the settings.
std::vector<std::string> playFiles() { return {std::string(PlayerDatas::kRecordName) + kSaveName, kSettingsFile}; }

// Writes just the fields the kind uses. eventFromJson requires the same ones, so a change to one
// needs the other. A float goes into JSON exactly, as a double, and comes back as the same float.
json eventToJson(unsigned long frame, const vx::InputEvent& e)
{
    json line = {{"f", frame}, {"e", vx::inputKindName(e.kind)}};
    if (vx::isWindowEvent(e.kind))
        return line; // the kind says it all
    switch (e.kind) {
    case vx::InputEvent::Kind::KeyDown:
    case vx::InputEvent::Kind::KeyUp: line["key"] = e.key; break;
    case vx::InputEvent::Kind::Stick:
        line["x"] = e.point.x;
        line["y"] = e.point.y;
        break;
    default:
        line["id"] = e.id;
        line["x"] = e.point.x;
        line["y"] = e.point.y;
        break;
    }
    return line;
}

// A frame number of the file: a whole number in [0, kMaxFrameCount].
std::optional<unsigned long> frameOf(const json& value)
{
    // -1 must not wrap to 2^64 - 1, nor 1e9 (a float) truncate.
    const bool whole = value.is_number_unsigned() || (value.is_number_integer() && value.get<int64_t>() >= 0);
    // Compared as 64 bits before the cast, since unsigned long may have 32. A number written with
    // a fraction or an exponent, such as 60.0, is a float to the JSON reader and is refused.
    if (!whole || value.get<uint64_t>() > kMaxFrameCount)
        return std::nullopt;
    return static_cast<unsigned long>(value.get<uint64_t>());
}

std::string notAFrame(const char* key, const json& value)
{
    return "\"" + std::string(key) + "\": " + value.dump() + " is not a frame (a whole number from 0 to " +
           std::to_string(kMaxFrameCount) + ", a day)";
}

// Empty on success, else what is wrong with the line.
std::string eventFromJson(const json& line, RecordedEvent& out)
{
    // The kind comes first because it decides which other fields the line must have.
    if (!line.contains("e") || !line["e"].is_string() || !vx::inputKindFromName(line["e"], out.event.kind))
        return "an unknown event";
    // A missing key reads as null, which frameOf refuses, so absent and mistyped values share one
    // message.
    const auto frame = frameOf(line.value("f", json()));
    if (!frame)
        return notAFrame("f", line.value("f", json()));
    out.frame = *frame;
    if (vx::isWindowEvent(out.event.kind))
        return {};
    if (out.event.kind == vx::InputEvent::Kind::KeyDown || out.event.kind == vx::InputEvent::Kind::KeyUp) {
        const json key = line.value("key", json());
        if (!key.is_string())
            return "\"key\": " + key.dump() + " is not a key's name";
        out.event.key = key.get<std::string>();
        return {};
    }
    // A double a float cannot hold, or one an int cannot, would be undefined behaviour to convert.
    for (const auto& [key, coordinate] : {std::pair{"x", &out.event.point.x}, std::pair{"y", &out.event.point.y}}) {
        const json value = line.value(key, json());
        // Written as a negated <= so that a NaN, for which comparisons are false, would be refused
        // as well.
        if (!value.is_number() || !(std::fabs(value.get<double>()) <= kMaxCoordinate))
            return "\"" + std::string(key) + "\": " + value.dump() + " is not a position (a number within " +
                   std::to_string(long(kMaxCoordinate)) + " of 0)";
        *coordinate = value.get<float>();
    }
    if (out.event.kind == vx::InputEvent::Kind::Stick)
        return {};
    const json id = line.value("id", json());
    // The unsigned test goes first: 18446744073709551615 read as int64_t would turn into -1 and
    // pass the range test after it.
    const bool fits = id.is_number_integer() && !(id.is_number_unsigned() && id.get<uint64_t>() > uint64_t(INT_MAX)) &&
                      id.get<int64_t>() >= INT_MIN && id.get<int64_t>() <= INT_MAX;
    if (!fits)
        return "\"id\": " + id.dump() + " is not a touch's number (a whole number an int holds)";
    out.event.id = id.get<int>();
    return {};
}

} // namespace

// The hash is taken last, over the text of all the fields, so it covers the random state and the
// scene tree too. The frame number is kept beside the fields and is not added to them here.
Checkpoint takeCheckpoint(unsigned long frame)
{
    Checkpoint c;
    c.frame = frame;
    c.fields = json::object();
    flatten(gameState(), "", c.fields);
    c.fields["random"] = randomState();
    // Just the tree under root is hashed; the snapshot's own "scene" and "frame" entries stay out.
    // The field holds 16 digits in place of the whole tree, so a difference in it says that the
    // tree changed but not where.
    const std::string tree = sceneSnapshot()["root"].dump();
    c.fields["sceneTree"] = hex64(fnv1a(tree));
    // A json object keeps its keys sorted, so the text, and with it the hash, does not depend on
    // the order in which the fields were added.
    c.hash = hex64(fnv1a(c.fields.dump()));
    return c;
}

// Equal hashes end the comparison without a look at the fields. Otherwise the fields are walked in
// key order, which is text order: a[10] comes before a[2], so the difference named need not be the
// first one in the game's own order.
std::string firstDifference(const Checkpoint& recorded, const Checkpoint& now)
{
    if (recorded.hash == now.hash)
        return {};
    for (auto it = recorded.fields.begin(); it != recorded.fields.end(); ++it) {
        const auto found = now.fields.find(it.key());
        // Compared as dumped text because the hash is made from that text; json's own == would
        // call 1 and 1.0 equal and miss the cause.
        const std::string was = it.value().dump();
        const std::string is = found == now.fields.end() ? std::string("(missing)") : found->dump();
        if (was != is)
            return it.key() + ": recorded " + was + ", now " + is;
    }
    // The loop above covers the recorded keys, so what is left to find is a key that the recording
    // lacks.
    for (auto it = now.fields.begin(); it != now.fields.end(); ++it)
        if (!recorded.fields.contains(it.key()))
            return it.key() + ": recorded (missing), now " + it.value().dump();
    // Reached when the fields agree but the hash texts do not, for example after a hash in the
    // file was edited.
    return "the state hash: recorded " + recorded.hash + ", now " + now.hash;
}

// Builds without VEXARIS_VERSION all answer "unknown", so the version check in ReplayPlayer sees
// two such builds as the same.
std::string gameVersion()
{
#ifdef VEXARIS_VERSION
    return VEXARIS_VERSION;
#else
    return "unknown";
#endif
}

namespace {

// Empty on success, else what is wrong with the header line.
std::string readHeader(const json& line, ReplayFile& out)
{
    if (!line.is_object() || !line.contains("vexaris-replay") || line["vexaris-replay"] != kReplayFormat)
        return "not a replay of format " + std::to_string(kReplayFormat);
    // The version is informative: a missing or non-text one is let through, and ReplayPlayer
    // merely warns when it differs.
    if (const json version = line.value("version", json("")); version.is_string())
        out.version = version.get<std::string>();
    // Null or absent means that the run had no seed, which leaves out.seed empty.
    if (const json seed = line.value("seed", json()); !seed.is_null()) {
        // A whole number a long holds: 1e300 or 2^64 would be undefined behaviour to convert.
        const bool fits = seed.is_number_integer() &&
                          !(seed.is_number_unsigned() && seed.get<uint64_t>() > static_cast<uint64_t>(LONG_MAX));
        if (!fits)
            return "\"seed\": " + seed.dump() + " is not a whole number from " + std::to_string(LONG_MIN) + " to " +
                   std::to_string(LONG_MAX);
        out.seed = seed.get<long>();
    }
    const json options = line.value("options", json::object());
    if (!options.is_object())
        return "\"options\": " + options.dump() + " is not an object";
    if (const json stage = options.value("stage", json()); !stage.is_null()) {
        out.stage = stage.is_string() ? StageChoice::parse(stage.get<std::string>()) : std::nullopt;
        if (!out.stage)
            return "\"stage\": " + stage.dump() + " is not a stage C:L:D (" + StageChoice::describeRanges() + ")";
    }
    for (const auto& [key, flag] : {std::pair{"autopilot", &out.autopilot}, std::pair{"mute", &out.mute}}) {
        const json value = options.value(key, json(false));
        if (!value.is_boolean())
            return "\"" + std::string(key) + "\": " + value.dump() + " is not true or false";
        *flag = value.get<bool>();
    }
    {
        // An absent profile falls back to the default already in out. parseProfile serves here as
        // a check; the name itself is kept, because applyReplayOptions hands it on as option text.
        const json profile = options.value("autopilotProfile", json(out.autopilotProfile));
        Autopilot::Profile known{};
        if (!profile.is_string() || !Autopilot::parseProfile(profile.get<std::string>(), &known))
            return "\"autopilotProfile\": " + profile.dump() + " is not a profile of the autopilot";
        out.autopilotProfile = profile.get<std::string>();
    }
    const json files = line.value("files", json::object());
    if (!files.is_object())
        return "\"files\": not an object";
    for (const auto& [name, hex] : files.items()) {
        // prepareReplayData appends the name to its folder, so a slash or a leading dot (as in
        // "..") is refused to keep the file directly inside that folder.
        const auto bytes = hex.is_string() ? bytesOf(hex.get<std::string>()) : std::nullopt;
        if (!bytes || name.find('/') != std::string::npos || name.starts_with("."))
            return "the file " + name + " is not a plain name with hexadecimal bytes";
        out.files[name] = *bytes;
    }
    return {};
}

// Empty on success, else what is wrong with a line after the header.
std::string readLine(const json& line, ReplayFile& out, bool& ended)
{
    if (!line.is_object())
        return "not an object";
    // The keys present tell the line's type: "end" wins over "hash", and a line with neither is
    // read as an event.
    if (line.contains("end")) {
        const auto frames = frameOf(line["end"]);
        if (!frames)
            return notAFrame("end", line["end"]);
        out.frames = *frames;
        ended = true;
        return {};
    }
    if (line.contains("hash")) {
        Checkpoint c;
        const auto frame = frameOf(line.value("f", json()));
        if (!frame)
            return notAFrame("f", line.value("f", json()));
        const json& hash = line["hash"];
        // A checkpoint without "state" is accepted with no fields. Its hash is still compared, but
        // a mismatch then names a field as recorded (missing).
        const json state = line.value("state", json::object());
        if (!hash.is_string() || !state.is_object())
            return "a checkpoint needs a \"hash\" text and a \"state\" object";
        c.frame = *frame;
        c.hash = hash.get<std::string>();
        c.fields = state;
        out.checkpoints.push_back(std::move(c));
        return {};
    }
    RecordedEvent e;
    if (std::string bad = eventFromJson(line, e); !bad.empty())
        return bad;
    out.events.push_back(std::move(e));
    return {};
}

// Nothing recorded may come after the end: the run would never reach it.
std::string pastTheEnd(const ReplayFile& replay)
{
    // The same frame as the end is allowed: with an end at 120, an event or checkpoint at 120
    // passes and one at 121 does not.
    for (const RecordedEvent& e : replay.events)
        if (e.frame > replay.frames)
            return "an event at frame " + std::to_string(e.frame) + ", after the end at " +
                   std::to_string(replay.frames);
    for (const Checkpoint& c : replay.checkpoints)
        if (c.frame > replay.frames)
            return "a checkpoint at frame " + std::to_string(c.frame) + ", after the end at " +
                   std::to_string(replay.frames);
    return {};
}

} // namespace

// Resets out first and fills it as the lines are read, so after an error it may hold part of the
// file: use it just when the returned text is empty.
std::string parseReplay(std::string_view text, const std::string& name, ReplayFile& out)
{
    out = {};
    int lineNumber = 0;
    bool ended = false;
    // The reason may quote the file's bytes (the JSON reader's "last read"): escaped for the terminal.
    auto at = [&](const std::string& what) {
        return name + ":" + std::to_string(lineNumber) + ": " + vx::printableText(what);
    };
    try {
        size_t start = 0;
        while (start < text.size()) {
            // find gives npos on a last line without a newline, and min turns that into the end of
            // the text. start then passes text.size() and the loop ends.
            const size_t stop = std::min(text.find('\n', start), text.size());
            const std::string_view lineText = text.substr(start, stop - start);
            start = stop + 1;
            ++lineNumber;
            if (lineText.empty())
                continue;
            const json line = json::parse(lineText);
            const std::string bad = lineNumber == 1 ? readHeader(line, out) : readLine(line, out, ended);
            if (!bad.empty())
                return at(bad);
        }
    } catch (const json::exception& e) {
        return at(e.what());
    }
    if (lineNumber == 0)
        return name + ": an empty file is no replay";
    if (!ended)
        return name + ": the replay has no end (the recording was cut short)";
    // Checked after the loop, because the frame count stands on the end line, behind the events
    // and checkpoints it limits.
    if (std::string bad = pastTheEnd(out); !bad.empty())
        return name + ": " + bad;
    return {};
}

std::string loadReplay(const std::string& path, ReplayFile& out)
{
    std::string why;
    const auto data = vx::FileUtils::readFile(path, &why, kMaxReplayBytes);
    if (!data)
        return path + ": cannot read the replay: " + why;
    return parseReplay(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), path, out);
}

void applyReplayOptions(const ReplayFile& replay, Options& options)
{
    // Assigned even when empty, so a seed or stage from the command line does not survive into a
    // run recorded without one.
    options.seed = replay.seed;
    options.stage = replay.stage;
    // Erased first: otherwise --autopilot on the command line would stay in force for a run
    // recorded without it.
    options.extra.erase("autopilot");
    if (replay.autopilot)
        options.extra["autopilot"] = replay.autopilotProfile;
    // The sound flag is part of the state compared: the recording's holds.
    options.mute = replay.mute;
    options.frames = replay.frames;
}

std::string prepareReplayData(const ReplayFile& replay, Options& options, std::optional<vx::ScratchDir>& folder)
{
    // emplace destroys a folder held from before, and its directory with it. The options point
    // into the new one from here on, so it must outlive their use.
    folder.emplace(kScratchPrefix);
    if (!folder->ok())
        return "cannot make a data folder for the replay: " + folder->error();
    options.dataDir = folder->path();
    for (const auto& [name, bytes] : replay.files) {
        const std::string path = options.dataDir + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so the one test below covers a failed open, write
        // and flush.
        out.close();
        if (!out)
            return "cannot write the replay's " + name + " to " + path;
    }
    return {};
}

// ---- recording ----

ReplayRecorder::ReplayRecorder(std::string path, bool verify) : m_path(std::move(path)), m_verify(verify) {}

// The listener captured this, so it must go before the object does. A recording that did not reach
// finish() has no end line, and parseReplay refuses it.
ReplayRecorder::~ReplayRecorder()
{
    vx::setInputListener({});
    if (m_file)
        std::fclose(m_file);
}

// dump() without an indent puts no line break in the text (one inside a string is escaped), which
// lets parseReplay split at newlines. The first failure is kept, and the frame hooks report it by
// returning false.
void ReplayRecorder::write(const json& line)
{
    if (!m_file)
        return;
    const std::string text = line.dump() + "\n";
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size() && m_failure.empty())
        m_failure = "--record " + m_path + ": cannot write: " + std::strerror(errno);
}

std::string ReplayRecorder::start(const Options& options)
{
    m_file = std::fopen(m_path.c_str(), "wb");
    if (!m_file)
        return "--record " + m_path + ": cannot write: " + std::strerror(errno);
    json header = {{"vexaris-replay", kReplayFormat}, {"version", gameVersion()}};
    header["seed"] = options.seed ? json(*options.seed) : json(nullptr);
    header["options"] = {{"stage", options.stage ? json(options.stage->toString()) : json(nullptr)},
                         {"autopilot", options.flag("autopilot")},
                         {"mute", options.mute}};
    // A profile other than the default is named beside the flag, so older readers still see a bot.
    if (options.flag("autopilot") && options.text("autopilot") == "casual")
        header["options"]["autopilotProfile"] = "casual";
    header["files"] = json::object();
    const std::string dir = vx::FileUtils::shared().getWritablePath();
    for (const std::string& name : playFiles()) {
        // What cannot be read (missing, a symlink loop, a FIFO) is not recorded; the look-up never throws.
        if (dir.empty())
            continue;
        // The two parts are joined without a separator, so the writable path must end in one.
        if (const auto bytes = vx::FileUtils::readFile(dir + name))
            header["files"][name] = hexOf(*bytes);
    }
    write(header);
    // Reads m_frame when the event arrives, so an event takes the number set by the latest
    // beforeFrame or afterFrame call.
    vx::setInputListener([this](const vx::InputEvent& e) { write(eventToJson(m_frame, e)); });
    return m_failure;
}

bool ReplayRecorder::beforeFrame(unsigned long frame)
{
    m_frame = frame;
    // Also false when a write by the listener has failed since the last hook.
    return m_failure.empty();
}

bool ReplayRecorder::afterFrame(unsigned long frame)
{
    // Input that arrives now belongs before the next frame.
    m_frame = frame;
    // Every 60 frames, and the last frame of a run that the game ends.
    const bool ending = vx::Director::shared().isEnded() || vx::stopRequested();
    // In a run that the game ends at frame 130, checkpoints fall at 60, 120 and 130.
    if (m_verify && (frame % kCheckpointFrames == 0 || ending)) {
        const Checkpoint c = takeCheckpoint(frame);
        write({{"f", frame}, {"hash", c.hash}, {"state", c.fields}});
    }
    return m_failure.empty();
}

bool ReplayRecorder::finish(unsigned long frames)
{
    // Stops listening first, so that no event can follow the end line.
    vx::setInputListener({});
    write({{"end", frames}});
    // fwrite may just fill a buffer, so an error such as a full disk can show up first in fclose.
    // The stream is gone either way, and m_file is cleared so that the destructor does not close
    // it again.
    if (m_file && std::fclose(m_file) != 0 && m_failure.empty())
        m_failure = "--record " + m_path + ": cannot write: " + std::strerror(errno);
    m_file = nullptr;
    return m_failure.empty();
}

// ---- playing back ----

ReplayPlayer::ReplayPlayer(ReplayFile replay, bool verify) : m_replay(std::move(replay)), m_verify(verify)
{
    if (m_replay.version != gameVersion())
        VX_LOG_WARN("Replay: recorded with version %s, played with %s", m_replay.version.c_str(),
                    gameVersion().c_str());
}

bool ReplayPlayer::beforeFrame(unsigned long frame)
{
    // Events go out in file order, several in one frame if need be; <= also delivers one whose
    // frame number was passed over. An event waits behind an earlier line with a later frame, so
    // the file must be in frame order.
    while (m_nextEvent < m_replay.events.size() && m_replay.events[m_nextEvent].frame <= frame)
        vx::dispatchInput(m_replay.events[m_nextEvent++].event, m_app);
    return true;
}

bool ReplayPlayer::afterFrame(unsigned long frame)
{
    if (!m_verify)
        return true;
    // Skips checkpoints whose frame has gone by, so one missed number does not block the later
    // ones.
    while (m_nextCheckpoint < m_replay.checkpoints.size() && m_replay.checkpoints[m_nextCheckpoint].frame < frame)
        ++m_nextCheckpoint;
    if (m_nextCheckpoint >= m_replay.checkpoints.size() || m_replay.checkpoints[m_nextCheckpoint].frame != frame)
        return true;
    const Checkpoint& recorded = m_replay.checkpoints[m_nextCheckpoint++];
    const std::string difference = firstDifference(recorded, takeCheckpoint(frame));
    if (difference.empty()) {
        ++m_matched;
        return true;
    }
    m_failure = "replay diverged at frame " + std::to_string(frame) + ": " + difference;
    return false;
}

bool ReplayPlayer::finish(unsigned long frames)
{
    // A divergence already stored is kept, as it says more than the checks below would.
    if (!m_failure.empty())
        return false;
    if (frames < m_replay.frames) {
        m_failure = "the replay ended at frame " + std::to_string(frames) + ", the recording at frame " +
                    std::to_string(m_replay.frames);
        return false;
    }
    // Without this, a --verify run whose frame numbers met no checkpoint would count as a success
    // though nothing was compared.
    if (m_verify && m_matched == 0 && !m_replay.checkpoints.empty()) {
        m_failure = "no checkpoint of the replay was reached";
        return false;
    }
    return true;
}

} // namespace vxhost
