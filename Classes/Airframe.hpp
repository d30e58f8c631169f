#pragma once
// One enemy on the stage: a sprite built from its placement and its type.
// It waits invisible until the stage activates it, then flies and fires;
// it is released when it dies or leaves a wide margin around the screen.
#include <string>

#include "AirframeData.hpp"
#include "AirframeModel.hpp"
#include "IActivateProtocol.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/sprites/Sprite.hpp"

class Airframe : public vx::Sprite, public IActivateProtocol {
public:
    // Released beyond this margin around the screen.
    static constexpr float kReleaseMin = -1024;
    static constexpr float kReleaseMax = 2048;
    // Enemies become due this far before the camera reaches them.
    static constexpr int kActivateLead = 50;

    static Airframe* create(AirframeData* data);
    bool init() override;
    bool init(AirframeData* data) { return init() && initWithData(data); }
    virtual bool initWithData(AirframeData* data);

    bool activateDecision(int cameraPosition) override;
    void onActivate() override;
    void onClose() override;
    virtual void activateHandle();
    virtual void destroy();
    void update(float dt) override;

    bool isDead() const { return m_dead; }
    int getHP() const { return m_HP; }
    void setHP(int hp) { m_HP = hp; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    const std::string& getAirframeName() const { return m_name; }
    AirframeData* getData() const { return m_data.get(); }
    AirframeModel* getModel() const { return m_model.get(); }
    bool isBoss() const { return m_boss; }

protected:
    int m_HP = AirframeData::kDefaultHP;
    float m_speed = 0;
    std::string m_name;
    vx::RefPtr<AirframeData> m_data;
    vx::RefPtr<AirframeModel> m_model;
    bool m_dead = false;
    bool m_boss = false;
    bool m_flying = false;
};
