/*
 * Cuts a sprite's picture down to the part a percentage stands for, either a pie-shaped sweep or a
 * growing rectangle. The shape is worked out in the picture's unit square, and boxVertex then maps
 * each point to a world position and a texture coordinate together, so the picture is cropped and
 * not squeezed. draw() calls buildQuads(), which rebuilds m_quads through buildRadial or buildBar
 * on each call, so a changed setting needs no extra update. Percentage, midpoint and change rate
 * are clamped when set, and the geometry relies on those ranges.
 */
#include "engine/progress/ProgressTimer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/sprites/VertexColor.hpp"

namespace vx {

namespace {

constexpr float kFullPercent = 100.0f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr size_t kMaxRadialPoints = 6; // start, four corners, end
constexpr Point kCentreAnchor{0.5f, 0.5f};

Point clampUnit(Point p) { return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)}; }

Point lerp(Point a, Point b, float t) { return a + (b - a) * t; }

// A point of the unit square mapped onto the sprite's box: position and
// texture coordinate interpolated between the box's corners.
Vertex boxVertex(const Quad& box, Point f, const AffineTransform& nodeToWorld, Color4B color)
{
    // f.x blends along the bottom and top edges, then f.y blends between the two results: f =
    // (0.5, 0) is the middle of the bottom edge. The texture coordinate needs the same weights, or
    // the picture would shift inside the cut shape.
    const Point pos = lerp(lerp({box.bl.x, box.bl.y}, {box.br.x, box.br.y}, f.x),
                           lerp({box.tl.x, box.tl.y}, {box.tr.x, box.tr.y}, f.x), f.y);
    const Point uv = lerp(lerp({box.bl.u, box.bl.v}, {box.br.u, box.br.v}, f.x),
                          lerp({box.tl.u, box.tl.v}, {box.tr.u, box.tr.v}, f.x), f.y);
    const Point world = nodeToWorld.apply(pos);
    return {world.x, world.y, uv.x, uv.y, color};
}

// Direction of the sweep angle phi (from 12 o'clock; `side` = 1 clockwise, -1 counter-clockwise).
Point sweepDirection(float phi, float side) { return {side * std::sin(phi), std::cos(phi)}; }

// Where the ray from c (inside the unit square) along d leaves the square.
Point exitPoint(Point c, Point d)
{
    // t ends as the nearer of the vertical and the horizontal side the ray heads for. A component
    // close to zero is left out, as it would divide by almost nothing. From (0.5, 0.5) along (1,
    // 0), t is 0.5 and the exit is (1, 0.5).
    float t = std::numeric_limits<float>::max();
    if (d.x > 1e-6f)
        t = std::min(t, (1 - c.x) / d.x);
    else if (d.x < -1e-6f)
        t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f)
        t = std::min(t, (1 - c.y) / d.y);
    else if (d.y < -1e-6f)
        t = std::min(t, -c.y / d.y);
    return clampUnit(c + d * t);
}

float sweepAngleOf(Point c, Point p, float side)
{
    // x comes first in atan2 because angle 0 points up here, and side mirrors x for the other
    // direction. From the centre, corner (0, 1) gives -pi/4 clockwise, which the wrap below turns
    // into 7/4 pi.
    float phi = std::atan2(side * (p.x - c.x), p.y - c.y);
    if (phi < 0)
        phi += kTwoPi;
    return phi;
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createAutoreleased<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite)
{
    if (!Node::init())
        return false;
    setAnchorPoint(kCentreAnchor);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    m_sprite = sprite;
    if (!sprite) {
        setContentSize({});
        return;
    }
    setContentSize(sprite->getContentSize());
    // The qualified calls bypass this class's overrides, which would write the values straight
    // back to the sprite.
    Node::setColor(sprite->getColor());
    Node::setOpacity(sprite->getOpacity());
}

void ProgressTimer::setPercentage(float percentage) { m_percentage = std::clamp(percentage, 0.0f, kFullPercent); }

void ProgressTimer::setMidpoint(Point midpoint) { m_midpoint = clampUnit(midpoint); }

void ProgressTimer::setBarChangeRate(Point rate) { m_barChangeRate = clampUnit(rate); }

