#pragma once
// The digit label of the HUD and the result screen: a label atlas that
// counts towards a new value at a set rate (units per second) instead of
// jumping, optionally with a short zoom when the value changes.
//
// Ownership: a plain node; its parent keeps it. It schedules its own
// per-frame update from init() (stopped by clean-up).
#include "engine/labels/LabelAtlas.hpp"

class NumberLabel : public vx::LabelAtlas {
public:
    static constexpr float kDefaultRate = 100;
    static constexpr float kZoomScale = 1.1f;
    static constexpr float kZoomSeconds = 0.2f;
    static constexpr float kArrivedTolerance = 1e-3f;
    static constexpr int kZoomActionTag = 0x4e4c; // replaces a zoom still running

    static NumberLabel* create(const char* text, const char* atlasFile, unsigned glyphWidth, unsigned glyphHeight,
                               unsigned firstChar, bool colonPrefix);
    bool init() override;
    void update(float dt) override;

    virtual bool getZoomInOnNumberChange() const { return m_zoomInOnNumberChange; }
    virtual void setZoomInOnNumberChange(bool on) { m_zoomInOnNumberChange = on; }
    virtual float getRate() const { return m_rate; }
    virtual void setRate(float rate) { m_rate = rate; }

    // Immediate: shown at once. Otherwise the label counts from the number
    // now shown, in the direction of the new value.
    void setValue(int value, bool immediate);
    int getValue() const { return m_value; }
    // The running number (the label shows it truncated towards zero).
    float getCurrent() const { return m_current; }
    void refreshNumber(int n);

private:
    bool m_zoomInOnNumberChange = false;
    float m_rate = kDefaultRate;
    int m_value = 0;
    float m_current = 0;
    bool m_colonPrefix = false;
    float m_delta = 0;
};
