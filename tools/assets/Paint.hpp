#pragma once
// Drawing helpers of the art generator, on cairo. Every picture is drawn
// from fixed numbers and a seeded generator, so a rebuild gives the same bytes.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

namespace art {

// Draws one picture into a box of w x h pixels at the origin.
using Painter = std::function<void(cairo_t*, double w, double h)>;
struct Picture {
    std::string name;
    int w, h;
    Painter paint;
};

struct Rgb {
    double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t); // towards white
Rgb darker(Rgb c, double t);  // towards black

// A small deterministic generator (the pictures must not change between runs).
class Rng {
public:
    explicit Rng(uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    double next(); // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t m_state;
};

// An ARGB surface with its context; writes itself as PNG.
class Canvas {
public:
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }
    int width() const { return m_w; }
    int height() const { return m_h; }
    bool save(const std::string& path) const;

private:
    int m_w, m_h;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

void setColor(cairo_t* cr, Rgb c, double a = 1.0);
// A radial glow: opaque-ish core fading to transparent at radius r.
void glow(cairo_t* cr, double x, double y, double r, Rgb c, double coreAlpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// An ellipse round (cx, cy) as the current path.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills the current path with a gradient from `from` at (x0, y0) to `to` at (x1, y1). Consumes the path.
void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb from, Rgb to);
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation = 0);
// A face by fontconfig family and style, e.g. {"DejaVu Sans", "Bold"}. A face
// that is not installed stops the tool with its name (no silent substitute).
struct Font {
    std::string family, style;
};
inline const Font kCaptionFont{"DejaVu Sans", "Bold"};
inline const Font kDigitFont{"DejaVu Sans Condensed", "Bold"};
cairo_font_face_t* fontFace(const Font& font);
// The text's outline as the current path, scaled to fill the box less pad.
// With `fitText`, the scale is the one that text would fill the box with, so
// that a set of captions (EASY, NORMAL, HARD) shares one letter size.
void textPath(cairo_t* cr, const std::string& text, double x, double y, double w, double h, const Font& font,
              double pad, const std::string& fitText = "");
// Fills the current path as lettering: drop shadow, outline, and a fill lit
// from above between the rows top and bottom. Consumes the path.
void shadedText(cairo_t* cr, double top, double bottom, Rgb fill, Rgb outline, double outlineWidth);
// Text centred in the box, scaled to fill it whatever the font's metrics
// (or as `fitText` would fill it, see textPath).
void caption(cairo_t* cr, const std::string& text, double x, double y, double w, double h, Rgb fill, Rgb outline,
             double outlineWidth = 2.0, const std::string& fitText = "");
// A glossy rounded button with a caption (empty caption: plain).
void button(cairo_t* cr, double x, double y, double w, double h, Rgb base, const std::string& text, bool highlighted);
// One glyph of a digit atlas ('0'..'9', ':', ';' drawn as a dash, '<', '=',
// '>'), from the digit font, centred in its cell at the digits' height.
void glyph(cairo_t* cr, char c, double x, double y, double w, double h, Rgb fill);

} // namespace art
