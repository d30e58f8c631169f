/*
 * Runs the display over a stage in play: counters, hull bar, boss bar, banners, skill buttons with
 * their cool-downs, and pausing. init() takes the widgets from the layout and adds the boss parts,
 * and only then measures the see-through zones, which need the finished buttons and bar. From then
 * on the setters push values in, while update() fades the zones that craft or bullets cover.
 * Touches, shortcut keys and pressSkillButton() end in the same press handlers, which pass the
 * action to the current StageScene.
 */
#include "UIGaming.hpp"

#include <algorithm>
#include <cstdio>

#include "Airframe.hpp"
#include "Fighter.hpp"
#include "GameWorld.hpp"
#include "HudText.hpp"
#include "JniMethods.hpp"
#include "ObjectLayer.hpp"
#include "PlayerDatas.hpp"
#include "RemoveSelfAndClean.hpp"
#include "StageScene.hpp"
#include "UIPause.hpp"
#include "engine/director/Director.hpp"
#include "engine/scene/Action.hpp"
#include "engine/sprites/Sprite.hpp"
#include "engine/sprites/SpriteBatchNode.hpp"

namespace {

// The first skill button spends this item and the second the one below; the reset after a
// cool-down asks for their counts.
constexpr int kItemBomb = PlayerDatas::kItemBomb;
constexpr int kItemShield = PlayerDatas::kItemShield;

// 4 and more is the high colour, 2 and 3 the middle one, 1 and less the low one.
vx::Color3B bloodColour(int hp)
{
    if (hp >= 4)
        return UIGaming::kBloodHigh;
    if (hp >= 2)
        return UIGaming::kBloodMiddle;
    return UIGaming::kBloodLow;
}

// Lists a node and everything under it, parents first. The entries retain their nodes, and a null
// node adds nothing.
void collectSubtree(vx::Node* node, std::vector<vx::RefPtr<vx::Node>>& out)
{
    if (!node)
        return;
    out.emplace_back(node);
    for (const auto& child : node->getChildren())
        collectSubtree(child.get(), out);
}

// The node's own box taken through its world transform, so scale and parents count. The pad is
// added on both sides: 60 wide with a pad of 5 becomes 70.
vx::Rect worldBox(const vx::Node& node, float pad)
{
    const vx::Size size = node.getContentSize();
    const vx::Rect box = node.nodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
    return {box.origin.x - pad, box.origin.y - pad, box.size.width + 2 * pad, box.size.height + 2 * pad};
}

} // namespace

UIGaming* UIGaming::create() { return vx::createAutoreleased<UIGaming>(); }

UIGaming::~UIGaming() { layerLog("uigaming destroy"); }

bool UIGaming::init()
{
    if (!UIBLayer::init())
        return false;
    setKeysEnabled(true);
    loadWidgetLayout(kLayoutFile);

    m_money = widgetNamed("money");
    m_score = widgetNamed("score");
    m_life = widgetNamed("life");
    m_moneyLabel = replacePlaceholder(m_money);
    m_scoreLabel = replacePlaceholder(m_score);
    m_lifeLabel = replacePlaceholder(m_life);
    // The score alone gets a rate of its own here.
    if (m_scoreLabel)
        m_scoreLabel->setRate(kScoreRate);

    // A widget that is missing or of another type becomes null by the cast, and the code that uses
    // it skips it.
    m_pauseBtn = dynamic_cast<vx::ui::Button*>(widgetNamed("pause"));
    if (m_pauseBtn) {
        m_pauseBtn->setPressedActionEnabled(true);
        m_pauseBtn->setReleaseHandler(this, vx::objectSelector(&UIGaming::onPauseBtnPressed));
    }
    m_skill1Btn = dynamic_cast<vx::ui::Button*>(widgetNamed("skill1"));
    m_skill2Btn = dynamic_cast<vx::ui::Button*>(widgetNamed("skill2"));
    // The timer and count label members are passed by reference and filled in by the call.
    setUpSkillButton(m_skill1Btn, kSkill1Sweep, vx::objectSelector(&UIGaming::onSkill1BtnPressed), m_skill1Timer,
                     m_skill1CountLabel);
    setUpSkillButton(m_skill2Btn, kSkill2Sweep, vx::objectSelector(&UIGaming::onSkill2BtnPressed), m_skill2Timer,
                     m_skill2CountLabel);

    m_blood = dynamic_cast<vx::ui::ImageView*>(widgetNamed("blood"));
    m_dangerous = dynamic_cast<vx::ui::ImageView*>(widgetNamed("dangerous"));

    // This must come before buildZones(), which lists the bar among the nodes to fade.
    buildBossParts();
    buildZones();

    // Added hidden after the other parts, so it draws above those of the same z order.
    m_pauseLayer = GameWorld::shared()->createPauseLayer();
    if (m_pauseLayer) {
        m_pauseLayer->setVisible(false);
        addChild(m_pauseLayer);
    }
    // Counters are zeroed and the warning hidden before the first update() can run.
    initLayer();
    scheduleUpdate();
    return true;
}

