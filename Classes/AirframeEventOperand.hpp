#pragma once
// An operand of an enemy event command: a plain value kept inside its command.
// The level file stores the last three values; `id` is not in the file and
// stays 0.

struct AirframeEventOperand {
    int id = 0;
    int dataType = 0;
    int valueType = 0;
    float value = 0.0f;

    constexpr AirframeEventOperand() = default;
    constexpr AirframeEventOperand(int pid, int pdataType, int pvalueType, float pvalue)
        : id(pid), dataType(pdataType), valueType(pvalueType), value(pvalue)
    {}
    constexpr bool operator==(const AirframeEventOperand& o) const = default;
};
