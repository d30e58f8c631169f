/*
 * Holds a target and a running float, which each update moves by rate times frame time until they
 * meet. setValue fixes the direction from the sign of the gap, so that update can tell when a step
 * has gone past the target.
 */
#include "NumberLabel.hpp"

#include <cmath>
#include <cstdio>

#include "engine/scene/Action.hpp"

NumberLabel* NumberLabel::create(const char* text, const char* atlasFile, unsigned glyphWidth, unsigned glyphHeight,
                                 unsigned firstChar, bool colonPrefix)
{
    NumberLabel* label = vx::createAutoreleased<NumberLabel>();
    if (!label ||
        !label->initWithString(text ? text : "", atlasFile ? atlasFile : "", glyphWidth, glyphHeight, firstChar))
        return nullptr;
    label->m_colonPrefix = colonPrefix;
    // Replaces the text passed in with 0, so the prefix has to be set first.
    label->setValue(0, true);
    return label;
}

bool NumberLabel::init()
{
    if (!vx::LabelAtlas::init())
        return false;
    scheduleUpdate();
    return true;
}

void NumberLabel::setValue(int value, bool immediate)
{
    m_value = value;
    if (immediate) {
        m_current = static_cast<float>(value);
        refreshNumber(value);
    } else if (m_zoomInOnNumberChange) {
        // The new zoom starts from whatever scale the stopped one left and ends at 1, overriding
        // any other scale set on the label.
        stopActionByTag(kZoomActionTag);
        vx::Action* zoom = vx::Sequence::create(
            {vx::ScaleTo::create(kZoomSeconds, kZoomScale), vx::ScaleTo::create(kZoomSeconds, 1.0f)});
        zoom->setTag(kZoomActionTag);
        runAction(zoom);
    }
    m_delta = static_cast<float>(m_value) - m_current;
}

void NumberLabel::update(float dt)
{
    const float target = static_cast<float>(m_value);
    if (target == m_current)
        return;
    const bool up = m_delta > 0;
    const float step = dt * m_rate;
    // At 100 per second, a frame of 0.1 s adds 10: going from 0 to 5 it passes the target and is
    // set back to 5.
    m_current += up ? step : -step;
    // Sums of the float frame step fall a few millionths short of whole
    // numbers (100 per second reaches 99.99996 after 60 frames): that close
    // counts as arrived.
    const bool passed = (!up && m_current < target) || (up && m_current > target);
    if (passed || std::fabs(target - m_current) < kArrivedTolerance)
        m_current = target;
    refreshNumber(static_cast<int>(m_current));
}

void NumberLabel::refreshNumber(int n)
{
    // The longest 32-bit value needs 13 bytes: colon, minus, ten digits and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, m_colonPrefix ? ":%d" : "%d", n);
    if (getString() != text) // short texts: no allocation either way
        setString(text);
}
