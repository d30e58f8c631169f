#pragma once
// The preview box of the plane and guarder choices: a plain layer in the
// layout's "activeArea" in which the chosen craft wander and fire. While its
// screen shows it, the box is the layer bullets are drawn in; emptying it
// also clears the bullet pool, so that no shot of the old craft lingers.
//
// Ownership: the box retains its layer (the area's renderer child too);
// the craft are the layer's children. The bullet layer is lent weakly and
// taken back on release() and destruction.
#include "engine/base/RefPtr.hpp"
#include "engine/scene/Scene.hpp"

namespace vx::ui {
class Widget;
}

class PreviewBox {
public:
    // Wanders stay in the square of half-width `half` around (centre, centre)
    // in the layer's space, which is centred in the area.
    PreviewBox(float centre, float half, float speed) : m_centre(centre), m_half(half), m_speed(speed) {}
    ~PreviewBox();
    PreviewBox(const PreviewBox&) = delete;
    PreviewBox& operator=(const PreviewBox&) = delete;

    // Makes the layer and puts it in `area` (null: the layer stays unplaced).
    void attachTo(vx::ui::Widget* area);
    void lendBulletLayer();
    void release();
    void empty();
    void add(vx::Node* node, int zOrder = 0);
    // Moves `node` in a straight line at the box's speed to a random point of
    // the square, and again from there, for as long as it runs actions.
    void wander(vx::Node* node) const;

    vx::Layer* getLayer() const { return m_layer.get(); }

private:
    vx::RefPtr<vx::Layer> m_layer;
    float m_centre;
    float m_half;
    float m_speed;
};
