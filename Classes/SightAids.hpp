#pragma once
// What the options add to a stage to help the eye: a dim over the scrolling
// background and clouds, and a bright dot at the fighter's hit point above
// the bullets. Only the aids an option asks for are made, so a stage with
// the options at their defaults has none of these nodes.
//
// Ownership: the dim and the dot are retained from attach() for the aids'
// life; their parents (the stage's layers) draw them.
#include "engine/base/RefPtr.hpp"
#include "engine/scene/Scene.hpp"

struct GameOptions;

class SightAids {
public:
    static constexpr vx::Color3B kDimColor{0, 0, 0};
    static constexpr float kDotSize = 9;
    static constexpr float kDotCoreSize = 5;
    static constexpr vx::Color4B kDotRim{255, 40, 60, 255};
    static constexpr vx::Color4B kDotCore{255, 255, 255, 255};
    static constexpr int kDotZ = 1000;

    // The dim, added to `backdrop` right after the background and the
    // clouds, so that it lies over them and under everything else.
    void addDim(const GameOptions& options, vx::Node* backdrop);
    // The dot, added to a layer drawn above the bullets.
    void addHitBox(const GameOptions& options, vx::Node* overBullets);
    // Keeps the dot on the fighter's hit point.
    void follow(vx::Point hitPoint);

    vx::LayerColor* getDim() const { return m_dim.get(); }
    vx::Node* getDot() const { return m_dot.get(); }

    // The dim's opacity for a dim of `percent` (0..100).
    static uint8_t dimOpacity(int percent);

private:
    vx::RefPtr<vx::LayerColor> m_dim;
    vx::RefPtr<vx::LayerColor> m_dot;
};
