/*
 * Sets up a choice screen in two stages: initChoice() builds the parts the screen keeps, then
 * takeDetails() and putOnShared() attach the shared ones, with the preview's bullet layer lent on
 * showing and given back on exit or destruction.
 */
#include "UIChoiceScreen.hpp"

#include "GameWorld.hpp"
#include "UIChoicePlaneDetailInfo.hpp"
#include "UITitle.hpp"

UIChoiceScreen::~UIChoiceScreen()
{
    if (m_preview)
        m_preview->giveBackBulletLayer();
}

bool UIChoiceScreen::initChoice(const char* layoutFile, float wanderCentre, float wanderHalf, float wanderSpeed)
{
    if (!UIBLayer::init())
        return false;
    loadWidgetLayout(layoutFile);
    m_preview = PreviewBox::create(wanderCentre, wanderHalf, wanderSpeed);
    if (!m_preview)
        return false;
    m_preview->attachTo(requireWidget("activeArea"));
    m_lock = requireWidget("lock");
    return true;
}

void UIChoiceScreen::onExit()
{
    // The stage that may follow draws its bullets in its own layer.
    if (m_preview)
        m_preview->giveBackBulletLayer();
    UIBLayer::onExit();
}

UIChoicePlaneDetailInfo* UIChoiceScreen::takeDetails()
{
    m_details = GameWorld::shared()->createPlaneDetailInfo();
    return m_details.get();
}

// Needs a successful initChoice(), as the preview is used unchecked, and takeDetails() beforehand,
// or no details panel is added.
void UIChoiceScreen::putOnShared(vx::ObjectSelector back, vx::ObjectSelector next, int titleIndex)
{
    if (m_details)
        addChild(m_details);
    m_title = UITitle::putOn(this, back, next, titleIndex);
    m_preview->lendBulletLayer();
    if (m_lock)
        m_lock->setVisible(false);
}
