// What the hosts check before a run: the outputs it will write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "PlayerDatas.hpp"
#include "RecordStore.hpp"
#include "engine/platform/FileUtils.hpp"
#include "host/common/HostSetup.hpp"
#include "host/common/Settings.hpp"

namespace {

namespace fs = std::filesystem;

// An output that cannot be written is refused before the run, not found out
// at its end (an unwritable --state-out used to be logged and exit 0), and
// an output never replaces the game's own files (--record naming the save
// truncated it).
TEST(HostSetup, OutputsThatCannotBeWrittenOrWouldReplaceTheGamesFilesAreRefused)
{
    const fs::path dir = fs::temp_directory_path() / ("vexaris-outputs-" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
    vx::FileUtils::shared().setWritablePath((dir / "data").string());
    const std::string save = (dir / "data" / PlayerDatas::kRecordName).string() + RecordStore::kSuffix;
    std::ofstream(save) << "record";
    std::ofstream((dir / "data" / vxhost::kSettingsFile).string()) << "{}";
    fs::create_symlink(save, dir / "alias");
    const std::string free = (dir / "out.json").string();
    const struct {
        const char* option;
        std::string path;
        std::string problem; // after "--OPTION PATH: "; empty: accepted
    } cases[] = {
        {"state-out", free, ""},
        {"record", free, ""},
        {"state-out", dir.string(), "is a folder"},
        {"state-out", (dir / "missing" / "s.json").string(),
         "the folder " + (dir / "missing").string() + " does not exist"},
        {"record", save,
         "is the game's own " + fs::path(save).filename().string() + " (" + save + "), which it would overwrite"},
        {"record", (dir / "alias").string(),
         "is the game's own " + fs::path(save).filename().string() + " (" + save + "), which it would overwrite"},
        {"state-out", (dir / "data" / vxhost::kSettingsFile).string(),
         "is the game's own settings.json (" + (dir / "data").string() + "/settings.json), which it would overwrite"},
    };
    for (const auto& c : cases) {
        vxhost::Options options;
        options.extra[c.option] = c.path;
        const std::string expected =
            c.problem.empty() ? "" : "--" + std::string(c.option) + " " + c.path + ": " + c.problem;
        EXPECT_EQ(vxhost::outputsProblem(options), expected) << c.option << " " << c.path;
    }
    vxhost::Options shots;
    shots.screenshots = {{5, free}, {9, save}};
    EXPECT_EQ(vxhost::outputsProblem(shots), "--screenshot 9:" + save + ": is the game's own " +
                                                 fs::path(save).filename().string() + " (" + save +
                                                 "), which it would overwrite");
    EXPECT_EQ(std::ifstream(save).rdbuf()->sgetc(), 'r') << "nothing was written";
    vx::FileUtils::shared().setWritablePath("");
    fs::remove_all(dir);
}

} // namespace
