/*
 * Sells supplies before a stage and then launches it. init() gives each buy button its goods
 * number as tag, and that number links the button to its price, its pips and the player's record.
 * canBuy() decides both how a button looks and whether a purchase goes through. A purchase changes
 * the record, and updateLayer() redraws the screen from it, so no stock is counted here.
 */
#include "UIMaterialsSuply.hpp"

#include <algorithm>
#include <cstdio>

#include "GameSound.hpp"
#include "GameWorld.hpp"
#include "HudText.hpp"
#include "PlayerDatas.hpp"
#include "StageScene.hpp"
#include "UIDialog.hpp"
#include "UIGaming.hpp"
#include "UITitle.hpp"
#include "engine/scene/Action.hpp"

// Indexed by goods number, with the repair last at kRepairGoods. The panel names, button tags and
// item counts use the same numbers, so the order must not change alone.
const int UIMaterialsSuply::m_arrayPrice[kGoodsCount] = {200, 300, 500, 200};

UIMaterialsSuply::UIMaterialsSuply() = default;

UIMaterialsSuply::~UIMaterialsSuply() = default;

UIMaterialsSuply* UIMaterialsSuply::create() { return vx::createAutoreleased<UIMaterialsSuply>(); }

bool UIMaterialsSuply::init()
{
    if (!UIBLayer::init())
        return false;
    loadWidgetLayout(kLayoutFile);
    setKeysEnabled(true);
    m_fireBtn = requireWidgetAs<vx::ui::Button>("fireBtn");
    if (m_fireBtn)
        m_fireBtn->setReleaseHandler(this, vx::objectSelector(&UIMaterialsSuply::onFireBtnPressed));
    char name[16];
    for (int i = 0; i < kGoodsCount; ++i) {
        std::snprintf(name, sizeof name, "goods%d", i);
        vx::ui::Widget* panel = requireWidget(name);
        vx::ui::Button* buy = requireChildAs<vx::ui::Button>(panel, "buyBtn");
        m_buyBtns[static_cast<size_t>(i)] = buy;
        if (buy) {
            buy->setTag(i);
            buy->setReleaseHandler(this, vx::objectSelector(&UIMaterialsSuply::onBuyBtnPressed));
            showNumber(requireChildAs<>(buy, "money"), m_arrayPrice[i]);
        }
        if (i == kRepairGoods) {
            m_hpBar = requireChildAs<vx::ui::ImageView>(requireChildAs<>(panel, "lifebg"), "hpbar");
            continue;
        }
        // A missing pip is kept as a null entry, so that position j stays pip j. The entries are
        // appended, so init() may run only once per screen.
        for (int j = 0; j < kPips; ++j) {
            std::snprintf(name, sizeof name, "g%d", j);
            m_pips[static_cast<size_t>(i)].emplace_back(requireChildAs<>(panel, name));
        }
    }
    m_carried = HudText::addCentred(*this, "", kCarriedAt, kCarriedScale);
    if (m_carried)
        m_carried->setColor(kCarriedColour);
    return true;
}

void UIMaterialsSuply::initLayer()
{
    m_title = UITitle::putOn(this, vx::objectSelector(&UIMaterialsSuply::onPreBtnPressed), nullptr, kTitleIndex);
    updateLayer();
}

// Tests the money first, then the cap: full hit points for the repair, five in stock for the rest.
// With 450 in hand and no stock, goods 1 at 300 passes and goods 2 at 500 fails. goods indexes the
// price table unchecked, so callers must keep it within 0 to 3.
bool UIMaterialsSuply::canBuy(int goods) const
{
    const PlayerDatas* record = PlayerDatas::shared();
    if (record->getMoneyCount() < m_arrayPrice[goods])
        return false;
    if (goods == kRepairGoods)
        return record->getRemainHp() < kFullHp;
    return record->getItemCount(goods) < kMaxStock;
}

