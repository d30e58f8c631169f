#include "CommandAction.hpp"

#include "Bullet.hpp"
#include "engine/base/Log.hpp"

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

// A free list of recycled actions; obtain() pops, recycle() pushes.
template <class Action>
std::vector<vx::RefPtr<Action>>& freeList()
{
    static std::vector<vx::RefPtr<Action>> list;
    return list;
}

template <class Action>
vx::RefPtr<Action> obtainFrom()
{
    auto& list = freeList<Action>();
    if (list.empty())
        return vx::RefPtr<Action>(Action::create());
    vx::RefPtr<Action> action = std::move(list.back());
    list.pop_back();
    return action;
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
    freeList<BulletCommandAction>().emplace_back(action);
}
void BulletCommandAction::purgeFreeList() { std::vector<vx::RefPtr<BulletCommandAction>>().swap(freeList<BulletCommandAction>()); }
size_t BulletCommandAction::freeListSize() { return freeList<BulletCommandAction>().size(); }

EmitterCommandAction* EmitterCommandAction::create() { return vx::createAutoreleased<EmitterCommandAction>(); }
vx::RefPtr<EmitterCommandAction> EmitterCommandAction::obtain() { return obtainFrom<EmitterCommandAction>(); }
void EmitterCommandAction::recycle(EmitterCommandAction* action)
{
    if (!action)
        return;
    action->clearState();
    freeList<EmitterCommandAction>().emplace_back(action);
}
void EmitterCommandAction::purgeFreeList() { std::vector<vx::RefPtr<EmitterCommandAction>>().swap(freeList<EmitterCommandAction>()); }
size_t EmitterCommandAction::freeListSize() { return freeList<EmitterCommandAction>().size(); }
