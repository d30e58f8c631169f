/*
 * Shows one airframe or guarder weapon with its level, rates and next price, and sells that next
 * level. setDetailIndex() is the centre: it combines the player's level with the catalogue's
 * figures, stores the costs and next level in members and redraws the widgets. The button handlers
 * and describeLocked() work from those stored values, so an index has to be set before they are of
 * use. A press leads to a shortfall notice or to a confirmation dialog, and payment happens in
 * onSureBtnPressed(), when the dialog calls back.
 */
#include "UIChoicePlaneDetailInfo.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "FighterDatas.hpp"
#include "GameSound.hpp"
#include "GameWorld.hpp"
#include "PlayerDatas.hpp"
#include "UIDialog.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Action.hpp"

// Indexed by the same number that FighterDatas::getFighterName() receives, so the pictures must
// stay in the catalogue's order; the weapon pictures below pair with getGuarderName() in the same
// way.
const char* const UIChoicePlaneDetailInfo::m_arrayAirframeName[kFighterCount] = {
    "zi_zhanji_fenghuang.png", "zi_zhanji_leishen.png", "zi_zhanji_shenfa.png"};
const char* const UIChoicePlaneDetailInfo::m_arrayWeaponName[kGuarderCount] = {"zi_fuwuqi_01.png", "zi_fuwuqi_02.png",
                                                                               "zi_fuwuqi_03.png", "zi_fuwuqi_04.png",
                                                                               "zi_fuwuqi_05.png", "zi_fuwuqi_06.png"};
const char* const UIChoicePlaneDetailInfo::m_arrayLevelName[kTopLevel + 1] = {"zi_lv1.png", "zi_lv2.png", "zi_lv3.png",
                                                                              "zi_lv4.png"};

UIChoicePlaneDetailInfo* UIChoicePlaneDetailInfo::create() { return vx::createAutoreleased<UIChoicePlaneDetailInfo>(); }

UIChoicePlaneDetailInfo::~UIChoicePlaneDetailInfo() = default;

bool UIChoicePlaneDetailInfo::init()
{
    if (!UIBLayer::init())
        return false;
    // The result is not checked: without a usable layout the lookups below give null, and the code
    // that uses these widgets tests for that.
    loadWidgetLayout(kLayoutFile);
    m_planeName = requireWidgetAs<vx::ui::ImageView>("planeName");
    m_level = requireWidgetAs<vx::ui::ImageView>("Lv");
    m_attackBar = requireWidgetAs<vx::ui::ImageView>("attackBar");
    m_shootBar = requireWidgetAs<vx::ui::ImageView>("shootBar");
    m_medalAtlas = requireWidgetAs<vx::ui::LabelAtlasWidget>("medalAtlas");
    m_moneyAtlas = requireWidgetAs<vx::ui::LabelAtlasWidget>("moneyAtlas");
    m_upgradeBtn = requireWidgetAs<vx::ui::Button>("upgrade");
    // Searched below the button, so m_upgradeBtn must be fetched first; a null button simply gives
    // a null caption.
    m_caption = requireChildAs<vx::ui::ImageView>(m_upgradeBtn, "zi");
    m_extraInfo = requireWidget("extraInfo");
    m_about = requireWidgetAs<vx::ui::LabelAtlasWidget>("about");
    if (m_upgradeBtn)
        m_upgradeBtn->setReleaseHandler(this, vx::objectSelector(&UIChoicePlaneDetailInfo::onButtonPressed));
    return true;
}

// Reads the level and purse again for the index already chosen. That index starts at -1, which
// setDetailIndex() rejects, so choose one first.
void UIChoicePlaneDetailInfo::updateLayer() { setDetailIndex(m_detailIndex, m_isAirframe); }

void UIChoicePlaneDetailInfo::onHandle(int code)
{
    // setHandle() leaves the callback empty when it gets a null owner or method, and calling an
    // empty std::function would throw.
    if (m_owner && m_callback)
        m_callback(code);
}

const char* UIChoicePlaneDetailInfo::levelPicture(int storedLevel)
{
    // The clamp keeps the array index valid: -1 (not owned) gives entry 0, "zi_lv1.png", and 3
    // gives "zi_lv4.png".
    return m_arrayLevelName[std::clamp(storedLevel, 0, kTopLevel)];
}

