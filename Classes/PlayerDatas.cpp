/*
 * Holds the player's progress in one process-wide object, changes it through setters that keep
 * values in range, and moves it to and from a flat binary file. shared() builds the object with a
 * new player's state; loadRecord() then replaces the saved fields if a record exists. Setters and
 * the load path share the same Range constants, so a value is limited the same way wherever it
 * comes from. The end of a run enters through levelPassed() or levelFailed(), which check the slot
 * once and then update score, medals and unlocks. Stage slots come from StageDatas, so even a new
 * player's state depends on it.
 */
#include "PlayerDatas.hpp"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>

#include "RecordStore.hpp"
#include "StageDatas.hpp"
#include "engine/base/Log.hpp"
#include "extension/io/IOHelper.hpp"

namespace {

// Ordered by medal: entry i is the threshold for raising a rating of i to i + 1, as awardMedals()
// walks them.
constexpr const char* kThresholdKeys[PlayerDatas::kMedalThresholds] = {"score-1", "score-2", "score-3"};

// The static lives in a function so that it is built on first use, whichever source file asks
// first. shared() fills it and purge() empties it.
std::unique_ptr<PlayerDatas>& instance()
{
    static std::unique_ptr<PlayerDatas> s;
    return s;
}

template <size_t N>
bool inRange(int index)
{
    // The sign is tested before the cast, because -1 cast to size_t would become a huge number and
    // not a negative one.
    return index >= 0 && static_cast<size_t>(index) < N;
}

// The values each saved field can mean. A loaded record may hold anything
// (a damaged or edited file); the game only ever sees values inside these.
struct Range {
    // Both bounds are inclusive, and low must not exceed high, or std::clamp has undefined
    // behaviour.
    int low;
    int high;
    int clamp(int value) const { return std::clamp(value, low, high); }
    bool holds(int value) const { return value >= low && value <= high; }
};
constexpr Range kCountRange{0, INT_MAX}; // money, medals, scores, items
constexpr Range kHpRange{1, PlayerDatas::kFullHp};
constexpr Range kUpgradeRange{PlayerDatas::kNotOwned, PlayerDatas::kTopLevel};
constexpr Range kMedalRatingRange{0, PlayerDatas::kMedalThresholds};

// A value outside int is no count the game can mean; saturate rather than
// overflow, then keep the result inside the field's range.
int addOrReplace(int current, int value, bool absolute, Range range)
{
    // A replacement is only clamped. An addition may be negative: 100 with -250 gives -150, stored
    // as 0 under kCountRange. Adding 1 to an upgrade at kNotOwned (-1) gives level 0.
    if (absolute)
        return range.clamp(value);
    // Summed in long long because INT_MAX + 1 in int would be undefined; here it is clamped back
    // to INT_MAX.
    const long long sum = static_cast<long long>(current) + value;
    return static_cast<int>(std::clamp<long long>(sum, range.low, range.high));
}

// Brings every value of one field into its range; one warning names the
// field, its first bad value and how many were out. False when all held.
bool bringIntoRange(int* values, size_t count, Range range, const char* field, const std::string& source)
{
    // With {2, 7, -4} and the range -1..3, the array becomes {2, 3, -1}, first is 1, firstValue is
    // 7 and bad is 2, so the one warning reports [1] is 7, with 2 values out.
    size_t bad = 0;
    size_t first = 0;
    int firstValue = 0;
    for (size_t i = 0; i < count; ++i) {
        if (range.holds(values[i]))
            continue;
        if (bad++ == 0) {
            first = i;
            firstValue = values[i];
        }
        values[i] = range.clamp(values[i]);
    }
    if (bad == 0)
        return false;
    // Single fields come in with a count of 1 and are named without an index.
    const std::string at = count > 1 ? "[" + std::to_string(first) + "]" : "";
    VX_LOG_WARN("PlayerDatas: %s: %s%s is %d, outside %d..%d (%zu value%s out of range); using %d", source.c_str(),
                field, at.c_str(), firstValue, range.low, range.high, bad, bad == 1 ? "" : "s",
                range.clamp(firstValue));
    return true;
}

template <size_t N>
bool bringIntoRange(std::array<int, N>& values, Range range, const char* field, const std::string& source)
{
    return bringIntoRange(values.data(), N, range, field, source);
}

template <class T, size_t N>
void readInts(FILE* file, std::array<T, N>& values)
{
    for (T& v : values)
        v = IOHelper::readInt(file);
}

template <size_t N>
void readBools(FILE* file, std::array<bool, N>& values)
{
    for (bool& v : values)
        v = IOHelper::readBool(file);
}

template <size_t N>
void writeInts(FILE* file, const std::array<int, N>& values)
{
    for (const int& v : values)
        IOHelper::writeInt(file, v);
}

template <size_t N>
void writeBools(FILE* file, const std::array<bool, N>& values)
{
    for (const bool& v : values)
        IOHelper::writeBool(file, v);
}

} // namespace

