#pragma once
// A boss's health bar on the HUD: one bar for the whole fight, split into
// the boss's forms (the first form fought is the right-hand segment, so the
// bar drains from the right through every form), the boss's name under it
// and a row of pips, one per phase, that lights the phase being fought.
//
// Drawn with plain colour rectangles and a text label; every node is made
// when the bar is created, so showing a fight and following it allocate
// nothing.
//
// Ownership: the bar retains its nodes as children for its life.
#include <string>
#include <vector>

#include "engine/base/RefPtr.hpp"
#include "engine/labels/LabelAtlas.hpp"
#include "engine/scene/Scene.hpp"

class BossBar : public vx::Node {
public:
    static constexpr float kWidth = 360;
    static constexpr float kHeight = 10;
    static constexpr float kFrame = 2;
    static constexpr int kMaxForms = 4;
    static constexpr int kMaxPips = 16;
    static constexpr float kPipSize = 8;
    static constexpr float kPipGap = 4;
    static constexpr float kFormGap = 10; // between the pips of two forms
    static constexpr float kBelow = 4;    // the name and pips, under the bar
    static constexpr vx::Color3B kFill{255, 70, 40};
    static constexpr vx::Color3B kDivider{255, 255, 255};
    static constexpr vx::Color3B kPipDone{90, 90, 90};
    static constexpr vx::Color3B kPipNow{255, 220, 60};
    static constexpr vx::Color3B kPipToCome{210, 210, 210};
    static constexpr uint8_t kBackOpacity = 170;
    static constexpr float kNameScale = 0.75f;

    struct Form {
        int fullHP = 1;
        int phases = 1;
    };

    static BossBar* create();
    bool init() override;

    // Shows the bar, full, for a fight of these forms (the first fought
    // first); forms past kMaxForms, and pips past kMaxPips, are left out.
    void showFight(const std::string& name, const std::vector<Form>& forms);
    // The hit points left over the whole fight, and the form and phase
    // being fought.
    void setProgress(int hpLeft, int form, int phase);
    void hideFight();

    // ---- for the HUD and tests ----
    bool isShowing() const { return isVisible(); }
    // The share of the bar that is lit, 0 to 1.
    float getFraction() const { return m_fraction; }
    int getTotalHP() const { return m_totalHP; }
    int getFormCount() const { return m_formCount; }
    int getPipCount() const { return m_pipCount; }
    // The pip of the phase being fought (-1 with no pips).
    int getLitPip() const { return m_litPip; }
    const std::vector<vx::RefPtr<vx::LayerColor>>& getPips() const { return m_pips; }
    const std::vector<vx::RefPtr<vx::LayerColor>>& getDividers() const { return m_dividers; }
    vx::LabelAtlas* getNameLabel() const { return m_name.get(); }

private:
    void placeDividers();
    void placePips();
    void lightPips();

    vx::RefPtr<vx::LayerColor> m_back;
    vx::RefPtr<vx::LayerColor> m_fill;
    std::vector<vx::RefPtr<vx::LayerColor>> m_dividers;
    std::vector<vx::RefPtr<vx::LayerColor>> m_pips;
    vx::RefPtr<vx::LabelAtlas> m_name;
    Form m_forms[kMaxForms];
    int m_formCount = 0;
    int m_totalHP = 0;
    int m_pipCount = 0;
    int m_litPip = -1;
    float m_fraction = 1;
};
