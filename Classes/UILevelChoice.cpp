/*
 * Draws the stage selection screen from the choice held in the shared PlayerDatas record: chapter,
 * level and difficulty. The layer keeps no copy of that choice; a press handler reads the button's
 * index from its tag, writes it to the record and redraws from there. init() finds and tags the
 * widgets, then initLayer() adds the title bar, settles locks and selection, and draws for the
 * first time. StageDatas turns the three indices into one slot number, by which unlock state,
 * medals and scores are looked up.
 */
#include "UILevelChoice.hpp"

#include <cstdio>

#include "GameSound.hpp"
#include "GameWorld.hpp"
#include "JniMethods.hpp"
#include "PlayerDatas.hpp"
#include "StageDatas.hpp"
#include "UIMainMenu.hpp"
#include "UITitle.hpp"
#include "engine/ui/ImageView.hpp"

// Pairs of pictures, plain then selected, two per chapter button, so button i uses entries 2 * i
// and 2 * i + 1. Button 1 shows "d_3.png" normally and "d_3.1.png" while chosen. Another chapter
// button needs another pair here.
const char* const UILevelChoice::m_sChapterFileName[8] = {"d_1.png", "d_1.1.png", "d_3.png", "d_3.1.png",
                                                          "d_4.png", "d_4.1.png", "d_2.png", "d_2.1.png"};
// Entry 0 is the plain picture, entry 1 the selected one; the difficulty table below follows the
// same order.
const char* const UILevelChoice::m_sLevelFileName[2] = {"d_5.png", "d_5.1.png"};
const char* const UILevelChoice::m_sDifficultyFileName[2] = {"d_10.png", "d_10.1.png"};

namespace {

constexpr int kPlayableChapters = PlayerDatas::kChapterCount;

// Turns zero-based indices into the label's one-based text: chapter 0, level 2 gives "1;3". The
// separator is ';' because the label maps characters to glyphs counting from '0', and ';' is 11
// places after it in ASCII. The 24 bytes hold two ints of 11 characters, the separator and the
// terminator.
std::string stageNumber(int chapter, int level)
{
    char text[24];
    std::snprintf(text, sizeof text, "%d;%d", chapter + 1, level + 1);
    return text;
}

// Gives -1 for a null sender or one that is not a widget, which the handlers' range checks then
// reject.
int tagOf(vx::Ref* sender)
{
    auto* widget = dynamic_cast<vx::ui::Widget*>(sender);
    return widget ? widget->getTag() : -1;
}

} // namespace

UILevelChoice::UILevelChoice() { layerLog("uiLevelChoice create"); }

UILevelChoice::~UILevelChoice() { layerLog("uiLevelChoice destroy"); }

UILevelChoice* UILevelChoice::create() { return vx::createAutoreleased<UILevelChoice>(); }

bool UILevelChoice::init()
{
    if (!UIBLayer::init())
        return false;
    loadWidgetLayout(kLayoutFile);
    m_comingSoon = requireWidget("comingSoon");
    char name[32];
    for (int i = 0; i < kChapterButtons; ++i) {
        std::snprintf(name, sizeof name, "bigLevel%d", i);
        vx::ui::Button* button = requireWidgetAs<vx::ui::Button>(name);
        // Stored even when null, so the slot number still matches the button index and later loops
        // can skip the gap.
        m_chapterBtns[static_cast<size_t>(i)] = button;
        if (!button)
            continue;
        button->setTag(i);
        button->setTouchEnabled(true);
        button->setPressHandler(this, vx::objectSelector(&UILevelChoice::onChapterBtnPressed));
    }
    for (int i = 0; i < kLevelButtons; ++i) {
        std::snprintf(name, sizeof name, "smallLevel%d", i);
        vx::ui::Button* button = requireWidgetAs<vx::ui::Button>(name);
        m_levelBtns[static_cast<size_t>(i)] = button;
        if (!button)
            continue;
        button->setTag(i);
        vx::LabelAtlas* number =
            vx::LabelAtlas::create(kNumberInitialText, kNumberDigits, kNumberGlyphWidth, kNumberGlyphHeight, '0');
        if (!number)
            continue;
        // Only a starting text, as for chapter 0; showLevel() rewrites it for the chosen chapter.
        number->setString(stageNumber(0, i));
        number->setAnchorPoint(kNumberAnchor);
        number->setPosition(kNumberPosition);
        number->setTag(kNumberTag);
        number->setScale(kNumberScale);
        button->addRenderer(number);
        m_levelNumbers[static_cast<size_t>(i)] = number;
    }
    for (int i = 0; i < kDifficultyButtons; ++i) {
        std::snprintf(name, sizeof name, "nandu%d", i);
        vx::ui::Button* button = requireWidgetAs<vx::ui::Button>(name);
        m_difficultyBtns[static_cast<size_t>(i)] = button;
        if (!button)
            continue;
        button->setTag(i);
        // Difficulty buttons act on release, while chapter and level buttons act on press.
        button->setReleaseHandler(this, vx::objectSelector(&UILevelChoice::onDifficultyBtnPressed));
    }
    return true;
}

