// The save file: its exact bytes, round trips, interrupted, killed and failed
// saves, a full disk, and files of the wrong size.
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <random>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "extension/io/IOHelper.hpp"
#include "support/LogCapture.hpp"
#include "support/RacingWriters.hpp"
#include "support/RecordsFixture.hpp"

using namespace recordstest;

namespace {

int32_t intAt(const std::vector<uint8_t>& b, size_t offset)
{
    return static_cast<int32_t>(uint32_t(b[offset]) | uint32_t(b[offset + 1]) << 8 | uint32_t(b[offset + 2]) << 16 |
                                uint32_t(b[offset + 3]) << 24);
}

// Sets every saved field to a value that differs from its neighbours.
void fillDistinct(PlayerDatas& p)
{
    p.setMoneyCount(123456, true);
    p.setMedalCount(7, true);
    p.setRemainHp(3);
    for (int s = 0; s < PlayerDatas::kStageSlots; ++s) {
        if (s % 2)
            p.levelFailed(s, 1000 + s);
        if (s % 3 == 0)
            p.levelUnlocked(s);
    }
    p.chapterUnlocked(2);
    p.setAirframeLevel(2, 3, true);
    p.setWeaponLevel(4, 2, true);
    for (int i = 0; i < PlayerDatas::kItemCount; ++i)
        p.setItemCount(i, 10 * (i + 1), true);
}

} // namespace

using SaveFileTest = RecordsTest;

// Two records that differ in every field, each saved once: b first, then a,
// which is on disk after save().
struct TwoRecords {
    PlayerDatas a;
    PlayerDatas b;
    std::vector<uint8_t> aBytes;
    std::vector<uint8_t> bBytes;

    bool save(const std::string& path)
    {
        a.init();
        a.setMoneyCount(1111, true);
        b.init();
        fillDistinct(b);
        if (!b.saveRecord())
            return false;
        bBytes = readBytes(path);
        if (!a.saveRecord())
            return false;
        aBytes = readBytes(path);
        return true;
    }
    bool isOneOf(const std::vector<uint8_t>& bytes) const { return bytes == aBytes || bytes == bBytes; }
};

TEST_F(SaveFileTest, DefaultsHaveTheseExactBytes)
{
    ASSERT_TRUE(PlayerDatas::shared()->saveRecord());
    const std::vector<uint8_t> b = readBytes(recordPath());
    ASSERT_EQ(b.size(), 562u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 12),
              (std::vector<uint8_t>{0x60, 0xEA, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}));

    std::vector<int> unlocked = {StageDatas::shared()->getStageIndex(0, 0, 0),
                                 StageDatas::shared()->getStageIndex(0, 0, 1),
                                 StageDatas::shared()->getStageIndex(0, 0, 2)};
    auto isUnlockedSlot = [&](int s) { return std::find(unlocked.begin(), unlocked.end(), s) != unlocked.end(); };
    struct Field {
        const char* name;
        size_t offset;
        int count;
        int width;
        std::function<int(int)> expected;
    };
    const std::vector<Field> layout = {
        {"money", 0, 1, 4, [](int) { return 60000; }},
        {"medals", 4, 1, 4, [](int) { return 0; }},
        {"remain hp", 8, 1, 4, [](int) { return 5; }},
        {"level record", 12, 45, 4, [](int) { return 0; }},
        {"chapter locked", 192, 3, 1, [](int i) { return i == 0 ? 0 : 1; }},
        {"level locked", 195, 45, 1, [&](int i) { return isUnlockedSlot(i) ? 0 : 1; }},
        {"level passed", 240, 45, 1, [](int) { return 0; }},
        {"level played", 285, 45, 1, [](int) { return 0; }},
        {"airframe level", 330, 3, 4, [](int i) { return i == 0 ? 0 : -1; }},
        {"weapon level", 342, 6, 4, [](int i) { return i == 0 ? 0 : -1; }},
        {"level medal count", 366, 45, 4, [](int) { return 0; }},
        {"item count", 546, 4, 4, [](int) { return 0; }},
    };
    size_t end = 0;
    for (const Field& f : layout) {
        EXPECT_EQ(f.offset, end) << f.name << " follows the previous field without a gap";
        for (int i = 0; i < f.count; ++i) {
            const size_t at = f.offset + size_t(i) * size_t(f.width);
            const int value = f.width == 4 ? intAt(b, at) : b[at];
            EXPECT_EQ(value, f.expected(i)) << f.name << "[" << i << "] at " << at;
        }
        end = f.offset + size_t(f.count) * size_t(f.width);
    }
    EXPECT_EQ(end, 562u);
}