void UIGaming::buildBossParts()
{
    m_bossBar = BossBar::create();
    if (m_bossBar) {
        m_bossBar->setName("bossBar");
        m_bossBar->setPosition(kBossBarAt);
        addChild(m_bossBar);
    }
    // Made once with no text and kept hidden; showBossBar() fills it in for each fight.
    m_bossName = HudText::addCentred(*this, "", kBossNameAt, kBossNameScale);
    if (m_bossName) {
        m_bossName->setName("bossName");
        m_bossName->setVisible(false);
    }
}

// The areas are measured once, in world space, so the buttons must already stand at their final
// places.
void UIGaming::buildZones()
{
    const vx::Size window = vx::Director::shared().getWinSize();
    m_zones[kZoneTop].area = {0, kTopZoneBottom, window.width, window.height - kTopZoneBottom};
    if (m_skill1Btn)
        m_zones[kZoneSkill1].area = worldBox(*m_skill1Btn, kButtonPad);
    if (m_skill2Btn)
        m_zones[kZoneSkill2].area = worldBox(*m_skill2Btn, kButtonPad);
    // Reaches one frame beyond the bar at the left, right and top, but kBossBarUnder below it.
    m_zones[kZoneBossBar].area = {kBossBarAt.x - BossBar::kFrame, kBossBarAt.y - kBossBarUnder,
                                  BossBar::kWidth + 2 * BossBar::kFrame,
                                  BossBar::kHeight + BossBar::kFrame + kBossBarUnder};
    // Row z belongs to m_zones[z], so the rows must keep the order of the zone constants. Null
    // entries are passed over when the nodes are collected.
    const vx::Node* parts[kZoneCount][2] = {{widgetNamed("top"), m_pauseBtn.get()},
                                            {m_skill1Btn.get(), nullptr},
                                            {m_skill2Btn.get(), nullptr},
                                            {m_bossBar.get(), nullptr}};
    std::vector<vx::RefPtr<vx::Node>> nodes;
    for (int z = 0; z < kZoneCount; ++z) {
        nodes.clear();
        for (const vx::Node* part : parts[z])
            collectSubtree(const_cast<vx::Node*>(part), nodes);
        // The opacity found now counts as the node's full one, and update() works from it each
        // time, so repeated fades lose nothing. The cool-down sweep thus keeps its own
        // kSweepOpacity. A node added to a zone later is not faded through this list.
        for (const auto& node : nodes)
            m_zones[z].nodes.push_back({node, node->getOpacity()});
    }
}

// The placeholder is hidden only once the label exists, so a failed creation leaves the layout's
// own widget in view. Its scale is not taken over.
vx::RefPtr<NumberLabel> UIGaming::replacePlaceholder(vx::ui::Widget* placeholder)
{
    if (!placeholder || !placeholder->getParent())
        return nullptr;
    NumberLabel* label = NumberLabel::create(kInitialDigits, kHudDigits, kHudGlyphWidth, kHudGlyphHeight, '0', true);
    if (!label)
        return nullptr;
    label->setAnchorPoint(placeholder->getAnchorPoint());
    label->setPosition(placeholder->getPosition());
    placeholder->getParent()->addChild(label, placeholder->getZOrder());
    placeholder->setVisible(false);
    return label;
}

