#pragma once
// Replays: a run's input recorded frame by frame and played back.
//
// `--record FILE` writes, as JSON lines, a header (the replay format, the
// game's version, the seed, the options that shape play, and the save and
// the settings the run started from), then every input event with the frame
// it arrived before (touches, keys and pad buttons, the pad's stick, the
// window's focus and background changes), then the frame count at the end. `--replay FILE` starts from the same save and options and feeds
// the same events before the same frames, headless or in a window, with no
// input of its own. With `--verify` both runs hash the game's state every 60
// frames and at the last frame of a run the game ends (the state file's
// fields, the random generator, the scene tree); the
// recording stores the fields and the hash, and the replay stops at the first
// checkpoint whose hash differs, naming the frame and the first field that
// differs. docs/replays.md describes the file.
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/InputJournal.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/ScratchDir.hpp"
#include "host/common/Options.hpp"

namespace vxhost {

constexpr int kReplayFormat = 1;
constexpr unsigned long kCheckpointFrames = 60;

// The state a checkpoint compares: fields in a stable order, and their hash.
struct Checkpoint {
    unsigned long frame = 0;
    nlohmann::json fields; // an object of flat "path": value pairs
    std::string hash;
};
Checkpoint takeCheckpoint(unsigned long frame);
// Empty when both hold the same state; else "the first field that differs".
std::string firstDifference(const Checkpoint& recorded, const Checkpoint& now);

struct RecordedEvent {
    unsigned long frame = 0;
    vx::InputEvent event;
};

struct ReplayFile {
    std::string version;
    std::optional<long> seed;
    // The header's options, each checked for its type and range when read.
    std::optional<StageChoice> stage;
    bool autopilot = false;
    std::string autopilotProfile = "exact"; // a name Autopilot::parseProfile knows
    bool mute = false;
    // The files of the writable directory that shape play (the save, the
    // settings) as the run found them; a missing one is absent.
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<RecordedEvent> events;
    std::vector<Checkpoint> checkpoints;
    unsigned long frames = 0; // at most kMaxFrameCount, and no event or checkpoint after it
};

// The game's version as built.
std::string gameVersion();

// Reads a whole replay file; empty error on success, else one line naming the
// file, the line and what is wrong (a value of the wrong type, a seed or a
// frame out of range, a stage that is none). Never throws.
std::string loadReplay(const std::string& path, ReplayFile& out);
// The same over a replay's text; `name` is what the errors call it.
std::string parseReplay(std::string_view text, const std::string& name, ReplayFile& out);
// The options a replay's header gives, over those of the command line: seed,
// stage, autopilot, mute (the recording's, even where the command line says
// --mute: the sound flag is part of the state); the run lasts the recorded frames.
void applyReplayOptions(const ReplayFile& replay, Options& options);
// Puts the replay's starting files into a fresh writable directory of its
// own under the system's temporary directory (the player's save is never
// touched); `folder` holds it and removes it when it goes, so keep it for the
// whole run. Empty error on success.
std::string prepareReplayData(const ReplayFile& replay, Options& options, std::optional<vx::ScratchDir>& folder);

// Hooks of a frame loop: before each frame's update and after it is drawn.
class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    // The application the run drives, before its launch (it outlives the run).
    virtual void attach(vx::Application& /*app*/) {}
    // False stops the run; failure() says why.
    virtual bool beforeFrame(unsigned long frame) = 0;
    virtual bool afterFrame(unsigned long frame) = 0;
    virtual bool isFinished(unsigned long frame) const = 0;
    virtual const std::string& failure() const = 0;
    // Called once when the run ends (frames run so far); false when it could not finish its work.
    virtual bool finish(unsigned long frames) = 0;
};

// --record: call start() before the launch.
class ReplayRecorder final : public FrameHooks {
public:
    ReplayRecorder(std::string path, bool verify);
    ~ReplayRecorder() override;
    // Opens the file, writes the header and starts listening; empty error on success.
    std::string start(const Options& options);
    bool beforeFrame(unsigned long frame) override;
    bool afterFrame(unsigned long frame) override;
    bool isFinished(unsigned long) const override { return false; }
    const std::string& failure() const override { return m_failure; }
    bool finish(unsigned long frames) override;

private:
    void write(const nlohmann::json& line);

    std::string m_path;
    bool m_verify;
    FILE* m_file = nullptr;
    unsigned long m_frame = 0; // the frame the next input arrives before
    std::string m_failure;
};

// --replay: feeds the recorded events; with verify, compares the checkpoints.
class ReplayPlayer final : public FrameHooks {
public:
    ReplayPlayer(ReplayFile replay, bool verify);
    // The recorded window changes (focus, background) go to it.
    void attach(vx::Application& app) override { m_app = &app; }
    bool beforeFrame(unsigned long frame) override;
    bool afterFrame(unsigned long frame) override;
    bool isFinished(unsigned long frame) const override { return frame >= m_replay.frames; }
    const std::string& failure() const override { return m_failure; }
    bool finish(unsigned long frames) override;
    // Checkpoints compared so far.
    size_t checkpointsMatched() const { return m_matched; }

private:
    ReplayFile m_replay;
    bool m_verify;
    vx::Application* m_app = nullptr;
    size_t m_nextEvent = 0;
    size_t m_nextCheckpoint = 0;
    size_t m_matched = 0;
    std::string m_failure;
};

} // namespace vxhost
