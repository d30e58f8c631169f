#pragma once
// Shows part of a sprite by a percentage (0..100), for cool-down sweeps and
// growing bars. ProgressTo / ProgressFromTo drive it through PercentageTarget.
//
// Radial: the part swept clockwise from 12 o'clock around the midpoint
// (counter-clockwise with reverse progress on). The sweep is measured in the
// picture's own unit square, so 25 % always reaches the middle of the right
// edge whatever the picture's proportions.
// Bar: a rectangle that grows from the midpoint; the change rate says how
// much each axis grows ((1, 0): only x). Reverse progress grows it from the
// mirrored midpoint.
//
// Drawn as one drawQuads call: radial slices are triangles sent as quads
// whose two top corners coincide.
//
// Ownership: the timer retains its sprite (which is not its child; the
// sprite's own position, scale and rotation are not used). The timer's
// colour and opacity (cascading included) tint the picture; setting them also
// sets the sprite's, and creating a timer takes over the sprite's.
#include <vector>

#include "engine/base/RefPtr.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Action.hpp"
#include "engine/scene/Node.hpp"
#include "engine/sprites/Sprite.hpp"

namespace vx {

class ProgressTimer : public Node, public PercentageTarget {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);
    using Node::init; // the plain init stays reachable beside this one
    bool init(Sprite* sprite);

    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    // Clamped to 0..100.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return m_percentage; }
    void setReverseProgress(bool reverse) { m_reverse = reverse; }
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    bool isReverseDirection() const { return m_reverse; }
    // In the picture's unit square: (0.5, 0.5) is its centre.
    void setMidpoint(Point midpoint);
    Point getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(Point rate);
    Point getBarChangeRate() const { return m_barChangeRate; }

    Sprite* getSprite() const { return m_sprite.get(); }
    void setSprite(Sprite* sprite);

    void setColor(Color3B color) override;
    void setOpacity(uint8_t opacity) override;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // The geometry draw() sends, in world space.
    const std::vector<Quad>& buildQuads(const AffineTransform& nodeToWorld);

private:
    void buildRadial(const Quad& box, const AffineTransform& nodeToWorld, Color4B color);
    void buildBar(const Quad& box, const AffineTransform& nodeToWorld, Color4B color);

    RefPtr<Sprite> m_sprite;
    Type m_type = Type::Radial;
    float m_percentage = 0;
    bool m_reverse = false;
    Point m_midpoint{0.5f, 0.5f};
    Point m_barChangeRate{1, 1};
    std::vector<Quad> m_quads;
};

} // namespace vx
