/*
 * Shows how a finished stage went and leads on from there. The result and the run's statistics sit
 * in two static records; init() resets both, so they are to be set after init() and before
 * initLayer(), which reads them. initLayer() picks the cleared or failed pictures and starts the
 * animations, all timed by one points-per-second rate. The last step of that chain calls
 * onFinished(), which saves the record and only then shows the buttons. Touches and keys end in
 * the same two button handlers, and m_leaving lets the screen be left once.
 */
#include "UIGameResultLayer.hpp"

#include <algorithm>
#include <cstdio>

#include "GameSound.hpp"
#include "GameWorld.hpp"
#include "JniMethods.hpp"
#include "PlayerDatas.hpp"
#include "StageDatas.hpp"
#include "UIMainMenu.hpp"
#include "engine/scene/Action.hpp"
#include "engine/sprites/Sprite.hpp"

// Static, so shared by every screen of this type: a value stays until the next setter call or the
// next init().
GameResult UIGameResultLayer::m_tShowResult;
RunStats UIGameResultLayer::m_tShowStats;

namespace {

// The midpoint at x 0 pins the fill to the left edge, and the change rate below varies the width
// alone, so the bar is full height from the start and grows to the right.
constexpr vx::Point kBarMidpoint{0, 0.5f};
constexpr vx::Point kBarGrowsRight{1, 0};

// Null counts as not shown, so a handler can pass its button here without testing it first.
bool shown(const vx::ui::Widget* widget) { return widget && widget->isVisible(); }

constexpr int kSecondsPerMinute = 60;

} // namespace

UIGameResultLayer* UIGameResultLayer::create() { return vx::createAutoreleased<UIGameResultLayer>(); }

UIGameResultLayer::~UIGameResultLayer() { layerLog("UIGameResultLayer destroy"); }

void UIGameResultLayer::setResult(const GameResult& result) { m_tShowResult = result; }

// One array holds both halves of each pair: 0 to 2 are the slots and 3 to 5 the medals that land
// in them. An index outside gives null.
vx::ui::ImageView* UIGameResultLayer::getMedal(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_medals.size()))
        return nullptr;
    return m_medals[static_cast<size_t>(index)].get();
}

bool UIGameResultLayer::init()
{
    // Without the base set up there is no layer to load a layout into, so nothing further is
    // tried.
    if (!UIBLayer::init())
        return false;
    setKeysEnabled(true);
    loadWidgetLayout(kLayoutFile);
    m_title = requireWidgetAs<vx::ui::ImageView>("title");
    // The layout names run from medal0 to medal5, and the tag repeats the index.
    for (int i = 0; i < static_cast<int>(m_medals.size()); ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "medal%d", i);
        m_medals[static_cast<size_t>(i)] = requireWidgetAs<vx::ui::ImageView>(name);
        if (m_medals[static_cast<size_t>(i)])
            m_medals[static_cast<size_t>(i)]->setTag(i);
    }

    m_moneyAtlas = requireWidget("moneyAtlas");
    m_recordAtlas = requireWidget("recordAtlas");
    m_scoreAtlas = requireWidget("scoreAtlas");
    // The money label alone takes over the placeholder's scale; the other two stay at the glyphs'
    // own size.
    m_moneyLabel = replacePlaceholder(m_moneyAtlas, true);
    m_recordLabel = replacePlaceholder(m_recordAtlas, false);
    m_scoreLabel = replacePlaceholder(m_scoreAtlas, false);
    // Score and money count at the rate the bar's duration is worked out from, so the score and
    // the bar arrive together. The record label is set at once and needs no rate.
    for (NumberLabel* counting : {m_scoreLabel.get(), m_moneyLabel.get()})
        if (counting)
            counting->setRate(kCountRate);
    if (m_moneyLabel)
        m_moneyLabel->setZoomInOnNumberChange(true);

    // Wires one button to its handler and hands it back, or null when the layout has no such
    // button.
    auto button = [this](const char* name, void (UIGameResultLayer::*handler)(vx::Ref*)) {
        auto* found = requireWidgetAs<vx::ui::Button>(name);
        if (found) {
            found->setPressedActionEnabled(true);
            found->setReleaseHandler(this, vx::objectSelector(handler));
        }
        return found;
    };
    m_again = button("again", &UIGameResultLayer::onAgainBtnPressed);
    m_goMenu = button("goMenu", &UIGameResultLayer::onGoMenuBtnPressed);

    vx::ui::Widget* barPlace = requireWidget("scoreBar");
    m_scoreBar = vx::ProgressTimer::create(vx::Sprite::createWithSpriteFrameName(kBarPicture));
    // The layout's widget only marks the place: the timer takes its position, anchor, parent and z
    // order, and the widget is hidden. If either is lacking m_scoreBar becomes null, which
    // placeMedal() and initWithResult() test for.
    if (m_scoreBar && barPlace && barPlace->getParent()) {
        m_scoreBar->setType(vx::ProgressTimer::Type::Bar);
        m_scoreBar->setMidpoint(kBarMidpoint);
        m_scoreBar->setBarChangeRate(kBarGrowsRight);
        m_scoreBar->setPercentage(0);
        m_scoreBar->setPosition(barPlace->getPosition());
        m_scoreBar->setAnchorPoint(barPlace->getAnchorPoint());
        barPlace->setVisible(false);
        barPlace->getParent()->addChild(m_scoreBar, barPlace->getZOrder());
    } else {
        m_scoreBar = nullptr;
    }
    m_newRecord = requireWidgetAs<vx::ui::LabelAtlasWidget>("newRecord");
    for (int i = 0; i < kStatCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "stat%d", i);
        m_stats[static_cast<size_t>(i)] = requireWidgetAs<vx::ui::LabelAtlasWidget>(name);
    }
    // Drops what an earlier screen left behind; a result stored before this point is lost.
    m_tShowResult = GameResult{};
    m_tShowStats = RunStats{};
    return true;
}

