#include "CommandAction.hpp"

#include "Bullet.hpp"
#include "BulletEmitter.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/RecycleList.hpp"

namespace {

constexpr int kOperatorMinus = 0;
constexpr int kOperatorPlus = 1;

float targetOf(int op, float start, float value)
{
    if (op == kOperatorMinus)
        return start - value;
    if (op == kOperatorPlus)
        return start + value;
    return value;
}

// A free list of recycled actions; obtain() takes, recycle() gives back.
template <class Action>
vx::RecycleList<vx::RefPtr<Action>>& freeList()
{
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
    if (!owner || !command) {
        VX_ASSERT(false, "target or cmd is null!");
        if (!command)
            return;
    }
    m_bindObject = owner;
    m_duration = command->getDuration();
    m_excuteType = command->getMethodType();
    m_dataType = command->getDataType();
    m_elapsed = 0;
    if (!owner)
        return;
    m_startValue = owner->getValue(m_dataType);
    const float value = owner->parseValue(command->getValueType(), command->getValue());
    m_delta = targetOf(command->getOperator(), m_startValue, value) - m_startValue;
}

template <class Owner, class Command>
void CommandActionBase<Owner, Command>::update(float dt)
{
    m_elapsed += dt;
    float t = m_elapsed / m_duration;
    if (t > 1)
        t = 1;
    updateAction(t);
}

template <class Owner, class Command>
void CommandActionBase<Owner, Command>::updateAction(float t)
{
    if (!(t >= 0 && t <= 1))
        VX_ASSERT(false, "error!");
    if (m_bindObject)
        m_bindObject->setValue(m_dataType, m_startValue + t * m_delta);
}

template <class Owner, class Command>
void CommandActionBase<Owner, Command>::clearState()
{
    m_bindObject = nullptr;
    m_excuteType = 0;
    m_duration = 0;
    m_elapsed = 0;
    m_startValue = 0;
    m_delta = 0;
    m_dataType = 0;
}

template class CommandActionBase<Bullet, BulletEventCommand>;
template class CommandActionBase<BulletEmitter, EmitterEventCommand>;

BulletCommandAction* BulletCommandAction::create() { return vx::createAutoreleased<BulletCommandAction>(); }
vx::RefPtr<BulletCommandAction> BulletCommandAction::obtain() { return obtainFrom<BulletCommandAction>(); }
void BulletCommandAction::recycle(BulletCommandAction* action)
{
    if (!action)
        return;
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