void UIGaming::setUpSkillButton(vx::ui::Button* button, const char* sweep, vx::ObjectSelector handler,
                                vx::RefPtr<vx::ProgressTimer>& timer, vx::RefPtr<NumberLabel>& countLabel)
{
    if (!button)
        return;
    button->setPressedActionEnabled(true);
    button->setReleaseHandler(this, handler);

    // The sweep is a black, half-clear picture over the button, at 0 percent while no cool-down
    // runs. As the button's child it moves with it and fades with its zone.
    timer = vx::ProgressTimer::create(vx::Sprite::createWithSpriteFrameName(sweep));
    if (timer) {
        timer->setColor(vx::Color3B::black());
        timer->setOpacity(kSweepOpacity);
        timer->setReverseProgress(true);
        timer->setPercentage(0);
        button->addChild(timer);
    }
    countLabel = NumberLabel::create(kInitialDigits, kSkillDigits, kSkillGlyphWidth, kSkillGlyphHeight, '0', true);
    if (countLabel) {
        countLabel->setAnchorPoint(kSkillCountAnchor);
        countLabel->setPosition(kSkillCountOffset);
        // z 1 keeps the count above the sweep.
        button->addChild(countLabel, 1);
    }
}

void UIGaming::onEnter()
{
    UIBLayer::onEnter();
    JniMethods::showAD(kAdOnEnter);
}

void UIGaming::initLayer()
{
    for (NumberLabel* label : {m_moneyLabel.get(), m_scoreLabel.get(), m_lifeLabel.get(), m_skill1CountLabel.get(),
                               m_skill2CountLabel.get()})
        if (label)
            label->setValue(0, true);
    if (m_dangerous)
        m_dangerous->setVisible(false);
    // The result screen reads this flag to tell a clear from a loss, so a stage counts as lost
    // until something sets it.
    PlayerDatas::shared()->setGamePass(false);
}

// ---- numbers ------------------------------------------------------------------

void UIGaming::setGoldNumber(int value, bool immediate)
{
    // With immediate the label jumps to the value, otherwise it counts towards it.
    if (m_moneyLabel)
        m_moneyLabel->setValue(value, immediate);
}

void UIGaming::setScoreNumber(int value, bool immediate)
{
    if (m_scoreLabel)
        m_scoreLabel->setValue(value, immediate);
}

void UIGaming::setLifeNumber(int value, bool immediate)
{
    if (m_lifeLabel)
        m_lifeLabel->setValue(value, immediate);
}

void UIGaming::setMedalCount(int, bool) {}

// With none left the button refuses touches, and through acceptsTouch() the shortcut keys as well,
// and takes the empty colour.
void UIGaming::setSkillCount(vx::ui::Button* button, NumberLabel* label, int count, bool immediate)
{
    if (button) {
        button->setTouchEnabled(count > 0);
        button->setColor(count > 0 ? kSkillReady : kSkillEmpty);
    }
    if (label)
        label->setValue(count, immediate);
}

void UIGaming::setSkill1Count(int count, bool immediate)
{
    setSkillCount(m_skill1Btn, m_skill1CountLabel, count, immediate);
}

void UIGaming::setSkill2Count(int count, bool immediate)
{
    setSkillCount(m_skill2Btn, m_skill2CountLabel, count, immediate);
}

// ---- bar, warning, banners ----------------------------------------------------

void UIGaming::setBloodBar(int hp)
{
    if (!m_blood)
        return;
    // Ends a scaling still under way, so two do not pull at the bar together. It also ends the
    // blink of showCarriedDamage(), so the bar is to be set before that call.
    m_blood->stopAllActions();
    // The cast keeps the division from cutting to whole numbers: half of kMaxHp gives a bar of
    // half width. hp is not clamped here, so callers keep it between 0 and kMaxHp.
    m_blood->runAction(vx::ScaleTo::create(kBloodSeconds, static_cast<float>(hp) / kMaxHp, 1.0f));
    m_blood->setColor(bloodColour(hp));
}