PlayerDatas* PlayerDatas::shared()
{
    std::unique_ptr<PlayerDatas>& s = instance();
    if (!s) {
        // The pointer is stored before init() runs, so a call to shared() made during init() finds
        // this object and does not build a second one.
        s = std::make_unique<PlayerDatas>();
        s->init();
    }
    return s.get();
}

// Pointers obtained from shared() dangle after this, and nothing is saved on the way. The next
// shared() starts over with a new player's state until loadRecord() is called again.
void PlayerDatas::purge() { instance().reset(); }

// Construction alone leaves the in-class zeros: no hit points and no lock set. init() must follow
// before the object describes a new player.
PlayerDatas::PlayerDatas() = default;
PlayerDatas::~PlayerDatas() = default;

bool PlayerDatas::init()
{
    initPlayerData();
    return true;
}

// Resets the saved fields and the first-play flag. The menu selections, the game-pass flag and the
// listener keep their values.
void PlayerDatas::initPlayerData()
{
    m_firstPlay = true;
    m_levelRecord.fill(0);
    m_levelMedalCount.fill(0);
    m_itemCount.fill(0);
    // Everything is locked first, then chapter 0 and its first stage are opened below; the other
    // order would lock them again.
    m_levelLocked.fill(true);
    m_levelPassed.fill(false);
    m_levelPlayed.fill(false);
    m_chapterLocked.fill(true);
    m_airframeLevel.fill(kNotOwned);
    // The first fighter, and below it the first weapon, is owned from the start at level 0; the
    // rest stay at kNotOwned.
    m_airframeLevel[0] = 0;
    m_weaponLevel.fill(kNotOwned);
    m_weaponLevel[0] = 0;
    chapterUnlocked(0);
    unlockStage(0, 0);
    // Both currency setters call onDataChanged(), so a listener already registered runs twice
    // during a reset.
    setMedalCount(0, true);
    setMoneyCount(kStartMoney, true);
    m_remainHp = kFullHp;
}

// Within this file only the money and medal setters call this. Loading a record or changing
// levels, items or hit points does not notify the listener.
void PlayerDatas::onDataChanged()
{
    if (m_listenerTarget && m_listenerCallback)
        m_listenerCallback();
}

void PlayerDatas::setDataChangeHandle(vx::Ref* target, std::function<void()> callback)
{
    m_listenerTarget = target;
    // Without a target the callback is dropped too, which also frees whatever it had captured.
    m_listenerCallback = target ? std::move(callback) : std::function<void()>{};
}

// ---- save file ----

void PlayerDatas::readRecord(FILE* file, const std::string& name)
{
    // A wrong size is only reported. Reading starts at the stream's current position, so the
    // caller must have placed it at the start of the record.
    const long size = IOHelper::bytesLeft(file);
    if (size != kRecordSize)
        VX_LOG_WARN("PlayerDatas: %s holds %ld bytes, not %d; reading what is there", name.c_str(), size, kRecordSize);
    // The order of these reads is the file format, and writeRecord() must match it field by field.
    // The file has no tags, so a swapped or added field would shift every value after it.
    m_moneyCount = IOHelper::readInt(file);
    m_medalCount = IOHelper::readInt(file);
    m_remainHp = IOHelper::readInt(file);
    readInts(file, m_levelRecord);
    readBools(file, m_chapterLocked);
    readBools(file, m_levelLocked);
    readBools(file, m_levelPassed);
    readBools(file, m_levelPlayed);
    readInts(file, m_airframeLevel);
    readInts(file, m_weaponLevel);
    readInts(file, m_levelMedalCount);
    readInts(file, m_itemCount);
    // Runs after all fields are in, so values that were never in the file are checked as well: hit
    // points read as 0 from a short file become 1.
    bringIntoRanges(name);
}

int PlayerDatas::bringIntoRanges(const std::string& name)
{
    // Named as `talvor save show` names them.
    const bool out[] = {
        bringIntoRange(&m_moneyCount, 1, kCountRange, "moneyCount", name),
        bringIntoRange(&m_medalCount, 1, kCountRange, "medalCount", name),
        bringIntoRange(&m_remainHp, 1, kHpRange, "remainHp", name),
        bringIntoRange(m_levelRecord, kCountRange, "levelRecord", name),
        bringIntoRange(m_airframeLevel, kUpgradeRange, "airframeLevel", name),
        bringIntoRange(m_weaponLevel, kUpgradeRange, "weaponLevel", name),
        bringIntoRange(m_levelMedalCount, kMedalRatingRange, "levelMedalCount", name),
        bringIntoRange(m_itemCount, kCountRange, "itemCount", name),
    };
    // Every initializer above has run by now, in list order and without short-circuit, so one bad
    // field does not keep the later ones from being corrected.
    return int(std::count(std::begin(out), std::end(out), true));
}

