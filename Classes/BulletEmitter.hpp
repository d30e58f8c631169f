/*
 * Declares a node that runs one bullet pattern: it is created idle, started by shoot, and driven
 * by update until its time window ends or stop is called. The settings are working copies that
 * shoot takes from the model and that scripts may alter through numbered access. The same object
 * can be started again, since shoot resets the clock, the shells and the commands.
 */
#pragma once
// The emitter that fires an enemy's pattern volleys.
//
// Ownership: an emitter retains its model, shells and command actions; its
// owner (the enemy it is a child of) is a weak pointer.
#include <cstddef>
#include <vector>

#include "BulletModel.hpp"
#include "CommandAction.hpp"
#include "EventShell.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/scene/Node.hpp"

class Airframe;

class BulletEmitter : public vx::Node {
public:
    // Initial capacities only; the vectors grow past them if a pattern needs more.
    static constexpr size_t kReservedShells = 8;
    static constexpr size_t kReservedCommands = 8;

    static BulletEmitter* create();
    bool init() override;
    void update(float dt) override;

    void shoot(Airframe* owner, BulletModel* model);
    // Freezes the clock and keeps the model and shells, unlike the end of the window, which calls
    // clear. There is no resume: shoot starts from zero.
    void stop() { m_shooting = false; }
    bool isShooting() const { return m_shooting; }
    void clear();
    // One volley of the fan (the name the editor's scripts know it by).
    void emitteBullet();

    float getValue(int dataType) const;
    // Numbers shared with getValue: 1 interval, 2 strip count, 3 direction, 4 range, 5 radius.
    // Other numbers are ignored here and read as 0 there.
    void setValue(int dataType, float value);
    float parseValue(int valueType, float literal) const;
    void initEvents();
    void updateEvent();
    bool checkEvent(EventShell* shell);
    bool checkValue(int dataType, int op, int valueType, float value) const;
    void excuteEvent(EventShell* shell);
    void updateCommandActions(float dt);

    BulletModel* getModel() const { return m_model.get(); }
    // Swaps the model handed to later bullets only; timing, fan settings and shells stay as the
    // last shoot or initEvents left them.
    void setModel(BulletModel* model) { m_model = model; }
    float getStartTime() const { return m_startTime; }
    void setStartTime(float t) { m_startTime = t; }
    float getMaxDuration() const { return m_maxDuration; }
    void setMaxDuration(float d) { m_maxDuration = d; }
    float getShootDirection() const { return m_shootDirection; }
    void setShootDirection(float d) { m_shootDirection = d; }
    float getRadius() const { return m_radius; }
    void setRadius(float r) { m_radius = r; }
    float getRange() const { return m_range; }
    void setRange(float r) { m_range = r; }
    int getStripCount() const { return m_stripCount; }
    void setStripCount(int n) { m_stripCount = n; }
    float getInterval() const { return m_interval; }
    void setInterval(float i) { m_interval = i; }
    int getEmitXType() const { return m_emitXType; }
    void setEmitXType(int t) { m_emitXType = t; }
    int getEmitYType() const { return m_emitYType; }
    void setEmitYType(int t) { m_emitYType = t; }
    bool getDontUse() const { return m_dontUse; }
    void setDontUse(bool d) { m_dontUse = d; }

    float getElapsed() const { return m_elapsed; }
    float getLastElapsed() const { return m_lastElapsed; }
    float getLastShotTime() const { return m_lastShotTime; }
    Airframe* getOwner() const { return m_owner; }
    const std::vector<vx::RefPtr<EventShell>>& getEventShells() const { return m_eventShells; }
    const std::vector<vx::RefPtr<EmitterCommandAction>>& getCommandActions() const { return m_commandActions; }

protected:
    ~BulletEmitter() override;

private:
    void dropShells();
    void dropCommands();
    vx::Point ownerPosition() const;

    vx::RefPtr<BulletModel> m_model;
    float m_startTime = 0;
    float m_maxDuration = 0;
    // Middle of the fan, in clockwise degrees.
    float m_shootDirection = 0;
    float m_radius = 0;
    // Whole width of the fan in degrees, half of it on each side of the direction.
    float m_range = 0;
    int m_stripCount = 0;
    float m_interval = 0;
    int m_emitXType = 0;
    int m_emitYType = 0;
    bool m_dontUse = false;
    float m_elapsed = 0;
    // On the m_elapsed clock; 0 means no volley since shoot.
    float m_lastShotTime = 0;
    Airframe* m_owner = nullptr; // weak: the owner is the emitter's parent
    std::vector<vx::RefPtr<EventShell>> m_eventShells;
    std::vector<vx::RefPtr<EmitterCommandAction>> m_commandActions;
    // Written at the end of update, so events checked during a frame still see the previous
    // frame's time.
    float m_lastElapsed = 0;
    bool m_shooting = false;
};
