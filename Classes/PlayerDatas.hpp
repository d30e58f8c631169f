#pragma once
// The player's one persistent record: money, medals, per-stage bests and
// medal ratings, unlocks, upgrade levels, consumable items and the fighter's
// remaining hit points, plus the menu selections for the next stage (these
// are not saved).
//
// A process-wide singleton reached with shared(); purge() destroys it. The
// save file is 562 bytes of little-endian ints and bools with no header
// (layout in docs/save-file.md), written whole through RecordStore, which
// replaces the file atomically. Indices outside their ranges are ignored:
// a read gives 0 or false and a write changes nothing (items also assert).
//
// Values stay inside their ranges: hit points 1..5, upgrade levels -1..3,
// medal ratings 0..3, money, medals, scores and items 0 or more. A loaded
// record's values outside them are brought to the nearest bound (one warning
// per field, naming it), and the setters keep to them, so nothing out of
// range is played with or saved.
//
// The data-change listener's target is not retained: whoever registers must
// clear it (setDataChangeHandle(nullptr, {})) before the target goes away.
#include <array>
#include <cstdio>
#include <functional>
#include <string>

#include "StageChoice.hpp"

namespace vx {
class Ref;
}

class PlayerDatas {
public:
    static constexpr const char* kRecordName = "talvor20130820qzn";
    static constexpr int kRecordSize = 562;
    static constexpr int kStageSlots = 45;
    static constexpr int kChapterCount = StageChoice::kChapterCount;
    static constexpr int kLevelCount = StageChoice::kLevelCount;
    static constexpr int kDifficultyCount = StageChoice::kDifficultyCount;
    static constexpr int kFighterCount = 3;
    static constexpr int kGuarderCount = 6;
    static constexpr int kItemCount = 4;
    static constexpr int kTopLevel = 3;
    static constexpr int kNotOwned = -1;
    static constexpr int kFullHp = 5;
    static constexpr int kStartMoney = 60000;
    static constexpr int kMedalThresholds = 3;

    // Items, by index of the item counts.
    static constexpr int kItemBomb = 0;
    static constexpr int kItemShield = 1;
    static constexpr int kItemLife = 2;

    static PlayerDatas* shared();
    static void purge();

    PlayerDatas();
    PlayerDatas(const PlayerDatas&) = delete;
    PlayerDatas& operator=(const PlayerDatas&) = delete;

    // Virtual operations, in this order.
    virtual int getChapterIndex() const { return m_chapterIndex; }
    virtual void setChapterIndex(int value) { m_chapterIndex = value; }
    virtual int getLevelIndex() const { return m_levelIndex; }
    virtual void setLevelIndex(int value) { m_levelIndex = value; }
    virtual int getAirframeIndex() const { return m_airframeIndex; }
    virtual void setAirframeIndex(int value) { m_airframeIndex = value; }
    virtual int getWeaponIndex() const { return m_weaponIndex; }
    virtual void setWeaponIndex(int value) { m_weaponIndex = value; }
    virtual int getDifficulty() const { return m_difficulty; }
    virtual void setDifficulty(int value) { m_difficulty = value; }
    // The three selection fields above, as one value.
    StageChoice getStageChoice() const { return {getChapterIndex(), getLevelIndex(), getDifficulty()}; }
    void setStageChoice(const StageChoice& choice)
    {
        setChapterIndex(choice.chapter);
        setLevelIndex(choice.level);
        setDifficulty(choice.difficulty);
    }
    virtual bool getGamePass() const { return m_gamePass; }
    virtual void setGamePass(bool value) { m_gamePass = value; }
    virtual ~PlayerDatas();
    virtual bool init();
    // The state of a new player; needs the stage catalogue for the slots of
    // chapter 0, stage 0.
    virtual void initPlayerData();
    virtual void onDataChanged();
    // Called when the last stage of the last chapter is passed.
    virtual void onGamePass() {}

    // The save file in the writable directory. loadRecord keeps the defaults
    // when there is none. saveRecord returns false (logged) when the file
    // could not be replaced; the record in memory is kept either way.
    void loadRecord();
    bool saveRecord();
    // The same on a named file (tools). False when it cannot be read or replaced.
    bool loadRecordFromFile(const std::string& path);
    bool saveRecordToFile(const std::string& path);
    // The twelve saved fields in file order; a stream that ends early leaves
    // every later value 0 or false. `name` labels the log lines.
    void readRecord(FILE* file, const std::string& name);
    // Brings every saved field into its range, warning once per field that was
    // out (`name` labels the lines); the number of such fields.
    int bringIntoRanges(const std::string& name);
    void writeRecord(FILE* file) const;

    int getMoneyCount() const { return m_moneyCount; }
    void setMoneyCount(int value, bool absolute);
    int getMedalCount() const { return m_medalCount; }
    void setMedalCount(int value, bool absolute);

    int getAirframeLevel(int index) const;
    void setAirframeLevel(int index, int value, bool absolute);
    int getWeaponLevel(int index) const;
    void setWeaponLevel(int index, int value, bool absolute);
    int getItemCount(int index) const;
    void setItemCount(int index, int value, bool absolute);

    int getRemainHp() const { return m_remainHp; }
    void setRemainHp(int value);

    int getLevelRecord(int slot) const;
    int getLevelMedalCount(int slot) const;
    bool isLevelUnlock(int slot) const;
    bool isLevelPassed(int slot) const;
    bool isLevelPlayed(int slot) const;
    bool isChapterUnlock(int chapter) const;
    bool isFirstPlay() const { return m_firstPlay; }

    void levelUnlocked(int slot);
    void chapterUnlocked(int chapter);
    // The end of a run in a slot. Both keep the best score and raise the
    // medal rating to the thresholds the score reached; only a pass marks the
    // slot passed and unlocks the next stage.
    // `medals` false: the score is kept but earns no medal (an assisted run).
    void levelPassed(int slot, int score, bool medals = true);
    void levelFailed(int slot, int score, bool medals = true);
    int getChapterMedalCount(int chapter) const;

    // One listener; a later call replaces it, a null target removes it.
    void setDataChangeHandle(vx::Ref* target, std::function<void()> callback);
    template <class T>
    void setDataChangeHandle(T* target, void (T::*method)())
    {
        setDataChangeHandle(target, target && method ? std::function<void()>([target, method] { (target->*method)(); })
                                                     : std::function<void()>{});
    }

private:
    void unlockStage(int chapter, int level);
    void recordScore(int slot, int score);
    void awardMedals(int slot, int score);

    int m_chapterIndex = 0;
    int m_levelIndex = 0;
    int m_airframeIndex = 0;
    int m_weaponIndex = 0;
    int m_difficulty = 0;
    bool m_gamePass = false;
    std::array<int, kStageSlots> m_levelRecord{};
    std::array<int, kFighterCount> m_airframeLevel{};
    std::array<int, kGuarderCount> m_weaponLevel{};
    std::array<bool, kStageSlots> m_levelLocked{};
    std::array<bool, kStageSlots> m_levelPassed{};
    std::array<bool, kStageSlots> m_levelPlayed{};
    std::array<bool, kChapterCount> m_chapterLocked{};
    std::array<int, kStageSlots> m_levelMedalCount{};
    std::array<int, kItemCount> m_itemCount{};
    bool m_firstPlay = false;
    int m_remainHp = 0;
    int m_moneyCount = 0;
    int m_medalCount = 0;
    vx::Ref* m_listenerTarget = nullptr; // not retained, see above
    std::function<void()> m_listenerCallback;
};
