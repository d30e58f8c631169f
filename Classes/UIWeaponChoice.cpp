/*
 * Lets the player pick the kind of guarder that flies with the chosen fighter. A press goes
 * through setWeaponIndex, which stores the choice, updates the details panel and has initShower
 * rebuild the preview from the record. updateWeapon then repaints the buttons, also from the
 * record, so it has to run after the write. updateLayer adds the ownership tint and the title
 * bar's figures, both on entry and after a purchase. Next and back empty the preview before
 * changing screens.
 */
#include "UIWeaponChoice.hpp"

#include <algorithm>
#include <cstdio>

#include "Fighter.hpp"
#include "FighterDatas.hpp"
#include "GameSound.hpp"
#include "GameWorld.hpp"
#include "Guarder.hpp"
#include "PlayerDatas.hpp"
#include "UIChoicePlaneDetailInfo.hpp"
#include "UIMaterialsSuply.hpp"
#include "UITitle.hpp"
#include "engine/scene/Action.hpp"
#include "engine/ui/ImageView.hpp"

const char* const UIWeaponChoice::m_sWeaponBtnFileName[2 * kWeaponCount] = {
    "a_3_1.png", "a_3_1.1.png", "a_3_2.png", "a_3_2.1.png", "a_3_3.png", "a_3_3.1.png",
    "a_3_4.png", "a_3_4.1.png", "a_3_5.png", "a_3_5.1.png", "a_3_6.png", "a_3_6.1.png"};
const char* const UIWeaponChoice::m_arrayLevelName[kTopLevel + 1] = {"zi_lv1.png", "zi_lv2.png", "zi_lv3.png",
                                                                     "zi_lv4.png"};

namespace {

// A negative level means not owned; level 0 is an owned guarder at its first level.
bool guarderOwned(int index) { return PlayerDatas::shared()->getWeaponLevel(index) >= 0; }

// The record's choice, or the first guarder when it names none.
int selectedWeapon()
{
    const int index = PlayerDatas::shared()->getWeaponIndex();
    return index >= 0 && index < UIWeaponChoice::kWeaponCount ? index : 0;
}

} // namespace

UIWeaponChoice::UIWeaponChoice() = default;

UIWeaponChoice::~UIWeaponChoice() { layerLog("UIWeaponChoice destroy"); }

UIWeaponChoice* UIWeaponChoice::create() { return vx::createAutoreleased<UIWeaponChoice>(); }

bool UIWeaponChoice::init()
{
    if (!initChoice(kLayoutFile, kWanderCentre, kWanderHalf, kWanderSpeed))
        return false;
    char name[16];
    for (int i = 0; i < kWeaponCount; ++i) {
        std::snprintf(name, sizeof name, "weapon%d", i);
        vx::ui::Button* button = requireWidgetAs<vx::ui::Button>(name);
        // Kept in order even when missing, so that index i is guarder i.
        m_weaponBtns.emplace_back(button);
        if (!button)
            continue;
        button->setTag(i);
        button->setPressHandler(this, vx::objectSelector(&UIWeaponChoice::onWeaponBtnPressed));
    }
    return true;
}

void UIWeaponChoice::initLayer()
{
    UIChoicePlaneDetailInfo* details = takeDetails();
    // The panel is shared with the plane choice, which passes true to this call; false puts it in
    // guarder mode.
    if (details)
        details->setDetailIndex(0, false);
    putOnShared(vx::objectSelector(&UIWeaponChoice::onPreBtnPressed),
                vx::objectSelector(&UIWeaponChoice::onNextBtnPressed), kTitleIndex);
    // Replaces the handler of whichever screen used the panel last, so that a purchase made here
    // reports to this onHandle.
    if (details)
        details->setHandle(this, &UIWeaponChoice::onHandle);
    updateLayer();
}

void UIWeaponChoice::updateLayer()
{
    for (int i = 0; i < kWeaponCount; ++i)
        if (vx::ui::Button* button = m_weaponBtns[static_cast<size_t>(i)].get())
            button->setColor(guarderOwned(i) ? vx::Color3B::white() : kNotOwnedGrey);
    updateWeapon();
    if (m_title)
        m_title->updateLayer();
}