TEST_F(SaveFileTest, RoundTripKeepsEverySavedField)
{
    PlayerDatas a;
    a.init();
    fillDistinct(a);
    a.setChapterIndex(2); // not saved
    ASSERT_TRUE(a.saveRecord());
    const std::vector<uint8_t> first = readBytes(recordPath());

    PlayerDatas b;
    b.init();
    b.loadRecord();
    EXPECT_FALSE(b.isFirstPlay());
    EXPECT_EQ(b.getMoneyCount(), 123456);
    EXPECT_EQ(b.getMedalCount(), 7);
    EXPECT_EQ(b.getRemainHp(), 3);
    EXPECT_EQ(b.getLevelRecord(5), 1005);
    EXPECT_TRUE(b.isLevelPlayed(5));
    EXPECT_TRUE(b.isLevelUnlock(9));
    EXPECT_TRUE(b.isChapterUnlock(2));
    EXPECT_FALSE(b.isChapterUnlock(1));
    EXPECT_EQ(b.getAirframeLevel(2), 3);
    EXPECT_EQ(b.getWeaponLevel(4), 2);
    EXPECT_EQ(b.getItemCount(3), 40);
    EXPECT_EQ(b.getChapterIndex(), 0);
    ASSERT_TRUE(b.saveRecord());
    EXPECT_EQ(readBytes(recordPath()), first) << "load then save reproduces the file byte for byte";
}

