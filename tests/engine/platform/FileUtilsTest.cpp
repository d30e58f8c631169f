// Search paths, whole-file reads and the writable directory, in a temporary
// directory with the environment set per case.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/FileUtils.hpp"
#include "support/LogCapture.hpp"

namespace {

namespace fs = std::filesystem;

// FileUtils::shared() is one object for the whole process, and so is the environment, so whatever
// a case changes there would leak into the next. SetUp records the search paths and three
// variables and TearDown puts them back, which leaves a case free to change them without tidying
// up.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps two test runs on one machine apart. Cases within a run share the
        // path, and it is emptied first in case a run with the same id stopped before its
        // TearDown.
        root = fs::temp_directory_path() / ("vexaris-files-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "mods");
        fs::create_directories(root / "res" / "pic");
        write(root / "res" / "pic" / "a.txt", "shipped");
        write(root / "mods" / "pic" / "a.txt", "modded");
        write(root / "res" / "only.txt", "only here");
        m_savedPaths = files().getSearchPaths();
        // nullopt keeps an unset variable apart from one set to an empty string, so TearDown can
        // unset it again. The value is copied into a string because a later setenv or unsetenv may
        // invalidate the pointer getenv returned.
        for (const char* name : {"VEXARIS_DATA_DIR", "XDG_DATA_HOME", "HOME"})
            m_env.push_back({name, getenv(name) ? std::optional<std::string>(getenv(name)) : std::nullopt});
    }
    void TearDown() override
    {
        files().setSearchPaths(m_savedPaths);
        files().setWritablePath("");
        for (const auto& [name, value] : m_env) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        fs::remove_all(root);
    }
    static void write(const fs::path& p, const std::string& text)
    {
        // An ofstream does not make folders and would fail without a word; mods/pic, for example,
        // comes into being here.
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    static vx::FileUtils& files() { return vx::FileUtils::shared(); }

    fs::path root;

private:
    std::vector<std::string> m_savedPaths;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_env;
};

TEST_F(FileUtilsTest, TheFirstSearchPathThatHasTheFileWins)
{
    files().setSearchPaths({(root / "res").string()});
    EXPECT_EQ(files().getStringFromFile("pic/a.txt"), "shipped");
    files().addSearchPath((root / "mods").string() + "/", true);
    EXPECT_EQ(files().getStringFromFile("pic/a.txt"), "modded") << "a folder put first overrides";
    EXPECT_EQ(files().getStringFromFile("only.txt"), "only here") << "and the rest still comes from behind it";
    EXPECT_EQ(files().fullPathForFilename("only.txt"), (root / "res" / "only.txt").string());
    const std::string absolute = (root / "res" / "only.txt").string();
    EXPECT_EQ(files().fullPathForFilename(absolute), absolute);
    EXPECT_TRUE(files().isFileExist("pic/a.txt"));
    EXPECT_FALSE(files().isFileExist("pic"));
}

TEST_F(FileUtilsTest, AMissingFileIsNulloptWithOneLogLine)
{
    files().setSearchPaths({(root / "res").string()});
    vxtest::LogCapture log;
    EXPECT_EQ(files().getFileData("nope.bin"), std::nullopt);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "FileUtils: file not found: nope.bin");
    EXPECT_EQ(files().fullPathForFilename(""), "");
    std::string why;
    EXPECT_EQ(vx::FileUtils::readFile(root.string(), &why), std::nullopt);
    EXPECT_FALSE(why.empty());
    write(root / "res" / "empty.bin", "");
    const auto empty = files().getFileData("empty.bin");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST_F(FileUtilsTest, OnlyARegularFileOfBoundedSizeIsOpened)
{
    write(root / "small.txt", "twelve bytes");
    write(root / "big.txt", std::string(100, 'x'));
    fs::create_directories(root / "folder");
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", root / "zero");
    fs::create_symlink(root / "small.txt", root / "link");
    // A relative link target resolves from the link's own folder, so loop points at itself and
    // following it ends in ELOOP.
    fs::create_symlink("loop", root / "loop");
    // One table drives the check alone, the open and the whole read, so the three must agree on
    // each path. The last two texts are the C library's messages for ELOOP and ENOENT.
    const struct {
        const char* name;
        std::string problem; // empty: read
    } table[] = {
        {"small.txt", ""},
        {"link", ""},
        {"big.txt", "is 100 bytes, more than the limit of 64"},
        {"folder", "is a folder, not a file"},
        {"fifo", "is a FIFO, not a regular file"},   // would block the open
        {"zero", "is a device, not a regular file"}, // would never end
        {"loop", "Too many levels of symbolic links"},
        {"missing", "No such file or directory"},
    };
    constexpr uint64_t kLimit = 64;
    for (const auto& row : table) {
        const std::string path = (root / row.name).string();
        EXPECT_EQ(vx::FileUtils::readableFileProblem(path, kLimit), row.problem) << row.name;
        // A starting text that matches no row, so a failure that leaves the reason unwritten shows
        // up in the comparison below.
        std::string why = "unset";
        const vx::FileUtils::ReadHandle file = vx::FileUtils::openForReading(path, kLimit, &why);
        EXPECT_EQ(file != nullptr, row.problem.empty()) << row.name;
        if (!row.problem.empty()) {
            EXPECT_EQ(why, row.problem) << row.name;
        }
        // Here the reason comes before the limit; openForReading takes them the other way round.
        const auto data = vx::FileUtils::readFile(path, &why, kLimit);
        EXPECT_EQ(data.has_value(), row.problem.empty()) << row.name;
        if (data) {
            EXPECT_EQ(std::string(data->begin(), data->end()), "twelve bytes") << row.name;
        }
    }
}

TEST_F(FileUtilsTest, WritableDirectoryPrecedenceAndCreationOnDemand)
{
    const std::string set = (root / "set").string(), env = (root / "env").string(), xdg = (root / "xdg").string(),
                      home = (root / "home").string();
    // Each row takes away the strongest source left, which shows the order: explicit path,
    // $VEXARIS_DATA_DIR, $XDG_DATA_HOME, $HOME. The first two are used as given, the others get a
    // vexaris folder below them. Every expected path ends in a slash.
    const struct {
        bool useSet, useEnv, useXdg;
        std::string expected;
    } table[] = {
        {true, true, true, set + "/"},
        {false, true, true, env + "/"},
        {false, false, true, xdg + "/vexaris/"},
        {false, false, false, home + "/.local/share/vexaris/"},
    };
    for (const auto& row : table) {
        files().setWritablePath(row.useSet ? set : "");
        row.useEnv ? setenv("VEXARIS_DATA_DIR", env.c_str(), 1) : unsetenv("VEXARIS_DATA_DIR");
        row.useXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
        setenv("HOME", home.c_str(), 1);
        EXPECT_EQ(files().getWritablePath(), row.expected);
        EXPECT_TRUE(fs::is_directory(row.expected)) << "created when asked for";
    }
    // An empty variable counts as unset.
    files().setWritablePath("");
    setenv("VEXARIS_DATA_DIR", "", 1);
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    EXPECT_EQ(files().getWritablePath(), xdg + "/vexaris/");
}

TEST_F(FileUtilsTest, AWritableDirectoryThatCannotBeMadeGivesEmptyWithALogLine)
{
    write(root / "blocker", "a file, not a folder");
    // A folder cannot be made below a regular file, whoever runs the tests; a folder without write
    // permission would not stop root.
    files().setWritablePath((root / "blocker" / "sub").string());
    vxtest::LogCapture log;
    EXPECT_EQ(files().getWritablePath(), "");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(FileUtilsTest, AnUnusableChoiceIsRefusedAndAnUnusableDefaultFallsBack)
{
    write(root / "plain", "a file, not a folder");
    const std::string plain = (root / "plain").string();
    const std::string home = (root / "home").string();
    setenv("HOME", home.c_str(), 1);
    unsetenv("VEXARIS_DATA_DIR");
    unsetenv("XDG_DATA_HOME");
    // A directory somebody chose, by --data-dir or $VEXARIS_DATA_DIR, is not silently replaced:
    // the path is empty and the problem says why. $XDG_DATA_HOME is a mere default, so the same
    // file there leads on to the folder under HOME.
    const struct {
        const char* what;
        const char* variable; // set to `plain`; null: --data-dir is
        std::string expected;
        std::string problem;
    } table[] = {
        {"--data-dir names a file", nullptr, "", "the writable directory " + plain + " (--data-dir) cannot be used: "},
        {"$VEXARIS_DATA_DIR names a file", "VEXARIS_DATA_DIR", "",
         "the writable directory " + plain + " ($VEXARIS_DATA_DIR) cannot be used: "},
        {"$XDG_DATA_HOME names a file", "XDG_DATA_HOME", home + "/.local/share/vexaris/", ""},
    };
    for (const auto& row : table) {
        files().setWritablePath(row.variable ? "" : plain);
        if (row.variable)
            setenv(row.variable, plain.c_str(), 1);
        vxtest::LogCapture log;
        EXPECT_EQ(files().getWritablePath(), row.expected) << row.what;
        EXPECT_EQ(files().writablePathProblem().substr(0, row.problem.size()), row.problem) << row.what;
        if (row.problem.empty()) {
            EXPECT_TRUE(log.containsSubstring("; using " + home + "/.local/share/vexaris")) << row.what;
        }
        // $VEXARIS_DATA_DIR left set would outrank $XDG_DATA_HOME in the next row.
        if (row.variable)
            unsetenv(row.variable);
    }
}

// These lookups fail with an error other than not found, for which the std::filesystem calls
// without an error_code throw. The case wants the reason as text instead, whichever source named
// the folder.
TEST_F(FileUtilsTest, AFolderThatCannotBeLookedUpIsAReasonNotAnAbort)
{
    fs::create_symlink("loop", root / "loop");
    const std::string home = (root / "home").string();
    setenv("HOME", home.c_str(), 1);
    unsetenv("VEXARIS_DATA_DIR");
    // Linux file systems commonly allow 255 bytes in one name, so 300 fails in the lookup itself,
    // before any question of whether the folder exists.
    const std::string tooLong = (root / std::string(300, 'n')).string();
    const struct {
        const char* what;
        std::string dir;
        std::string reason;
    } table[] = {
        {"a symlink loop", (root / "loop").string(), "Too many levels of symbolic links"},
        {"inside a symlink loop", (root / "loop" / "sub").string(), "Too many levels of symbolic links"},
        {"a name too long", tooLong, "File name too long"},
    };
    for (const auto& row : table) {
        files().setWritablePath(row.dir);
        vxtest::LogCapture log;
        EXPECT_EQ(files().getWritablePath(), "") << row.what;
        EXPECT_TRUE(log.containsSubstring("(--data-dir) cannot be used: " + row.reason)) << row.what;
        // Second half of the row: the same folder now comes from $XDG_DATA_HOME, so the answer is
        // the default under HOME. One log capture spans both halves, and the source in brackets
        // tells their lines apart.
        files().setWritablePath("");
        setenv("XDG_DATA_HOME", row.dir.c_str(), 1);
        EXPECT_EQ(files().getWritablePath(), home + "/.local/share/vexaris/") << row.what << " in $XDG_DATA_HOME";
        EXPECT_TRUE(log.containsSubstring("($XDG_DATA_HOME) cannot be used: " + row.reason)) << row.what;
        unsetenv("XDG_DATA_HOME");
    }
}

TEST_F(FileUtilsTest, NeitherARelativeXdgDataHomeNorAMissingHomeMeansTheWorkingDirectory)
{
    unsetenv("VEXARIS_DATA_DIR");
    const std::string home = (root / "home").string();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", "relative/data", 1);
    const fs::path before = fs::current_path();
    fs::create_directories(root / "cwd");
    fs::current_path(root / "cwd");
    // Leaves root/cwd on every way out of the case, a failed assertion or an exception included,
    // and before TearDown removes the folder.
    struct Back {
        fs::path to;
        ~Back() { fs::current_path(to); }
    } back{before};
    {
        vxtest::LogCapture log;
        EXPECT_EQ(files().getWritablePath(), home + "/.local/share/vexaris/");
        EXPECT_TRUE(
            log.containsSubstring("relative/data/vexaris ($XDG_DATA_HOME) cannot be used: not an absolute path"));
        EXPECT_FALSE(fs::exists("relative")) << "nothing made under the working directory";
    }
    unsetenv("XDG_DATA_HOME");
    // The cast gives the list one element type, since nullptr and a string literal would not
    // deduce to the same one. The values cover HOME unset, empty and relative.
    for (const char* value : {static_cast<const char*>(nullptr), "", "home-relative"}) {
        value ? setenv("HOME", value, 1) : unsetenv("HOME");
        const std::string path = files().getWritablePath();
        const std::string shown = value ? value : "(unset)";
        // Which directory comes out, if any, is left open; it just must not be relative. The empty
        // test comes first because front() needs at least one character.
        EXPECT_TRUE(path.empty() || path.front() == '/') << "HOME " << shown << ": " << path;
        EXPECT_FALSE(fs::exists(".local/share/vexaris")) << "HOME " << shown;
        EXPECT_FALSE(fs::exists("home-relative")) << "HOME " << shown;
    }
}

} // namespace
