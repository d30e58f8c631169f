/*
 * Groups the conditions and commands of one script with its timing and flags. It is a plain
 * container: the setters store what they get, and nothing here tests a condition or counts a
 * cycle. Both lists hold counted references, so their entries live at least as long as the script
 * does.
 */
#pragma once

// An event script of a placed enemy: cycle, repeat and its conditions and
// commands. Read from the level file and kept; no enemy runs it. Owned by its
// AirframeData.

#include <string>
#include <vector>

#include "AirframeEventCommand.hpp"
#include "AirframeEventCondition.hpp"
#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"

class AirframeEvent : public vx::Ref {
public:
    static AirframeEvent* create();
    virtual bool init();

    float getCycleDuration() const { return m_cycleDuration; }
    void setCycleDuration(float cycleDuration) { m_cycleDuration = cycleDuration; }
    float getCycleIncrement() const { return m_cycleIncrement; }
    void setCycleIncrement(float cycleIncrement) { m_cycleIncrement = cycleIncrement; }
    bool getRepeat() const { return m_repeat; }
    void setRepeat(bool repeat) { m_repeat = repeat; }
    bool getDontUsed() const { return m_dontUsed; }
    void setDontUsed(bool dontUsed) { m_dontUsed = dontUsed; }
    const std::vector<vx::RefPtr<AirframeEventCondition>>& getConditions() const { return m_conditions; }
    // The writable overload lets a loader append in place, without building a second list and
    // copying it.
    std::vector<vx::RefPtr<AirframeEventCondition>>& getConditions() { return m_conditions; }
    void setConditions(const std::vector<vx::RefPtr<AirframeEventCondition>>& conditions) { m_conditions = conditions; }
    const std::vector<vx::RefPtr<AirframeEventCommand>>& getCommands() const { return m_commands; }
    std::vector<vx::RefPtr<AirframeEventCommand>>& getCommands() { return m_commands; }
    // Replaces the whole list and drops the references to the former commands; the new entries are
    // shared with the caller's list, not cloned.
    void setCommands(const std::vector<vx::RefPtr<AirframeEventCommand>>& commands) { m_commands = commands; }

    AirframeEvent() = default;

protected:
    ~AirframeEvent() override = default;

private:
    float m_cycleDuration = 0.0f;
    float m_cycleIncrement = 0.0f;
    bool m_repeat = false;
    bool m_dontUsed = false;
    std::vector<vx::RefPtr<AirframeEventCondition>> m_conditions;
    std::vector<vx::RefPtr<AirframeEventCommand>> m_commands;
};