TEST_F(SaveFileTest, OutOfRangeValuesAreBroughtIntoRangeAndNeverSavedBack)
{
    ASSERT_TRUE(PlayerDatas::shared()->saveRecord());
    const std::vector<uint8_t> defaults = readBytes(recordPath());
    constexpr int kMin = INT32_MIN;
    constexpr int kMax = INT32_MAX;
    struct Case {
        const char* field;
        size_t offset; // of the value set
        int bad;
        int expected;
        std::function<int(const PlayerDatas&)> read;
    };
    const std::vector<Case> cases = {
        {"moneyCount", 0, kMin, 0, [](const PlayerDatas& p) { return p.getMoneyCount(); }},
        {"medalCount", 4, -1, 0, [](const PlayerDatas& p) { return p.getMedalCount(); }},
        {"remainHp", 8, 0, 1, [](const PlayerDatas& p) { return p.getRemainHp(); }},
        {"remainHp", 8, -3, 1, [](const PlayerDatas& p) { return p.getRemainHp(); }},
        {"remainHp", 8, 6, 5, [](const PlayerDatas& p) { return p.getRemainHp(); }},
        {"levelRecord[7]", 12 + 7 * 4, -100, 0, [](const PlayerDatas& p) { return p.getLevelRecord(7); }},
        {"airframeLevel[1]", 330 + 4, kMax, 3, [](const PlayerDatas& p) { return p.getAirframeLevel(1); }},
        {"airframeLevel[0]", 330, -2, -1, [](const PlayerDatas& p) { return p.getAirframeLevel(0); }},
        {"weaponLevel[5]", 342 + 5 * 4, 4, 3, [](const PlayerDatas& p) { return p.getWeaponLevel(5); }},
        {"levelMedalCount[0]", 366, int(0x88000000u), 0, [](const PlayerDatas& p) { return p.getLevelMedalCount(0); }},
        {"levelMedalCount[44]", 366 + 44 * 4, 4, 3, [](const PlayerDatas& p) { return p.getLevelMedalCount(44); }},
        {"itemCount[2]", 546 + 2 * 4, -1, 0, [](const PlayerDatas& p) { return p.getItemCount(2); }},
        {"itemCount[3]", 546 + 3 * 4, kMin, 0, [](const PlayerDatas& p) { return p.getItemCount(3); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = defaults;
        for (int i = 0; i < 4; ++i)
            bytes[c.offset + size_t(i)] = uint8_t(uint32_t(c.bad) >> (8 * i));
        writeBytes(recordPath(), bytes);
        PlayerDatas p;
        p.init();
        vxtest::LogCapture log;
        p.loadRecord();
        EXPECT_EQ(c.read(p), c.expected) << c.field << " = " << c.bad;
        const auto warnings = std::count_if(log.lines.begin(), log.lines.end(),
                                            [](const auto& l) { return l.level == vx::LogLevel::Warning; });
        EXPECT_EQ(warnings, 1) << c.field << ": one warning";
        EXPECT_TRUE(log.containsSubstring(std::string(c.field) + " is " + std::to_string(c.bad))) << c.field;
        ASSERT_TRUE(p.saveRecord());
        const std::vector<uint8_t> saved = readBytes(recordPath());
        EXPECT_EQ(intAt(saved, c.offset), c.expected) << c.field << " is saved in range";
        bytes = saved;
        for (int i = 0; i < 4; ++i)
            bytes[c.offset + size_t(i)] = defaults[c.offset + size_t(i)];
        EXPECT_EQ(bytes, defaults) << c.field << ": nothing else changed";
    }

    // The setters keep to the same ranges during play.
    PlayerDatas p;
    p.init();
    p.setMoneyCount(-70000, false);
    p.setRemainHp(0);
    p.setItemCount(0, -1, true);
    p.setWeaponLevel(0, 9, false);
    EXPECT_EQ(p.getMoneyCount(), 0);
    EXPECT_EQ(p.getRemainHp(), 1);
    EXPECT_EQ(p.getItemCount(0), 0);
    EXPECT_EQ(p.getWeaponLevel(0), 3);
}

TEST_F(SaveFileTest, InterruptedSaveLeavesTheOldRecordWhole)
{
    PlayerDatas old;
    old.init();
    old.setMoneyCount(111, true);
    ASSERT_TRUE(old.saveRecord());
    const std::vector<uint8_t> oldBytes = readBytes(recordPath());

    std::string tempSeen;
    RecordStore::setCommitHook([&](const std::string& temp) {
        tempSeen = temp;
        return false; // the process "dies" between the sync and the rename
    });
    PlayerDatas next;
    next.init();
    fillDistinct(next);
    EXPECT_FALSE(next.saveRecord());
    EXPECT_EQ(readBytes(recordPath()), oldBytes);
    ASSERT_FALSE(tempSeen.empty());
    EXPECT_EQ(readBytes(tempSeen).size(), 562u) << "the new record was complete in the temporary file";

    PlayerDatas reloaded;
    reloaded.init();
    reloaded.loadRecord();
    EXPECT_EQ(reloaded.getMoneyCount(), 111);

    // The next save replaces both the stale temporary file and the record.
    RecordStore::setCommitHook({});
    ASSERT_TRUE(next.saveRecord());
    EXPECT_FALSE(fs::exists(tempSeen));
    reloaded.loadRecord();
    EXPECT_EQ(reloaded.getMoneyCount(), 123456);
}

TEST_F(SaveFileTest, StaleTemporaryFileIsNeverReadAndTheNextSaveRemovesIt)
{
    // As a save that died before its rename leaves it (another process's pid).
    const std::string stray = recordPath() + RecordStore::kTempSuffix + "-99999-0";
    writeBytes(stray, std::vector<uint8_t>(562, 0xFF));
    PlayerDatas p;
    p.init();
    p.loadRecord();
    EXPECT_TRUE(p.isFirstPlay());
    EXPECT_EQ(p.getMoneyCount(), 60000);
    ASSERT_TRUE(p.saveRecord());
    EXPECT_FALSE(fs::exists(stray));
}

TEST_F(SaveFileTest, FailedSaveIsLoggedAndKeepsTheRecordInMemory)
{
    PlayerDatas p;
    p.init();
    p.setMoneyCount(4242, true);
    ASSERT_TRUE(p.saveRecord());

    struct Case {
        const char* what;
        std::function<void()> breakIt;
    };
    const std::vector<Case> cases = {
        // Root ignores permissions, so break the paths themselves.
        {"the record is a directory",
         [&] {
             fs::remove(recordPath());
             fs::create_directories(recordPath() + "/keep");
         }},
        {"the writable directory cannot be made",
         [&] {
             writeText(dir + "/plain-file", "");
             vx::FileUtils::shared().setWritablePath(dir + "/plain-file/sub");
         }},
    };
    for (const Case& c : cases) {
        c.breakIt();
        p.setMoneyCount(1, false);
        vxtest::LogCapture log;
        EXPECT_FALSE(p.saveRecord()) << c.what;
        EXPECT_TRUE(log.containsSubstring("the record was not saved")) << c.what;
        EXPECT_EQ(p.getMoneyCount(), 4242 + (&c - cases.data()) + 1) << c.what;
        EXPECT_TRUE(RecordStore::strayTempFiles(recordPath()).empty()) << c.what;
    }
}

TEST_F(SaveFileTest, WrongSizeFilesReadAsFarAsTheyGo)
{
    PlayerDatas full;
    full.init();
    fillDistinct(full);
    ASSERT_TRUE(full.saveRecord());
    const std::vector<uint8_t> bytes = readBytes(recordPath());

    // Cut after the money field: everything later reads 0 or false.
    writeBytes(recordPath(), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4));
    PlayerDatas cut;
    cut.init();
    {
        vxtest::LogCapture log;
        cut.loadRecord();
        EXPECT_TRUE(log.containsSubstring("holds 4 bytes, not 562"));
    }
    EXPECT_FALSE(cut.isFirstPlay());
    EXPECT_EQ(cut.getMoneyCount(), 123456);
    EXPECT_EQ(cut.getMedalCount(), 0);
    EXPECT_EQ(cut.getRemainHp(), 1) << "0 hit points is no fighter: brought to 1";
    EXPECT_EQ(cut.getAirframeLevel(0), 0);
    EXPECT_EQ(cut.getWeaponLevel(1), 0);
    EXPECT_EQ(cut.getItemCount(0), 0);
    for (int s = 0; s < PlayerDatas::kStageSlots; ++s)
        EXPECT_TRUE(cut.isLevelUnlock(s)) << "locked reads false: slot " << s;
    EXPECT_TRUE(cut.isChapterUnlock(2));

    // Trailing bytes beyond the layout are ignored.
    std::vector<uint8_t> longer = bytes;
    longer.resize(600, 0xAB);
    writeBytes(recordPath(), longer);
    PlayerDatas extra;
    extra.init();
    extra.loadRecord();
    EXPECT_EQ(extra.getItemCount(3), 40);
    EXPECT_EQ(extra.getMoneyCount(), 123456);

    // An empty file is a record of zeros, as the layout says.
    writeBytes(recordPath(), {});
    PlayerDatas empty;
    empty.init();
    empty.loadRecord();
    EXPECT_FALSE(empty.isFirstPlay());
    EXPECT_EQ(empty.getMoneyCount(), 0);
}

// A record that is there but cannot be read is never replaced by a new
// player's: the game plays without saving and says so, and what is there stays.
TEST_F(SaveFileTest, ARecordThatCannotBeReadIsNeverSavedOver)
{
    const std::vector<uint8_t> big(RecordStore::kMaxRecordSize + 1, 7);
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
        bool rootReads; // root reads it anyway: the case needs another user
    } cases[] = {
        {"a folder", [](const std::string& p) { fs::create_directories(p); }, "is a folder", false},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a FIFO", false},
        {"larger than any record", [&](const std::string& p) { writeBytes(p, big); }, "more than the limit", false},
        {"a symlink loop", [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); },
         "Too many levels of symbolic links", false},
        {"no read permission",
         [](const std::string& p) {
             writeBytes(p, std::vector<uint8_t>(PlayerDatas::kRecordSize, 1));
             fs::permissions(p, fs::perms::none);
         },
         "Permission denied", true},
    };
    for (const auto& c : cases) {
        if (c.rootReads && ::geteuid() == 0)
            continue; // root opens a file without permissions
        fs::remove_all(recordPath());
        c.make(recordPath());
        const fs::file_status before = fs::symlink_status(recordPath());
        PlayerDatas p;
        p.init();
        vxtest::LogCapture log;
        p.loadRecord();
        EXPECT_TRUE(log.containsSubstring("the record " + recordPath() + " cannot be read")) << c.what;
        EXPECT_TRUE(log.containsSubstring(c.reason)) << c.what;
        EXPECT_TRUE(log.containsSubstring("playing as a new player without saving")) << c.what;
        EXPECT_TRUE(p.isFirstPlay()) << c.what;
        EXPECT_FALSE(p.saveRecord()) << c.what << ": saved over";
        EXPECT_TRUE(log.containsSubstring("nothing is saved over it")) << c.what;
        EXPECT_EQ(fs::symlink_status(recordPath()).type(), before.type()) << c.what;
        if (std::string(c.what) == "larger than any record") {
            EXPECT_EQ(readBytes(recordPath()), big) << c.what;
        }
        std::error_code ec; // so the next case can remove it
        fs::permissions(recordPath(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, ec);
    }
    vxtest::LogCapture log;
    PlayerDatas p;
    EXPECT_FALSE(p.loadRecordFromFile(dir + "/missing"));
    EXPECT_TRUE(log.containsSubstring("/missing"));
}

