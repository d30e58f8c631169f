#pragma once
// A stage as the player picks it: chapter, level and difficulty. Their
// ranges are declared here and nowhere else. The command line's "C:L:D" is
// parsed once into this type, which then travels to the player record, the
// stage catalogue and the stage.
#include <optional>
#include <string>
#include <string_view>

struct StageChoice {
    static constexpr int kChapterCount = 3;
    static constexpr int kLevelCount = 5;
    static constexpr int kDifficultyCount = 3;
    static constexpr int kStageCount = kChapterCount * kLevelCount * kDifficultyCount;

    int chapter = 0;
    int level = 0;
    int difficulty = 0;

    bool isValid() const;
    // "C:L:D": three whole numbers, each within its range; nothing else.
    static std::optional<StageChoice> parse(std::string_view text);
    // "C:L:D".
    std::string toString() const;
    // "chapter 0-2, level 0-4, difficulty 0-2".
    static std::string describeRanges();

    bool operator==(const StageChoice&) const = default;
};
