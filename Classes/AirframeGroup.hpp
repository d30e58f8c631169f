#pragma once
// An invisible marker on the map that, when the camera passes it, activates
// the enemies linked to it, may hold the camera (a battle line, kept by the
// stage) and may end the stage.
#include "AirframeGroupData.hpp"
#include "IActivateProtocol.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/scene/Node.hpp"

class AirframeGroup : public vx::Node, public IActivateProtocol {
public:
    static AirframeGroup* create(AirframeGroupData* data);

    bool init() override { return vx::Node::init(); }
    bool init(AirframeGroupData* data) { return init() && initWithData(data); }

    void onActivate() override;
    void onClose() override {}
    bool activateDecision(int cameraPosition) override;
    virtual bool isAllNodeDied();
    virtual float getActivateTime() const { return m_activateTime; }
    virtual void setActivateTime(float t) { m_activateTime = t; }
    virtual bool initWithData(AirframeGroupData* data);
    virtual void activateHandle();

    AirframeGroupData* getData() const { return m_data.get(); }
    bool isStageOver() const { return m_stageOver; }

private:
    vx::RefPtr<AirframeGroupData> m_data;
    float m_activateTime = 0;
    bool m_stageOver = false;
};