// A record that is a symbolic link is written through: its target gets the
// new record and the link stays (a save used to replace the link by a file).
TEST_F(SaveFileTest, ASaveThatIsALinkIsWrittenThroughToItsTarget)
{
    const std::string elsewhere = dir + "/elsewhere";
    fs::create_directories(elsewhere);
    const struct {
        const char* what;
        std::string linkTo;
        std::string target;
    } cases[] = {
        {"an absolute link", elsewhere + "/a_db", elsewhere + "/a_db"},
        {"a relative link", "elsewhere/b_db", dir + "/elsewhere/b_db"},
        {"a link to a file not yet there", elsewhere + "/new_db", elsewhere + "/new_db"},
    };
    for (const auto& c : cases) {
        fs::remove_all(recordPath());
        if (std::string(c.what) != "a link to a file not yet there") {
            PlayerDatas old;
            old.init();
            ASSERT_TRUE(old.saveRecordToFile(c.target)) << c.what;
        }
        fs::create_symlink(c.linkTo, recordPath());
        PlayerDatas p;
        p.init();
        p.loadRecord();
        p.setMoneyCount(4242, true);
        ASSERT_TRUE(p.saveRecord()) << c.what;
        EXPECT_TRUE(fs::is_symlink(recordPath())) << c.what << ": the link was replaced";
        PlayerDatas back;
        back.init();
        ASSERT_TRUE(back.loadRecordFromFile(c.target)) << c.what;
        EXPECT_EQ(back.getMoneyCount(), 4242) << c.what;
        EXPECT_TRUE(RecordStore::strayTempFiles(c.target).empty()) << c.what;
    }
}

