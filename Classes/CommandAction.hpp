#pragma once
// A running event command: moves one property of its owner (a bullet or an
// emitter) linearly from its value at the start to a target over the
// command's duration. Driven by the owner's per-frame update, not by the
// engine's action manager.
//
// Ownership: the owner's command list retains the action; the action's
// bind object is a weak back-pointer to that owner, cleared when the owner
// drops it. Finished actions go back to a free list (obtain / recycle), so
// firing events during play allocates nothing once the list is warm.
#include <vector>

#include "BulletEventCommand.hpp"
#include "EmitterEventCommand.hpp"
#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"

class Bullet;
class BulletEmitter;

template <class Owner, class Command>
class CommandActionBase : public vx::Ref {
public:
    bool init() { return true; }
    // Starts the command on the owner: start value, target and delta.
    void initWithTarget(Owner* owner, Command* command);
    // Advances by dt and applies the progress.
    void update(float dt);
    bool isDone() const { return m_duration <= m_elapsed; }
    // Applies the progress t in [0, 1].
    void updateAction(float t);

    Owner* getBindObject() const { return m_bindObject; }
    void setBindObject(Owner* owner) { m_bindObject = owner; }
    int getExcuteType() const { return m_excuteType; }
    void setExcuteType(int type) { m_excuteType = type; }
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    float getElapsed() const { return m_elapsed; }
    float getStartValue() const { return m_startValue; }
    float getDelta() const { return m_delta; }
    int getDataType() const { return m_dataType; }

protected:
    void clearState();

    Owner* m_bindObject = nullptr; // weak, see above
    int m_excuteType = 0;
    float m_duration = 0;
    float m_elapsed = 0;
    float m_startValue = 0;
    float m_delta = 0;
    int m_dataType = 0;
};

class BulletCommandAction : public CommandActionBase<Bullet, BulletEventCommand> {
public:
    static BulletCommandAction* create();
    static vx::RefPtr<BulletCommandAction> obtain();
    static void recycle(BulletCommandAction* action);
    static void purgeFreeList();
    static size_t freeListSize();
};

class EmitterCommandAction : public CommandActionBase<BulletEmitter, EmitterEventCommand> {
public:
    static EmitterCommandAction* create();
    static vx::RefPtr<EmitterCommandAction> obtain();
    static void recycle(EmitterCommandAction* action);
    static void purgeFreeList();
    static size_t freeListSize();
};
