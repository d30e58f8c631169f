#include "BulletModel.hpp"

#include <algorithm>
#include <cmath>

#include "EventMachinery.hpp"

BulletModel* BulletModel::create() { return vx::createAutoreleased<BulletModel>(); }

bool BulletModel::init() { return true; }

namespace {

// The fixed step of play: bounds in frames.
constexpr double kFramesPerSecond = 60;

// Steps a command lasting `duration` runs, its first included (it is
// stepped in the frame it starts, and ends once its clock, a sum of steps
// that may fall short of the duration by a few ulps, reaches it); zero
// when it may never end.
double stepsOf(float duration)
{
    if (std::isnan(duration))
        return 0;
    if (duration <= 0)
        return 1;
    return std::ceil(double(duration) * kFramesPerSecond) + 1;
}

// The fewest frames between two firings of a looping event.
double gapOf(const BulletEvent& event)
{
    // "Before T" holds again in the next frame, whatever T becomes.
    if (event.getDurationConditionOperator() == bullet_events::kCompareLess)
        return 1;
    const double increment = double(event.getLoopIncrement()) - 2 * double(bullet_events::kTimeEpsilon);
    return std::max(1.0, std::floor(increment * kFramesPerSecond));
}

} // namespace

bool BulletScriptNeeds::fits() const
{
    return !unbounded && shells <= bullet_script::kMaxShells && commands <= bullet_script::kMaxCommands;
}

std::string BulletScriptNeeds::describe() const
{
    if (unbounded)
        return "a looping event's command never ends, so its commands pile up without bound";
    return std::to_string(shells) + " events (at most " + std::to_string(bullet_script::kMaxShells) + ") and " +
           std::to_string(commands) + " commands running at once (at most " +
           std::to_string(bullet_script::kMaxCommands) + ")";
}

BulletScriptNeeds bullet_script::needsOf(const BulletModel& model)
{
    BulletScriptNeeds needs;
    // Counted in doubles, so that no count overflows before it is judged.
    double commands = 0;
    for (const auto& event : model.getBulletEvents()) {
        ++needs.shells;
        if (!event)
            continue;
        for (const auto& command : event->getCommands()) {
            if (!command)
                continue;
            if (!event->getLoop()) {
                ++commands;
                continue;
            }
            const double steps = stepsOf(command->getDuration());
            if (steps == 0) {
                needs.unbounded = true;
                continue;
            }
            commands += std::floor(steps / gapOf(*event)) + 1;
        }
    }
    constexpr double kCap = 1e9;
    needs.commands = static_cast<size_t>(std::min(commands, kCap));
    return needs;
}