void UIGaming::showDangerWarning(bool on)
{
    if (!m_dangerous)
        return;
    // Each call starts afresh; without this the Hide of an earlier warning would cut a new one
    // short.
    m_dangerous->stopAllActions();
    if (!on) {
        m_dangerous->setVisible(false);
        return;
    }
    m_dangerous->setVisible(true);
    // The warning goes away by itself after its blinks, so nobody has to call this with false.
    m_dangerous->runAction(
        vx::Sequence::create({vx::Blink::create(kDangerSeconds, kDangerBlinks), vx::Hide::create()}));
}

// Two pictures side by side that wait, slide in, rest and slide out. Without the first there is no
// banner; without the second the first goes alone.
void UIGaming::showBanner(const char* first, const char* second)
{
    vx::Sprite* banner = vx::Sprite::createWithSpriteFrameName(first);
    if (!banner)
        return;
    banner->setPosition(kBannerStart);
    if (vx::Sprite* beside = vx::Sprite::createWithSpriteFrameName(second)) {
        const vx::Size size = banner->getContentSize();
        // Anchored at its left middle, so the second picture starts kBannerGap after the first and
        // is centred on its height. As a child it moves along.
        beside->setAnchorPoint({0, 0.5f});
        beside->setPosition(size.width + kBannerGap, size.height / 2);
        banner->addChild(beside);
    }
    addChild(banner);
    // The last step takes the banner off the layer, so no member has to keep track of it.
    banner->runAction(
        vx::Sequence::create({vx::DelayTime::create(kBannerDelay), vx::MoveTo::create(kBannerMove, kBannerRest),
                              vx::DelayTime::create(kBannerHold), vx::MoveTo::create(kBannerMove, kBannerEnd),
                              RemoveSelfAndClean::create()}));
}

void UIGaming::showStageStartTips() { showBanner("zi_ls.png", "zi_go.png"); }

void UIGaming::showStageClearTips()
{
    // The panel stays once made, so a second call does nothing.
    if (m_clearPanel)
        return;
    m_clearPanel = vx::Node::create();
    if (!m_clearPanel)
        return;
    const vx::Size window = vx::Director::shared().getWinSize();
    m_clearPanel->setName("stageClear");
    // Lets the panel's opacity reach its children; without it the band and words would stand at
    // full strength from the first frame rather than fade in.
    m_clearPanel->setCascadeOpacityEnabled(true);
    if (vx::LayerColor* band = vx::LayerColor::create({0, 0, 0, 255}, window.width, kClearBandHeight)) {
        band->setPosition(0, kClearBandY);
        band->setOpacity(kClearBandOpacity);
        m_clearPanel->addChild(band);
    }
    vx::Sprite* you = vx::Sprite::createWithSpriteFrameName("ZI_You.png");
    vx::Sprite* win = vx::Sprite::createWithSpriteFrameName("ZI_win.png");
    const float youWidth = you ? you->getContentSize().width : 0;
    const float winWidth = win ? win->getContentSize().width : 0;
    // Centres both words with their gap: widths of 100 and 80 in a window 480 wide start at half
    // of 300 less the gap. A missing picture counts as 0 wide.
    float x = (window.width - youWidth - kBannerGap - winWidth) / 2;
    for (vx::Sprite* word : {you, win}) {
        if (!word)
            continue;
        word->setAnchorPoint({0, 0.5f});
        word->setPosition(x, kClearWordsY);
        x += word->getContentSize().width + kBannerGap;
        m_clearPanel->addChild(word);
    }
    HudText::addCentred(*m_clearPanel, kClearText, {window.width / 2, kClearLineY}, kClearLineScale);
    // Grows from the middle of the screen as it fades in.
    m_clearPanel->setContentSize(window);
    // A plain node has no size, so the window's size set above is what gives this anchor a middle
    // to scale about. Placed at the window's centre, the panel still lets its children use window
    // coordinates.
    m_clearPanel->setAnchorPoint({0.5f, 0.5f});
    m_clearPanel->setPosition(window.width / 2, window.height / 2);
    m_clearPanel->setOpacity(0);
    m_clearPanel->setScale(kClearPop);
    addChild(m_clearPanel, kClearZ);
    // Fade and scaling run side by side over the same time.
    m_clearPanel->runAction(vx::FadeIn::create(kClearFadeIn));
    m_clearPanel->runAction(vx::ScaleTo::create(kClearFadeIn, 1));
    hideBossBar();
}

