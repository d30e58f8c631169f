/*
 * Draws shapes, shaded lettering and buttons on cairo contexts and saves the result as PNG. The
 * context's current path links the helpers: some only build a path, others fill it and leave it
 * empty. Lettering goes from a cached font face to an outline scaled to its box, and then through
 * layered strokes and fills. The helpers change the context's source and line settings, so callers
 * set their own before drawing on.
 */
#include "Paint.hpp"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <strings.h>

namespace art {

// Linear and unclamped: t = 0 gives a, t = 1 gives b. Lightening a channel of 0.2 by 0.35 gives
// 0.48, darkening it by as much gives 0.13.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

double Rng::next()
{
    // A xorshift step: the order and the shift counts fix the sequence, so changing any of them
    // changes every picture that draws on it. A non-zero state never becomes zero.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // Keeps the upper 24 bits and divides by 2^24, so the largest result is 16777215/16777216,
    // just under 1.
    return (m_state >> 8) / 16777216.0;
}

// Members are initialised in the order of their declaration, so m_surface has to stay declared
// before m_cr, which is created from it.
Canvas::Canvas(int w, int h)
    : m_w(w), m_h(h), m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), m_cr(cairo_create(m_surface))
{}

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
    // The alpha falls in two slopes: with coreAlpha 1 it is 0.55 at 35 % of the radius and 0 at
    // the rim, so the disc shows no edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0.0, c.r, c.g, c.b, coreAlpha);
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, coreAlpha * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1.0, c.r, c.g, c.b, 0.0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Cairo transforms points as they are added, so the ellipse survives the restore, and a later
    // stroke keeps an even width instead of being stretched by rx and ry. Neither radius may be
    // zero, since cairo rejects such a scale.
    cairo_restore(cr);
}

void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb from, Rgb to)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, from.r, from.g, from.b);
    cairo_pattern_add_color_stop_rgb(p, 1, to.r, to.g, to.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this drops only ours.
    cairo_pattern_destroy(p);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Caps the radius at half the shorter side, or the corner arcs would overlap: a 200 x 14 box
    // takes at most 7, which gives round ends.
    r = std::min({r, w / 2, h / 2});
    // Starts a sub-path rather than a new path, so several boxes can be gathered and filled at
    // once.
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
        // Subtracting a quarter turn puts the first outer point at the top. Five points make ten
        // corners, 36 degrees apart, even ones on rOuter.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double r = i % 2 ? rInner : rOuter;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

namespace {

bool familyMatches(FcPattern* match, const std::string& family)
{
    FcChar8* name = nullptr;
    // A font may list several family names, for instance one per language, so one match among them
    // is enough.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0)
            return true;
    return false;
}

bool styleMatches(FcPattern* match, const std::string& style)
{
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_STYLE, i, &name) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(name), style.c_str()) == 0)
            return true;
    return false;
}

} // namespace

cairo_font_face_t* fontFace(const Font& font)
{
    // Faces stay in this map for the whole run. Callers borrow the pointer and must not destroy
    // it.
    static std::map<std::pair<std::string, std::string>, cairo_font_face_t*> faces;
    const auto key = std::make_pair(font.family, font.style);
    if (const auto it = faces.find(key); it != faces.end())
        return it->second;
    FcPattern* want = FcPatternCreate();
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.family.c_str()));
    FcPatternAddString(want, FC_STYLE, reinterpret_cast<const FcChar8*>(font.style.c_str()));
    // Fontconfig expects both substitutions before the match: they apply the configured rules and
    // fill in the properties left open.
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, want, &result);
    FcPatternDestroy(want);
    // Fontconfig always answers with some face; a silent substitute would
    // change every caption, so a missing face stops the build by its name.
    if (!match || !familyMatches(match, font.family) || !styleMatches(match, font.style)) {
        std::fprintf(stderr, "vexaris-artgen: font \"%s\" style \"%s\" is not installed\n", font.family.c_str(),
                     font.style.c_str());
        std::exit(1);
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    faces.emplace(key, face);
    return face;
}

