/*
 * Turns pushed positions into a tapering triangle strip. push() and pop() edit m_path, newest
 * first; populateVertices() derives positions and texture coordinates from it, and updateStrip()
 * copies the drawn part to the child strip node. The widths depend on the path length, so a path
 * that grows or shrinks needs all its vertices computed again. init() must succeed before the
 * other calls, because the texture, the tint and updateStrip() use m_strip without a null test.
 */
#include "Blade.hpp"

#include <cmath>

#include "engine/base/Log.hpp"
#include "engine/math/Types.hpp"
#include "engine/textures/TextureCache.hpp"

namespace {

constexpr const char* kDrainKey = "blade.drain";
using vx::kPi;

float distance(const vx::Point& a, const vx::Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The angle of the segment from q to c, radians, with the axis cases exact.
float segmentAngle(const vx::Point& q, const vx::Point& c)
{
    const float dx = c.x - q.x;
    const float dy = c.y - q.y;
    if (dx == 0 && dy == 0)
        return 0;
    if (dx == 0)
        return dy > 0 ? kPi / 2 : -kPi / 2;
    if (dy == 0 && dx < 0)
        return -kPi;
    // atan covers only -pi/2 to pi/2, so a segment pointing left is turned by half a circle. From
    // (0,0) to (-1,1), atan(-1) is -pi/4 and the result is 3pi/4. A result above pi makes no
    // difference to the sine and cosine taken of it.
    const float a = std::atan(dy / dx);
    return dx < 0 ? a + kPi : a;
}

vx::Point rotate(float x, float y, float a)
{
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {x * c - y * s, x * s + y * c};
}

} // namespace

Blade* Blade::create(const char* textureFile, float stroke, int pointLimit)
{
    return vx::createAutoreleased<Blade>(textureFile, stroke, pointLimit);
}

bool Blade::init(const char* textureFile, float stroke, int pointLimit)
{
    if (!vx::Node::init())
        return false;
    m_realColor = vx::Color3B::white();
    m_realOpacity = 255;
    m_texture = textureFile ? vx::TextureCache::shared().addImage(textureFile) : nullptr;
    m_stroke = stroke * kContentScaleFactor;
    if (pointLimit < POINT_LIMIT_MIN) {
        VX_ASSERT(false, "point limit should be >= POINT_LIMIT_MIN");
        // Too few points for a strip: the trail keeps the smallest one that works.
        pointLimit = POINT_LIMIT_MIN;
    }
    m_pointLimit = pointLimit;
    // A path of k points gives 2(k - 1) vertices: one at each end and two at each point between.
    // The smallest limit, 3, gives 4.
    const size_t vertices = 2 * static_cast<size_t>(pointLimit - 1);
    // One spare slot, because push() inserts a point before it drops the oldest.
    m_path.reserve(static_cast<size_t>(pointLimit) + 1);
    m_vertices.assign(vertices, vx::Point{});
    m_texCoords.assign(vertices, vx::Point{});
    m_strip = vx::TrailStrip::create(m_texture.get(), vertices);
    if (!m_strip)
        return false;
    addChild(m_strip);
    updateTint();
    return true;
}

void Blade::setTexture(vx::Texture2D* texture)
{
    m_texture = texture;
    m_strip->setTexture(texture);
}

void Blade::setColor(vx::Color3B color)
{
    // The base call comes first: updateTint() reads m_realColor, not the argument.
    vx::Node::setColor(color);
    updateTint();
}

void Blade::setOpacity(uint8_t opacity)
{
    vx::Node::setOpacity(opacity);
    updateTint();
}

void Blade::updateTint()
{
    m_strip->setTint({m_realColor.r / 255.0f, m_realColor.g / 255.0f, m_realColor.b / 255.0f, m_realOpacity / 255.0f});
}

void Blade::setDrainInterval(float interval)
{
    m_drainInterval = interval;
    if (interval > 0)
        schedule(
            kDrainKey, [this](float) { pop(1); }, interval);
    else
        unschedule(kDrainKey);
}

void Blade::push(const vx::Point& point)
{
    vx::Point p = point;
    if (kContentScaleFactor != 1)
        p = {p.x * kContentScaleFactor, p.y * kContentScaleFactor};
    if (m_path.empty()) {
        m_path.push_back(p);
        updateStrip();
        return;
    }
    // A copy, not a reference: each insert below shifts the elements, while the interpolation must
    // keep starting from the old head.
    const vx::Point head = m_path.front();
    const float d = distance(head, p);
    const size_t limit = static_cast<size_t>(m_pointLimit);
    auto insertNewest = [&](const vx::Point& q) {
        m_path.insert(m_path.begin(), q);
        // Dropping as we go keeps the array at its reserved size; the points
        // that survive are the same as inserting all and trimming after.
        if (m_path.size() > limit)
            m_path.pop_back();
    };
    if (d < kPointSpacing) {
        insertNewest(p);
    } else {
        // The + 1 keeps every gap under kPointSpacing. For d = 25, n is 3 and the points land at
        // 1/3, 2/3 and the whole way, about 8.3 apart; the last one is p.
        const int n = static_cast<int>(d / kPointSpacing) + 1;
        for (int i = 1; i <= n; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(n);
            insertNewest({head.x + (p.x - head.x) * f, head.y + (p.y - head.y) * f});
        }
    }
    populateVertices();
    updateStrip();
}

void Blade::pop(int n)
{
    for (int i = 0; i < n && !m_path.empty(); ++i)
        m_path.pop_back();
    // Below three points the old vertices can stay as they are, since updateStrip() then sets a
    // count of 0.
    if (m_path.size() >= static_cast<size_t>(POINT_LIMIT_MIN))
        populateVertices();
    updateStrip();
}

void Blade::populateVertices()
{
    const size_t k = m_path.size();
    if (k < 2)
        return;
    const float step = m_stroke / static_cast<float>(k);
    m_vertices[0] = m_path[0];
    m_texCoords[0] = {0, 0.5f};
    for (size_t i = 1; i + 1 < k; ++i) {
        const vx::Point q = m_path[i - 1];
        const vx::Point c = m_path[i];
        const float d = distance(q, c);
        const float a = segmentAngle(q, c);
        // The distance from the path to each edge at point i. With stroke 20 and 5 points, step is
        // 4 and the inner points get 16, 12 and 8.
        const float w = m_stroke - static_cast<float>(i) * step;
        // Seen along the segment from q, c lies at (d, 0). Rotating (d, w) and (d, -w) and adding
        // q therefore gives the two points beside c, square to the segment.
        const vx::Point left = rotate(d, w, a);
        const vx::Point right = rotate(d, -w, a);
        m_vertices[2 * i - 1] = {q.x + left.x, q.y + left.y};
        m_texCoords[2 * i - 1] = {0.5f, 1};
        m_vertices[2 * i] = {q.x + right.x, q.y + right.y};
        m_texCoords[2 * i] = {0.5f, 0};
    }
    m_texCoords[1] = {0.25f, 1};
    if (m_texCoords.size() > 2)
        m_texCoords[2] = {0.25f, 0};
    // The last vertex in use: 5 points give index 7 of 8. It is written after entries 1 and 2
    // because with two points the tail is entry 1.
    const size_t tail = 2 * (k - 1) - 1;
    m_vertices[tail] = m_path[k - 1];
    m_texCoords[tail] = {0.75f, 0.5f};
}

size_t Blade::getDrawnVertexCount() const
{
    if (m_path.size() < static_cast<size_t>(POINT_LIMIT_MIN))
        return 0;
    return 2 * m_path.size() - 2;
}

void Blade::updateStrip()
{
    const size_t count = getDrawnVertexCount();
    // Undoes the scaling of push(): the path is in device pixels, the strip node in points.
    const float toPoints = 1 / kContentScaleFactor;
    for (size_t i = 0; i < count; ++i)
        m_strip->setVertex(i, {m_vertices[i].x * toPoints, m_vertices[i].y * toPoints}, m_texCoords[i]);
    m_strip->setVertexCount(count);
}