// ---- the boss -----------------------------------------------------------------

void UIGaming::showBossBar(const std::string& name, const std::vector<BossBar::Form>& forms)
{
    if (m_bossBar)
        m_bossBar->showFight(name, forms);
    if (!m_bossName)
        return;
    m_bossName->setString(HudText::drawable(name));
    // Stops an earlier flash, whose Hide would otherwise take the new name away too soon. The name
    // goes after its blinks, while the bar stays until hideBossBar().
    m_bossName->stopAllActions();
    m_bossName->setVisible(true);
    m_bossName->runAction(vx::Sequence::create({vx::Blink::create(kDangerSeconds, kDangerBlinks), vx::Hide::create()}));
}

void UIGaming::setBossProgress(int hpLeft, int form, int phase)
{
    // Progress reported while no fight is showing is dropped.
    if (m_bossBar && m_bossBar->isShowing())
        m_bossBar->setProgress(hpLeft, form, phase);
}

void UIGaming::hideBossBar()
{
    if (m_bossBar)
        m_bossBar->hideFight();
    if (m_bossName) {
        m_bossName->stopAllActions();
        m_bossName->setVisible(false);
    }
}

// ---- carried damage -----------------------------------------------------------

std::string UIGaming::carriedDamageText(int hp)
{
    // Empty text for a full hull is the sign to showCarriedDamage() that there is nothing to tell.
    if (hp >= kMaxHp)
        return "";
    char text[48];
    // A negative hp is written as 0. The words take 21 characters, so two numbers of ten digits
    // and the slash still fit the buffer.
    std::snprintf(text, sizeof text, "DAMAGE CARRIED: HULL %d/%d", std::max(0, hp), kMaxHp);
    return text;
}

void UIGaming::showCarriedDamage(int hp)
{
    const std::string text = carriedDamageText(hp);
    if (text.empty())
        return;
    // The label is made the first time there is damage to tell of and used again afterwards.
    if (!m_carried) {
        m_carried = HudText::addCentred(*this, text, kCarriedAt);
        if (!m_carried)
            return;
        m_carried->setColor(kBloodMiddle);
    }
    m_carried->setString(HudText::drawable(text));
    m_carried->stopAllActions();
    m_carried->setVisible(true);
    // An earlier run ended faded out and hidden, so both are undone before the text shows again.
    m_carried->setOpacity(255);
    m_carried->runAction(vx::Sequence::create(
        {vx::DelayTime::create(kCarriedHold), vx::FadeOut::create(kCarriedFade), vx::Hide::create()}));
    // The bar it speaks of blinks with it, and is left shown.
    if (m_blood)
        m_blood->runAction(vx::Blink::create(kCarriedHold, kCarriedBarBlinks));
}

// ---- see-through zones --------------------------------------------------------

void UIGaming::findCoveredZones(bool covered[]) const
{
    // Entries are only ever turned on here, so the caller hands in an array of false. Without a
    // stage it stays that way.
    const StageScene* stage = StageScene::current();
    if (!stage)
        return;
    // Marks each zone the box touches. Enemies leave out the boss bar, so a boss flying behind its
    // own bar does not dim it.
    auto cover = [&](const vx::Rect& box, bool enemy = false) {
        for (int z = 0; z < kZoneCount; ++z)
            if (!enemy || z != kZoneBossBar)
                covered[z] = covered[z] || m_zones[z].area.intersectsRect(box);
    };
    if (const Fighter* fighter = stage->getPlayer(); fighter && !fighter->isDead())
        cover(fighter->getBoundingBox());
    if (const ObjectLayer* objects = stage->getObjectLayer())
        for (const Airframe* enemy : objects->getEnemies())
            if (!enemy->isDead())
                cover(enemy->getBoundingBox(), true);
    const vx::SpriteBatchNode* bullets = stage->getBulletBatch();
    if (!bullets)
        return;
    // Most bullets are between the zones: two comparisons pass them by.
    float below = 0;
    // The quiet band starts above the higher skill button and ends below the lower of the two
    // upper zones. With button tops at 90, a pad of 6 and upper zones from 700 and 650, bullets
    // between 96 and 644 are skipped.
    for (int z : {kZoneSkill1, kZoneSkill2})
        below = std::max(below, m_zones[z].area.getMaxY() + kBulletPad);
    const float above = std::min(m_zones[kZoneTop].area.getMinY(), m_zones[kZoneBossBar].area.getMinY()) - kBulletPad;
    // Past the holes deaths left, without closing them up: getChildren()
    // would move every later bullet and drop what the batch keeps of it.
    bullets->forEachChild([&](const vx::Node* child) {
        // The player's own shots lie below z 0 and fly up through the band all the time.
        if (child->getZOrder() < 0 || !child->isVisible())
            return;
        // A bullet counts as a square of kBulletPad to each side of its position, whatever its
        // picture's size.
        const vx::Point p = child->getPosition();
        if (p.y > below && p.y < above)
            return;
        cover({p.x - kBulletPad, p.y - kBulletPad, 2 * kBulletPad, 2 * kBulletPad});
    });
}