// A process killed at any moment of a save leaves the old record or the new
// one, whole: a child saves two records in turn as fast as it can, and is
// killed (SIGKILL) after a random short time, a few hundred times. The loop
// is bounded by a count and a wall-clock budget, so a slow disk only makes it
// shorter; each run has its own directory, so it runs beside other tests.
TEST_F(SaveFileTest, KilledDuringSavesLeavesAWholeRecord)
{
    constexpr int kKills = 300;
    constexpr auto kBudget = std::chrono::seconds(20);
    constexpr int kMaxDelayMicros = 4000;
    TwoRecords records;
    ASSERT_TRUE(records.save(recordPath()));
    PlayerDatas& a = records.a;
    PlayerDatas& b = records.b;

    std::mt19937 random(12345);
    const auto start = std::chrono::steady_clock::now();
    int kills = 0;
    int midSave = 0; // kills that left a temporary file: the save was under way
    for (; kills < kKills && std::chrono::steady_clock::now() - start < kBudget; ++kills) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            vx::setLogSink([](vx::LogLevel, const std::string&) {});
            for (bool odd = false;; odd = !odd)
                (odd ? b : a).saveRecord();
        }
        ::usleep(useconds_t(random() % kMaxDelayMicros));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        midSave += RecordStore::strayTempFiles(recordPath()).empty() ? 0 : 1;
        const std::vector<uint8_t> now = readBytes(recordPath());
        ASSERT_TRUE(records.isOneOf(now)) << "kill " << kills << ": a torn record of " << now.size() << " bytes";
    }
    RecordProperty("kills", kills);
    RecordProperty("killsDuringASave", midSave);
    EXPECT_GT(kills, 0);

    // The next start reads a whole record, and the next save clears what the kill left.
    PlayerDatas reloaded;
    reloaded.init();
    reloaded.loadRecord();
    EXPECT_TRUE(reloaded.getMoneyCount() == 1111 || reloaded.getMoneyCount() == 123456);
    ASSERT_TRUE(reloaded.saveRecord());
    EXPECT_TRUE(RecordStore::strayTempFiles(recordPath()).empty());
}