void UIWeaponChoice::updateWeapon()
{
    const PlayerDatas* record = PlayerDatas::shared();
    const int selected = record->getWeaponIndex();
    for (int i = 0; i < kWeaponCount; ++i) {
        vx::ui::Button* button = m_weaponBtns[static_cast<size_t>(i)].get();
        if (!button)
            continue;
        // Each guarder has two neighbouring names: guarder 2 takes entry 4, a_3_3.png, or entry 5,
        // a_3_3.1.png, when it is selected.
        button->loadTextureNormal(m_sWeaponBtnFileName[2 * i + (i == selected ? 1 : 0)]);
        // An unowned guarder's level of -1 is clamped to 0 and a stored 9 to 3, which keeps the
        // lookup inside the four names.
        if (auto* lv = requireChildAs<vx::ui::ImageView>(button, "Lv"))
            lv->loadTexture(m_arrayLevelName[std::clamp(record->getWeaponLevel(i), 0, kTopLevel)]);
    }
}

void UIWeaponChoice::setWeaponIndex(int index)
{
    // An index outside the guarders (a damaged save) shows the first one.
    if (index < 0 || index >= kWeaponCount)
        index = 0;
    // Written before initShower runs, since that method takes no index and reads the choice back
    // from the record.
    PlayerDatas::shared()->setWeaponIndex(index);
    if (m_details) {
        m_details->setDetailIndex(index, false);
        m_details->describeLocked(m_lock);
    }
    initShower();
}

void UIWeaponChoice::initShower()
{
    const PlayerDatas* record = PlayerDatas::shared();
    const int weapon = selectedWeapon();
    const bool owned = guarderOwned(weapon);
    // A locked guarder stays selected and its details can be read, but next is disabled until it
    // is owned.
    if (m_title)
        m_title->setNextBtnEnable(owned);
    m_preview->empty();
    if (!owned) {
        if (m_lock)
            m_lock->setVisible(true);
        return;
    }
    const int airframe = record->getAirframeIndex();
    // A stored fighter index outside 0 to 2 previews fighter 0 and leaves the record as it is.
    const char* fighterName = FighterDatas::getFighterName(airframe >= 0 && airframe < 3 ? airframe : 0);
    Fighter* fighter = Fighter::createWithName(fighterName);
    if (!fighter)
        return;
    fighter->setPosition(kPreviewStart);
    m_preview->add(fighter, kFighterZ);
    const char* guarderName = FighterDatas::getGuarderName(weapon);
    // Adds two guarders of the same kind with offsets mirrored in x, (-64, -16) and (64, -16). The
    // fighter has to exist first because both are given it as their follow target. A guarder that
    // cannot be created is left out and the preview goes on without it.
    for (const vx::Point offset : {kLeftGuarder, kRightGuarder}) {
        if (Guarder* guarder = Guarder::createWithName(guarderName)) {
            guarder->setFollowTarget(fighter, offset);
            m_preview->add(guarder);
        }
    }
    // Only the fighter is set wandering; the guarders get their place from their follow target.
    planeAutoMove(fighter);
    if (m_lock)
        m_lock->setVisible(false);
}

void UIWeaponChoice::planeAutoMove(vx::Node* node) { m_preview->wander(node); }

void UIWeaponChoice::onWeaponBtnPressed(vx::Ref* sender)
{
    auto* widget = dynamic_cast<vx::ui::Widget*>(sender);
    const int index = widget ? widget->getTag() : -1;
    if (index < 0 || index >= kWeaponCount)
        return;
    setWeaponIndex(index);
    // setWeaponIndex does not touch the button pictures, so the selected look moves to the new
    // button here.
    updateWeapon();
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIWeaponChoice::onNextBtnPressed(vx::Ref*)
{
    m_preview->empty();
    replaceScene(GameWorld::shared()->createMeterialSuply());
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIWeaponChoice::onPreBtnPressed(vx::Ref*)
{
    m_preview->empty();
    GameWorld::shared()->gotoUIPlaneLayer();
    GameSound::playEffect(GameSound::kEffectButtonBack);
}

void UIWeaponChoice::onHandle(int code)
{
    if (code != UIChoicePlaneDetailInfo::kHandlePurchased)
        return;
    // Clears the grey tint and shows the new level. Selecting the stored index again then
    // refreshes the details, the lock, next and the preview.
    updateLayer();
    setWeaponIndex(PlayerDatas::shared()->getWeaponIndex());
}