vx::ui::LabelAtlasWidget* UIGameResultLayer::getStatLabel(int index) const
{
    if (index < 0 || index >= kStatCount)
        return nullptr;
    return m_stats[static_cast<size_t>(index)].get();
}

// The order of the lines is the order of the widgets stat0 to stat3.
std::array<std::string, UIGameResultLayer::kStatCount> UIGameResultLayer::statLines(const RunStats& stats)
{
    // Fractions are cut and a negative time counts as 0: 125.9 seconds become 125 and read "TIME
    // 2:05".
    const int seconds = std::max(0, static_cast<int>(stats.seconds));
    char time[24];
    std::snprintf(time, sizeof time, "TIME %d:%02d", seconds / kSecondsPerMinute, seconds % kSecondsPerMinute);
    return {"DESTROYED " + std::to_string(stats.enemiesDestroyed), "HITS TAKEN " + std::to_string(stats.hitsTaken),
            "BOMBS USED " + std::to_string(stats.bombsUsed), time};
}

void UIGameResultLayer::showRunStats(const GameResult& result, const RunStats& stats)
{
    const auto lines = statLines(stats);
    for (size_t i = 0; i < m_stats.size(); ++i)
        if (m_stats[i])
            m_stats[i]->setStringValue(lines[i]);
    if (!m_newRecord)
        return;
    // An assisted run says so where a record would show, and never pulses.
    const bool assisted = stats.isAssisted();
    // A score equal to the old best is no record.
    const bool record = isNewRecord(result) && !assisted;
    // The assisted text wins even when the score beats the best: at speed 80 the label reads
    // "ASSISTED 80%".
    m_newRecord->setStringValue(assisted ? "ASSISTED " + std::to_string(stats.speed) + "%" : kNewRecordText);
    m_newRecord->setVisible(record || assisted);
    // The pulse repeats forever, so an earlier one is stopped and the scale put back before a new
    // one starts; otherwise a second call would stack two pulses or keep a half-grown size.
    m_newRecord->stopAllActions();
    m_newRecord->setScale(1.0f);
    if (record)
        m_newRecord->runAction(vx::RepeatForever::create(
            vx::Sequence::create({vx::ScaleTo::create(kNewRecordPulseSeconds, kNewRecordPulseScale),
                                  vx::ScaleTo::create(kNewRecordPulseSeconds, 1.0f)})));
}

vx::RefPtr<NumberLabel> UIGameResultLayer::replacePlaceholder(vx::ui::Widget* placeholder, bool takeScale)
{
    if (!placeholder || !placeholder->getParent())
        return nullptr;
    placeholder->setVisible(false);
    NumberLabel* label = NumberLabel::create(kInitialDigits, kDigits, kGlyphWidth, kGlyphHeight, '0', false);
    if (!label)
        return nullptr;
    label->setAnchorPoint(placeholder->getAnchorPoint());
    label->setPosition(placeholder->getPosition());
    if (takeScale) {
        label->setScaleX(placeholder->getScaleX());
        label->setScaleY(placeholder->getScaleY());
    }
    // Set at once, so the first counted value starts from zero.
    label->setValue(0, true);
    placeholder->getParent()->addChild(label, placeholder->getZOrder());
    return label;
}

void UIGameResultLayer::onEnter()
{
    UIBLayer::onEnter();
    JniMethods::showAD(kAdOnEnter);
}

