#pragma once

// What a command of a bullet or emitter event holds: moves one property of its
// object (dataType) to a target formed from its value (operator, valueType)
// over `duration` seconds. BulletEventCommand and EmitterEventCommand are the
// two kinds; each is owned by its event and never changed after loading.

#include "engine/base/Ref.hpp"

class ScriptEventCommand : public vx::Ref {
public:
    int getDataType() const { return m_dataType; }
    void setDataType(int dataType) { m_dataType = dataType; }
    int getOperator() const { return m_operator; }
    void setOperator(int op) { m_operator = op; }
    int getValueType() const { return m_valueType; }
    void setValueType(int valueType) { m_valueType = valueType; }
    float getValue() const { return m_value; }
    void setValue(float value) { m_value = value; }
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    int getMethodType() const { return m_methodType; }
    void setMethodType(int methodType) { m_methodType = methodType; }
    int getTimes() const { return m_times; }
    void setTimes(int times) { m_times = times; }

protected:
    ScriptEventCommand() = default;
    ~ScriptEventCommand() override = default;

private:
    int m_dataType = 0;
    int m_operator = 0;
    int m_valueType = 0;
    float m_value = 0.0f;
    float m_duration = 1.0f;
    int m_methodType = 0;
    int m_times = 1;
};
