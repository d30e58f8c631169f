#pragma once
// The stage choice: a chapter, a stage within it and a difficulty, with each
// stage's lock, best score and medals; next goes on to the plane choice. The
// choice is written straight into the player record's selection, from which
// GameWorld builds the stage. Chapter 3 stands for chapters still to come.
//
// Ownership: the widgets and the stage-number labels are retained from
// init() (null where the layout lacks them). The title bar is GameWorld's;
// this screen holds it while it shows it. One instance, cached by GameWorld.
#include <array>

#include "UIBLayer.hpp"
#include "engine/labels/LabelAtlas.hpp"
#include "engine/ui/Button.hpp"

class UITitle;

class UILevelChoice : public UIBLayer {
public:
    static constexpr const char* kLayoutFile = "UI/UILevelChoice.ExportJson";
    static constexpr int kChapterButtons = 4; // the last one is "coming soon"
    static constexpr int kComingSoonChapter = 3;
    static constexpr int kLevelButtons = 5;
    static constexpr int kDifficultyButtons = 3;
    static constexpr int kMedals = 3;
    static constexpr vx::Color3B kLockedGrey{64, 64, 64};
    // A locked stage's button is dimmed under its lock, so it reads at a glance.
    static constexpr vx::Color3B kLockedStage{150, 150, 150};

    // The stage number on each level button: "C;L" in the big digits.
    static constexpr const char* kNumberDigits = "UI/zi_24x38_02.png";
    static constexpr unsigned kNumberGlyphWidth = 24;
    static constexpr unsigned kNumberGlyphHeight = 38;
    static constexpr const char* kNumberInitialText = "0123456789:;<=>";
    static constexpr vx::Point kNumberAnchor{0, 0.5f};
    static constexpr vx::Point kNumberPosition{-110, 0};
    static constexpr int kNumberTag = -2;
    static constexpr float kNumberScale = 0.7f;

    static constexpr const char* kMedalEarned = "a_12da.png";
    static constexpr const char* kMedalEmpty = "tu_huizhang.png";
    static constexpr int kAdOnEnter = 1;
    static constexpr int kTitleIndex = 0;

    // Pairs (normal, selected).
    static const char* const m_sChapterFileName[8];
    static const char* const m_sLevelFileName[2];
    static const char* const m_sDifficultyFileName[2];

    static UILevelChoice* create();
    bool init() override;
    void onEnter() override;
    void initLayer() override;
    void updateLayer() override;

    void initDelegate();
    void updateChapter();
    void updateLevel();
    void updateDifficulty();

    void onChapterBtnPressed(vx::Ref* sender);
    void onLevelBtnPressed(vx::Ref* sender);
    void onDifficultyBtnPressed(vx::Ref* sender);
    void onNextBtnPressed(vx::Ref* sender);
    void onPreBtnPressed(vx::Ref* sender);

    // The slot of the record's selection (-1 when it names no stage).
    static int selectedSlot();

    UITitle* getTitleBar() const { return m_title.get(); }
    vx::ui::Widget* getComingSoon() const { return m_comingSoon.get(); }
    vx::ui::Button* getLevelButton(int i) const { return m_levelBtns.at(static_cast<size_t>(i)).get(); }
    vx::ui::Button* getDifficultyButton(int i) const { return m_difficultyBtns.at(static_cast<size_t>(i)).get(); }
    vx::ui::Button* getChapterButton(int i) const { return m_chapterBtns.at(static_cast<size_t>(i)).get(); }
    vx::LabelAtlas* getLevelNumber(int i) const { return m_levelNumbers.at(static_cast<size_t>(i)).get(); }

    UILevelChoice();

protected:
    ~UILevelChoice() override;

private:
    void showLevel(int index);

    vx::RefPtr<UITitle> m_title;
    vx::RefPtr<vx::ui::Widget> m_comingSoon;
    std::array<vx::RefPtr<vx::ui::Button>, kLevelButtons> m_levelBtns;
    std::array<vx::RefPtr<vx::ui::Button>, kDifficultyButtons> m_difficultyBtns;
    std::array<vx::RefPtr<vx::ui::Button>, kChapterButtons> m_chapterBtns;
    std::array<vx::RefPtr<vx::LabelAtlas>, kLevelButtons> m_levelNumbers;
};