void UILevelChoice::onEnter()
{
    UIBLayer::onEnter();
    JniMethods::showAD(kAdOnEnter);
}

void UILevelChoice::initLayer()
{
    // The order matters: updateLayer() sets the title's next button, so the title must exist, and
    // it reads the selection that initDelegate() may first have to reset.
    m_title = UITitle::putOn(this, vx::objectSelector(&UILevelChoice::onPreBtnPressed),
                             vx::objectSelector(&UILevelChoice::onNextBtnPressed), kTitleIndex);
    initDelegate();
    updateLayer();
}

int UILevelChoice::selectedSlot()
{
    const PlayerDatas* record = PlayerDatas::shared();
    return StageDatas::shared()->getStageIndex(record->getChapterIndex(), record->getLevelIndex(),
                                               record->getDifficulty());
}

void UILevelChoice::initDelegate()
{
    PlayerDatas* record = PlayerDatas::shared();
    char name[16];
    for (int c = 0; c < kPlayableChapters; ++c) {
        vx::ui::Button* button = m_chapterBtns[static_cast<size_t>(c)].get();
        // A locked chapter gets the grey tint and its lock picture; its touch setting from init()
        // is left alone.
        const bool unlocked = record->isChapterUnlock(c);
        if (button)
            button->setColor(unlocked ? vx::Color3B::white() : kLockedGrey);
        std::snprintf(name, sizeof name, "lock%d", c);
        // The lock sits beside its chapter button, in the same parent.
        vx::ui::Widget* parent = button ? dynamic_cast<vx::ui::Widget*>(button->getParent()) : nullptr;
        if (vx::ui::Widget* lock = parent ? requireChildAs<>(parent, name) : requireWidget(name))
            lock->setVisible(!unlocked);
    }
    if (vx::ui::Button* comingSoon = m_chapterBtns[kComingSoonChapter].get())
        comingSoon->setColor(kLockedGrey);

    // A selection outside the catalogue (a damaged or older save) starts over
    // at the first stage rather than pointing at nothing.
    const bool chapterOk = record->getChapterIndex() >= 0 && record->getChapterIndex() < kPlayableChapters;
    // One bad index resets all three, since together they name a single stage: chapter 1 with
    // level -1 becomes 0, 0, 0. This must come before the loop below, which computes slots from
    // them.
    const bool levelOk = record->getLevelIndex() >= 0 && record->getLevelIndex() < kLevelButtons;
    const bool difficultyOk = record->getDifficulty() >= 0 && record->getDifficulty() < kDifficultyButtons;
    if (!chapterOk || !levelOk || !difficultyOk) {
        record->setChapterIndex(0);
        record->setLevelIndex(0);
        record->setDifficulty(0);
    }

    const StageDatas* stages = StageDatas::shared();
    for (int i = 0; i < kLevelButtons; ++i) {
        vx::ui::Button* button = m_levelBtns[static_cast<size_t>(i)].get();
        if (!button)
            continue;
        button->setPressHandler(this, vx::objectSelector(&UILevelChoice::onLevelBtnPressed));
        const int slot = stages->getStageIndex(record->getChapterIndex(), i, record->getDifficulty());
        // Touch depends on the slot, so showLevel() sets it again whenever the chapter or
        // difficulty changes.
        button->setTouchEnabled(record->isLevelUnlock(slot));
    }
}

void UILevelChoice::updateLayer()
{
    updateChapter();
    updateLevel();
    updateDifficulty();
    const PlayerDatas* record = PlayerDatas::shared();
    // The chapter test comes first so that no slot is looked up for the coming-soon chapter.
    if (m_title)
        m_title->setNextBtnEnable(record->getChapterIndex() != kComingSoonChapter &&
                                  record->isLevelUnlock(selectedSlot()));
}

void UILevelChoice::updateChapter()
{
    const int chapter = PlayerDatas::shared()->getChapterIndex();
    for (int i = 0; i < kChapterButtons; ++i)
        if (vx::ui::Button* button = m_chapterBtns[static_cast<size_t>(i)].get())
            button->loadTextureNormal(m_sChapterFileName[2 * i + (i == chapter ? 1 : 0)]);
}

void UILevelChoice::updateLevel()
{
    const bool comingSoon = PlayerDatas::shared()->getChapterIndex() == kComingSoonChapter;
    if (m_comingSoon)
        m_comingSoon->setVisible(comingSoon);
    for (int i = 0; i < kLevelButtons; ++i) {
        vx::ui::Button* button = m_levelBtns[static_cast<size_t>(i)].get();
        if (!button)
            continue;
        if (comingSoon)
            button->setVisible(false);
        else
            showLevel(i);
    }
}