void textPath(cairo_t* cr, const std::string& text, double x, double y, double w, double h, const Font& font,
              double pad, const std::string& fitText)
{
    cairo_save(cr);
    cairo_set_font_face(cr, fontFace(font));
    // The size is only a unit for measuring, as the outline is scaled afterwards.
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t e, fit;
    cairo_text_extents(cr, text.c_str(), &e);
    // The scale comes from this second measurement, the centring from the first. With 92.8 x 20.8
    // px of room and a fit text of 400 x 73, the scale is min(0.232, 0.285) = 0.232.
    cairo_text_extents(cr, fitText.empty() ? text.c_str() : fitText.c_str(), &fit);
    // Text without ink, such as an empty string or spaces, adds nothing to the path and would
    // otherwise lead to a division by zero.
    if (e.width <= 0 || e.height <= 0 || fit.width <= 0 || fit.height <= 0) {
        cairo_restore(cr);
        return;
    }
    // Fit the ink box, not the font's nominal size, so that every caption
    // fills its picture whatever its letters.
    const double s = std::min((w - 2 * pad) / fit.width, (h - 2 * pad) / fit.height);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, s, s);
    // Cancels the bearings so that the ink is centred, not the advance: with a bearing of 10 and a
    // width of 180 the pen starts at -100 and the ink runs from -90 to 90.
    cairo_move_to(cr, -e.x_bearing - e.width / 2, -e.y_bearing - e.height / 2);
    cairo_text_path(cr, text.c_str());
    cairo_restore(cr);
}

void shadedText(cairo_t* cr, double top, double bottom, Rgb fill, Rgb outline, double outlineWidth)
{
    // Filling empties the path and cairo_restore does not bring it back, so a copy is kept for the
    // outline and the fill.
    cairo_path_t* path = cairo_copy_path(cr);
    // A soft drop shadow, then the outline, then the fill lit from above.
    cairo_save(cr);
    cairo_translate(cr, outlineWidth * 0.5, outlineWidth * 0.8);
    setColor(cr, {0, 0, 0}, 0.45);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, outlineWidth * 2.4);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, outline);
    // Half of a stroke lies inside the letter, where the fill then covers it; the doubled width
    // leaves outlineWidth visible outside.
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    const Rgb hi = lighter(fill, 0.55), lo = darker(fill, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, fill.r, fill.g, fill.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_path_destroy(path);
}

void caption(cairo_t* cr, const std::string& text, double x, double y, double w, double h, Rgb fill, Rgb outline,
             double outlineWidth, const std::string& fitText)
{
    // The pad keeps the strokes inside the box: at outlineWidth 2 the widest one reaches 2.4 px
    // beyond the letters, and the pad is 3.6.
    textPath(cr, text, x, y, w, h, kCaptionFont, outlineWidth * 1.3 + 1, fitText);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Measures the letters' real rows, so that the gradient spans the ink and not the whole box.
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    shadedText(cr, y0, y1, fill, outline, outlineWidth);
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
    // Keeps the path for the rim, which is stroked over the body's edge.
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

void glyph(cairo_t* cr, char c, double x, double y, double w, double h, Rgb fill)
{
    // ';' stands for the dash separator of the score atlases.
    const std::string text = c == ';' ? "-" : std::string(1, c);
    const double outlineWidth = std::max(1.0, h * 0.06);
    // Every glyph of an atlas shares the digits' height, so that a number
    // reads as one line; narrower signs keep their own width.
    cairo_save(cr);
    cairo_set_font_face(cr, fontFace(kDigitFont));
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t digit, e;
    cairo_text_extents(cr, "0", &digit);
    cairo_text_extents(cr, text.c_str(), &e);
    // Digits fill the cell's height; where the cell is narrower than the
    // face, they are squeezed rather than shrunk, so they stay legible.
    const double sy = (h - 2 * (outlineWidth + 0.5)) / digit.height;
    // Only the width gives way in a narrow cell. In a 20 x 40 cell, with a "0" of 60 x 75 units,
    // sy is 34.2 / 75 = 0.456 and sx is 15.2 / 60 = 0.253. Taking the wider of sign and "0" keeps
    // narrow signs from being stretched.
    const double sx = std::min(sy, (w - 2 * outlineWidth) / std::max(e.width, digit.width));
    const double baseline = y + h / 2 + digit.height * sy / 2;
    cairo_translate(cr, x + w / 2, baseline);
    cairo_scale(cr, sx, sy);
    // Sits on the baseline instead of being centred by its own ink, so a dash or colon keeps its
    // height relative to the digits.
    cairo_move_to(cr, -e.x_bearing - e.width / 2, 0);
    cairo_text_path(cr, text.c_str());
    cairo_restore(cr);
    // Uses the digits' rows for every sign, so tones match at equal heights across cells of one
    // size.
    shadedText(cr, baseline - digit.height * sy, baseline, fill, {0.05, 0.05, 0.12}, outlineWidth);
}

} // namespace art
