#include "engine/scene/ActionManager.hpp"

#include <algorithm>

#include "engine/scene/Action.hpp"
#include "engine/scene/Node.hpp"

namespace vx {

ActionManager& ActionManager::shared()
{
    static ActionManager manager;
    return manager;
}

void ActionManager::addTarget(Node* target)
{
    if (target->actionSlot() >= 0)
        return;
    target->setActionSlot(static_cast<int>(m_targets.size()));
    m_targets.push_back(target);
}

void ActionManager::dropSlot(size_t slot)
{
    m_targets[slot]->setActionSlot(-1);
    m_targets[slot] = nullptr;
    ++m_holes;
}

void ActionManager::removeTarget(Node* target)
{
    const int slot = target->actionSlot();
    if (slot < 0)
        return;
    dropSlot(static_cast<size_t>(slot));
    // Compacting on every removal made freeing n nodes O(n^2); holes are
    // cheap to skip, so compact only once they are half the list.
    if (!m_inTick && m_holes * 2 > m_targets.size())
        compact();
}

size_t ActionManager::targetCount() const
{
    return static_cast<size_t>(std::count_if(m_targets.begin(), m_targets.end(), [](Node* n) { return n != nullptr; }));
}

void ActionManager::compact()
{
    m_holes = 0;
    size_t out = 0;
    for (Node* n : m_targets) {
        if (!n)
            continue;
        n->setActionSlot(static_cast<int>(out));
        m_targets[out++] = n;
    }
    m_targets.resize(out);
}

void ActionManager::update(float dt)
{
    m_inTick = true;
    ++m_tick;
    const size_t count = m_targets.size();
    for (size_t i = 0; i < count; ++i) {
        Node* target = m_targets[i];
        if (!target || target->areActionsPaused())
            continue;
        // Hold the node: an action's callback may remove its last owner.
        RefPtr<Node> keep(target);
        auto& actions = target->runningActions();
        for (size_t k = 0; k < actions.size(); ++k) {
            RefPtr<Action> action = actions[k];
            if (!action || action->firstTick() > m_tick)
                continue;
            action->step(dt);
            if (action->isDone() && k < actions.size() && actions[k] == action) {
                // Still in its slot unless a callback stopped it already.
                actions[k] = nullptr;
                action->stop();
            }
            // A callback paused the node (its layer exited): the rest waits.
            if (target->areActionsPaused())
                break;
        }
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty() && m_targets[i] == target)
            dropSlot(i);
    }
    m_inTick = false;
    if (m_holes > 0)
        compact();
}

} // namespace vx