void UIMaterialsSuply::updateLayer()
{
    const PlayerDatas* record = PlayerDatas::shared();
    for (int i = 0; i < kStockedGoods; ++i) {
        const int stock = record->getItemCount(i);
        const auto& pips = m_pips[static_cast<size_t>(i)];
        for (size_t j = 0; j < pips.size(); ++j)
            if (pips[j])
                pips[j]->setColor(static_cast<int>(j) < stock ? vx::Color3B::white() : kEmptyPip);
        setButtonUsable(m_buyBtns[static_cast<size_t>(i)], canBuy(i), kRefused);
    }
    if (m_hpBar) {
        // The cast keeps the fraction: 3 of 5 hit points give 0.6, where whole-number division
        // would give 0.
        const float full = std::clamp(static_cast<float>(record->getRemainHp()) / kFullHp, 0.0f, 1.0f);
        m_hpBar->stopAllActions();
        m_hpBar->runAction(vx::ScaleTo::create(kHpBarSeconds, full, 1.0f));
    }
    setButtonUsable(m_buyBtns[kRepairGoods], canBuy(kRepairGoods), kRefused);
    if (m_carried) {
        const std::string carried = UIGaming::carriedDamageText(record->getRemainHp());
        m_carried->setString(carried);
        m_carried->setVisible(!carried.empty());
    }
}

void UIMaterialsSuply::onBuyBtnPressed(vx::Ref* sender)
{
    auto* widget = dynamic_cast<vx::ui::Widget*>(sender);
    const int goods = widget ? widget->getTag() : -1;
    // The caps hold here too, not only through the button's touch switch.
    if (goods < 0 || goods >= kGoodsCount || !canBuy(goods))
        return;
    PlayerDatas* record = PlayerDatas::shared();
    if (goods == kRepairGoods)
        record->setRemainHp(kFullHp);
    else
        record->setItemCount(goods, 1, false);
    record->setMoneyCount(-m_arrayPrice[goods], false);
    // Runs after both changes to the record, because the money now left may be too little for
    // other goods as well.
    updateLayer();
    if (m_title)
        m_title->updateLayer();
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIMaterialsSuply::onFireBtnPressed(vx::Ref*)
{
    // One stage per press, however fast the presses come.
    if (isSceneChanging())
        return;
    GameSound::playEffect(GameSound::kEffectButton);
    // Built before the scene is changed, so that a null stage can still be answered on this
    // screen.
    vx::Layer* stage = GameWorld::shared()->createGaming();
    if (!stage) {
        showStageRefused();
        return;
    }
    replaceScene(stage);
}

// The search through the children keeps repeated presses of fire from stacking up messages. The
// dialog gets no handlers, as nothing here depends on the answer.
void UIMaterialsSuply::showStageRefused()
{
    // The stage's content is damaged (the log names the file): the player
    // stays here, told so, and nothing is played or recorded.
    for (const auto& child : getChildren())
        if (dynamic_cast<UIDialog*>(child.get()))
            return;
    UIDialog* dialog = UIDialog::create(UIDialog::Dialog_Type_Normal, this, nullptr, nullptr);
    if (!dialog)
        return;
    addChild(dialog, kRefusedDialogZ);
    dialog->setNormalDialogInfo(kStageRefusedPicture);
    dialog->show();
}

void UIMaterialsSuply::onPreBtnPressed(vx::Ref*)
{
    GameWorld::shared()->gotoUIWeaponLayer();
    GameSound::playEffect(GameSound::kEffectButtonBack);
}

// The keys work only while the fire button can be seen, and share its handler, so its guard
// against a second stage covers them too.
void UIMaterialsSuply::onKeyDown(const std::string& key)
{
    if (key != "return" && key != "pad-a")
        return;
    if (!m_fireBtn || !vx::ui::isVisibleInTree(m_fireBtn))
        return;
    onFireBtnPressed(m_fireBtn);
}
