#pragma once
// The preview box of the plane and guarder choices: a layer in the layout's
// "activeArea" in which the chosen craft wander and fire. While its screen
// shows it, the box is the layer bullets are drawn in; shots that leave the
// box go back to the pool there, so that none flies over the rest of the
// screen. Emptying the box also clears the bullet pool, so that no shot of
// the old craft lingers.
//
// Ownership: the screen retains its box (the area's renderer child too);
// the craft are the box's children. The bullet layer is lent weakly and
// taken back by giveBackBulletLayer() and on destruction.
#include <vector>

#include "engine/scene/Scene.hpp"

class Bullet;

namespace vx::ui {
class Widget;
}

class PreviewBox : public vx::Layer {
public:
    // Wanders stay in the square of half-width `half` around (centre, centre)
    // in the box's space, which is centred in the area.
    static PreviewBox* create(float centre, float half, float speed);
    using vx::Layer::init; // the plain init stays reachable beside this one
    bool init(float centre, float half, float speed);

    // Puts the box in `area` (null: it stays unplaced and keeps every shot).
    void attachTo(vx::ui::Widget* area);
    void lendBulletLayer();
    void giveBackBulletLayer();
    void empty();
    void add(vx::Node* node, int zOrder = 0);
    // Moves `node` in a straight line at the box's speed to a random point of
    // the square, and again from there, for as long as it runs actions.
    void wander(vx::Node* node);
    void update(float dt) override;

    // The area's rectangle in the box's space.
    vx::Rect getBounds() const { return m_bounds; }

protected:
    ~PreviewBox() override;

private:
    float m_centre = 0;
    float m_half = 0;
    float m_speed = 1;
    vx::Rect m_bounds;
    bool m_bounded = false;
    std::vector<Bullet*> m_gone; // reused every frame
};
