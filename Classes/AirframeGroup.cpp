/*
 * Watches the camera's height and, once activated, wakes the linked objects through the current
 * stage and may then clear it. Links are indices that are looked up again at each use, so the
 * group holds no pointers to its enemies.
 */
#include "AirframeGroup.hpp"

#include "Airframe.hpp"
#include "StageScene.hpp"

AirframeGroup* AirframeGroup::create(AirframeGroupData* data) { return vx::createAutoreleased<AirframeGroup>(data); }

bool AirframeGroup::initWithData(AirframeGroupData* data)
{
    // Later calls use m_data without a test, so a group without data must fail here.
    if (!data)
        return false;
    m_data = data;
    setPosition(data->getPosition());
    setVisible(false);
    // Exactly "1": any other text, " 1" or "2" included, is not a stage end.
    const vx::PlistValue* flag = data->getProperty().find("stageover");
    m_stageOver = flag && flag->isString() && flag->asString() == "1";
    return true;
}

bool AirframeGroup::activateDecision(int cameraPosition)
{
    if (m_data->getDontUse())
        return false;
    // Strictly above: a group at height 300 waits at camera 300 and is due at 301.
    return static_cast<float>(cameraPosition) > getPositionY();
}

void AirframeGroup::onActivate() { activateHandle(); }

void AirframeGroup::activateHandle()
{
    StageScene* stage = StageScene::current();
    if (!stage)
        return;
    for (int link : m_data->getLinks())
        stage->activeObject(link);
    if (m_stageOver)
        stage->stageClear();
}

bool AirframeGroup::isAllNodeDied()
{
    StageScene* stage = StageScene::current();
    if (!stage)
        return true;
    for (int link : m_data->getLinks()) {
        // A link to nothing, or to something that is not an enemy, counts as released.
        auto* airframe = dynamic_cast<Airframe*>(stage->getObject(link));
        if (airframe && !airframe->isReleased())
            return false;
    }
    // Also reached with no links, so an empty group counts as finished.
    return true;
}
