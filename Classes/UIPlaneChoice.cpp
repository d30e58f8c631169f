/*
 * Lets the player pick a fighter and keeps the buttons, preview, lock, details panel and title bar
 * in step with the choice stored in PlayerDatas. A button press ends in setAirframeIndex, which
 * writes the record and then refreshes what depends on it, with initShower filling the preview.
 * updateLayer redraws ownership, levels and the title bar's figures, so a purchase runs it first
 * and then selects again. Both ways out empty the preview before changing screens.
 */
#include "UIPlaneChoice.hpp"

#include <algorithm>
#include <cstdio>

#include "Fighter.hpp"
#include "FighterDatas.hpp"
#include "GameSound.hpp"
#include "GameWorld.hpp"
#include "JniMethods.hpp"
#include "PlayerDatas.hpp"
#include "UIChoicePlaneDetailInfo.hpp"
#include "UILevelChoice.hpp"
#include "UITitle.hpp"
#include "engine/scene/Action.hpp"
#include "engine/ui/ImageView.hpp"

const char* const UIPlaneChoice::m_arrayLevelName[kTopLevel + 1] = {"zi_lv1.png", "zi_lv2.png", "zi_lv3.png",
                                                                    "zi_lv4.png"};

namespace {

int tagOf(vx::Ref* sender)
{
    auto* widget = dynamic_cast<vx::ui::Widget*>(sender);
    return widget ? widget->getTag() : -1;
}

// Level 0 already counts as owned; a negative level means not owned.
bool fighterOwned(int index) { return PlayerDatas::shared()->getAirframeLevel(index) >= 0; }

} // namespace

UIPlaneChoice* UIPlaneChoice::create() { return vx::createAutoreleased<UIPlaneChoice>(); }

UIPlaneChoice::~UIPlaneChoice() = default;

bool UIPlaneChoice::init()
{
    if (!initChoice(kLayoutFile, kWanderCentre, kWanderHalf, kWanderSpeed))
        return false;
    char name[16];
    for (int i = 0; i < kPlaneCount; ++i) {
        std::snprintf(name, sizeof name, "planeBtn%d", i);
        vx::ui::Button* button = requireWidgetAs<vx::ui::Button>(name);
        m_planeBtns[static_cast<size_t>(i)] = button;
        if (!button)
            continue;
        // One handler serves all three buttons and reads the index back from this tag.
        button->setTag(i);
        button->setPressHandler(this, vx::objectSelector(&UIPlaneChoice::onPlaneChoiceBtnPressed));
        vx::ui::Widget* picture = pictureOf(i);
        if (i == 0)
            pulse(picture);
        else if (picture && !fighterOwned(i))
            picture->setColor(kNotOwnedTint);
    }
    return true;
}

vx::ui::Widget* UIPlaneChoice::pictureOf(int index) const
{
    return requireChildAs<>(m_planeBtns[static_cast<size_t>(index)].get(), "p");
}

void UIPlaneChoice::pulse(vx::Node* picture)
{
    if (!picture)
        return;
    // Stopping first keeps a second press on the same fighter from stacking two endless actions.
    // One beat takes 1.6 seconds: 0.8 up to scale 1.2 and 0.8 back to 1.
    stopPulse(picture);
    vx::Action* action = vx::RepeatForever::create(vx::Sequence::create(
        {vx::ScaleTo::create(kPulseSeconds, kPulseScale), vx::ScaleTo::create(kPulseSeconds, 1.0f)}));
    action->setTag(kPulseTag);
    picture->runAction(action);
}

void UIPlaneChoice::stopPulse(vx::Node* picture)
{
    if (!picture)
        return;
    // Ends every action on the picture, not just the pulse. A pulse cut halfway would leave the
    // picture at, say, 1.1, so the scale is put back to 1.
    picture->stopAllActions();
    picture->setScale(1.0f);
}

void UIPlaneChoice::onEnter()
{
    UIBLayer::onEnter();
    JniMethods::showAD(kAdOnEnter);
}