void UIGameResultLayer::initLayer()
{
    // Hiding the buttons also shuts out Enter and Esc, as the handlers refuse a button that is not
    // shown.
    showButtons(false);
    const bool passed = PlayerDatas::shared()->getGamePass();
    if (m_title)
        m_title->loadTexture(passed ? kClearedTitle : kFailedTitle);
    if (m_again) {
        m_again->loadTextureNormal(passed ? kNextPicture : kRetryPicture);
        m_again->loadTexturePressed(passed ? kNextPressedPicture : kRetryPressedPicture);
    }
    GameSound::playResultJingle(passed);
    showRunStats(m_tShowResult, m_tShowStats);
    initWithResult(m_tShowResult);
    updateLayer();
}

void UIGameResultLayer::showButtons(bool on)
{
    for (vx::ui::Button* button : {m_again.get(), m_goMenu.get()})
        if (button)
            button->setVisible(on);
}

// 30000 of 120000 points give 25. A score past the top stays at 100 and a negative one at 0; a top
// score of 0 or less gives a full bar and avoids the division.
float UIGameResultLayer::barPercent(int score, int maxScore)
{
    if (maxScore <= 0)
        return 100;
    return std::clamp(static_cast<float>(score) / static_cast<float>(maxScore) * 100, 0.0f, 100.0f);
}

// A point of the score bar (x along it, the medals' height above it) in the
// space of the medal's parent.
vx::Point UIGameResultLayer::onBar(vx::Node* medal, float x) const
{
    // The bar and the medal may have different parents, so the point goes through world space.
    const vx::Point world = m_scoreBar->convertToWorldSpace({x, kMedalOnBarY});
    return medal->getParent() ? medal->getParent()->convertToNodeSpace(world) : world;
}

// Pairs slot i with medal i + 3. A medal whose slot lies below medalCount rests in its slot
// without animation; the others start small on the bar, and those the score reaches pop and fly
// home.
void UIGameResultLayer::placeMedal(int slotIndex, const GameResult& r, int medalScore)
{
    vx::ui::ImageView* slot = getMedal(slotIndex);
    vx::ui::ImageView* medal = getMedal(slotIndex + kMedalSlots);
    if (!medal)
        return;
    medal->stopAllActions();
    // The medal's own place serves as its home if there is no slot to take it from.
    vx::Point home = medal->getPosition();
    if (slot && slot->getParent() && medal->getParent())
        home = medal->getParent()->convertToNodeSpace(slot->getParent()->convertToWorldSpace(slot->getPosition()));
    if (slotIndex < r.medalCount || !m_scoreBar) {
        medal->setPosition(home);
        medal->setScale(1.0f);
        return;
    }
    // Where the medal's score lies on the bar; a top score of 0 fills the
    // bar, and no medal sits beyond its end.
    const float along = r.maxScore > 0 ? std::clamp(static_cast<float>(medalScore) / r.maxScore, 0.0f, 1.0f) : 1.0f;
    // A medal at 50000 of a top 200000 sits a quarter of the way along the bar.
    medal->setPosition(onBar(medal, along * m_scoreBar->getContentSize().width));
    medal->setScale(kMedalOnBarScale);
    // A medal that was not reached stays small on the bar; a score equal to the medal's counts as
    // reached.
    if (medalScore > r.score)
        return;
    // The moment the filling edge passes the medal, for a score up to the top one: 50000 points
    // are reached after 0.5 seconds.
    const float reached = static_cast<float>(std::max(medalScore, 0)) / kCountRate;
    medal->runAction(
        vx::Sequence::create({vx::DelayTime::create(reached), vx::ScaleTo::create(kMedalPopSeconds, kMedalPopScale),
                              vx::ScaleTo::create(kMedalPopSeconds, 1.0f)}));
    // Runs beside the pop, so its delay has to cover both pop steps: reached at 0.5, the medal
    // leaves at 0.9 and lands at 1.1 seconds.
    medal->runAction(vx::Sequence::create(
        {vx::DelayTime::create(reached + 2 * kMedalPopSeconds), vx::MoveTo::create(kMedalFlySeconds, home)}));
}

