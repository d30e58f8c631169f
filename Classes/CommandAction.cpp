/*
 * Wraps a CommandProgress in a reference-counted action and recycles such actions. An action is
 * obtained, bound by initWithTarget(), stepped by update() until isDone(), then handed to
 * recycle(), which wipes it. The arithmetic stays in CommandProgress; the methods here decide
 * whether its result reaches the bound owner or NoOwner.
 */
#include "CommandAction.hpp"

#include "Bullet.hpp"
#include "BulletEmitter.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/RecycleList.hpp"

namespace {

// What an unbound action applies its progress to: nothing.
struct NoOwner {
    void setValue(int, float) {}
};

// A free list of recycled actions; obtain() takes, recycle() gives back.
template <class Action>
vx::RecycleList<vx::RefPtr<Action>>& freeList()
{
    // Each action type gets its own static list, so bullet and emitter actions never mix.
    static vx::RecycleList<vx::RefPtr<Action>> list;
    return list;
}

template <class Action>
vx::RefPtr<Action> obtainFrom()
{
    return freeList<Action>().take([] { return vx::RefPtr<Action>(Action::create()); });
}

} // namespace

template <class Owner, class Command>
void CommandActionBase<Owner, Command>::initWithTarget(Owner* owner, Command* command)
{
    // If execution continues past the assertion, a null command leaves the action unchanged, while
    // a null owner still lets it take the command's duration and run out.
    if (!owner || !command) {
        VX_ASSERT(false, "target or cmd is null!");
        if (!command)
            return;
    }
    m_bindObject = owner;
    if (owner)
        m_progress.start(*owner, *command);
    else
        m_progress.startUnbound(*command);
}

template <class Owner, class Command>
void CommandActionBase<Owner, Command>::update(float dt)
{
    if (m_bindObject) {
        // From a start value of 10 with a delta of 6 over 2 s, a first dt of 0.5 gives t = 0.25
        // and sets 11.5; past 2 s t stays at 1 and sets 16.
        m_progress.step(*m_bindObject, dt);
        return;
    }
    // Unbound: the clock and the range check run, nothing is applied.
    NoOwner nobody;
    m_progress.step(nobody, dt);
}

template <class Owner, class Command>
void CommandActionBase<Owner, Command>::updateAction(float t)
{
    // Leaves the clock alone, so isDone() does not change.
    if (m_bindObject) {
        m_progress.apply(*m_bindObject, t);
        return;
    }
    NoOwner nobody;
    m_progress.apply(nobody, t);
}

template <class Owner, class Command>
void CommandActionBase<Owner, Command>::clearState()
{
    m_bindObject = nullptr;
    // Duration and elapsed are both 0 now, so isDone() is true until the next start.
    m_progress = CommandProgress();
}

// The template bodies are in this source file, so another owner and command pair needs its own
// line here to link.
template class CommandActionBase<Bullet, BulletEventCommand>;
template class CommandActionBase<BulletEmitter, EmitterEventCommand>;

BulletCommandAction* BulletCommandAction::create() { return vx::createAutoreleased<BulletCommandAction>(); }
vx::RefPtr<BulletCommandAction> BulletCommandAction::obtain() { return obtainFrom<BulletCommandAction>(); }
void BulletCommandAction::recycle(BulletCommandAction* action)
{
    if (!action)
        return;
    // Cleared before listing, so an idle action keeps no pointer to an owner that may be gone.
    action->clearState();
    freeList<BulletCommandAction>().give(vx::RefPtr<BulletCommandAction>(action));
}
void BulletCommandAction::purgeFreeList() { freeList<BulletCommandAction>().purge(); }
size_t BulletCommandAction::freeListSize() { return freeList<BulletCommandAction>().size(); }

EmitterCommandAction* EmitterCommandAction::create() { return vx::createAutoreleased<EmitterCommandAction>(); }
vx::RefPtr<EmitterCommandAction> EmitterCommandAction::obtain() { return obtainFrom<EmitterCommandAction>(); }
void EmitterCommandAction::recycle(EmitterCommandAction* action)
{
    if (!action)
        return;
    action->clearState();
    freeList<EmitterCommandAction>().give(vx::RefPtr<EmitterCommandAction>(action));
}
void EmitterCommandAction::purgeFreeList() { freeList<EmitterCommandAction>().purge(); }
size_t EmitterCommandAction::freeListSize() { return freeList<EmitterCommandAction>().size(); }
