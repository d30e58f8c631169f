#include "UIGaming.hpp"

#include "GameWorld.hpp"
#include "JniMethods.hpp"
#include "PlayerDatas.hpp"
#include "RemoveSelfAndClean.hpp"
#include "StageScene.hpp"
#include "UIPause.hpp"
#include "engine/actions/Action.hpp"
#include "engine/sprites/Sprite.hpp"

namespace {

constexpr int kItemBomb = StageScene::kItemBomb;
constexpr int kItemShield = StageScene::kItemShield;

vx::Color3B bloodColour(int hp)
{
    if (hp >= 4)
        return UIGaming::kBloodHigh;
    if (hp >= 2)
        return UIGaming::kBloodMiddle;
    return UIGaming::kBloodLow;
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
    if (m_scoreLabel)
        m_scoreLabel->setRate(kScoreRate);

    m_pauseBtn = dynamic_cast<vx::ui::Button*>(widgetNamed("pause"));
    if (m_pauseBtn) {
        m_pauseBtn->setPressedActionEnabled(true);
        m_pauseBtn->setReleaseHandler(this, vx::objectSelector(&UIGaming::onPauseBtnPressed));
    }
    m_skill1Btn = dynamic_cast<vx::ui::Button*>(widgetNamed("skill1"));
    m_skill2Btn = dynamic_cast<vx::ui::Button*>(widgetNamed("skill2"));
    setUpSkillButton(m_skill1Btn, kSkill1Sweep, vx::objectSelector(&UIGaming::onSkill1BtnPressed), m_skill1Timer,
                     m_skill1CountLabel);
    setUpSkillButton(m_skill2Btn, kSkill2Sweep, vx::objectSelector(&UIGaming::onSkill2BtnPressed), m_skill2Timer,
                     m_skill2CountLabel);

    m_blood = dynamic_cast<vx::ui::ImageView*>(widgetNamed("blood"));
    m_dangerous = dynamic_cast<vx::ui::ImageView*>(widgetNamed("dangerous"));

    m_pauseLayer = GameWorld::shared()->createPauseLayer();
    if (m_pauseLayer) {
        m_pauseLayer->setVisible(false);
        addChild(m_pauseLayer);
    }
    initLayer();
    return true;
}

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
    PlayerDatas::shared()->setGamePass(false);
}

// ---- numbers ------------------------------------------------------------------

void UIGaming::setGoldNumber(int value, bool immediate)
{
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
    m_blood->stopAllActions();
    m_blood->runAction(vx::ScaleTo::create(kBloodSeconds, static_cast<float>(hp) / kMaxHp, 1.0f));
    m_blood->setColor(bloodColour(hp));
}

void UIGaming::showDangerWarning(bool on)
{
    if (!m_dangerous)
        return;
    m_dangerous->stopAllActions();
    if (!on) {
        m_dangerous->setVisible(false);
        return;
    }
    m_dangerous->setVisible(true);
    m_dangerous->runAction(
        vx::Sequence::create({vx::Blink::create(kDangerSeconds, kDangerBlinks), vx::Hide::create()}));
}

void UIGaming::showBanner(const char* first, const char* second)
{
    vx::Sprite* banner = vx::Sprite::createWithSpriteFrameName(first);
    if (!banner)
        return;
    banner->setPosition(kBannerStart);
    if (vx::Sprite* beside = vx::Sprite::createWithSpriteFrameName(second)) {
        const vx::Size size = banner->getContentSize();
        beside->setAnchorPoint({0, 0.5f});
        beside->setPosition(size.width + kBannerGap, size.height / 2);
        banner->addChild(beside);
    }
    addChild(banner);
    banner->runAction(
        vx::Sequence::create({vx::DelayTime::create(kBannerDelay), vx::MoveTo::create(kBannerMove, kBannerRest),
                              vx::DelayTime::create(kBannerHold), vx::MoveTo::create(kBannerMove, kBannerEnd),
                              RemoveSelfAndClean::create()}));
}

void UIGaming::showStageStartTips() { showBanner("zi_ls.png", "zi_go.png"); }

void UIGaming::showStageClearTips() { showBanner("ZI_You.png", "ZI_win.png"); }

// ---- skills and cool-downs ----------------------------------------------------

void UIGaming::freezeCDT(bool freeze)
{
    for (vx::ProgressTimer* timer : {m_skill1Timer.get(), m_skill2Timer.get()}) {
        if (!timer)
            continue;
        if (freeze)
            timer->pauseSchedulerAndActions();
        else if (timer->isRunning())
            timer->resumeSchedulerAndActions();
    }
}

void UIGaming::startCoolDown(vx::ui::Button* button, vx::ProgressTimer* timer, float seconds, void (UIGaming::*reset)())
{
    if (button)
        button->setTouchEnabled(false);
    if (!timer)
        return;
    timer->stopAllActions();
    timer->setPercentage(kSweepStartPercent);
    timer->runAction(vx::Sequence::create({vx::ProgressTo::create(seconds, kSweepEndPercent),
                                           vx::CallFunc::create([this, reset] { (this->*reset)(); })}));
}

void UIGaming::onSkill1BtnPressed(vx::Ref*)
{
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
    if (m_pauseLayer)
        m_pauseLayer->setVisible(true);
    if (StageScene* stage = StageScene::current())
        stage->gamePause();
    JniMethods::showAD(kAdOnPause);
}

bool UIGaming::isGamePaused() const
{
    const StageScene* stage = StageScene::current();
    const vx::Node* target = stage ? stage->getPauseTarget() : nullptr;
    return target && !target->isRunning();
}

bool UIGaming::acceptsTouch(const vx::ui::Widget* button) const
{
    return isRunning() && button && button->isTouchEnabled() && vx::ui::isVisibleInTree(button);
}

void UIGaming::togglePause()
{
    if (!isGamePaused()) {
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
    if (m_pauseLayer)
        m_pauseLayer->setVisible(false);
    if (StageScene* stage = StageScene::current())
        stage->gameResume();
}

void UIGaming::onKeyDown(const std::string& key)
{
    if (key == "escape" || key == "p" || (key == "return" && isGamePaused())) {
        togglePause();
        return;
    }
    if (isGamePaused())
        return;
    if (key == "x" && acceptsTouch(m_skill1Btn))
        onSkill1BtnPressed(m_skill1Btn);
    else if (key == "c" && acceptsTouch(m_skill2Btn))
        onSkill2BtnPressed(m_skill2Btn);
}
