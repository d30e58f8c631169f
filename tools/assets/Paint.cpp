#include "Paint.hpp"

#include <algorithm>
#include <cmath>

namespace art {

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

double Rng::next()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return (m_state >> 8) / 16777216.0;
}

Canvas::Canvas(int w, int h)
    : m_w(w), m_h(h), m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), m_cr(cairo_create(m_surface))
{
}

Canvas::~Canvas()
{
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

bool Canvas::save(const std::string& path) const
{
    cairo_surface_flush(m_surface);
    return cairo_surface_write_to_png(m_surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void setColor(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void glow(cairo_t* cr, double x, double y, double r, Rgb c, double coreAlpha)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0.0, c.r, c.g, c.b, coreAlpha);
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, coreAlpha * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1.0, c.r, c.g, c.b, 0.0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation)
{
    cairo_new_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double r = i % 2 ? rInner : rOuter;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void caption(cairo_t* cr, const std::string& text, double x, double y, double w, double h, Rgb fill, Rgb outline,
             double outlineWidth)
{
    cairo_save(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    if (e.width <= 0 || e.height <= 0) {
        cairo_restore(cr);
        return;
    }
    // Fit the ink box, not the font's nominal size: any font fills the box alike.
    const double pad = outlineWidth + 1;
    const double s = std::min((w - 2 * pad) / e.width, (h - 2 * pad) / e.height);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, -e.x_bearing - e.width / 2, -e.y_bearing - e.height / 2);
    cairo_text_path(cr, text.c_str());
    cairo_restore(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, outline);
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_fill(cr);
}

void button(cairo_t* cr, double x, double y, double w, double h, Rgb base, const std::string& text, bool highlighted)
{
    const double r = std::min(w, h) * 0.3;
    const Rgb body = highlighted ? lighter(base, 0.25) : base;
    roundedRect(cr, x + 1, y + 1, w - 2, h - 2, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, lighter(body, 0.35).r, lighter(body, 0.35).g, lighter(body, 0.35).b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, body.r, body.g, body.b);
    cairo_pattern_add_color_stop_rgb(p, 1, darker(body, 0.35).r, darker(body, 0.35).g, darker(body, 0.35).b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, highlighted ? Rgb{1, 0.9, 0.4} : darker(base, 0.5));
    cairo_set_line_width(cr, highlighted ? 3 : 2);
    cairo_stroke(cr);
    // Gloss on the upper half.
    roundedRect(cr, x + 4, y + 3, w - 8, h * 0.42, r * 0.8);
    setColor(cr, {1, 1, 1}, 0.22);
    cairo_fill(cr);
    if (!text.empty())
        caption(cr, text, x + w * 0.1, y + h * 0.2, w * 0.8, h * 0.6, {1, 1, 1}, darker(base, 0.6), 1.5);
}

namespace {

// Segments a..g of a seven-segment digit, as bits 0..6.
constexpr unsigned kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void segment(cairo_t* cr, double x0, double y0, double x1, double y1, double t)
{
    cairo_set_line_width(cr, t);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

} // namespace

void glyph(cairo_t* cr, char c, double x, double y, double w, double h, Rgb fill)
{
    const double t = std::max(1.5, w * 0.2);
    const double l = x + t * 0.8, r = x + w - t * 0.8, top = y + t * 0.8, bot = y + h - t * 0.8, mid = y + h / 2;
    const double cx = x + w / 2;
    // A dark rim under the glyph keeps it readable on any background.
    for (int pass = 0; pass < 2; ++pass) {
        const double width = pass == 0 ? t + 2 : t;
        setColor(cr, pass == 0 ? Rgb{0.05, 0.05, 0.15} : fill, pass == 0 ? 0.8 : 1.0);
        if (c >= '0' && c <= '9') {
            const unsigned s = kSegments[c - '0'];
            const double seg[7][4] = {{l, top, r, top}, {r, top, r, mid}, {r, mid, r, bot}, {l, bot, r, bot},
                                      {l, mid, l, bot}, {l, top, l, mid}, {l, mid, r, mid}};
            for (int i = 0; i < 7; ++i)
                if (s & (1u << i))
                    segment(cr, seg[i][0], seg[i][1], seg[i][2], seg[i][3], width);
        } else if (c == ':') {
            segment(cr, cx, y + h * 0.32, cx, y + h * 0.32, width * 1.2);
            segment(cr, cx, y + h * 0.68, cx, y + h * 0.68, width * 1.2);
        } else if (c == ';') {
            segment(cr, l + t * 0.3, mid, r - t * 0.3, mid, width);
        } else if (c == '<') {
            segment(cr, r, top + h * 0.1, l, mid, width);
            segment(cr, l, mid, r, bot - h * 0.1, width);
        } else if (c == '>') {
            segment(cr, l, top + h * 0.1, r, mid, width);
            segment(cr, r, mid, l, bot - h * 0.1, width);
        } else if (c == '=') {
            segment(cr, l, y + h * 0.38, r, y + h * 0.38, width);
            segment(cr, l, y + h * 0.62, r, y + h * 0.62, width);
        }
    }
}

} // namespace art