void UIPlaneChoice::initLayer()
{
    // The details panel is shared between screens, so its handler is pointed at this one here. No
    // fighter is selected in this method; that is left to setAirframeIndex.
    if (UIChoicePlaneDetailInfo* details = takeDetails())
        details->setHandle(this, &UIPlaneChoice::onHandle);
    putOnShared(vx::objectSelector(&UIPlaneChoice::onPreBtnPressed),
                vx::objectSelector(&UIPlaneChoice::onNextBtnPressed), kTitleIndex);
    updateLayer();
}

void UIPlaneChoice::updateLayer()
{
    const PlayerDatas* record = PlayerDatas::shared();
    for (int i = 0; i < kPlaneCount; ++i) {
        vx::ui::Button* button = m_planeBtns[static_cast<size_t>(i)].get();
        if (!button)
            continue;
        const int level = record->getAirframeLevel(i);
        if (vx::ui::Widget* picture = pictureOf(i))
            picture->setColor(level >= 0 ? vx::Color3B::white() : kNotOwnedGrey);
        // Level -1 clamps to 0 and shows zi_lv1.png, level 2 shows zi_lv3.png, and 7 clamps to 3
        // and shows zi_lv4.png.
        if (auto* lv = requireChildAs<vx::ui::ImageView>(button, "Lv"))
            lv->loadTexture(m_arrayLevelName[std::clamp(level, 0, kTopLevel)]);
    }
    if (m_title)
        m_title->updateLayer();
}

void UIPlaneChoice::setAirframeIndex(int index)
{
    PlayerDatas* record = PlayerDatas::shared();
    // An index outside the fighters (a damaged save) shows the first one.
    if (index < 0 || index >= kPlaneCount)
        index = 0;
    // Read before the record is overwritten, since the old picture must stop pulsing. A stored
    // index outside 0 to 2 is left out because pictureOf would read past the button array.
    const int previous = record->getAirframeIndex();
    if (index != previous && previous >= 0 && previous < kPlaneCount)
        stopPulse(pictureOf(previous));
    record->setAirframeIndex(index);
    pulse(pictureOf(index));
    // A locked fighter can still be selected and is written to the record, but next stays disabled
    // for it.
    if (m_title)
        m_title->setNextBtnEnable(fighterOwned(index));
    initShower(index);
    for (int i = 0; i < kPlaneCount; ++i)
        if (vx::ui::Button* button = m_planeBtns[static_cast<size_t>(i)].get())
            button->loadTextureNormal(i == index ? kButtonSelected : kButtonNormal);
    if (m_details) {
        m_details->setDetailIndex(index, true);
        m_details->describeLocked(m_lock);
    }
}

void UIPlaneChoice::initShower(int index)
{
    // Emptied before ownership is checked, so that a locked fighter shows the lock over an empty
    // box instead of the previous plane.
    m_preview->empty();
    if (!fighterOwned(index)) {
        if (m_lock)
            m_lock->setVisible(true);
        return;
    }
    const char* name = FighterDatas::getFighterName(index);
    Fighter* fighter = name ? Fighter::createWithName(name) : nullptr;
    if (!fighter)
        return;
    fighter->setPosition(kPreviewStart);
    m_preview->add(fighter);
    if (m_lock)
        m_lock->setVisible(false);
    planeAutoMove(fighter);
}

void UIPlaneChoice::planeAutoMove(vx::Node* node) { m_preview->wander(node); }

void UIPlaneChoice::onPlaneChoiceBtnPressed(vx::Ref* sender)
{
    const int index = tagOf(sender);
    if (index < 0 || index >= kPlaneCount)
        return;
    setAirframeIndex(index);
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIPlaneChoice::onNextBtnPressed(vx::Ref*)
{
    m_preview->empty();
    GameWorld::shared()->gotoUIWeaponLayer();
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIPlaneChoice::onPreBtnPressed(vx::Ref*)
{
    m_preview->empty();
    replaceScene(GameWorld::shared()->createLevelChoice());
    GameSound::playEffect(GameSound::kEffectButtonBack);
}

void UIPlaneChoice::onHandle(int code)
{
    if (code != UIChoicePlaneDetailInfo::kHandlePurchased)
        return;
    // The purchase may have made the selected fighter an owned one. Selecting the stored index
    // again then enables next, fills the preview and hides the lock.
    updateLayer();
    setAirframeIndex(PlayerDatas::shared()->getAirframeIndex());
}
