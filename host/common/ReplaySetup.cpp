/*
 * Turns --record, --replay and --verify into the frame hooks of a run, changing the options in
 * place. The combination of options is checked first; a replay is then loaded, its options applied
 * and its files written out, before the player takes over the loaded data.
 */
#include "host/common/ReplaySetup.hpp"

#include <ctime>

namespace vxhost {

ReplaySetup prepareReplay(Options& options)
{
    ReplaySetup setup;
    const std::string record = options.text("record");
    const std::string replay = options.text("replay");
    const bool verify = options.flag("verify");
    auto fail = [&](const std::string& why, int status) {
        setup.error = why;
        setup.status = status;
        return std::move(setup);
    };
    if (!record.empty() && !replay.empty())
        return fail("--record and --replay cannot be used together", kExitUsage);
    if (verify && record.empty() && replay.empty())
        return fail("--verify needs --record or --replay", kExitUsage);
    if (!replay.empty()) {
        if (!options.scriptPath.empty())
            return fail("--replay plays the recorded input: it cannot also take --script", kExitUsage);
        ReplayFile file;
        if (std::string why = loadReplay(replay, file); !why.empty())
            return fail(why, kExitUsage);
        if (verify && file.checkpoints.empty())
            return fail(replay + ": no states to compare (record it with --verify)", kExitUsage);
        applyReplayOptions(file, options);
        if (std::string why = prepareReplayData(file, options, setup.folder); !why.empty())
            return fail(why, kExitFailed);
        auto player = std::make_unique<ReplayPlayer>(std::move(file), verify);
        // Taken before the move: hooks owns the player, and this plain pointer is valid as long as
        // hooks holds it.
        setup.player = player.get();
        setup.hooks = std::move(player);
    }
    if (!record.empty()) {
        // Stored in options, so that ReplayRecorder::start writes it into the header when given
        // them.
        if (!options.seed)
            options.seed = static_cast<long>(std::time(nullptr));
        setup.hooks = std::make_unique<ReplayRecorder>(record, verify);
    }
    return setup;
}

} // namespace vxhost
