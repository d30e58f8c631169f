/*
 * Plain storage for what one leg of a path carries besides its position. Setters keep the value as
 * given, with no range check and no side effect, so the meaning of each mark and type code rests
 * with the code that reads it. A new node has all marks off, all types 0, no danmaku name and both
 * delays 0.
 */
#pragma once

// One node of a motion path: the node's position (Node position) is the leg's
// target relative to the trace's start point, device points; the flags and
// types say what happens on the leg. A child of its Trace.

#include <string>

#include "engine/base/RefPtr.hpp"
#include "engine/scene/Node.hpp"

class TraceNode : public vx::Node {
public:
    static TraceNode* create();
    bool init() override;

    bool getAttackMark() const { return m_attackMark; }
    void setAttackMark(bool attackMark) { m_attackMark = attackMark; }
    bool getKeyMark() const { return m_keyMark; }
    void setKeyMark(bool keyMark) { m_keyMark = keyMark; }
    bool getGodMark() const { return m_godMark; }
    void setGodMark(bool godMark) { m_godMark = godMark; }
    bool getSmoothStart() const { return m_smoothStart; }
    void setSmoothStart(bool smoothStart) { m_smoothStart = smoothStart; }
    bool getSmoothEnd() const { return m_smoothEnd; }
    void setSmoothEnd(bool smoothEnd) { m_smoothEnd = smoothEnd; }
    int getDelayType() const { return m_delayType; }
    void setDelayType(int delayType) { m_delayType = delayType; }
    int getDirectionType() const { return m_directionType; }
    void setDirectionType(int directionType) { m_directionType = directionType; }
    int getFadeType() const { return m_fadeType; }
    void setFadeType(int fadeType) { m_fadeType = fadeType; }
    int getScaleType() const { return m_scaleType; }
    void setScaleType(int scaleType) { m_scaleType = scaleType; }
    // Hands out the member itself, not a copy: the reference follows a later setSpecialDanmakuName
    // and must not outlive the node.
    const std::string& getSpecialDanmakuName() const { return m_specialDanmakuName; }
    void setSpecialDanmakuName(const std::string& specialDanmakuName) { m_specialDanmakuName = specialDanmakuName; }
    float getSpecialDelay() const { return m_specialDelay; }
    void setSpecialDelay(float specialDelay) { m_specialDelay = specialDelay; }
    float getAttackDelay() const { return m_attackDelay; }
    void setAttackDelay(float attackDelay) { m_attackDelay = attackDelay; }

    TraceNode() = default;

protected:
    // Protected, so outside code can neither put a node on the stack nor delete it; its life ends
    // through reference counting.
    ~TraceNode() override = default;

private:
    bool m_attackMark = false;
    bool m_keyMark = false;
    bool m_godMark = false;
    bool m_smoothStart = false;
    bool m_smoothEnd = false;
    // The type codes are bare integers: a number unknown to the reader is stored like any other.
    int m_delayType = 0;
    int m_directionType = 0;
    int m_fadeType = 0;
    int m_scaleType = 0;
    std::string m_specialDanmakuName;
    float m_specialDelay = 0.0f;
    float m_attackDelay = 0.0f;
};