void UIGaming::update(float dt)
{
    // While paused the zones keep the level they have.
    if (isGamePaused())
        return;
    bool covered[kZoneCount] = {};
    findCoveredZones(covered);
    // A whole fade takes kSeeThroughFade seconds: down to 0.4 in 0.2 seconds, a frame of 0.1 moves
    // the level by 0.3.
    const float step = dt * (1 - kSeeThrough) / kSeeThroughFade;
    for (int z = 0; z < kZoneCount; ++z) {
        Zone& zone = m_zones[z];
        const float target = covered[z] ? kSeeThrough : 1.0f;
        // The exact comparison works because the step below is cut off at the target itself, so
        // the level lands on it and the nodes are then left alone.
        if (zone.level == target)
            continue;
        zone.level = target < zone.level ? std::max(target, zone.level - step) : std::min(target, zone.level + step);
        // Adding 0.5 rounds to the nearest: 255 at level 0.5 gives 128.
        for (const Faded& faded : zone.nodes)
            faded.node->setOpacity(static_cast<uint8_t>(static_cast<float>(faded.opacity) * zone.level + 0.5f));
    }
}

// ---- skills and cool-downs ----------------------------------------------------

void UIGaming::freezeCDT(bool freeze)
{
    for (vx::ProgressTimer* timer : {m_skill1Timer.get(), m_skill2Timer.get()}) {
        if (!timer)
            continue;
        // Pausing holds the sweep together with the callback at its end, so no cool-down runs out
        // while frozen. Only a timer that is on stage is resumed.
        if (freeze)
            timer->pauseSchedulerAndActions();
        else if (timer->isRunning())
            timer->resumeSchedulerAndActions();
    }
}

// Turns touch off and runs the sweep; the end of the sweep calls reset, which decides whether the
// button takes touches again. The member pointer lets both skills share this.
void UIGaming::startCoolDown(vx::ui::Button* button, vx::ProgressTimer* timer, float seconds, void (UIGaming::*reset)())
{
    if (button)
        button->setTouchEnabled(false);
    if (!timer)
        return;
    // Drops an earlier sweep with its callback, which could otherwise free the button before the
    // new time is up.
    timer->stopAllActions();
    timer->setPercentage(kSweepStartPercent);
    timer->runAction(vx::Sequence::create({vx::ProgressTo::create(seconds, kSweepEndPercent),
                                           vx::CallFunc::create([this, reset] { (this->*reset)(); })}));
}

void UIGaming::onSkill1BtnPressed(vx::Ref*)
{
    // The skill is used before the cool-down starts: a setSkill1Count() made during this call
    // could turn touch on again, and startCoolDown() then turns it off.
    if (StageScene* stage = StageScene::current())
        stage->useSkill1(true);
    startCoolDown(m_skill1Btn, m_skill1Timer, kSkill1CoolDown, &UIGaming::resetSkill1Btn);
}

void UIGaming::onSkill2BtnPressed(vx::Ref*)
{
    if (StageScene* stage = StageScene::current())
        stage->useSkill2(true);
    startCoolDown(m_skill2Btn, m_skill2Timer, kSkill2CoolDown, &UIGaming::resetSkill2Btn);
}