int UIChoicePlaneDetailInfo::storedLevel() const
{
    const PlayerDatas* record = PlayerDatas::shared();
    return m_isAirframe ? record->getAirframeLevel(m_detailIndex) : record->getWeaponLevel(m_detailIndex);
}

// Turns a rate into a horizontal scale: 75 becomes 0.75, while 130 is held at 1 and a negative
// rate at 0.
void UIChoicePlaneDetailInfo::runBar(vx::ui::ImageView* bar, float rate)
{
    if (!bar)
        return;
    // A bar may still be moving from the previous selection; two scale actions at once would pull
    // it to different widths.
    bar->stopAllActions();
    bar->runAction(vx::ScaleTo::create(kBarSeconds, std::clamp(rate / kBarFull, 0.0f, 1.0f), 1.0f));
}

// Rebuilds the whole panel for one item. The order matters: index and kind are stored first
// because storedLevel() reads them, and the costs are set before the purse is compared with them.
void UIChoicePlaneDetailInfo::setDetailIndex(int index, bool isAirframe)
{
    const int count = isAirframe ? kFighterCount : kGuarderCount;
    if (index < 0 || index >= count) {
        // Nothing of an unknown index is kept: the panel stays as it was.
        VX_ASSERT(false, isAirframe ? "airframe index is error!" : "weapon index is error!");
        return;
    }
    m_detailIndex = index;
    m_isAirframe = isAirframe;

    // A damaged record may hold levels outside -1..3: below reads as not
    // owned, above as the top.
    const int level = std::clamp(storedLevel(), -1, kTopLevel);
    const bool owned = level >= 0;
    const bool atTop = level >= kTopLevel;

    const FighterDatas* catalogue = FighterDatas::shared();
    const char* name = isAirframe ? FighterDatas::getFighterName(index) : FighterDatas::getGuarderName(index);
    const vx::PlistValue* entry = isAirframe ? catalogue->getFighterData(name) : catalogue->getGuarderData(name);
    const std::string weapon = entry ? entry->stringForKey(isAirframe ? "main-weapon" : "secondary-weapon") : "";
    const int barLevel = FighterDatas::getBarLevel(level);
    // The bars use the level that getBarLevel() returns, whereas the cost lookup further down
    // takes the clamped level itself, -1 included for an item not yet owned. Without catalogue
    // data both rates are 0 and the bars shrink away.
    const vx::PlistValue* data = isAirframe ? catalogue->getMainWeaponData(weapon, barLevel)
                                            : catalogue->getSecondaryWeaponData(weapon, barLevel);
    const float power = data ? data->floatForKey("power-rate") : 0;
    const float speed = data ? data->floatForKey("speed-rate") : 0;

    const FighterDatas::UpgradeCost cost =
        isAirframe ? catalogue->getMainWeaponCost(weapon, level) : catalogue->getSecondaryWeaponCost(weapon, level);
    // At the top level there is no next step, so both costs are zeroed whatever the catalogue
    // returns.
    m_medalCost = atTop ? 0 : cost.medal;
    m_moneyCost = atTop ? 0 : cost.price;

    if (m_planeName)
        m_planeName->loadTexture(isAirframe ? m_arrayAirframeName[index] : m_arrayWeaponName[index]);
    if (m_about)
        m_about->setStringValue(entry ? entry->stringForKey("about") : "");
    showNumber(m_medalAtlas, m_medalCost);
    showNumber(m_moneyAtlas, m_moneyCost);
    runBar(m_attackBar, power);
    runBar(m_shootBar, speed);

    // Must come before the top-level branch: this call shows the cost lines and makes the button
    // usable again, which that branch then undoes for an item at level 3.
    isEnoughMoneyOrMedal();
    if (atTop) {
        if (m_extraInfo)
            m_extraInfo->setVisible(false);
        if (m_caption)
            m_caption->loadTexture(kCaptionMax);
        setButtonUsable(m_upgradeBtn, false, kTopGrey);
    } else if (m_caption) {
        m_caption->loadTexture(owned ? kCaptionUpgrade : kCaptionBuy);
    }

    if (m_level) {
        m_level->loadTexture(levelPicture(level));
        if (m_planeName) {
            // Measured after the name picture was loaded, since its width varies by item. The
            // name's x counts as its left edge: x 20.5 and width 100 give 134.5, floored to 134.
            const vx::Point at = m_planeName->getPosition();
            m_level->setPosition(std::floor(at.x + m_planeName->getSize().width + kNameLevelGap), at.y);
        }
    }
    m_isBuy = !owned;
    // Not owned (-1) gives 0, the level a purchase grants; level 2 gives 3; the top gives 4, which
    // is above kTopLevel and makes both button handlers stop.
    m_nextLevel = level + 1;
}

