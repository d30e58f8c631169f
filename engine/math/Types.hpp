/*
 * Supplies the small maths that placing, hit testing and colouring build on. Points and rectangles
 * go through AffineTransform, whose concat() chains steps in reading order and whose inverse()
 * undoes them, while the colour and blend types carry plain channel values and factor pairs. The
 * operations keep no shared state, and equality is exact, with no tolerance for rounding.
 */
#pragma once
// Value types of the engine: points, sizes, rectangles, affine transforms,
// colours and blend-function pairs. All are plain values, cheap to copy.
#include <bit>
#include <cmath>
#include <cstdint>

namespace vx {

struct Point {
    float x = 0;
    float y = 0;

    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}

    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    constexpr Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(Point o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(Point o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Point& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Point& o) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(Point o) const { return (*this - o).length(); }
    constexpr float dot(Point o) const { return x * o.x + y * o.y; }
    // A zero vector comes back as zero instead of dividing by its length, so callers may pass a
    // point that sits on the origin.
    Point normalized() const
    {
        const float len = length();
        return len > 0 ? Point{x / len, y / len} : Point{};
    }
};

using Vec2 = Point;

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size& o) const = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    // The far edge is derived, not stored. With a negative width it falls left of getMinX(), and
    // containsPoint() then finds no point inside.
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }

    // Edges count as inside, so a point on the border hits.
    constexpr bool containsPoint(Point p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Tests for a gap on either axis and negates it. Comparisons are strict, so rectangles that
    // only touch count as intersecting: x ranges 0..10 and 10..20 meet at 10.
    constexpr bool intersectsRect(const Rect& r) const
    {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& o) const = default;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity. Brace initialisers across the engine rely on the order a, b,
    // c, d, tx, ty, so reordering these fields would silently change them.
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    constexpr bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    // Neither turns nor skews: b and c are zero (either sign), tested on
    // their bits, which takes a batch fewer instructions than two float
    // compares (a NaN counts as turned, as with the compares).
    bool keepsAxes() const { return ((std::bit_cast<uint32_t>(b) | std::bit_cast<uint32_t>(c)) << 1) == 0; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    // apply({}) gives (tx, ty), the place where the local origin lands.
    constexpr Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies this transform first, then `t`.
    constexpr AffineTransform concat(const AffineTransform& t) const
    {
        return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
                c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
    }
    // A transform that flattens the plane (determinant 0) has no inverse and yields the identity.
    // For a = 2, d = 4, tx = 6 and the rest 0, det is 8 and the result has a = 0.5, d = 0.25, tx =
    // -3, so x = 1 maps to 8 and back to 1.
    AffineTransform inverse() const
    {
        const float det = a * d - b * c;
        if (det == 0)
            return {};
        const float k = 1.0f / det;
        return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
    }
    // The result is an upright bounding box, so a turned rectangle gets a larger one, and mapping
    // back by the inverse need not restore the original.
    Rect applyToRect(const Rect& r) const;
    constexpr bool operator==(const AffineTransform& o) const = default;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B& o) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}
    // Joins the channels as they are; the colour is not multiplied by alpha here.
    constexpr Color4B(Color3B c, uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
    constexpr bool operator==(const Color4B& o) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F& o) const = default;
};

// Blend factors, with the values OpenGL gives them so the renderer passes them straight on.
enum class BlendFactor : uint32_t {
    // Apart from 0 and 1 the values run without a gap from SrcColor to OneMinusDstColor. The
    // particle file parser checks that range, so a factor added outside it must be added there
    // too.
    Zero = 0,
    One = 1,
    SrcColor = 0x0300,
    OneMinusSrcColor = 0x0301,
    SrcAlpha = 0x0302,
    OneMinusSrcAlpha = 0x0303,
    DstAlpha = 0x0304,
    OneMinusDstAlpha = 0x0305,
    DstColor = 0x0306,
    OneMinusDstColor = 0x0307,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;

    // Premultiplied alpha: the default of every textured node.
    static constexpr BlendFunc alphaPremultiplied() { return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}; }
    // For colours not yet multiplied by their alpha, since blending does it here. Premultiplied
    // colours would be scaled by alpha twice.
    static constexpr BlendFunc alphaNonPremultiplied()
    {
        return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
    }
    // Weights the source by its alpha before adding it, whereas add() takes the source at full
    // strength and so suits premultiplied colours.
    static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
    static constexpr BlendFunc add() { return {BlendFactor::One, BlendFactor::One}; }
    constexpr bool operator==(const BlendFunc& o) const = default;
};

constexpr float kPi = 3.14159265358979323846f;
constexpr float degreesToRadians(float deg) { return deg * kPi / 180.0f; }
constexpr float radiansToDegrees(float rad) { return rad * 180.0f / kPi; }

} // namespace vx