// Same fields and order as readRecord(). Practice also uses this pair to copy the record and put
// it back.
void PlayerDatas::writeRecord(FILE* file) const
{
    IOHelper::writeInt(file, m_moneyCount);
    IOHelper::writeInt(file, m_medalCount);
    IOHelper::writeInt(file, m_remainHp);
    writeInts(file, m_levelRecord);
    writeBools(file, m_chapterLocked);
    writeBools(file, m_levelLocked);
    writeBools(file, m_levelPassed);
    writeBools(file, m_levelPlayed);
    writeInts(file, m_airframeLevel);
    writeInts(file, m_weaponLevel);
    writeInts(file, m_levelMedalCount);
    writeInts(file, m_itemCount);
}

void PlayerDatas::loadRecord()
{
    // The result of the load is not needed here: a failure is logged inside and leaves the current
    // state as it was.
    if (RecordStore::isExis(kRecordName)) {
        loadRecordFromFile(RecordStore::recordPath(kRecordName));
        return;
    }
    // Something that is there but cannot be read (no permission, a folder) is
    // not a first start: say why the progress is not there, and that the
    // record store will not save over it.
    const std::string path = RecordStore::recordPath(kRecordName);
    if (const std::string why = path.empty() ? std::string{} : RecordStore::unreadableReason(path); !why.empty())
        VX_LOG_WARN("PlayerDatas: the record %s cannot be read (%s); playing as a new player without saving",
                    path.c_str(), why.c_str());
}

bool PlayerDatas::saveRecord() { return saveRecordToFile(RecordStore::recordPath(kRecordName)); }

bool PlayerDatas::loadRecordFromFile(const std::string& path)
{
    FILE* file = RecordStore::isExisPath(path) ? RecordStore::openPath(path, RMS_READ) : nullptr;
    if (!file) {
        VX_LOG_ERROR("PlayerDatas: cannot read the record %s", path.c_str());
        return false;
    }
    // Cleared only once the file is open, so a failed load changes nothing. readRecord() itself
    // leaves this flag alone.
    m_firstPlay = false;
    readRecord(file, path);
    std::fclose(file);
    return true;
}

bool PlayerDatas::saveRecordToFile(const std::string& path)
{
    FILE* file = RecordStore::openPath(path, RMS_WRITE);
    if (file) {
        writeRecord(file);
        // The handle passes to commitPath() and is not used here afterwards. A failed open and a
        // failed commit both end at the log line below.
        if (RecordStore::commitPath(path, file))
            return true;
    }
    VX_LOG_ERROR("PlayerDatas: the record was not saved to %s; keeping it in memory", path.c_str());
    return false;
}

// ---- currencies, levels, items ----

void PlayerDatas::setMoneyCount(int value, bool absolute)
{
    m_moneyCount = addOrReplace(m_moneyCount, value, absolute, kCountRange);
    onDataChanged();
}

void PlayerDatas::setMedalCount(int value, bool absolute)
{
    m_medalCount = addOrReplace(m_medalCount, value, absolute, kCountRange);
    onDataChanged();
}

int PlayerDatas::getAirframeLevel(int index) const
{
    // A bad index reads as 0, which is also a real level, and not as kNotOwned.
    return inRange<kFighterCount>(index) ? m_airframeLevel[index] : 0;
}

void PlayerDatas::setAirframeLevel(int index, int value, bool absolute)
{
    if (inRange<kFighterCount>(index))
        m_airframeLevel[index] = addOrReplace(m_airframeLevel[index], value, absolute, kUpgradeRange);
}

int PlayerDatas::getWeaponLevel(int index) const { return inRange<kGuarderCount>(index) ? m_weaponLevel[index] : 0; }

void PlayerDatas::setWeaponLevel(int index, int value, bool absolute)
{
    if (inRange<kGuarderCount>(index))
        m_weaponLevel[index] = addOrReplace(m_weaponLevel[index], value, absolute, kUpgradeRange);
}

int PlayerDatas::getItemCount(int index) const
{
    // The return after the assertion keeps the array access in bounds in builds where the
    // assertion does not stop the program.
    if (!inRange<kItemCount>(index)) {
        VX_ASSERT(false, "index is error!");
        return 0;
    }
    return m_itemCount[index];
}

void PlayerDatas::setItemCount(int index, int value, bool absolute)
{
    if (!inRange<kItemCount>(index)) {
        VX_ASSERT(false, "index is error!");
        return;
    }
    m_itemCount[index] = addOrReplace(m_itemCount[index], value, absolute, kCountRange);
}

// ---- stage slots ----

int PlayerDatas::getLevelRecord(int slot) const { return inRange<kStageSlots>(slot) ? m_levelRecord[slot] : 0; }