// Each cost line (icon and number) is red only when the purse lacks it.
void UIChoicePlaneDetailInfo::colourCostLines(bool medalsShort, bool moneyShort)
{
    if (!m_extraInfo)
        return;
    for (const vx::RefPtr<vx::Node>& child : m_extraInfo->getChildren()) {
        // rfind with position 0 is a "starts with" test. A child whose name does not begin with
        // "medal" is treated as part of the money line.
        const bool medalLine = child->getName().rfind("medal", 0) == 0;
        child->setColor((medalLine ? medalsShort : moneyShort) ? kCostRed : vx::Color3B::white());
    }
    m_extraInfo->setVisible(true);
}

// More than a query: it also recolours the cost lines, shows them and re-enables the button. The
// handlers therefore test for the top level before calling it, or a finished item would look
// purchasable again.
bool UIChoicePlaneDetailInfo::isEnoughMoneyOrMedal()
{
    const PlayerDatas* record = PlayerDatas::shared();
    const bool medalsShort = record->getMedalCount() < m_medalCost;
    const bool moneyShort = record->getMoneyCount() < m_moneyCost;
    const bool affordable = !medalsShort && !moneyShort;
    colourCostLines(medalsShort, moneyShort);
    // Greyed but still pressed: the press says what is missing.
    setButtonUsable(m_upgradeBtn, true, vx::Color3B::white());
    if (m_upgradeBtn && !affordable)
        m_upgradeBtn->setColor(kUnaffordable);
    return affordable;
}

// Expects amounts already held at 0 or more. Lacking 1 medal and 500 money gives "NEED 1 MORE
// MEDAL" and "AND 500 MORE MONEY"; lacking one kind gives a heading and a single NEED line.
std::array<std::string, 2> UIChoicePlaneDetailInfo::shortfallLines(int medalsShort, int moneyShort)
{
    const std::string medals = std::to_string(medalsShort) + (medalsShort == 1 ? " MORE MEDAL" : " MORE MEDALS");
    const std::string money = std::to_string(moneyShort) + " MORE MONEY";
    if (medalsShort > 0 && moneyShort > 0)
        return {"NEED " + medals, "AND " + money};
    if (medalsShort > 0)
        return {"NOT ENOUGH MEDALS", "NEED " + medals};
    if (moneyShort > 0)
        return {"NOT ENOUGH MONEY", "NEED " + money};
    return {"", ""};
}

std::string UIChoicePlaneDetailInfo::aboutText() const { return m_about ? m_about->getStringValue() : ""; }

void UIChoicePlaneDetailInfo::describeLocked(vx::ui::Widget* lock) const
{
    if (!lock)
        return;
    // Two ints of full length still fit in 64 characters. Costs of 2 and 3000 read "BUY: 2 MEDALS,
    // 3000 MONEY"; without a medal cost that part is dropped.
    char cost[64];
    if (m_medalCost > 0)
        std::snprintf(cost, sizeof cost, "BUY: %d MEDAL%s, %d MONEY", m_medalCost, m_medalCost == 1 ? "" : "S",
                      m_moneyCost);
    else
        std::snprintf(cost, sizeof cost, "BUY: %d MONEY", m_moneyCost);
    if (auto* line = dynamic_cast<vx::ui::LabelAtlasWidget*>(lock->getChildWidgetByName("cost")))
        line->setStringValue(cost);
    if (auto* line = dynamic_cast<vx::ui::LabelAtlasWidget*>(lock->getChildWidgetByName("about")))
        line->setStringValue(aboutText());
}

