#pragma once
// The run-time state of one scripted event for one owner (a bullet or an
// emitter).
//
// Ownership: a shell retains its event; shells are recycled through a free
// list (obtain / recycle), so a warm game fires events without allocating.
// Bullets keep theirs as values (BulletShell), not as shells.
#include <cstddef>

#include "BulletEvent.hpp"
#include "EmitterEvent.hpp"
#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"

class EventShell : public vx::Ref {
public:
    static EventShell* create();
    static EventShell* createWithBulletEvent(BulletEvent* event);
    static EventShell* createWithEmitterEvent(EmitterEvent* event);
    // From the free list when it has one: what owners use during play.
    static vx::RefPtr<EventShell> obtainForBulletEvent(BulletEvent* event);
    static vx::RefPtr<EventShell> obtainForEmitterEvent(EmitterEvent* event);
    // Drops the shell's event and keeps the shell for a later obtain.
    static void recycle(EventShell* shell);
    static void purgeFreeList();
    static size_t freeListSize();

    bool init() { return true; }

    vx::Ref* getEvent() const { return m_event.get(); }
    BulletEvent* getBulletEvent() const { return m_bulletEvent; }
    EmitterEvent* getEmitterEvent() const { return m_emitterEvent; }
    void setEvent(BulletEvent* event);
    void setEvent(EmitterEvent* event);
    float getDurationCondition() const { return m_durationCondition; }
    void setDurationCondition(float t) { m_durationCondition = t; }
    float getLoopIncrement() const { return m_loopIncrement; }
    void setLoopIncrement(float increment) { m_loopIncrement = increment; }
    bool getLoop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    int getLoopCount() const { return m_loopCount; }
    void setLoopCount(int count) { m_loopCount = count; }
    int getOperatorType() const { return m_operatorType; }
    void setOperatorType(int op) { m_operatorType = op; }
    bool getDontUse() const { return m_dontUse; }
    void setDontUse(bool dontUse) { m_dontUse = dontUse; }

    // The event's value condition, copied when the event is set (models do
    // not change during play) so the per-frame test reads the shell only.
    int getConditionDataType() const { return m_conditionDataType; }
    int getConditionOperator() const { return m_conditionOperator; }
    int getConditionValueType() const { return m_conditionValueType; }
    float getConditionValue() const { return m_conditionValue; }

private:
    template <class Event>
    void copyFrom(Event* event);

    vx::RefPtr<vx::Ref> m_event;
    BulletEvent* m_bulletEvent = nullptr;   // m_event, typed (weak)
    EmitterEvent* m_emitterEvent = nullptr; // m_event, typed (weak)
    float m_durationCondition = 0;
    float m_loopIncrement = 0;
    bool m_loop = false;
    int m_loopCount = 0;
    int m_operatorType = 0;
    bool m_dontUse = false;
    int m_conditionDataType = 0;
    int m_conditionOperator = 0;
    int m_conditionValueType = 0;
    float m_conditionValue = 0;
};

// A bullet's state of one event of its model, as a value in the bullet's
// own room (8 bytes, not an object): what its flight changes, the next
// trigger time and the firings. The rest is the event's, read from it
// (BulletShellView): models do not change during play, and the bullets of
// a pattern share its events' few lines.
class BulletShell {
public:
    void start(const BulletEvent* event)
    {
        m_durationCondition = event ? event->getDurationConditionValue() : 0;
        m_loopCount = 0;
    }
    float getDurationCondition() const { return m_durationCondition; }
    void setDurationCondition(float t) { m_durationCondition = t; }
    int getLoopCount() const { return m_loopCount; }
    void setLoopCount(int count) { m_loopCount = count; }

private:
    float m_durationCondition = 0;
    int m_loopCount = 0;
};

// A bullet's shell with its event, as the event machinery reads a shell. A
// missing event reads as zeros, as an EventShell of no event does.
class BulletShellView {
public:
    BulletShellView(BulletShell& shell, const BulletEvent* event) : m_shell(&shell), m_event(event) {}
    float getDurationCondition() const { return m_shell->getDurationCondition(); }
    void setDurationCondition(float t) { m_shell->setDurationCondition(t); }
    int getLoopCount() const { return m_shell->getLoopCount(); }
    void setLoopCount(int count) { m_shell->setLoopCount(count); }
    bool getLoop() const { return m_event && m_event->getLoop(); }
    float getLoopIncrement() const { return m_event ? m_event->getLoopIncrement() : 0; }
    int getOperatorType() const { return m_event ? m_event->getDurationConditionOperator() : 0; }
    int getConditionDataType() const { return m_event ? m_event->getConditionDataType() : 0; }
    int getConditionOperator() const { return m_event ? m_event->getConditionOperator() : 0; }
    int getConditionValueType() const { return m_event ? m_event->getConditionValueType() : 0; }
    float getConditionValue() const { return m_event ? m_event->getConditionValue() : 0; }

private:
    BulletShell* m_shell;
    const BulletEvent* m_event;
};
