/*
 * Makes, fills and recycles the shells that track one scripted event for one owner. Obtaining
 * takes a shell from a shared free list or creates one, then setting the event copies its
 * conditions in and restarts the counters; recycling clears the event and gives the shell back.
 */
#include "EventShell.hpp"
#include "engine/base/RecycleList.hpp"

namespace {

vx::RecycleList<vx::RefPtr<EventShell>>& shellFreeList()
{
    static vx::RecycleList<vx::RefPtr<EventShell>> list;
    return list;
}

template <class Event>
vx::RefPtr<EventShell> obtainShell(Event* event)
{
    // The lambda supplies a new shell for when the list has none to give.
    vx::RefPtr<EventShell> shell = shellFreeList().take([] { return vx::RefPtr<EventShell>(EventShell::create()); });
    if (shell)
        shell->setEvent(event);
    return shell;
}

} // namespace

EventShell* EventShell::create() { return vx::createAutoreleased<EventShell>(); }

EventShell* EventShell::createWithBulletEvent(BulletEvent* event)
{
    EventShell* shell = create();
    shell->setEvent(event);
    return shell;
}

EventShell* EventShell::createWithEmitterEvent(EmitterEvent* event)
{
    EventShell* shell = create();
    shell->setEvent(event);
    return shell;
}

vx::RefPtr<EventShell> EventShell::obtainForBulletEvent(BulletEvent* event) { return obtainShell(event); }
vx::RefPtr<EventShell> EventShell::obtainForEmitterEvent(EmitterEvent* event) { return obtainShell(event); }

void EventShell::recycle(EventShell* shell)
{
    if (!shell)
        return;
    // The cast picks one of the two setEvent overloads, as a bare nullptr would be ambiguous.
    // Either one clears both typed pointers and releases the event, so a waiting shell keeps no
    // event alive.
    shell->setEvent(static_cast<BulletEvent*>(nullptr));
    shellFreeList().give(vx::RefPtr<EventShell>(shell));
}

void EventShell::purgeFreeList() { shellFreeList().purge(); }
size_t EventShell::freeListSize() { return shellFreeList().size(); }

template <class Event>
void EventShell::copyFrom(Event* event)
{
    // Reset first on both paths, so a reused shell carries nothing over from its last owner.
    m_dontUse = false;
    m_loopCount = 0;
    if (!event) {
        // With these zeros the time test asks for elapsed < 0 - 0.00001, which no time from 0 up
        // meets.
        m_durationCondition = 0;
        m_operatorType = 0;
        m_loop = false;
        m_loopIncrement = 0;
        m_conditionDataType = 0;
        m_conditionOperator = 0;
        m_conditionValueType = 0;
        m_conditionValue = 0;
        return;
    }
    // A working copy that checkEvent moves on: with time 1 and increment 0.5, a check that passes
    // at 1 sets 1.5 here, while the shared event keeps 1.
    m_durationCondition = event->getDurationConditionValue();
    m_operatorType = event->getDurationConditionOperator();
    m_loop = event->getLoop();
    m_loopIncrement = event->getLoopIncrement();
    m_conditionDataType = event->getConditionDataType();
    m_conditionOperator = event->getConditionOperator();
    m_conditionValueType = event->getConditionValueType();
    m_conditionValue = event->getConditionValue();
}

void EventShell::setEvent(BulletEvent* event)
{
    m_event = event;
    m_bulletEvent = event;
    m_emitterEvent = nullptr;
    copyFrom(event);
}

void EventShell::setEvent(EmitterEvent* event)
{
    m_event = event;
    m_bulletEvent = nullptr;
    m_emitterEvent = event;
    copyFrom(event);
}