void UIChoicePlaneDetailInfo::openShortfallNotice()
{
    vx::Node* screen = getParent();
    if (!screen || getOpenDialog())
        return;
    const PlayerDatas* record = PlayerDatas::shared();
    // A purse that covers one cost would give a negative difference there; max() turns it into 0,
    // so that kind is not mentioned.
    const auto lines = shortfallLines(std::max(0, m_medalCost - record->getMedalCount()),
                                      std::max(0, m_moneyCost - record->getMoneyCount()));
    // Both buttons lead to the cancel handler, so closing the notice can never charge anything.
    UIDialog* notice = UIDialog::create(UIDialog::Dialog_Type_Normal, this,
                                        vx::objectSelector(&UIChoicePlaneDetailInfo::onCancelBtnPressed),
                                        vx::objectSelector(&UIChoicePlaneDetailInfo::onCancelBtnPressed));
    if (!notice)
        return;
    screen->addChild(notice, kDialogZ);
    notice->setNormalDialogText(lines[0], lines[1]);
    notice->showSureOnly();
    notice->show();
    m_dialog = notice;
}

// Compares the remembered address with the parent's children and does not dereference it before a
// match, because the pointer does not keep the dialog alive.
UIDialog* UIChoicePlaneDetailInfo::getOpenDialog() const
{
    if (!m_dialog || !getParent())
        return nullptr;
    // Only while it is still on the screen: a removed dialog may be gone.
    for (const vx::RefPtr<vx::Node>& child : getParent()->getChildren())
        if (child.get() == m_dialog)
            return static_cast<UIDialog*>(m_dialog);
    return nullptr;
}

void UIChoicePlaneDetailInfo::onButtonPressed(vx::Ref*)
{
    if (m_detailIndex < 0 || m_nextLevel > kTopLevel)
        return;
    // The owner is told on every unaffordable press, even when a dialog is already open and no new
    // notice appears.
    if (!isEnoughMoneyOrMedal()) {
        openShortfallNotice();
        onHandle(kHandleCannotAfford);
        return;
    }
    vx::Node* screen = getParent();
    // One confirmation at a time: a second press lands on the open one.
    if (!screen || getOpenDialog())
        return;
    const int type = storedLevel() < 0 ? UIDialog::Dialog_Type_Buy : UIDialog::Dialog_Type_Upgrade;
    UIDialog* dialog = UIDialog::create(type, this, vx::objectSelector(&UIChoicePlaneDetailInfo::onSureBtnPressed),
                                        vx::objectSelector(&UIChoicePlaneDetailInfo::onCancelBtnPressed));
    if (!dialog)
        return;
    screen->addChild(dialog, kDialogZ);
    dialog->setUpgradeOrBuyInfo(m_medalCost, m_moneyCost);
    dialog->show();
    m_dialog = dialog;
    // Set for a confirmation but not for a notice; onSureBtnPressed() uses it up, so a repeated
    // "sure" finds it false and pays nothing.
    m_confirmPending = true;
}

void UIChoicePlaneDetailInfo::onSureBtnPressed(vx::Ref*)
{
    // The flag is copied and cleared before any check, so a refused confirmation is spent too and
    // cannot be charged later.
    const bool pending = m_confirmPending;
    m_confirmPending = false;
    m_dialog = nullptr;
    // Charged once per confirmation, and only while the step is still
    // affordable and there is one to take.
    if (!pending || m_detailIndex < 0 || m_nextLevel > kTopLevel || !isEnoughMoneyOrMedal())
        return;
    PlayerDatas* record = PlayerDatas::shared();
    record->setMoneyCount(-m_moneyCost, false);
    record->setMedalCount(-m_medalCost, false);
    if (m_isAirframe)
        record->setAirframeLevel(m_detailIndex, m_nextLevel, true);
    else
        record->setWeaponLevel(m_detailIndex, m_nextLevel, true);
    // Replaces the costs and next level just paid for with those of the following step, before the
    // owner's callback can read them.
    setDetailIndex(m_detailIndex, m_isAirframe);
    onHandle(kHandlePurchased);
    record->saveRecord();
    if (GameWorld::shared()->isSoundOn())
        GameSound::playEffect(GameSound::kEffectButton);
}

void UIChoicePlaneDetailInfo::onCancelBtnPressed(vx::Ref*)
{
    m_confirmPending = false;
    m_dialog = nullptr;
    if (GameWorld::shared()->isSoundOn())
        GameSound::playEffect(GameSound::kEffectButtonBack);
}
