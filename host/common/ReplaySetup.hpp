#pragma once
// --record and --replay as every host starts them: the replay's options, seed
// and save replace those of the command line; a recording without --seed
// gets one, so that it can be played back.
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/ScratchDir.hpp"
#include "host/common/HeadlessRun.hpp"
#include "host/common/Options.hpp"
#include "host/common/Replay.hpp"

namespace vxhost {

struct ReplaySetup {
    // A replay's writable directory: removed when the run is over, whatever its end.
    std::optional<vx::ScratchDir> folder;
    std::unique_ptr<FrameHooks> hooks;
    ReplayPlayer* player = nullptr;
    std::string error;
    int status = kExitOk;
};

// Empty error on success, else the reason and the exit status.
ReplaySetup prepareReplay(Options& options);

} // namespace vxhost