int PlayerDatas::getLevelMedalCount(int slot) const { return inRange<kStageSlots>(slot) ? m_levelMedalCount[slot] : 0; }

// The table stores locks, so the flag is inverted here; a slot outside the table counts as locked.
bool PlayerDatas::isLevelUnlock(int slot) const { return inRange<kStageSlots>(slot) && !m_levelLocked[slot]; }

bool PlayerDatas::isLevelPassed(int slot) const { return inRange<kStageSlots>(slot) && m_levelPassed[slot]; }

bool PlayerDatas::isLevelPlayed(int slot) const { return inRange<kStageSlots>(slot) && m_levelPlayed[slot]; }

bool PlayerDatas::isChapterUnlock(int chapter) const
{
    return inRange<kChapterCount>(chapter) && !m_chapterLocked[chapter];
}

void PlayerDatas::levelUnlocked(int slot)
{
    if (inRange<kStageSlots>(slot))
        m_levelLocked[slot] = false;
}

// Opens the chapter only. Its first stage needs a separate unlockStage(), as levelPassed() does.
void PlayerDatas::chapterUnlocked(int chapter)
{
    if (inRange<kChapterCount>(chapter))
        m_chapterLocked[chapter] = false;
}

// Opens the stage at every difficulty, since each difficulty has a slot of its own. An index
// outside the table is ignored by levelUnlocked().
void PlayerDatas::unlockStage(int chapter, int level)
{
    const StageDatas* stages = StageDatas::shared();
    for (int difficulty = 0; difficulty < kDifficultyCount; ++difficulty)
        levelUnlocked(stages->getStageIndex(chapter, level, difficulty));
}

// The stored value never reaches 0: setting 0 keeps 1, and 9 becomes 5.
void PlayerDatas::setRemainHp(int value) { m_remainHp = kHpRange.clamp(value); }

// Indexes without a check; levelPassed() and levelFailed() have already refused a bad slot. A
// negative score counts as 0, and a lower score leaves the best one standing.
void PlayerDatas::recordScore(int slot, int score)
{
    m_levelPlayed[slot] = true;
    m_levelRecord[slot] = std::max(m_levelRecord[slot], kCountRange.clamp(score));
}

// A slot the catalogue has no entry for has no thresholds: it earns no
// medals rather than all three for thresholds that read as 0.
void PlayerDatas::awardMedals(int slot, int score)
{
    const vx::PlistValue* stage = StageDatas::shared()->getStageData(slot);
    if (!stage)
        return;
    for (int i = 0; i < kMedalThresholds; ++i) {
        const int threshold = stage->intForKey(kThresholdKeys[i]);
        // The rating climbs one step per threshold and never falls. With thresholds 100, 200 and
        // 300, a score of 250 takes a rating of 0 to 2; a later 150 leaves it at 2, because steps
        // 0 and 1 are already earned. m_medalCount is not touched.
        if (score >= threshold && m_levelMedalCount[slot] <= i && m_levelMedalCount[slot] < kMedalThresholds)
            m_levelMedalCount[slot] += 1;
    }
}

void PlayerDatas::levelPassed(int slot, int score, bool medals)
{
    if (!inRange<kStageSlots>(slot))
        return;
    recordScore(slot, score);
    if (medals)
        awardMedals(slot, score);
    m_levelPassed[slot] = true;

    // The next stage follows the menu selection, not the slot.
    const int nextLevel = m_levelIndex + 1;
    // The menu selection must still name the stage just played when this runs, or the wrong stage
    // is opened. Passing a chapter's last stage opens the next chapter and its stage 0 instead.
    if (nextLevel < kLevelCount) {
        unlockStage(m_chapterIndex, nextLevel);
        return;
    }
    const int nextChapter = m_chapterIndex + 1;
    if (nextChapter < kChapterCount) {
        chapterUnlocked(nextChapter);
        unlockStage(nextChapter, 0);
        return;
    }
    // Reached on each pass of the last stage, repeats included.
    onGamePass();
}

// A lost run keeps what its score earned (the best score, the medals) but
// passes nothing and opens no stage.
void PlayerDatas::levelFailed(int slot, int score, bool medals)
{
    if (!inRange<kStageSlots>(slot))
        return;
    recordScore(slot, score);
    if (medals)
        awardMedals(slot, score);
}

int PlayerDatas::getChapterMedalCount(int chapter) const
{
    const StageDatas* stages = StageDatas::shared();
    int total = 0;
    // Sums the ratings over all stages and difficulties of the chapter. This is separate from
    // m_medalCount, and slots outside the table add 0.
    for (int level = 0; level < kLevelCount; ++level)
        for (int difficulty = 0; difficulty < kDifficultyCount; ++difficulty)
            total += getLevelMedalCount(stages->getStageIndex(chapter, level, difficulty));
    return total;
}
