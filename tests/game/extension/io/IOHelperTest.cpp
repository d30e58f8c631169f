/*
 * Checks IOHelper's binary reads and writes, then its copying of a packaged file into the writable
 * directory. The read tests build a byte sequence, read it through a MemFile and compare both the
 * values and the final file position, so a read that takes too many or too few bytes shows up. The
 * copy tests build a directory tree under the temporary directory and point the process-wide
 * vx::FileUtils at it, so they must put the search paths back afterwards. Failures are observed
 * through returned fallback values and captured log lines, not through exceptions.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "engine/platform/FileReplacement.hpp"
#include "engine/platform/FileUtils.hpp"
#include "extension/io/IOHelper.hpp"
#include "support/FormatsSupport.hpp"
#include "support/LogCapture.hpp"
#include "support/RacingWriters.hpp"

using vxtest::Bytes;
using vxtest::MemFile;

TEST(IOHelperTest, ReadsLittleEndianPrimitivesAndTheirWidths)
{
    // The fields follow each other without padding, so the reads below must come in exactly this
    // order.
    const Bytes bytes = Bytes()
                            .raw({0x78, 0x56, 0x34, 0x12}) // int 0x12345678
                            .raw({0xff, 0xff, 0xff, 0xff}) // int -1
                            .raw({0x00, 0x00, 0xc0, 0x3f}) // float 1.5
                            .raw({0x02})                   // bool: any non-zero byte is true
                            .raw({0x00})                   // bool false
                            .raw({0x03, 0, 0, 0, 'a', 'b', 'c'});
    MemFile f(bytes);
    EXPECT_EQ(IOHelper::readInt(f), 0x12345678);
    EXPECT_EQ(IOHelper::readInt(f), -1);
    EXPECT_EQ(IOHelper::readFloat(f), 1.5f);
    EXPECT_TRUE(IOHelper::readBool(f));
    EXPECT_FALSE(IOHelper::readBool(f));
    EXPECT_EQ(IOHelper::readUTF8String(f), "abc");
    // The widths add up to 4 + 4 + 4 + 1 + 1 + 4 + 3 = 21 bytes, so a read of the wrong width
    // would leave the position elsewhere.
    EXPECT_EQ(f.position(), long(bytes.size()));
    // At the end every read gives its empty value.
    EXPECT_EQ(IOHelper::readInt(f), 0);
    EXPECT_EQ(IOHelper::readFloat(f), 0.0f);
    EXPECT_FALSE(IOHelper::readBool(f));
    EXPECT_EQ(IOHelper::readUTF8String(f), "");
}

TEST(IOHelperTest, StringEdgeCases)
{
    // The stored form is a four-byte length followed by that many bytes. The int 7 after most
    // strings is there to be left alone: a read that ran on into it would give a larger position.
    struct Case {
        const char* what;
        Bytes bytes;
        std::string text;
        long consumed; // bytes used by the string
    };
    const Case cases[] = {
        {"empty", Bytes().s("").i(7), "", 4},
        {"NUL inside: text ends there, all bytes consumed", Bytes().s(std::string("ab\0cd", 5)).i(7), "ab", 9},
        {"negative length", Bytes().i(-5).i(7), "", 4},
        {"length past the data is empty and spends the rest", Bytes().i(1000).raw({'x', 'y'}), "", 6},
        {"huge length does not allocate", Bytes().i(0x7fffffff).i(7), "", 8},
    };
    for (const Case& c : cases) {
        MemFile f(c.bytes);
        EXPECT_EQ(IOHelper::readUTF8String(f), c.text) << c.what;
        EXPECT_EQ(f.position(), c.consumed) << c.what;
    }
}

// A count is accepted only when at least that many bytes remain after it, so a damaged count
// cannot drive a huge loop or allocation. With three bytes left, 3 is accepted and 4 becomes 0, as
// does a negative count.
TEST(IOHelperTest, CountsLargerThanTheDataReadAsZero)
{
    const struct {
        Bytes bytes;
        int count;
    } cases[] = {
        {Bytes().i(3).raw({1, 2, 3}), 3},
        {Bytes().i(4).raw({1, 2, 3}), 0},
        {Bytes().i(-1).raw({1, 2, 3}), 0},
        {Bytes().i(0x7fffffff), 0},
    };
    for (const auto& c : cases) {
        MemFile f(c.bytes);
        EXPECT_EQ(IOHelper::readCount(f), c.count);
    }
}

TEST(IOHelperTest, NullHandlesAreReportedAndGiveEmptyValues)
{
    vxtest::LogCapture log;
    EXPECT_EQ(IOHelper::readUTF8String(nullptr), "");
    EXPECT_EQ(IOHelper::readInt(nullptr), 0);
    EXPECT_EQ(IOHelper::readFloat(nullptr), 0.0f);
    EXPECT_FALSE(IOHelper::readBool(nullptr));
    IOHelper::writeInt(nullptr, 1);
    IOHelper::writeBool(nullptr, true);
    // Listed in call order. The four reads name themselves, while both writes share one message,
    // so it appears twice.
    const std::vector<std::string> expected = {
        "Assert failed: ProjReader::readString(FILE *pfile)-pfile is null!",
        "Assert failed: ProjReader::readInt(FILE *pfile)-pfile is null!",
        "Assert failed: ProjReader::readFloat(FILE *pfile)-pfile is null!",
        "Assert failed: ProjReader::readBool(FILE *pfile)-pfile is null!",
        "Assert failed: pfile is null!",
        "Assert failed: pfile is null!",
    };
    std::vector<std::string> asserts;
    // The log holds other lines besides the assertions, such as the one naming the source and
    // function that is checked last, so those are filtered out before the exact comparison.
    for (const std::string& line : log.texts())
        if (line.starts_with("Assert failed"))
            asserts.push_back(line);
    EXPECT_EQ(asserts, expected);
    EXPECT_TRUE(log.containsSubstring("Classes/extension/io/IOHelper function:readInt"));
}

TEST(IOHelperTest, WritesLittleEndianIntsAndOneByteBools)
{
    char* buffer = nullptr;
    size_t size = 0;
    // The memory stream sets buffer and size when it is flushed or closed, so neither may be used
    // before fclose. The buffer then belongs to the caller and is released with free.
    FILE* f = open_memstream(&buffer, &size);
    IOHelper::writeInt(f, 0x01020304);
    IOHelper::writeBool(f, true);
    IOHelper::writeBool(f, false);
    std::fclose(f);
    // Copied out first, so that the comparison does not touch the freed buffer.
    const std::vector<uint8_t> got(buffer, buffer + size);
    std::free(buffer);
    EXPECT_EQ(got, (std::vector<uint8_t>{4, 3, 2, 1, 1, 0}));
}

TEST(IOHelperTest, WriteThatStoresNothingIsReported)
{
    // On Linux, writes to this device fail as if the disk were full. Systems without it skip the
    // test.
    FILE* f = std::fopen("/dev/full", "wb");
    if (!f)
        GTEST_SKIP() << "no /dev/full";
    // Without buffering the write fails inside writeInt. A buffered write would seem to succeed
    // and fail only at fclose, too late for writeInt to report. The mode has to be set before any
    // other use of the stream.
    std::setvbuf(f, nullptr, _IONBF, 0);
    vxtest::LogCapture log;
    IOHelper::writeInt(f, 1);
    std::fclose(f);
    EXPECT_TRUE(log.contains("Assert failed: write error!"));
}

TEST(IOHelperTest, CopiesPackagedFileFlatIntoTheWritableDirectory)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's
    // directories.
    const fs::path root = fs::temp_directory_path() / ("vx-iohelper-" + std::to_string(::getpid()));
    fs::create_directories(root / "res" / "stage");
    fs::create_directories(root / "data");
    vx::FileUtils& files = vx::FileUtils::shared();
    // The FileUtils object is shared with the other tests in this process, so its search paths are
    // kept for restoring at the end.
    const auto oldPaths = files.getSearchPaths();
    files.setSearchPaths({(root / "res").string() + "/"});
    files.setWritablePath((root / "data").string() + "/");

    // The second round finds a copy already in place and must replace it, so an existing file does
    // not count as up to date.
    for (const char* content : {"first", "second"}) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the copy reads the file.
        std::ofstream((root / "res" / "stage" / "helo.pi").string(), std::ios::binary) << content;
        vxtest::LogCapture log;
        const std::string copy = IOHelper::copyData2WriteablePath("stage/helo.pi");
        // The folder separator becomes an underscore, so no subdirectory is needed under the
        // writable directory.
        EXPECT_EQ(copy, (root / "data" / "stage_helo.pi").string());
        std::ifstream in(copy, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
        EXPECT_TRUE(log.containsSubstring("copy data from ["));
    }
    files.setSearchPaths(oldPaths);
    files.setWritablePath("");
    fs::remove_all(root);
}

TEST(IOHelperTest, AFailedCopyNeverTruncatesTheGoodCopyAndSaysWhy)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("vx-iohelper-fail-" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same process id may have left behind.
    fs::remove_all(root);
    fs::create_directories(root / "res" / "stage");
    fs::create_directories(root / "data");
    vx::FileUtils& files = vx::FileUtils::shared();
    const auto oldPaths = files.getSearchPaths();
    files.setSearchPaths({(root / "res").string() + "/"});
    const std::string data = (root / "data").string() + "/";
    const std::string shipped = (root / "res" / "stage" / "helo.pi").string();
    const std::string copy = data + "stage_helo.pi";
    auto readText = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    struct Case {
        const char* what;
        // Runs after the good starting state is set up and makes just one thing go wrong.
        std::function<void()> breakIt;
        std::string expectedPath; // what the loader is given
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"the packaged file is missing", [&] { fs::remove(shipped); }, "",
         "cannot copy stage/helo.pi: the packaged file cannot be read; its copy is left as it was"},
        {"the copy cannot replace what is there",
         [&] {
             fs::remove(copy);
             fs::create_directories(copy + "/keep");
         },
         shipped, "cannot copy stage/helo.pi to " + copy + " (cannot rename"},
        {"there is no writable directory",
         [&] {
             std::ofstream(root / "plain");
             files.setWritablePath((root / "plain" / "sub").string());
         },
         shipped, "cannot copy stage/helo.pi: there is no writable directory; reading " + shipped},
    };
    for (const Case& c : cases) {
        // Each case starts from a working state again: the last one changes the writable path, the
        // first deletes the shipped file, and the second leaves a directory at the copy's path,
        // which remove_all can clear where a plain remove would fail.
        files.setWritablePath(data);
        fs::remove_all(copy);
        std::ofstream(shipped, std::ios::binary) << "shipped";
        std::ofstream(copy, std::ios::binary) << "good copy";
        c.breakIt();
        vxtest::LogCapture log;
        EXPECT_EQ(IOHelper::copyData2WriteablePath("stage/helo.pi"), c.expectedPath) << c.what;
        EXPECT_TRUE(log.containsSubstring(c.logged)) << c.what;
        // In the rename case the path is a directory, so there is no text to compare.
        if (fs::is_regular_file(copy)) {
            EXPECT_EQ(readText(copy), "good copy") << c.what;
        }
        // A failed attempt must also clean up its temporary file.
        EXPECT_TRUE(vx::FileReplacement::strays(copy, ".part").empty()) << c.what;
    }
    files.setSearchPaths(oldPaths);
    files.setWritablePath("");
    fs::remove_all(root);
}

// Two processes copying different content into one data directory: every
// copy lands, and the copy is always one content, whole.
TEST(IOHelperTest, TwoProcessesCopyingAtOnceLeaveAWholeCopy)
{
    namespace fs = std::filesystem;
    constexpr int kCopiesEach = 150;
    constexpr size_t kBytes = 256 * 1024; // many writes each, so that a shared temporary file would tear
    const fs::path root = fs::temp_directory_path() / ("vx-iohelper-race-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Each content repeats a single letter, so a mixture of the two, or a short file, equals
    // neither.
    const std::string contents[2] = {std::string(kBytes, 'a'), std::string(kBytes, 'b')};
    for (int i = 0; i < 2; ++i) {
        fs::create_directories(root / ("res" + std::to_string(i)) / "stage");
        std::ofstream(root / ("res" + std::to_string(i)) / "stage" / "helo.pi", std::ios::binary) << contents[i];
    }
    fs::create_directories(root / "data");
    vx::FileUtils& files = vx::FileUtils::shared();
    const auto oldPaths = files.getSearchPaths();
    files.setWritablePath((root / "data").string() + "/");
    const std::string copy = (root / "data" / "stage_helo.pi").string();
    // Sets the source for the calling process and reports success only when the copy's own path
    // comes back. Falling back to the shipped file therefore counts as a failure.
    auto copyFrom = [&](int i) {
        files.setSearchPaths({(root / ("res" + std::to_string(i))).string() + "/"});
        return IOHelper::copyData2WriteablePath("stage/helo.pi") == copy;
    };
    // One copy is in place before the race starts, so a reader cannot find the file absent and
    // count that as a torn read.
    ASSERT_TRUE(copyFrom(0));

    const vxtest::RaceOutcome race =
        vxtest::raceTwoWriters([&] { return copyFrom(0); }, [&] { return copyFrom(1); },
                               [&] {
                                   // The check reads the file as a loader would, at any moment
                                   // between or during the writers' replacements, and accepts
                                   // either content but only in full.
                                   std::ifstream in(copy, std::ios::binary);
                                   const std::string now(std::istreambuf_iterator<char>(in), {});
                                   return now == contents[0] || now == contents[1];
                               },
                               kCopiesEach);
    EXPECT_EQ(race.tornReads, 0) << "of " << race.reads << " reads";
    EXPECT_EQ(race.failedWriters, 0) << "a copy fell back to the shipped file";
    // Temporary files must be gone after all 300 copies, whichever process made them.
    EXPECT_TRUE(vx::FileReplacement::strays(copy, ".part").empty());
    files.setSearchPaths(oldPaths);
    files.setWritablePath("");
    fs::remove_all(root);
}
