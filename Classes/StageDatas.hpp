#pragma once
// The stage catalogue: which level file each stage plays, its score targets,
// and how stages are arranged into chapters, difficulties and levels.
//
// Read from "stage.plist" (an array of stage dictionaries; a dictionary's
// position is the stage index the player record keys on) and "chapter.plist"
// (chapter -> difficulty -> level -> stage name). Both trees are held by value
// for the life of the singleton; pointers returned by the getters stay valid
// until purgeData().
#include <string>

#include "StageChoice.hpp"
#include "engine/plist/PropertyList.hpp"

class StageDatas {
public:
    static constexpr const char* kStageFile = "stage.plist";
    static constexpr const char* kChapterFile = "chapter.plist";
    static constexpr int kChapterCount = StageChoice::kChapterCount;
    static constexpr int kLevelCount = StageChoice::kLevelCount;
    static constexpr int kDifficultyCount = StageChoice::kDifficultyCount;
    static constexpr int kStageCount = StageChoice::kStageCount;

    // Creates the singleton on first use; creation loads both files. A file
    // that is missing or of the wrong shape is logged and leaves that part
    // of the catalogue empty.
    static StageDatas* shared();
    // Destroys the singleton; the next shared() loads both files again.
    static void purgeData();

    StageDatas();
    virtual ~StageDatas() = default;
    StageDatas(const StageDatas&) = delete;
    StageDatas& operator=(const StageDatas&) = delete;

    // Loads both files through the file utilities' search paths.
    bool init();

    // The stage dictionary at `index`; null (with an assertion) out of range.
    const vx::PlistValue* getStageData(int index) const;
    // The first stage dictionary whose "name" equals `name`; null when none.
    const vx::PlistValue* getStageData(const std::string& name) const;
    // "file-path" of the named stage; "" when no stage has that name.
    std::string getStageFilePath(const std::string& name) const;
    // chapter table[chapter][difficulty][level]; "" when out of range.
    std::string getStageName(int chapter, int level, int difficulty) const;
    std::string getStageName(const StageChoice& choice) const
    {
        return getStageName(choice.chapter, choice.level, choice.difficulty);
    }
    // Position of the first stage named `name`, or -1.
    int getStageIndex(const std::string& name) const;
    int getStageIndex(int chapter, int level, int difficulty) const;
    int getStageIndex(const StageChoice& choice) const { return getStageIndex(getStageName(choice)); }

    int getStageCount() const { return static_cast<int>(m_stages.count()); }
    const vx::PlistValue& getStageList() const { return m_stages; }
    const vx::PlistValue& getChapterTable() const { return m_chapters; }

private:
    vx::PlistValue m_stages = vx::PlistValue::makeArray();
    vx::PlistValue m_chapters = vx::PlistValue::makeArray();
};
