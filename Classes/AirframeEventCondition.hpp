#pragma once

// One condition of an enemy event script (kept with the placement; the game
// gives it no run-time meaning). Owned by its AirframeEvent.

#include <string>

#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"

class AirframeEventCondition : public vx::Ref {
public:
    static AirframeEventCondition* create();
    virtual bool init();

    int getDataType() const { return m_dataType; }
    void setDataType(int dataType) { m_dataType = dataType; }
    int getOperatorType() const { return m_operatorType; }
    void setOperatorType(int operatorType) { m_operatorType = operatorType; }
    int getValueType() const { return m_valueType; }
    void setValueType(int valueType) { m_valueType = valueType; }
    float getSpecialValue() const { return m_specialValue; }
    void setSpecialValue(float specialValue) { m_specialValue = specialValue; }

    AirframeEventCondition() = default;

protected:
    ~AirframeEventCondition() override = default;

private:
    int m_dataType = 0;
    int m_operatorType = 0;
    int m_valueType = 0;
    float m_specialValue = 0.0f;
};
