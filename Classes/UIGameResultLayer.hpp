#pragma once
// The screen that replaces a finished stage: cleared or not, a score bar
// filled against the stage's top score, the medals reached on the bar
// popping and flying into their slots, the score and the award money
// counted up. Once the award has run the record is saved and the screen
// offers the next stage or the main menu.
//
// Ownership: the widgets, labels, the bar and the medal array are retained
// from init() for the screen's life; each is null (or missing from the
// array) where the layout lacks it, and what needs it is skipped. A new
// screen is made for every finished stage.
#include "GameResult.hpp"
#include "NumberLabel.hpp"
#include "RunStats.hpp"
#include "UIBLayer.hpp"
#include "engine/progress/ProgressTimer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ImageView.hpp"
#include "engine/ui/LabelAtlasWidget.hpp"

#include <array>
#include <string>

class UIGameResultLayer : public UIBLayer {
public:
    static constexpr const char* kLayoutFile = "UI/UIGameResult.ExportJson";
    static constexpr const char* kDigits = "UI/f_9.png";
    static constexpr unsigned kGlyphWidth = 16;
    static constexpr unsigned kGlyphHeight = 24;
    static constexpr const char* kInitialDigits = "0123456789";
    static constexpr const char* kBarPicture = "defen.png";
    static constexpr const char* kClearedTitle = "zi_zdsl.png";
    static constexpr const char* kFailedTitle = "zi_zdsb.png";
    // The forward button: the next stage after a clear, the same one again after a loss.
    static constexpr const char* kNextPicture = "menu_next.png";
    static constexpr const char* kNextPressedPicture = "menu_next_.png";
    static constexpr const char* kRetryPicture = "menu_retry.png";
    static constexpr const char* kRetryPressedPicture = "menu_retry_.png";

    static constexpr int kMedalSlots = 3;
    // Points per second of the bar, the score and the money.
    static constexpr float kCountRate = 100000;
    static constexpr float kMedalOnBarY = 70;
    static constexpr float kMedalOnBarScale = 0.3f;
    static constexpr float kMedalPopScale = 1.5f;
    static constexpr float kMedalPopSeconds = 0.2f;
    static constexpr float kMedalFlySeconds = 0.2f;
    static constexpr float kAwardDelay = 0.2f;
    static constexpr float kFinishDelay = 0.5f;
    static constexpr int kCoinSounds = 10;
    static constexpr float kCoinSoundGap = 0.2f;
    static constexpr int kAdOnEnter = 6;
    static constexpr int kStatCount = 4;
    static constexpr float kNewRecordPulseSeconds = 0.4f;
    static constexpr const char* kNewRecordText = "NEW RECORD!";
    static constexpr float kNewRecordPulseScale = 1.15f;

    static UIGameResultLayer* create();
    static void setResult(const GameResult& result);
    static const GameResult& getResult() { return m_tShowResult; }
    // What the run did, shown under the score; set before initLayer.
    static void setRunStats(const RunStats& stats) { m_tShowStats = stats; }
    // The lines of the statistics panel, in the font's capitals.
    static std::array<std::string, kStatCount> statLines(const RunStats& stats);
    // A score above the stage's best before the run is a new record.
    static bool isNewRecord(const GameResult& result) { return result.score > result.bestScore; }

    bool init() override;
    void onEnter() override;
    void updateLayer() override {}
    void initLayer() override;

    void initWithResult(const GameResult& result);
    void onAwardMoney();
    void onFinished();
    void playSoundEffect();

    void onAgainBtnPressed(vx::Ref* sender);
    void onGoMenuBtnPressed(vx::Ref* sender);

    // Enter is "again", Esc the main menu, once the buttons show.
    void onKeyDown(const std::string& key) override;

    // The stage "again" leads to after (chapter, level): the next level, the
    // next chapter's first after the last level, chapter 0 after the last.
    struct StageChoice {
        int chapter;
        int level;
    };
    static StageChoice nextStage(int chapter, int level);
    // The score bar's fill, in percent, for a run.
    static float barPercent(int score, int maxScore);

    bool isFinished() const { return m_finished; }
    vx::ui::ImageView* getMedal(int index) const;
    vx::ProgressTimer* getScoreBar() const { return m_scoreBar.get(); }
    vx::ui::ImageView* getTitle() const { return m_title.get(); }
    NumberLabel* getScoreLabel() const { return m_scoreLabel.get(); }
    NumberLabel* getRecordLabel() const { return m_recordLabel.get(); }
    NumberLabel* getMoneyLabel() const { return m_moneyLabel.get(); }
    vx::ui::Button* getAgainButton() const { return m_again.get(); }
    vx::ui::Button* getGoMenuButton() const { return m_goMenu.get(); }
    vx::ui::LabelAtlasWidget* getNewRecordLabel() const { return m_newRecord.get(); }
    vx::ui::LabelAtlasWidget* getStatLabel(int index) const;

protected:
    ~UIGameResultLayer() override;

private:
    vx::RefPtr<NumberLabel> replacePlaceholder(vx::ui::Widget* placeholder, bool takeScale);
    void placeMedal(int slot, const GameResult& result, int medalScore);
    vx::Point onBar(vx::Node* medal, float x) const;
    void showButtons(bool on);

    void showRunStats(const GameResult& result, const RunStats& stats);

    static GameResult m_tShowResult;
    static RunStats m_tShowStats;

    std::array<vx::RefPtr<vx::ui::ImageView>, 2 * kMedalSlots> m_medals;
    vx::RefPtr<vx::ui::Widget> m_recordAtlas;
    vx::RefPtr<vx::ui::Widget> m_scoreAtlas;
    vx::RefPtr<vx::ui::Widget> m_moneyAtlas;
    vx::RefPtr<vx::ProgressTimer> m_scoreBar;
    vx::RefPtr<vx::ui::ImageView> m_title;
    vx::RefPtr<NumberLabel> m_scoreLabel;
    vx::RefPtr<NumberLabel> m_recordLabel;
    vx::RefPtr<NumberLabel> m_moneyLabel;
    vx::RefPtr<vx::ui::Button> m_again;
    vx::RefPtr<vx::ui::Button> m_goMenu;
    vx::RefPtr<vx::ui::LabelAtlasWidget> m_newRecord;
    std::array<vx::RefPtr<vx::ui::LabelAtlasWidget>, kStatCount> m_stats;
    bool m_finished = false;
    bool m_leaving = false;
};