// The button takes touches again only if the player still holds the item; with a count of 0 it
// stays off.
void UIGaming::resetSkillBtn(vx::ui::Button* button, vx::ProgressTimer* timer, int item)
{
    if (timer)
        timer->setPercentage(0);
    if (button)
        button->setTouchEnabled(PlayerDatas::shared()->getItemCount(item) > 0);
}

void UIGaming::resetSkill1Btn() { resetSkillBtn(m_skill1Btn, m_skill1Timer, kItemBomb); }

void UIGaming::resetSkill2Btn() { resetSkillBtn(m_skill2Btn, m_skill2Timer, kItemShield); }

// ---- pause and shortcuts ------------------------------------------------------

void UIGaming::onPauseBtnPressed(vx::Ref*)
{
    // The panel shows even when there is no stage to pause.
    if (m_pauseLayer)
        m_pauseLayer->setVisible(true);
    if (StageScene* stage = StageScene::current())
        stage->gamePause();
    JniMethods::showAD(kAdOnPause);
}

// Read from the stage each time, with no flag to keep in step: paused means the pause target
// exists but is not running. Without a stage or target the answer is no.
bool UIGaming::isGamePaused() const
{
    const StageScene* stage = StageScene::current();
    const vx::Node* target = stage ? stage->getPauseTarget() : nullptr;
    return target && !target->isRunning();
}

bool UIGaming::skillButtonAccepts(int skill) const
{
    // Any value other than kSkillBomb means the second button, here and in pressSkillButton().
    return acceptsTouch(skill == kSkillBomb ? m_skill1Btn.get() : m_skill2Btn.get());
}

// Presses without any test of its own, so the caller asks skillButtonAccepts() first; otherwise a
// skill could be used during its cool-down.
void UIGaming::pressSkillButton(int skill)
{
    if (skill == kSkillBomb)
        onSkill1BtnPressed(m_skill1Btn.get());
    else
        onSkill2BtnPressed(m_skill2Btn.get());
}

// Holds keys to the conditions of a touch: on stage, touch enabled, and the button and its parents
// visible.
bool UIGaming::acceptsTouch(const vx::ui::Widget* button) const
{
    return isRunning() && button && button->isTouchEnabled() && vx::ui::isVisibleInTree(button);
}

void UIGaming::togglePause()
{
    if (!isGamePaused()) {
        // If the pause button cannot be pressed just now, the key does nothing either.
        if (acceptsTouch(m_pauseBtn))
            onPauseBtnPressed(m_pauseBtn);
        return;
    }
    // Resuming from the keyboard is the pause panel's continue, and like it
    // refused once the panel is leaving (restart or the main menu pressed).
    if (auto* panel = dynamic_cast<UIPause*>(m_pauseLayer.get())) {
        if (acceptsTouch(panel->getContinueButton()))
            panel->onContinueBtnPressed(panel->getContinueButton());
        return;
    }
    // For a pause layer of another type there is no continue button to press, so it is hidden and
    // the stage resumed from here.
    if (m_pauseLayer)
        m_pauseLayer->setVisible(false);
    if (StageScene* stage = StageScene::current())
        stage->gameResume();
}

void UIGaming::onKeyDown(const std::string& key)
{
    const KeyBindings& bindings = GameWorld::currentOptions().keys;
    // Escape and the pause key work both ways, while Enter only resumes, so in play it is still
    // free to be a skill key.
    if (key == "escape" || bindings.is(KeyAction::Pause, key) || (key == "return" && isGamePaused())) {
        togglePause();
        return;
    }
    // No skill is used from the keyboard while the stage stands still.
    if (isGamePaused())
        return;
    // The test of the button makes a key wait for the cool-down and the item count just as a touch
    // does.
    if (bindings.is(KeyAction::Skill1, key) && acceptsTouch(m_skill1Btn))
        onSkill1BtnPressed(m_skill1Btn);
    else if (bindings.is(KeyAction::Skill2, key) && acceptsTouch(m_skill2Btn))
        onSkill2BtnPressed(m_skill2Btn);
}
