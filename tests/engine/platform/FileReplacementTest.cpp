// Replacing a file whole through a temporary file of each write's own: what
// a write cut short leaves, what the next one cleans up, and how failures read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/FileReplacement.hpp"

namespace {

namespace fs = std::filesystem;
using vx::FileReplacement;

// The tag is handed to the writer and to strays() alike: strays of a target are looked up by
// target and tag together, so both must be given the same one.
constexpr const char* kTag = ".tmp";

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FileReplacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps the folders of test runs going on at once apart. A folder left by
        // an earlier process with the same id is removed first, so each test starts from nothing.
        dir = fs::temp_directory_path() / ("vexaris-replace-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        target = (dir / "save_db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs one whole write, from temporary file to rename, and returns what commit() says. The
    // guard dies on return, so a temporary file still present afterwards was left there on
    // purpose.
    bool replace(const std::string& text, const FileReplacement::BeforeRename& beforeRename = {})
    {
        FileReplacement write(target, kTag);
        write.write(text.data(), text.size());
        return write.commit(true, beforeRename);
    }

    fs::path dir;
    std::string target;
};

TEST_F(FileReplacementTest, AWriteCutShortLeavesAStrayThatTheNextWriteRemovesButNotALiveOne)
{
    ASSERT_TRUE(replace("old"));
    std::string stray;
    // Returning false from the callback stops commit() between the finished temporary file and the
    // rename, so the target keeps its old text and the temporary file stays.
    EXPECT_FALSE(replace("cut short", [&](const std::string& temp) {
        stray = temp;
        return false; // the process "dies" just before the rename
    }));
    EXPECT_EQ(readText(target), "old");
    EXPECT_EQ(readText(stray), "cut short") << "complete, under a name of its own";
    EXPECT_EQ(FileReplacement::strays(target, kTag), std::vector<std::string>{stray});

    // Opened before the next replace(), so that the cleanup meets two temporary files of the same
    // target and has to tell the abandoned one from the one in use.
    FileReplacement live(target, kTag); // another writer, at work
    ASSERT_NE(live.file(), nullptr) << live.error();
    EXPECT_NE(live.tempPath(), stray);
    ASSERT_TRUE(replace("new"));
    EXPECT_EQ(readText(target), "new");
    EXPECT_FALSE(fs::exists(stray)) << "the dead write's stray is cleaned up";
    EXPECT_TRUE(fs::exists(live.tempPath())) << "the live write's file is left alone";

    // The live write commits after "new" did, so its text is what the target ends with: the last
    // rename wins.
    live.write("live", 4);
    ASSERT_TRUE(live.commit(false)) << live.error();
    EXPECT_EQ(readText(target), "live");
    EXPECT_TRUE(FileReplacement::strays(target, kTag).empty());
}

TEST_F(FileReplacementTest, FailuresNameTheStepAndLeaveNothingBehind)
{
    {
        // The parent folder does not exist, so the failure comes at creation and file() is null
        // straight away. The rfind(..., 0) == 0 form is a "starts with" test; what follows the
        // dash in the name is left open.
        FileReplacement write((dir / "missing" / "save_db").string(), kTag);
        EXPECT_EQ(write.file(), nullptr);
        EXPECT_EQ(write.error().rfind("cannot create " + (dir / "missing" / "save_db").string() + kTag + "-", 0), 0u)
            << write.error();
        EXPECT_NE(write.error().find("No such file or directory"), std::string::npos) << write.error();
    }
    // A file cannot be renamed over a folder. The temporary file beside it can still be made and
    // written, so the rename is the step that fails.
    fs::create_directories(fs::path(target) / "keep"); // a folder where the file should go
    {
        FileReplacement write(target, kTag);
        write.write("x", 1);
        EXPECT_FALSE(write.commit(true));
        EXPECT_EQ(write.error().rfind("cannot rename " + write.tempPath() + " to " + target + ": ", 0), 0u)
            << write.error();
    }
    {
        FileReplacement dropped(target, kTag);
        dropped.write("y", 1);
    } // never committed
    // Covers both blocks above that use this target: the failed rename and the write dropped
    // without a commit.
    EXPECT_TRUE(FileReplacement::strays(target, kTag).empty());
}

} // namespace
