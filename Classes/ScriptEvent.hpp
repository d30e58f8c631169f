#pragma once

// What an event of a bullet or emitter script holds: a time condition and a
// value condition, and the commands (of type Command) run when both hold.
// BulletEvent and EmitterEvent are the two kinds; each is owned by its model
// and retains its commands.

#include <vector>

#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"

template <class Command>
class ScriptEvent : public vx::Ref {
public:
    float getDurationConditionValue() const { return m_durationConditionValue; }
    void setDurationConditionValue(float durationConditionValue) { m_durationConditionValue = durationConditionValue; }
    int getDurationConditionOperator() const { return m_durationConditionOperator; }
    void setDurationConditionOperator(int durationConditionOperator)
    {
        m_durationConditionOperator = durationConditionOperator;
    }
    bool getLoop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    float getLoopIncrement() const { return m_loopIncrement; }
    void setLoopIncrement(float loopIncrement) { m_loopIncrement = loopIncrement; }
    int getConditionDataType() const { return m_conditionDataType; }
    void setConditionDataType(int conditionDataType) { m_conditionDataType = conditionDataType; }
    int getConditionOperator() const { return m_conditionOperator; }
    void setConditionOperator(int conditionOperator) { m_conditionOperator = conditionOperator; }
    int getConditionValueType() const { return m_conditionValueType; }
    void setConditionValueType(int conditionValueType) { m_conditionValueType = conditionValueType; }
    float getConditionValue() const { return m_conditionValue; }
    void setConditionValue(float conditionValue) { m_conditionValue = conditionValue; }
    const std::vector<vx::RefPtr<Command>>& getCommands() const { return m_commands; }
    std::vector<vx::RefPtr<Command>>& getCommands() { return m_commands; }
    void setCommands(const std::vector<vx::RefPtr<Command>>& commands) { m_commands = commands; }

protected:
    ScriptEvent() = default;
    ~ScriptEvent() override = default;

private:
    float m_durationConditionValue = 0.0f;
    int m_durationConditionOperator = 0;
    bool m_loop = false;
    float m_loopIncrement = 0.0f;
    int m_conditionDataType = 0;
    int m_conditionOperator = 0;
    int m_conditionValueType = 0;
    float m_conditionValue = 0.0f;
    std::vector<vx::RefPtr<Command>> m_commands;
};