// Two processes saving different records into one data directory (two game
// instances, or the game and `talvor save`) never write into each other's
// temporary file: every save succeeds and the record is always one of the
// two, whole.
TEST_F(SaveFileTest, TwoProcessesSavingAtOnceLeaveAWholeRecord)
{
    constexpr int kSavesEach = 200;
    TwoRecords records;
    ASSERT_TRUE(records.save(recordPath()));

    const vxtest::RaceOutcome race =
        vxtest::raceTwoWriters([&] { return records.a.saveRecord(); }, [&] { return records.b.saveRecord(); },
                               [&] { return records.isOneOf(readBytes(recordPath())); }, kSavesEach);
    EXPECT_EQ(race.tornReads, 0) << "of " << race.reads << " reads";
    EXPECT_EQ(race.failedWriters, 0) << "a save failed";
    EXPECT_TRUE(RecordStore::strayTempFiles(recordPath()).empty());
}

// A full disk: the save fails with the path and the system's reason, the
// record on disk stays the previous one and nothing is left behind; the
// content copies fall back to the shipped files. Needs a small tmpfs of its
// own, which only root (with the right to mount) can make: skipped otherwise.
TEST_F(SaveFileTest, AFullDiskKeepsTheOldRecordAndSaysWhy)
{
    const std::string mountPoint = dir + "/small-disk";
    fs::create_directories(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                     << "): needs root and CAP_SYS_ADMIN";
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{mountPoint};
    vx::FileUtils::shared().setWritablePath(mountPoint);

    PlayerDatas p;
    p.init();
    p.setMoneyCount(777, true);
    ASSERT_TRUE(p.saveRecord());
    const std::vector<uint8_t> before = readBytes(recordPath(mountPoint));
    {
        // Fill every block that is left.
        std::ofstream filler(mountPoint + "/filler", std::ios::binary);
        const std::vector<char> block(4096, 'x');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }
    p.setMoneyCount(888, true);
    vxtest::LogCapture log;
    EXPECT_FALSE(p.saveRecord());
    EXPECT_TRUE(log.containsSubstring("cannot save " + recordPath(mountPoint))) << "the path is named";
    EXPECT_TRUE(log.containsSubstring(std::strerror(ENOSPC))) << "and the system's reason";
    EXPECT_EQ(readBytes(recordPath(mountPoint)), before);
    EXPECT_TRUE(RecordStore::strayTempFiles(recordPath(mountPoint)).empty());
    EXPECT_EQ(p.getMoneyCount(), 888) << "the record in memory is kept";

    const std::string shipped = vx::FileUtils::shared().fullPathForFilename(StageDatas::kStageFile);
    EXPECT_EQ(IOHelper::copyData2WriteablePath(StageDatas::kStageFile), shipped);
    EXPECT_TRUE(log.containsSubstring(std::string("cannot copy ") + StageDatas::kStageFile + " to " + mountPoint));
    vx::FileUtils::shared().setWritablePath(dir);
}
