// Feeds arbitrary text to the replay reader. Reading must end without a
// crash or an exception, and a replay it accepts must be one a run can play:
// a frame count of at most a day, no event or checkpoint after the end, no
// more events than lines, a stage and an autopilot profile the game knows;
// and its options must apply without a throw.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Autopilot.hpp"
#include "host/common/Replay.hpp"
#include "host/common/TextParse.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vxhost::ReplayFile replay;
    const std::string error = vxhost::parseReplay(text, "fuzz", replay);
    if (!error.empty()) {
        if (!error.starts_with("fuzz"))
            std::abort(); // every refusal names the file
        return 0;
    }
    const size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    if (replay.frames > vxhost::kMaxFrameCount || replay.events.size() + replay.checkpoints.size() > lines)
        std::abort();
    for (const vxhost::RecordedEvent& e : replay.events)
        if (e.frame > replay.frames)
            std::abort();
    for (const vxhost::Checkpoint& c : replay.checkpoints)
        if (c.frame > replay.frames)
            std::abort();
    Autopilot::Profile profile{};
    if ((replay.stage && !replay.stage->isValid()) || !Autopilot::parseProfile(replay.autopilotProfile, &profile))
        std::abort();
    vxhost::Options options;
    vxhost::applyReplayOptions(replay, options);
    if (options.frames != replay.frames || options.seed != replay.seed)
        std::abort();
    return 0;
}
