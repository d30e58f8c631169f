#pragma once
// The event machinery shared by bullets and emitters: the same time and value
// conditions and the same command stepping, compiled once per owner type so
// the per-frame path has no virtual dispatch.
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "CommandAction.hpp"
#include "EventShell.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/RefPtr.hpp"

namespace bullet_events {

constexpr int kCompareLess = 0;
constexpr int kCompareEqual = 1;
constexpr int kCompareGreater = 2;

inline bool compare(int op, float a, float b)
{
    switch (op) {
    case kCompareLess: return a < b;
    case kCompareEqual: return a == b;
    case kCompareGreater: return a > b;
    default: return false;
    }
}

// Times within kTimeEpsilon count as equal: float sums of 1/60 s steps drift
// a few ulps from the times they stand for, which would put a time reached
// in a frame into the next one (a loop every 0.5 s firing every 31 frames).
constexpr float kTimeEpsilon = 1e-5f;

inline bool timeConditionHolds(int op, float elapsed, float lastElapsed, float t)
{
    switch (op) {
    case kCompareLess: return elapsed < t - kTimeEpsilon;
    case kCompareEqual:
        return std::fabs(elapsed - t) <= kTimeEpsilon || (lastElapsed < t && elapsed > t) ||
               (lastElapsed == 0 && t == 0);
    case kCompareGreater: return elapsed > t + kTimeEpsilon;
    default: return false;
    }
}

// The earliest owner time at which the shell's time condition can hold
// again, after a check at `elapsed` (a lower bound: owners skip the check
// until then). Owner times only grow, and the check that moves the shell's
// time is the one that ran.
template <class Shell>
float nextCheckTime(const Shell& shell, float elapsed)
{
    constexpr float kNever = std::numeric_limits<float>::infinity();
    if (!shell.getLoop() && shell.getLoopCount() > 0)
        return kNever;
    const float t = shell.getDurationCondition();
    switch (shell.getOperatorType()) {
    case kCompareLess: return 0;
    // Past the time by more than the tolerance, and last frame's time with
    // it: neither closeness nor a crossing can come back.
    case kCompareEqual: return elapsed > t + 2 * kTimeEpsilon ? kNever : t - 2 * kTimeEpsilon;
    case kCompareGreater: return t;
    default: return kNever;
    }
}

template <class Owner>
bool checkValue(const Owner& owner, int dataType, int op, int valueType, float value)
{
    if (dataType == 0)
        return true;
    return compare(op, owner.getValue(dataType), owner.parseValue(valueType, value));
}

// Shell: an EventShell, or a bullet's BulletShellView.
template <class Owner, class Shell>
bool checkEvent(const Owner& owner, Shell* shell)
{
    if (!shell->getLoop() && shell->getLoopCount() > 0)
        return false;
    const float elapsed = owner.getElapsed();
    if (!timeConditionHolds(shell->getOperatorType(), elapsed, owner.getLastElapsed(), shell->getDurationCondition()))
        return false;
    // The next trigger time moves on whether or not the value condition holds.
    shell->setDurationCondition(elapsed + shell->getLoopIncrement());
    return owner.checkValue(shell->getConditionDataType(), shell->getConditionOperator(),
                            shell->getConditionValueType(), shell->getConditionValue());
}

template <class Owner, class Action, class Event>
void excuteEvent(Owner* owner, EventShell* shell, Event* event, std::vector<vx::RefPtr<Action>>& actions)
{
    shell->setLoopCount(shell->getLoopCount() + 1);
    if (!event)
        return;
    for (const auto& command : event->getCommands()) {
        vx::RefPtr<Action> action = Action::obtain();
        action->initWithTarget(owner, command.get());
        actions.push_back(std::move(action));
    }
}

// The same with the commands kept as values in the owner's own list, which
// has room for as many as the owner's events can run at once
// (bullet_script::needsOf); one past that is dropped, and said.
template <class Owner, class Shell, class Event>
void excuteEvent(const Owner& owner, Shell* shell, const Event* event, CommandList& commands)
{
    shell->setLoopCount(shell->getLoopCount() + 1);
    if (!event)
        return;
    for (const auto& command : event->getCommands()) {
        if (!command) {
            VX_ASSERT(false, "target or cmd is null!");
            continue;
        }
        CommandProgress* progress = commands.emplace_back();
        if (!progress) {
            VX_LOG_WARN("bullet events: no room for another running command (%zu run); dropped", commands.size());
            continue;
        }
        progress->start(owner, *command);
    }
}

// Steps every running command in order (a later one on the same property
// wins) and drops the finished ones, keeping the order of the rest.
template <class Owner>
void updateCommands(Owner& owner, CommandList& commands, float dt)
{
    size_t i = 0;
    while (i < commands.size()) {
        commands[i].step(owner, dt);
        if (commands[i].isDone())
            commands.erase(i);
        else
            ++i;
    }
}

template <class Action>
void updateCommandActions(std::vector<vx::RefPtr<Action>>& actions, float dt)
{
    size_t i = 0;
    while (i < actions.size()) {
        Action* action = actions[i].get();
        action->update(dt);
        if (!action->isDone()) {
            ++i;
            continue;
        }
        vx::RefPtr<Action> done = std::move(actions[i]);
        actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(i));
        Action::recycle(done.get());
    }
}

template <class Action>
void dropCommandActions(std::vector<vx::RefPtr<Action>>& actions)
{
    for (auto& action : actions)
        Action::recycle(action.get());
    actions.clear();
}

inline void dropShells(std::vector<vx::RefPtr<EventShell>>& shells)
{
    for (auto& shell : shells)
        EventShell::recycle(shell.get());
    shells.clear();
}

} // namespace bullet_events