// Redraws one level button for the current chapter and difficulty. The button must not be null;
// updateLevel() checks that before calling.
void UILevelChoice::showLevel(int index)
{
    const PlayerDatas* record = PlayerDatas::shared();
    vx::ui::Button* button = m_levelBtns[static_cast<size_t>(index)].get();
    const int chapter = record->getChapterIndex();
    const int slot = StageDatas::shared()->getStageIndex(chapter, index, record->getDifficulty());
    const bool unlocked = record->isLevelUnlock(slot);
    button->setVisible(true);
    button->loadTextureNormal(m_sLevelFileName[index == record->getLevelIndex() ? 1 : 0]);

    // With 2 medals, medal0 and medal1 get the earned picture and later ones the empty picture. On
    // a locked stage they are all hidden.
    const int medals = record->getLevelMedalCount(slot);
    char name[16];
    for (int j = 0; j < kMedals; ++j) {
        std::snprintf(name, sizeof name, "medal%d", j);
        if (auto* medal = requireChildAs<vx::ui::ImageView>(button, name)) {
            medal->loadTexture(j < medals ? kMedalEarned : kMedalEmpty);
            medal->setVisible(unlocked);
        }
    }
    if (vx::LabelAtlas* number = m_levelNumbers[static_cast<size_t>(index)].get()) {
        number->setString(stageNumber(chapter, index));
        number->setVisible(unlocked);
    }
    button->setTouchEnabled(unlocked);
    button->setColor(unlocked ? vx::Color3B::white() : kLockedStage);
    if (vx::ui::Widget* lock = requireChildAs<>(button, "lock"))
        lock->setVisible(!unlocked);
    if (vx::ui::Widget* defen = requireChildAs<>(button, "defen"))
        defen->setVisible(unlocked);
    if (vx::ui::Widget* score = requireChildAs<>(button, "score")) {
        score->setVisible(unlocked);
        showNumber(score, record->getLevelRecord(slot));
    }
}

void UILevelChoice::updateDifficulty()
{
    const PlayerDatas* record = PlayerDatas::shared();
    const bool comingSoon = record->getChapterIndex() == kComingSoonChapter;
    for (int i = 0; i < kDifficultyButtons; ++i) {
        vx::ui::Button* button = m_difficultyBtns[static_cast<size_t>(i)].get();
        if (!button)
            continue;
        // The coming-soon chapter has no difficulty to choose, so the buttons disappear and keep
        // their last picture until the next redraw that shows them.
        button->setVisible(!comingSoon);
        if (!comingSoon)
            button->loadTextureNormal(m_sDifficultyFileName[i == record->getDifficulty() ? 1 : 0]);
    }
}

void UILevelChoice::onChapterBtnPressed(vx::Ref* sender)
{
    const int chapter = tagOf(sender);
    if (chapter < 0 || chapter >= kChapterButtons)
        return;
    PlayerDatas* record = PlayerDatas::shared();
    record->setChapterIndex(chapter);
    // Level and difficulty go back to 0, so a new chapter opens at its first stage. All three are
    // written before updateLayer() reads them.
    record->setLevelIndex(0);
    record->setDifficulty(0);
    updateLayer();
    GameSound::playEffect(GameSound::kEffectButton);
}

void UILevelChoice::onLevelBtnPressed(vx::Ref* sender)
{
    const int level = tagOf(sender);
    if (level < 0 || level >= kLevelButtons)
        return;
    PlayerDatas::shared()->setLevelIndex(level);
    // A level change affects only the next button and the level buttons, so the chapter and
    // difficulty rows are not redrawn.
    if (m_title)
        m_title->setNextBtnEnable(PlayerDatas::shared()->isLevelUnlock(selectedSlot()));
    updateLevel();
    GameSound::playEffect(GameSound::kEffectButton);
}

void UILevelChoice::onDifficultyBtnPressed(vx::Ref* sender)
{
    const int difficulty = tagOf(sender);
    if (difficulty < 0 || difficulty >= kDifficultyButtons)
        return;
    PlayerDatas::shared()->setDifficulty(difficulty);
    // A full redraw is needed because difficulty is part of every slot. The level index is kept;
    // if that level is locked at the new difficulty, the next button is disabled.
    updateLayer();
    GameSound::playEffect(GameSound::kEffectButton);
}

// Relies on updateLayer() and onLevelBtnPressed() having enabled the next button only for an
// unlocked stage; the choice itself is already in the record.
void UILevelChoice::onNextBtnPressed(vx::Ref*)
{
    GameWorld::shared()->gotoUIPlaneLayer();
    GameSound::playEffect(GameSound::kEffectButton);
}

void UILevelChoice::onPreBtnPressed(vx::Ref*)
{
    replaceScene(GameWorld::shared()->createMainMenu());
    GameSound::playEffect(GameSound::kEffectButtonBack);
}