void ProgressTimer::setColor(Color3B color)
{
    Node::setColor(color);
    if (m_sprite)
        m_sprite->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity)
{
    Node::setOpacity(opacity);
    if (m_sprite)
        m_sprite->setOpacity(opacity);
}

const std::vector<Quad>& ProgressTimer::buildQuads(const AffineTransform& nodeToWorld)
{
    m_quads.clear();
    if (!m_sprite || !m_sprite->getTexture() || m_percentage <= 0)
        return m_quads;
    // The identity transform keeps the box in local space; boxVertex applies nodeToWorld after
    // interpolating.
    const Quad box = m_sprite->makeQuad(AffineTransform::identity());
    const Color4B color = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
    if (m_type == Type::Radial)
        buildRadial(box, nodeToWorld, color);
    else
        buildBar(box, nodeToWorld, color);
    return m_quads;
}

void ProgressTimer::buildRadial(const Quad& box, const AffineTransform& nodeToWorld, Color4B color)
{
    const float side = m_reverse ? -1.0f : 1.0f;
    const float sweep = kTwoPi * m_percentage / kFullPercent;
    const Point c = m_midpoint;

    // The outline of the swept part: where 12 o'clock leaves the square, the
    // corners passed, and where the sweep's end leaves it.
    std::array<Point, kMaxRadialPoints> outline;
    size_t n = 0;
    outline[n++] = exitPoint(c, sweepDirection(0, side));
    std::array<std::pair<float, Point>, 4> corners{};
    size_t passed = 0;
    // At 50 % around the centre, clockwise, the corners (1, 1) and (1, 0) are passed, so the
    // outline is (0.5, 1), (1, 1), (1, 0), (0.5, 0) and gives three slices.
    for (const Point corner : {Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}}) {
        // A midpoint lying on a corner has no direction towards it.
        if (corner == c)
            continue;
        const float phi = sweepAngleOf(c, corner, side);
        // A corner at angle 0 is already the outline's start, and one at the sweep's end is added
        // as its last point.
        if (phi > 1e-6f && phi < sweep)
            corners[passed++] = {phi, corner};
    }
    for (size_t i = 1; i < passed; ++i) // at most four: insertion sort by angle
        for (size_t j = i; j > 0 && corners[j].first < corners[j - 1].first; --j)
            std::swap(corners[j], corners[j - 1]);
    for (size_t i = 0; i < passed; ++i)
        outline[n++] = corners[i].second;
    outline[n++] = exitPoint(c, sweepDirection(sweep, side));

    const Vertex centre = boxVertex(box, c, nodeToWorld, color);
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vertex a = boxVertex(box, outline[i], nodeToWorld, color);
        const Vertex b = boxVertex(box, outline[i + 1], nodeToWorld, color);
        m_quads.push_back({centre, a, b, b});
    }
}

void ProgressTimer::buildBar(const Quad& box, const AffineTransform& nodeToWorld, Color4B color)
{
    // At 50 % with rate (1, 0) and midpoint (0.5, 0.5), the extent is (0.5, 1) and the bar runs
    // from x = 0.25 to 0.75. With midpoint (0, 0) it runs from 0 to 0.5, and in reverse from 0.5
    // to 1.
    const float alpha = m_percentage / kFullPercent;
    const Point mid = m_reverse ? Point{1 - m_midpoint.x, 1 - m_midpoint.y} : m_midpoint;
    const Point extent{(1 - m_barChangeRate.x) + alpha * m_barChangeRate.x,
                       (1 - m_barChangeRate.y) + alpha * m_barChangeRate.y};
    const Point lo{mid.x * (1 - extent.x), mid.y * (1 - extent.y)};
    const Point hi = lo + extent;
    if (extent.x <= 0 || extent.y <= 0)
        return;
    m_quads.push_back({boxVertex(box, lo, nodeToWorld, color), boxVertex(box, {hi.x, lo.y}, nodeToWorld, color),
                       boxVertex(box, {lo.x, hi.y}, nodeToWorld, color), boxVertex(box, hi, nodeToWorld, color)});
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const std::vector<Quad>& quads = buildQuads(nodeToWorld);
    // A non-empty result also proves that m_sprite is set, so it can be dereferenced here.
    if (!quads.empty())
        renderer.drawQuads(m_sprite->getTexture(), m_sprite->getBlendFunc(), quads.data(), quads.size());
}

} // namespace vx