void UIGameResultLayer::initWithResult(const GameResult& r)
{
    const int medalScores[kMedalSlots] = {r.medalScore1, r.medalScore2, r.medalScore3};
    for (int i = 0; i < kMedalSlots; ++i)
        placeMedal(i, r, medalScores[i]);

    // Everything after hangs on this time: 250000 points fill the bar in 2.5 seconds, the award
    // starts at 2.7 and onFinished() runs at 3.2. A negative score counts as 0.
    const float barSeconds = static_cast<float>(std::max(r.score, 0)) / kCountRate;
    auto award = vx::CallFunc::create([this] { onAwardMoney(); });
    auto finish = vx::CallFunc::create([this] { onFinished(); });
    if (m_scoreBar) {
        m_scoreBar->stopAllActions();
        m_scoreBar->runAction(vx::Sequence::create({vx::ProgressTo::create(barSeconds, barPercent(r.score, r.maxScore)),
                                                    vx::DelayTime::create(kAwardDelay), award,
                                                    vx::DelayTime::create(kFinishDelay), finish}));
    } else {
        // Without a bar the award and the save still follow, on the same clock.
        runAction(vx::Sequence::create(
            {vx::DelayTime::create(barSeconds + kAwardDelay), award, vx::DelayTime::create(kFinishDelay), finish}));
    }

    // Ten sounds 0.2 seconds apart, two seconds in all whatever the score; they run on the layer,
    // apart from the bar's chain.
    runAction(vx::Repeat::create(vx::Sequence::create({vx::CallFunc::create([this] { playSoundEffect(); }),
                                                       vx::DelayTime::create(kCoinSoundGap)}),
                                 kCoinSounds));

    // Back to 0 at once, then counted, so a repeated call starts from zero too.
    if (m_scoreLabel) {
        m_scoreLabel->setValue(0, true);
        m_scoreLabel->setValue(r.score, false);
    }
    if (m_recordLabel)
        m_recordLabel->setValue(r.bestScore, true);
    // Starts at the money without the award; onAwardMoney() counts on from here, as from 1200 to
    // 1500 for an award of 300.
    if (m_moneyLabel)
        m_moneyLabel->setValue(r.money, true);
}

void UIGameResultLayer::playSoundEffect() { GameSound::playEffect(GameSound::kEffectCoin); }

void UIGameResultLayer::onAwardMoney()
{
    // Reads the static result, not the one given to initWithResult(), so both must be the same for
    // the count to end on the right sum.
    if (m_moneyLabel)
        m_moneyLabel->setValue(m_tShowResult.money + m_tShowResult.awardMoney, false);
}

void UIGameResultLayer::onFinished()
{
    // Saved before the buttons appear, so the record is written before either of them can leave
    // the screen.
    PlayerDatas::shared()->saveRecord();
    m_finished = true;
    showButtons(true);
}

// Steps one level on and carries into the chapter: after the last level of the last chapter comes
// chapter 0, level 0. Negative values that remain after the step become 0.
UIGameResultLayer::StageChoice UIGameResultLayer::nextStage(int chapter, int level)
{
    StageChoice next{chapter, level + 1};
    if (next.level >= StageDatas::kLevelCount) {
        next.level = 0;
        ++next.chapter;
    }
    if (next.chapter >= StageDatas::kChapterCount || next.chapter < 0)
        next.chapter = 0;
    if (next.level < 0)
        next.level = 0;
    return next;
}

void UIGameResultLayer::onAgainBtnPressed(vx::Ref*)
{
    if (!shown(m_again) || m_leaving)
        return;
    PlayerDatas* record = PlayerDatas::shared();
    // A lost stage is tried again; only a cleared one leads on.
    if (record->getGamePass()) {
        const StageChoice next = nextStage(record->getChapterIndex(), record->getLevelIndex());
        const int slot = StageDatas::shared()->getStageIndex(next.chapter, next.level, record->getDifficulty());
        // A locked stage refuses the press before the indexes or m_leaving change, so the
        // selection stays as it was and the menu button still works.
        if (!record->isLevelUnlock(slot))
            return;
        record->setChapterIndex(next.chapter);
        record->setLevelIndex(next.level);
    }
    // Set before the change of scene, so a second press on either button does nothing.
    m_leaving = true;
    GameWorld::shared()->gotoUIPlaneLayer();
    GameSound::playEffect(GameSound::kEffectButton);
    GameSound::playBGM(GameSound::kMusicMainMenu);
}

void UIGameResultLayer::onGoMenuBtnPressed(vx::Ref*)
{
    if (!shown(m_goMenu) || m_leaving)
        return;
    m_leaving = true;
    replaceScene(GameWorld::shared()->createMainMenu());
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIGameResultLayer::onKeyDown(const std::string& key)
{
    // Keys count only while the screen is on stage; whether the buttons show yet is left to the
    // handlers.
    if (!isRunning())
        return;
    if (key == "return" || key == "space")
        onAgainBtnPressed(m_again);
    else if (key == "escape")
        onGoMenuBtnPressed(m_goMenu);
}
