/*
 * Draws the enemy, boss, player and drone craft as vector shapes with cairo. Each design function
 * paints one craft nose up into a box of any size, working from back to front: flames, wings,
 * hull, then guns, canopy and lights. The outline helpers leave a path in the context, and armour
 * or a plain fill consumes it, so each outline must be followed by its paint before the next one
 * starts. The public functions pair designs with palettes and wrap them as painters; only the
 * enemies' painters flip the drawing to nose down.
 */
#include "CraftArt.hpp"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Shapes are drawn nose up in the picture's box: x is the offset from the
// centre line as a fraction of the width, y the distance from the top as a
// fraction of the height. Symmetric shapes list their right half only.
struct Pt {
    // x reaches the box's edge at 0.5. The widest outlines stop at 0.49, which leaves a little
    // room for the dark line that armour strokes half outside the shape.
    double x, y;
};
using Outline = std::vector<Pt>;

// Palettes are filled by position and all four fields have the same type, so swapping two fields
// here would still compile and silently recolour the craft. Designs without engines, such as the
// mine and the ground turrets, never read flame.
struct Palette {
    Rgb body, trim, accent, flame;
};

// kGlass is the canopy tint when a design passes none. kEnemyFlame also lights the middle of the
// saucer, whatever its palette says.
const Rgb kGlass{0.35, 0.75, 1.0}, kEnemyFlame{1.0, 0.45, 0.12}, kHeroFlame{0.35, 0.75, 1.0};

// A shape symmetric about the centre line: right half top to bottom, then
// mirrored back up.
void symmetric(cairo_t* cr, double w, double h, const Outline& half)
{
    // With the old path dropped there is no current point, so the first cairo_line_to starts the
    // outline instead of joining it to an earlier shape. In a box of 44 by 44 the point {0.08,
    // 0.22} lands at x 25.52, y 9.68, and its mirror at x 18.48.
    cairo_new_path(cr);
    for (const Pt& p : half)
        cairo_line_to(cr, w / 2 + p.x * w, p.y * h);
    // Walking the list backwards carries the outline from the tail up the left side to the nose.
    // In list order the left half would start with a line right across the shape.
    for (auto it = half.rbegin(); it != half.rend(); ++it)
        cairo_line_to(cr, w / 2 - it->x * w, it->y * h);
    cairo_close_path(cr);
}

// A shape off the centre line (wing, pod, sponson) and its mirror image.
void pair(cairo_t* cr, double w, double h, const Outline& right)
{
    cairo_new_path(cr);
    // The step of 2 visits -1 and 1 only. Both halves go into one path, so one armour call paints
    // the two together. They run in opposite directions, and under cairo's default winding rule an
    // overlap would cancel into a hole; outlines given to pair therefore stay clear of the centre
    // line.
    for (int side = -1; side <= 1; side += 2) {
        // Closing a shape leaves the current point at its start. Without the new sub-path the
        // second half would be tied to the first by a line.
        cairo_new_sub_path(cr);
        for (const Pt& p : right)
            cairo_line_to(cr, w / 2 + side * p.x * w, p.y * h);
        cairo_close_path(cr);
    }
}

// Up to a width of 45 the line is 1 thick, at 90 it is 2, and from 135 on it stays at 3, so small
// craft keep a visible outline and bosses do not get a heavy one.
double outlineWidth(double w) { return std::clamp(w / 45.0, 1.0, 3.0); }

// Fills the current path as painted armour lit from the upper left, with a
// dark outline and a thin bright rim on the lit side. Consumes the path.
void armour(cairo_t* cr, double w, double h, Rgb c)
{
    // The stroke further down empties the current path, but the bright rim needs the same shape
    // twice more, as a clip and as a line. The copy belongs to this function and is freed at its
    // end.
    cairo_path_t* path = cairo_copy_path(cr);
    // The gradient spans the whole box, not the current shape. Wings and hull painted with the
    // same w and h therefore share one light: the brightest band lies just left of the middle, at
    // 0.42, and both ends are dark.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h * 0.35);
    const Rgb hi = lighter(c, 0.35), lo = darker(c, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, lo.r, lo.g, lo.b);
    cairo_pattern_add_color_stop_rgb(p, 0.42, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.58, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    // The path must survive this fill, because the shading and the outline use it again.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // Darker towards the tail, so the nose reads first.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, h);
    // White at 0.12 fades out by the middle of the box, and black grows from there to 0.3 at the
    // tail.
    cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.12);
    cairo_pattern_add_color_stop_rgba(shade, 0.5, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.3);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    const double lw = outlineWidth(w);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, darker(c, 0.8));
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    // The clip and the shift below must not outlive this block: a clip can only shrink, so without
    // the restore every later part would be cut to this shape.
    cairo_save(cr);
    cairo_append_path(cr, path);
    cairo_clip(cr);
    cairo_translate(cr, lw * 0.6, lw * 0.6);
    cairo_append_path(cr, path);
    setColor(cr, lighter(c, 0.6), 0.35);
    cairo_set_line_width(cr, lw * 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_path_destroy(path);
}

void panelLines(cairo_t* cr, double w, double h, Rgb c, const std::vector<std::pair<Pt, Pt>>& lines)
{
    // Segments are added to whatever path is current, so the previous shape must already be filled
    // or stroked. All lines share one stroke, so the 0.7 opacity does not build up where they
    // cross.
    setColor(cr, darker(c, 0.6), 0.7);
    cairo_set_line_width(cr, std::max(0.8, outlineWidth(w) * 0.5));
    for (const auto& [a, b] : lines)
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, w / 2 + side * a.x * w, a.y * h);
            cairo_line_to(cr, w / 2 + side * b.x * w, b.y * h);
        }
    cairo_stroke(cr);
}

void canopy(cairo_t* cr, double w, double h, double y, double rx, double ry, Rgb tint = kGlass)
{
    // y and ry are fractions of the height but rx is one of the width, so the glass follows the
    // proportions of the box. In a box of 44 by 44 the dart's canopy has radii of 2.42 and 4.4.
    const double cx = w / 2, cy = y * h;
    ellipse(cr, cx, cy, rx * w, ry * h);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - rx * w * 0.3, cy - ry * h * 0.4, 0, cx, cy, std::max(rx * w, ry * h));
    const Rgb hi = lighter(tint, 0.7), lo = darker(tint, 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, tint.r, tint.g, tint.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, {0.05, 0.05, 0.1});
    cairo_set_line_width(cr, std::max(0.8, outlineWidth(w) * 0.7));
    cairo_stroke(cr);
    // The glint sits up and to the left of the middle, on the side where the gradient starts, so
    // the two agree about the light.
    ellipse(cr, cx - rx * w * 0.3, cy - ry * h * 0.35, rx * w * 0.28, ry * h * 0.22);
    setColor(cr, {1, 1, 1}, 0.75);
    cairo_fill(cr);
}

// An engine's flame behind the tail (drawn before the hull covers its root).
void flame(cairo_t* cr, double w, double h, double x, double y, double r, Rgb c)
{
    // At x 0 the loop starts at 1 and runs once. Painting both sides there would lay two glows on
    // the same spot and make the middle engine brighter than the others.
    for (int side = (x == 0 ? 1 : -1); side <= 1; side += 2) {
        const double cx = w / 2 + side * x * w, cy = y * h;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Only y is stretched, after moving to the engine, so the round glows become plumes 1.8
        // times as long as wide without leaving their place.
        cairo_scale(cr, 1, 1.8);
        glow(cr, 0, 0, r * w, c, 0.95);
        glow(cr, 0, 0, r * w * 0.45, {1, 1, 0.85}, 1);
        cairo_restore(cr);
    }
}

// A round gun turret with its barrel pointing to the nose (up).
void turret(cairo_t* cr, double w, double h, double x, double y, double r, Rgb c, int barrels = 1, bool mirrored = true)
{
    // A turret off the centre line brings its mirror image, so one call gives two guns; at x 0 it
    // gives one.
    for (int side = (mirrored && x != 0 ? -1 : 1); side <= 1; side += 2) {
        const double cx = w / 2 + side * x * w, cy = y * h, rr = r * w;
        // The barrel is measured from the turret's middle, so 0.7 of a radius shows beyond the
        // dome. The dome is painted afterwards and hides the root. Tiny turrets keep barrels 1.5
        // wide.
        const double bw = std::max(1.5, rr * 0.32), len = rr * 1.7;
        for (int b = 0; b < barrels; ++b) {
            // Centres one or two barrels: with two, b - 0.5 is -0.5 and 0.5, which puts them 0.35
            // of a radius to either side. The formula does not centre three.
            const double bx = cx + (barrels == 1 ? 0 : (b - 0.5) * rr * 0.7) - bw / 2;
            cairo_rectangle(cr, bx, cy - len, bw, len);
            setColor(cr, {0.18, 0.18, 0.22});
            cairo_fill_preserve(cr);
            setColor(cr, {0.05, 0.05, 0.08});
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, rr, 0, 2 * M_PI);
        // The box passed here also sets the outline, so the turret gets a finer line than its
        // craft: on boss3 the middle gun has radius 16.2, and 64.8 / 45 gives 1.44 where the hull
        // has 3.
        armour(cr, rr * 4, rr * 4, c);
        cairo_arc(cr, cx, cy, rr * 0.4, 0, 2 * M_PI);
        setColor(cr, darker(c, 0.5));
        cairo_fill(cr);
    }
}

void lights(cairo_t* cr, double w, double h, const Outline& at, double r, Rgb c)
{
    // Each lamp is a coloured halo with a white core about a third as wide. As with the flames, a
    // lamp on the centre line is painted once so that it is not doubled.
    for (const Pt& p : at)
        for (int side = (p.x == 0 ? 1 : -1); side <= 1; side += 2) {
            glow(cr, w / 2 + side * p.x * w, p.y * h, r * w, c, 0.9);
            glow(cr, w / 2 + side * p.x * w, p.y * h, r * w * 0.35, {1, 1, 1}, 1);
        }
}

// A sphere lit from the upper left.
void sphere(cairo_t* cr, double cx, double cy, double r, Rgb c)
{
    // Unlike the helpers above, this takes its centre and radius in drawing units, not fractions
    // of the box. The path is cleared first because cairo_arc would otherwise draw a line from the
    // current point to the start of the circle.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    // The small starting circle lies up and left of the middle, which moves the highlight there,
    // while the outer circle matches the rim.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r);
    const Rgb hi = lighter(c, 0.55), lo = darker(c, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, darker(c, 0.8));
    cairo_set_line_width(cr, std::clamp(r / 22.0, 1.0, 3.0));
    cairo_stroke(cr);
}

using Design = void (*)(cairo_t*, double, double, const Palette&);

// ---- chapter 1: red and rust, yellow trim ---------------------------------

void dart(cairo_t* cr, double w, double h, const Palette& p)
{
    // The order of painting hides the joints: the wings start at x 0.08 to 0.09, the hull is
    // slightly wider at those heights and is painted over them. Narrowing the hull would uncover
    // the wing roots.
    flame(cr, w, h, 0, 0.93, 0.09, p.flame);
    pair(cr, w, h, {{0.08, 0.38}, {0.48, 0.74}, {0.46, 0.84}, {0.09, 0.76}});
    armour(cr, w, h, p.trim);
    symmetric(cr, w, h, {{0, 0.02}, {0.08, 0.22}, {0.11, 0.6}, {0.08, 0.94}, {0, 0.9}});
    armour(cr, w, h, p.body);
    canopy(cr, w, h, 0.34, 0.055, 0.1);
}

void delta(cairo_t* cr, double w, double h, const Palette& p)
{
    // The wing is a single plate through the centre line, so it has no roots to hide; the hull is
    // laid along its middle.
    flame(cr, w, h, 0, 0.95, 0.08, p.flame);
    symmetric(cr, w, h, {{0, 0.1}, {0.2, 0.5}, {0.49, 0.88}, {0.3, 0.94}, {0.1, 0.9}, {0, 0.86}});
    armour(cr, w, h, p.trim);
    panelLines(cr, w, h, p.trim, {{{0.12, 0.45}, {0.36, 0.84}}});
    symmetric(cr, w, h, {{0, 0.0}, {0.07, 0.25}, {0.09, 0.9}, {0, 0.96}});
    armour(cr, w, h, p.body);
    lights(cr, w, h, {{0.42, 0.86}}, 0.05, p.accent);
    canopy(cr, w, h, 0.36, 0.05, 0.11);
}

void straightWing(cairo_t* cr, double w, double h, const Palette& p)
{
    // The flame shares its x of 0.27 with the middle of the engine pods (0.24 to 0.3) and sits
    // just behind their end at 0.66. Moving the pods means moving the flame as well.
    flame(cr, w, h, 0.27, 0.7, 0.07, p.flame);
    pair(cr, w, h, {{0.07, 0.36}, {0.49, 0.38}, {0.49, 0.54}, {0.07, 0.58}});
    armour(cr, w, h, p.trim);
    pair(cr, w, h, {{0.06, 0.82}, {0.22, 0.87}, {0.22, 0.95}, {0.06, 0.95}});
    armour(cr, w, h, p.trim);
    pair(cr, w, h, {{0.24, 0.3}, {0.3, 0.3}, {0.3, 0.66}, {0.24, 0.66}});
    armour(cr, w, h, p.body);
    symmetric(cr, w, h, {{0, 0.0}, {0.07, 0.12}, {0.09, 0.8}, {0.05, 0.97}, {0, 0.97}});
    armour(cr, w, h, p.body);
    lights(cr, w, h, {{0.46, 0.46}}, 0.04, p.accent);
    canopy(cr, w, h, 0.24, 0.045, 0.09);
}

void saucer(cairo_t* cr, double w, double h, const Palette& p)
{
    // The smaller side of the box sets the radius, so the saucer stays round and whole in a box
    // that is not square.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.47;
    sphere(cr, cx, cy, r, p.trim);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
    setColor(cr, darker(p.trim, 0.6), 0.8);
    cairo_set_line_width(cr, std::max(1.0, r * 0.06));
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        // Eight lamps 45 degrees apart, turned by half a step so that none points straight ahead.
        // At 0.86 r with a glow of 0.14 r, each one just reaches the rim.
        const double a = i * M_PI / 4 + M_PI / 8;
        glow(cr, cx + std::cos(a) * r * 0.86, cy + std::sin(a) * r * 0.86, r * 0.14, p.accent);
    }
    sphere(cr, cx, cy, r * 0.42, p.body);
    glow(cr, cx, cy + r * 0.05, r * 0.22, kEnemyFlame, 0.9);
}

void bomber(cairo_t* cr, double w, double h, const Palette& p)
{
    // Two calls make four engines. Their x values are the middles of the nacelles painted below,
    // 0.19 to 0.25 and 0.35 to 0.41, so the plumes come out behind them.
    flame(cr, w, h, 0.22, 0.74, 0.05, p.flame);
    flame(cr, w, h, 0.38, 0.72, 0.045, p.flame);
    pair(cr, w, h, {{0.1, 0.3}, {0.49, 0.5}, {0.49, 0.6}, {0.1, 0.64}});
    armour(cr, w, h, p.trim);
    panelLines(cr, w, h, p.trim, {{{0.14, 0.42}, {0.46, 0.56}}});
    pair(cr, w, h, {{0.19, 0.4}, {0.25, 0.41}, {0.25, 0.7}, {0.19, 0.7}});
    armour(cr, w, h, p.body);
    pair(cr, w, h, {{0.35, 0.47}, {0.41, 0.49}, {0.41, 0.68}, {0.35, 0.68}});
    armour(cr, w, h, p.body);
    pair(cr, w, h, {{0.08, 0.82}, {0.26, 0.88}, {0.26, 0.96}, {0.08, 0.95}});
    armour(cr, w, h, p.trim);
    symmetric(cr, w, h, {{0, 0.02}, {0.1, 0.1}, {0.14, 0.3}, {0.14, 0.8}, {0.08, 0.98}, {0, 0.98}});
    armour(cr, w, h, p.body);
    panelLines(cr, w, h, p.body, {{{0.0, 0.45}, {0.12, 0.45}}, {{0.0, 0.65}, {0.12, 0.65}}});
    canopy(cr, w, h, 0.16, 0.07, 0.07);
    lights(cr, w, h, {{0.47, 0.55}}, 0.035, p.accent);
}

void forwardSwept(cairo_t* cr, double w, double h, const Palette& p)
{
    flame(cr, w, h, 0.07, 0.95, 0.06, p.flame);
    // The sweep comes from the y values: the front edge runs from 0.58 at the root to 0.3 at the
    // tip, so the tip is closer to the nose than the root.
    pair(cr, w, h, {{0.1, 0.58}, {0.48, 0.3}, {0.49, 0.4}, {0.13, 0.8}});
    armour(cr, w, h, p.trim);
    pair(cr, w, h, {{0.08, 0.2}, {0.24, 0.14}, {0.24, 0.2}, {0.08, 0.3}});
    armour(cr, w, h, p.trim);
    symmetric(cr, w, h, {{0, 0.0}, {0.08, 0.1}, {0.13, 0.4}, {0.14, 0.85}, {0.1, 0.96}, {0, 0.93}});
    armour(cr, w, h, p.body);
    panelLines(cr, w, h, p.body, {{{0.05, 0.55}, {0.12, 0.55}}, {{0.05, 0.72}, {0.12, 0.72}}});
    turret(cr, w, h, 0.2, 0.5, 0.05, p.body, 2);
    canopy(cr, w, h, 0.26, 0.05, 0.09);
    lights(cr, w, h, {{0.45, 0.36}}, 0.035, p.accent);
}

void heavyGunship(cairo_t* cr, double w, double h, const Palette& p)
{
    // A flame at x 0 is single and one at 0.15 is doubled, so these two calls make three engines.
    flame(cr, w, h, 0, 0.95, 0.06, p.flame);
    flame(cr, w, h, 0.15, 0.93, 0.05, p.flame);
    pair(cr, w, h, {{0.26, 0.3}, {0.49, 0.38}, {0.49, 0.68}, {0.4, 0.76}, {0.26, 0.72}});
    armour(cr, w, h, p.trim);
    symmetric(cr, w, h, {{0, 0.0}, {0.14, 0.04}, {0.28, 0.26}, {0.28, 0.78}, {0.18, 0.96}, {0, 0.92}});
    armour(cr, w, h, p.body);
    panelLines(cr, w, h, p.body, {{{0.0, 0.5}, {0.22, 0.5}}, {{0.22, 0.3}, {0.22, 0.8}}, {{0.0, 0.7}, {0.18, 0.7}}});
    turret(cr, w, h, 0.38, 0.52, 0.06, p.trim, 2);
    turret(cr, w, h, 0, 0.58, 0.08, p.trim, 2);
    canopy(cr, w, h, 0.2, 0.07, 0.07);
    lights(cr, w, h, {{0.47, 0.45}, {0.47, 0.62}}, 0.025, p.accent);
}

void cruiser(cairo_t* cr, double w, double h, const Palette& p)
{
    for (double x : {0.1, 0.28})
        flame(cr, w, h, x, 0.95, 0.045, p.flame);
    pair(cr, w, h, {{0.22, 0.25}, {0.49, 0.4}, {0.49, 0.75}, {0.36, 0.92}, {0.22, 0.9}});
    armour(cr, w, h, p.trim);
    symmetric(cr, w, h, {{0, 0.0}, {0.1, 0.03}, {0.24, 0.18}, {0.24, 0.92}, {0.14, 0.98}, {0, 0.98}});
    armour(cr, w, h, p.body);
    // The deck: a dark runway with lights down its middle.
    symmetric(cr, w, h, {{0, 0.2}, {0.06, 0.22}, {0.06, 0.88}, {0, 0.88}});
    // The deck gets a flat fill instead of armour, so it has no outline or bright rim and reads as
    // a recess in the hull.
    setColor(cr, darker(p.body, 0.65));
    cairo_fill(cr);
    // The lamps run from 0.27 to 0.82 of the height in steps of 0.11, inside the deck's 0.2 to
    // 0.88.
    for (int i = 0; i < 6; ++i)
        glow(cr, w / 2, h * (0.27 + i * 0.11), w * 0.012, p.accent, 1);
    panelLines(cr, w, h, p.body, {{{0.1, 0.3}, {0.2, 0.3}}, {{0.1, 0.55}, {0.2, 0.55}}, {{0.1, 0.8}, {0.2, 0.8}}});
    turret(cr, w, h, 0.16, 0.42, 0.045, p.trim, 2);
    turret(cr, w, h, 0.16, 0.68, 0.045, p.trim, 2);
    turret(cr, w, h, 0.4, 0.6, 0.045, p.trim, 1);
    canopy(cr, w, h, 0.12, 0.06, 0.04);
}

// ---- chapter 2: violet and teal, cyan trim --------------------------------

void crescent(cairo_t* cr, double w, double h, const Palette& p)
{
    flame(cr, w, h, 0, 0.9, 0.08, p.flame);
    // The point {0.36, 0.5} cuts into the rear edge between the tip and the root, and this notch
    // gives the wing its crescent shape.
    pair(cr, w, h, {{0.06, 0.3}, {0.3, 0.28}, {0.49, 0.42}, {0.47, 0.62}, {0.36, 0.5}, {0.08, 0.56}});
    armour(cr, w, h, p.trim);
    pair(cr, w, h, {{0.06, 0.72}, {0.26, 0.82}, {0.24, 0.9}, {0.06, 0.86}});
    armour(cr, w, h, p.trim);
    symmetric(cr, w, h, {{0, 0.04}, {0.1, 0.25}, {0.1, 0.75}, {0.06, 0.9}, {0, 0.88}});
    armour(cr, w, h, p.body);
    lights(cr, w, h, {{0.46, 0.5}}, 0.05, p.accent);
    canopy(cr, w, h, 0.32, 0.05, 0.1, p.accent);
}

void interceptor(cairo_t* cr, double w, double h, const Palette& p)
{
    flame(cr, w, h, 0.06, 0.94, 0.06, p.flame);
    pair(cr, w, h, {{0.06, 0.5}, {0.46, 0.82}, {0.44, 0.92}, {0.06, 0.86}});
    armour(cr, w, h, p.trim);
    pair(cr, w, h, {{0.05, 0.26}, {0.2, 0.34}, {0.2, 0.39}, {0.05, 0.38}});
    armour(cr, w, h, p.trim);
    symmetric(cr, w, h, {{0, 0.0}, {0.04, 0.15}, {0.09, 0.5}, {0.1, 0.9}, {0.04, 0.95}, {0, 0.92}});
    armour(cr, w, h, p.body);
    // The accent replaces the default glass tint, so the canopy matches the craft's lights.
    canopy(cr, w, h, 0.45, 0.045, 0.09, p.accent);
    lights(cr, w, h, {{0.4, 0.84}}, 0.04, p.accent);
}

void turretPod(cairo_t* cr, double w, double h, const Palette& p)
{
    // The body sits a little below the middle to leave room for the barrels. In a box of 64 by 64
    // its centre is at 35.2 and its radius 25.6, so its top edge is at 9.6.
    const double cx = w / 2, cy = h * 0.55, r = std::min(w, h) * 0.4;
    // Twin barrels towards the nose, then the round body over their roots.
    for (double dx : {-0.12, 0.12}) {
        // The barrel runs all the way down to the body's centre; the sphere painted afterwards
        // covers all but the muzzle end.
        cairo_rectangle(cr, cx + dx * w - w * 0.04, h * 0.02, w * 0.08, cy - h * 0.02);
        setColor(cr, {0.2, 0.2, 0.25});
        cairo_fill_preserve(cr);
        setColor(cr, {0.05, 0.05, 0.08});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        glow(cr, cx + dx * w, h * 0.05, w * 0.06, p.accent);
    }
    sphere(cr, cx, cy, r, p.body);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.65, 0, 2 * M_PI);
    setColor(cr, darker(p.body, 0.6), 0.8);
    cairo_set_line_width(cr, std::max(1.0, r * 0.08));
    cairo_stroke(cr);
    sphere(cr, cx, cy, r * 0.38, p.trim);
    glow(cr, cx, cy, r * 0.2, p.accent);
}

void laserDrone(cairo_t* cr, double w, double h, const Palette& p)
{
    // Two emitter prongs reaching forward, a lens glowing between them.
    pair(cr, w, h, {{0.1, 0.02}, {0.22, 0.06}, {0.26, 0.5}, {0.14, 0.5}});
    // The prongs go down to 0.5 and are painted before the hull, which covers their lower ends.
    armour(cr, w, h, p.trim);
    lights(cr, w, h, {{0.16, 0.06}}, 0.06, p.accent);
    symmetric(cr, w, h, {{0, 0.22}, {0.3, 0.3}, {0.49, 0.55}, {0.36, 0.85}, {0.12, 0.97}, {0, 0.94}});
    armour(cr, w, h, p.body);
    panelLines(cr, w, h, p.body, {{{0.2, 0.42}, {0.32, 0.8}}});
    const double cx = w / 2, cy = h * 0.58;
    // A darkened sphere comes first as a socket. The glow is slightly smaller (0.14 against 0.16),
    // so a dark edge remains around the lens.
    sphere(cr, cx, cy, w * 0.16, darker(p.trim, 0.3));
    glow(cr, cx, cy, w * 0.14, p.accent, 1);
    glow(cr, cx, cy, w * 0.05, {1, 1, 1}, 1);
}

void arrowGunship(cairo_t* cr, double w, double h, const Palette& p)
{
    flame(cr, w, h, 0.1, 0.94, 0.06, p.flame);
    flame(cr, w, h, 0.36, 0.86, 0.05, p.flame);
    // The wing goes under the nacelles and the nacelles lie between it and the hull. They span
    // 0.31 to 0.41, centred on the outer flame at 0.36.
    pair(cr, w, h, {{0.12, 0.2}, {0.49, 0.62}, {0.49, 0.8}, {0.3, 0.78}, {0.14, 0.85}});
    armour(cr, w, h, p.trim);
    pair(cr, w, h, {{0.31, 0.45}, {0.41, 0.5}, {0.41, 0.84}, {0.31, 0.84}});
    armour(cr, w, h, p.body);
    symmetric(cr, w, h, {{0, 0.0}, {0.08, 0.08}, {0.17, 0.45}, {0.16, 0.9}, {0.08, 0.97}, {0, 0.95}});
    armour(cr, w, h, p.body);
    panelLines(cr, w, h, p.body, {{{0.0, 0.55}, {0.15, 0.55}}, {{0.1, 0.6}, {0.1, 0.9}}});
    turret(cr, w, h, 0, 0.66, 0.07, p.trim, 2);
    canopy(cr, w, h, 0.26, 0.055, 0.09, p.accent);
    lights(cr, w, h, {{0.47, 0.72}}, 0.03, p.accent);
}

void carrier(cairo_t* cr, double w, double h, const Palette& p)
{
    for (double x : {0.12, 0.3})
        flame(cr, w, h, x, 0.96, 0.045, p.flame);
    // The hull must come before the bays, which are openings painted on top of it. The central
    // spine ends at x 0.16 and the bays start at 0.27, so the spine cannot cover them.
    symmetric(cr, w, h, {{0, 0.0}, {0.2, 0.02}, {0.42, 0.14}, {0.49, 0.3}, {0.49, 0.85}, {0.38, 0.97}, {0, 0.97}});
    armour(cr, w, h, p.body);
    // Launch bays: dark hangar mouths along both flanks with guide lights.
    for (int i = 0; i < 3; ++i) {
        // The bays start at 0.34, 0.52 and 0.7 and are 0.1 high, which leaves 0.08 of hull between
        // them. The guide lights follow y, so they stay on the middle line of their bay.
        const double y = 0.34 + i * 0.18;
        pair(cr, w, h, {{0.27, y}, {0.45, y}, {0.45, y + 0.1}, {0.27, y + 0.1}});
        setColor(cr, {0.04, 0.03, 0.08});
        cairo_fill_preserve(cr);
        setColor(cr, p.accent, 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        lights(cr, w, h, {{0.3, y + 0.05}, {0.36, y + 0.05}, {0.42, y + 0.05}}, 0.01, p.accent);
    }
    symmetric(cr, w, h, {{0, 0.06}, {0.12, 0.1}, {0.16, 0.3}, {0.16, 0.9}, {0, 0.93}});
    armour(cr, w, h, p.trim);
    panelLines(cr, w, h, p.trim, {{{0.0, 0.4}, {0.14, 0.4}}, {{0.0, 0.6}, {0.14, 0.6}}, {{0.0, 0.8}, {0.14, 0.8}}});
    turret(cr, w, h, 0.32, 0.18, 0.04, p.trim, 2);
    turret(cr, w, h, 0, 0.5, 0.06, p.body, 2);
    canopy(cr, w, h, 0.18, 0.06, 0.05, p.accent);
}

void mine(cairo_t* cr, double w, double h, const Palette& p)
{
    // The radius leaves room for the spikes: their tips reach 1.48 r, or 0.488 of the box, just
    // inside its edge at 0.5. In a box of 40 by 40 that is 19.5 out of 20.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.33;
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        cairo_new_path(cr);
        // The foot of a spike lies at 0.9 r, inside the body, so the sphere painted after the loop
        // hides the joint.
        cairo_move_to(cr, cx + std::cos(a - 0.25) * r * 0.9, cy + std::sin(a - 0.25) * r * 0.9);
        cairo_line_to(cr, cx + std::cos(a) * r * 1.48, cy + std::sin(a) * r * 1.48);
        cairo_line_to(cr, cx + std::cos(a + 0.25) * r * 0.9, cy + std::sin(a + 0.25) * r * 0.9);
        cairo_close_path(cr);
        armour(cr, w, h, p.trim);
    }
    sphere(cr, cx, cy, r, p.body);
    // The red heart is a fixed colour, so it stays red in any palette.
    glow(cr, cx, cy, r * 0.6, {1, 0.2, 0.15}, 1);
    glow(cr, cx, cy, r * 0.2, {1, 1, 0.9}, 1);
}

// ---- chapter 3: gunmetal and olive, green and yellow trim -----------------

void twinBoom(cairo_t* cr, double w, double h, const Palette& p)
{
    // The flame's x of 0.22 is the middle of the tail booms, which reach from 0.17 to 0.27 at
    // their rear end. The wing is painted first and passes under both the booms and the hull.
    flame(cr, w, h, 0.22, 0.92, 0.06, p.flame);
    pair(cr, w, h, {{0.06, 0.4}, {0.49, 0.46}, {0.49, 0.58}, {0.06, 0.6}});
    armour(cr, w, h, p.trim);
    pair(cr, w, h, {{0.18, 0.2}, {0.26, 0.22}, {0.27, 0.9}, {0.17, 0.9}});
    armour(cr, w, h, p.body);
    symmetric(cr, w, h, {{0, 0.04}, {0.09, 0.2}, {0.1, 0.62}, {0, 0.7}});
    armour(cr, w, h, p.body);
    canopy(cr, w, h, 0.3, 0.05, 0.1, p.accent);
    lights(cr, w, h, {{0.45, 0.52}}, 0.04, p.accent);
}

void heavyInterceptor(cairo_t* cr, double w, double h, const Palette& p)
{
    flame(cr, w, h, 0.1, 0.94, 0.06, p.flame);
    pair(cr, w, h, {{0.1, 0.36}, {0.48, 0.56}, {0.48, 0.72}, {0.3, 0.7}, {0.12, 0.8}});
    armour(cr, w, h, p.trim);
    symmetric(cr, w, h, {{0, 0.0}, {0.14, 0.05}, {0.2, 0.25}, {0.18, 0.85}, {0.12, 0.97}, {0, 0.95}});
    armour(cr, w, h, p.body);
    panelLines(cr, w, h, p.body, {{{0.0, 0.2}, {0.16, 0.2}}, {{0.1, 0.4}, {0.1, 0.85}}});
    turret(cr, w, h, 0.32, 0.6, 0.05, p.body, 1);
    canopy(cr, w, h, 0.34, 0.06, 0.08, p.accent);
}

// A ground turret: an armoured octagon plate with a turning gun on top.
void fortressTurret(cairo_t* cr, double w, double h, const Palette& p)
{
    // Four points off the centre line, mirrored, make the eight corners of the plate; the two
    // points at x 0 only close it.
    symmetric(cr, w, h, {{0, 0.02}, {0.2, 0.02}, {0.48, 0.3}, {0.48, 0.7}, {0.2, 0.98}, {0, 0.98}});
    armour(cr, w, h, p.trim);
    panelLines(cr, w, h, p.trim, {{{0.3, 0.12}, {0.3, 0.88}}});
    lights(cr, w, h, {{0.38, 0.5}}, 0.04, p.accent);
    // In a box of 70 by 70 the dome has radius 16.8 and its barrels are 28.6 long. From the centre
    // at 38.5 they end near 9.9, still inside the box.
    turret(cr, w, h, 0, 0.55, 0.24, p.body, 2);
}

void laserTurret(cairo_t* cr, double w, double h, const Palette& p)
{
    symmetric(cr, w, h, {{0, 0.08}, {0.4, 0.08}, {0.48, 0.16}, {0.48, 0.9}, {0.4, 0.98}, {0, 0.98}});
    armour(cr, w, h, p.trim);
    panelLines(cr, w, h, p.trim, {{{0.4, 0.16}, {0.4, 0.9}}, {{0.0, 0.9}, {0.4, 0.9}}});
    // One long emitter barrel with a hot tip.
    cairo_rectangle(cr, w * 0.44, h * 0.0, w * 0.12, h * 0.5);
    // The barrel ends at half the height, underneath the dome that is painted later: at 80 by 80
    // it stops at 40, while the dome starts at 27.2.
    setColor(cr, {0.2, 0.22, 0.25});
    cairo_fill_preserve(cr);
    setColor(cr, {0.05, 0.05, 0.08});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    glow(cr, w / 2, h * 0.04, w * 0.1, p.accent);
    sphere(cr, w / 2, h * 0.6, w * 0.26, p.body);
    glow(cr, w / 2, h * 0.6, w * 0.1, p.accent);
    // These lamps have a fixed red instead of the accent, so they differ from the emitter's glow.
    lights(cr, w, h, {{0.42, 0.2}, {0.42, 0.86}}, 0.03, {1, 0.3, 0.2});
}

void blockGunship(cairo_t* cr, double w, double h, const Palette& p)
{
    for (double x : {0.08, 0.24})
        flame(cr, w, h, x, 0.95, 0.05, p.flame);
    pair(cr, w, h, {{0.2, 0.28}, {0.49, 0.34}, {0.49, 0.66}, {0.36, 0.74}, {0.2, 0.74}});
    armour(cr, w, h, p.trim);
    symmetric(cr, w, h, {{0, 0.0}, {0.12, 0.02}, {0.22, 0.14}, {0.22, 0.9}, {0.14, 0.97}, {0, 0.97}});
    armour(cr, w, h, p.body);
    panelLines(cr, w, h, p.body, {{{0.0, 0.32}, {0.2, 0.32}}, {{0.0, 0.62}, {0.2, 0.62}}, {{0.3, 0.34}, {0.3, 0.72}}});
    // The side guns take the hull colour because they stand on trim plates, and the middle gun
    // takes the trim colour because it stands on the hull; otherwise they would merge into what
    // lies beneath.
    turret(cr, w, h, 0.4, 0.5, 0.055, p.body, 2);
    turret(cr, w, h, 0, 0.48, 0.08, p.trim, 2);
    canopy(cr, w, h, 0.13, 0.07, 0.05, p.accent);
    lights(cr, w, h, {{0.47, 0.4}, {0.47, 0.6}}, 0.025, p.accent);
}

void fortressCarrier(cairo_t* cr, double w, double h, const Palette& p)
{
    // Each of the three positions is mirrored, which makes six engines.
    for (double x : {0.1, 0.24, 0.38})
        flame(cr, w, h, x, 0.96, 0.04, p.flame);
    symmetric(cr, w, h, {{0, 0.02}, {0.3, 0.02}, {0.49, 0.18}, {0.49, 0.9}, {0.42, 0.97}, {0, 0.97}});
    armour(cr, w, h, p.trim);
    for (int i = 0; i < 2; ++i) {
        // The two bays cover 0.4 to 0.54 and 0.64 to 0.78. They start at x 0.3, outside the upper
        // hull, which is painted after them and reaches only to 0.22.
        const double y = 0.4 + i * 0.24;
        pair(cr, w, h, {{0.3, y}, {0.46, y}, {0.46, y + 0.14}, {0.3, y + 0.14}});
        setColor(cr, {0.03, 0.04, 0.03});
        cairo_fill_preserve(cr);
        setColor(cr, p.accent, 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        lights(cr, w, h, {{0.33, y + 0.07}, {0.43, y + 0.07}}, 0.012, p.accent);
    }
    symmetric(cr, w, h, {{0, 0.1}, {0.16, 0.12}, {0.22, 0.3}, {0.22, 0.92}, {0, 0.94}});
    armour(cr, w, h, p.body);
    panelLines(cr, w, h, p.body, {{{0.0, 0.45}, {0.2, 0.45}}, {{0.0, 0.7}, {0.2, 0.7}}, {{0.1, 0.3}, {0.1, 0.9}}});
    turret(cr, w, h, 0.36, 0.2, 0.045, p.body, 2);
    turret(cr, w, h, 0.11, 0.58, 0.05, p.trim, 2);
    turret(cr, w, h, 0, 0.8, 0.055, p.trim, 1);
    canopy(cr, w, h, 0.22, 0.07, 0.05, p.accent);
}

void flyingWing(cairo_t* cr, double w, double h, const Palette& p)
{
    for (double x : {0.12, 0.28})
        flame(cr, w, h, x, 0.8, 0.045, p.flame);
    // The rear edge zigzags between 0.7 and 0.82 instead of ending in a tail. The nacelles painted
    // over it are centred on 0.12 and 0.28, the same x values as the flames.
    symmetric(cr, w, h,
              {{0, 0.05}, {0.2, 0.22}, {0.49, 0.62}, {0.46, 0.72}, {0.34, 0.7}, {0.24, 0.8}, {0.12, 0.72}, {0, 0.82}});
    armour(cr, w, h, p.body);
    panelLines(cr, w, h, p.body, {{{0.1, 0.3}, {0.4, 0.64}}, {{0.0, 0.5}, {0.2, 0.5}}});
    pair(cr, w, h, {{0.09, 0.42}, {0.15, 0.42}, {0.15, 0.74}, {0.09, 0.74}});
    armour(cr, w, h, p.trim);
    pair(cr, w, h, {{0.25, 0.52}, {0.31, 0.54}, {0.31, 0.74}, {0.25, 0.74}});
    armour(cr, w, h, p.trim);
    canopy(cr, w, h, 0.3, 0.07, 0.07, p.accent);
    lights(cr, w, h, {{0.46, 0.65}}, 0.03, p.accent);
}

// ---- any chapter ----------------------------------------------------------

void swarmDrone(cairo_t* cr, double w, double h, const Palette& p)
{
    flame(cr, w, h, 0, 0.86, 0.1, p.flame);
    symmetric(cr, w, h, {{0, 0.04}, {0.49, 0.8}, {0.3, 0.9}, {0, 0.78}});
    armour(cr, w, h, p.body);
    glow(cr, w / 2, h * 0.5, w * 0.16, p.accent, 1);
    glow(cr, w / 2, h * 0.5, w * 0.06, {1, 1, 1}, 1);
}

void shieldOrb(cairo_t* cr, double w, double h, const Palette& p)
{
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.47;
    // A hexagonal shield shell around a bright core.
    cairo_new_path(cr);
    // The added 30 degrees puts one corner straight up and one straight down, so the shell is
    // tallest along the flight line.
    for (int i = 0; i < 6; ++i)
        cairo_line_to(cr, cx + std::cos(i * M_PI / 3 + M_PI / 6) * r, cy + std::sin(i * M_PI / 3 + M_PI / 6) * r);
    cairo_close_path(cr);
    // At 0.25 the shell stays see-through, and the background shows between its edge and the core.
    setColor(cr, p.accent, 0.25);
    cairo_fill_preserve(cr);
    setColor(cr, lighter(p.accent, 0.4), 0.9);
    cairo_set_line_width(cr, std::max(1.5, r * 0.08));
    cairo_stroke(cr);
    sphere(cr, cx, cy, r * 0.58, p.body);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        // Three clasps start 120 degrees apart and each covers 0.8 radians, about 46 degrees.
        // Clearing the path before each one keeps them from being joined by a line.
        cairo_arc(cr, cx, cy, r * 0.58, i * 2 * M_PI / 3, i * 2 * M_PI / 3 + 0.8);
        setColor(cr, p.trim);
        cairo_set_line_width(cr, r * 0.12);
        cairo_stroke(cr);
    }
    glow(cr, cx, cy, r * 0.3, lighter(p.accent, 0.3), 1);
}

// ---- mid-bosses and bosses --------------------------------------------------

void midboss1(cairo_t* cr, double w, double h, const Palette& p)
{
    for (double x : {0.1, 0.3})
        flame(cr, w, h, x, 0.94, 0.05, p.flame);
    pair(cr, w, h, {{0.18, 0.3}, {0.49, 0.5}, {0.49, 0.72}, {0.38, 0.8}, {0.18, 0.78}});
    armour(cr, w, h, p.trim);
    // These pods lie over the wings but under the hull.
    pair(cr, w, h, {{0.24, 0.55}, {0.34, 0.58}, {0.34, 0.92}, {0.24, 0.92}});
    armour(cr, w, h, p.body);
    symmetric(cr, w, h, {{0, 0.0}, {0.12, 0.04}, {0.22, 0.25}, {0.2, 0.9}, {0.1, 0.97}, {0, 0.95}});
    armour(cr, w, h, p.body);
    panelLines(cr, w, h, p.body, {{{0.0, 0.35}, {0.2, 0.35}}, {{0.0, 0.7}, {0.18, 0.7}}, {{0.1, 0.4}, {0.1, 0.9}}});
    turret(cr, w, h, 0.42, 0.6, 0.04, p.body, 2);
    turret(cr, w, h, 0, 0.5, 0.07, p.trim, 2);
    canopy(cr, w, h, 0.16, 0.06, 0.06);
    lights(cr, w, h, {{0.47, 0.55}, {0.3, 0.4}}, 0.02, p.accent);
}

void midboss2(cairo_t* cr, double w, double h, const Palette& p)
{
    // The two x values are mirrored, so there are four engines, all painted before the armour that
    // covers their front.
    for (double x : {0.16, 0.34})
        flame(cr, w, h, x, 0.92, 0.05, p.flame);
    // A ring of armour around a glowing core, with four prongs forward.
    pair(cr, w, h, {{0.12, 0.02}, {0.2, 0.04}, {0.24, 0.4}, {0.14, 0.4}});
    armour(cr, w, h, p.trim);
    pair(cr, w, h, {{0.36, 0.12}, {0.44, 0.14}, {0.46, 0.5}, {0.36, 0.5}});
    armour(cr, w, h, p.trim);
    symmetric(cr, w, h, {{0, 0.2}, {0.3, 0.26}, {0.49, 0.48}, {0.46, 0.78}, {0.3, 0.92}, {0, 0.95}});
    armour(cr, w, h, p.body);
    panelLines(cr, w, h, p.body, {{{0.3, 0.3}, {0.42, 0.8}}});
    // The core is laid over the finished armour from large to small: dark socket, accent glow,
    // white centre. In any other order the wider layers would cover the narrower ones.
    sphere(cr, w / 2, h * 0.58, w * 0.15, darker(p.trim, 0.3));
    glow(cr, w / 2, h * 0.58, w * 0.13, p.accent, 1);
    glow(cr, w / 2, h * 0.58, w * 0.05, {1, 1, 1}, 1);
    lights(cr, w, h, {{0.16, 0.05}, {0.4, 0.15}}, 0.03, p.accent);
    turret(cr, w, h, 0.34, 0.66, 0.045, p.trim, 1);
}

void midboss3(cairo_t* cr, double w, double h, const Palette& p)
{
    for (double x : {0.08, 0.22, 0.36})
        flame(cr, w, h, x, 0.96, 0.04, p.flame);
    // Two stacked slabs: the wide one in trim, then a narrower one in the body colour. The guns at
    // x 0.4 stand on the lower slab and take the body colour, those further in take the trim
    // colour.
    symmetric(cr, w, h, {{0, 0.04}, {0.26, 0.04}, {0.49, 0.26}, {0.49, 0.84}, {0.4, 0.96}, {0, 0.96}});
    armour(cr, w, h, p.trim);
    symmetric(cr, w, h, {{0, 0.12}, {0.18, 0.14}, {0.3, 0.32}, {0.3, 0.86}, {0, 0.9}});
    armour(cr, w, h, p.body);
    panelLines(cr, w, h, p.body, {{{0.0, 0.45}, {0.28, 0.45}}, {{0.0, 0.7}, {0.28, 0.7}}, {{0.15, 0.2}, {0.15, 0.88}}});
    turret(cr, w, h, 0.4, 0.36, 0.045, p.body, 2);
    turret(cr, w, h, 0.4, 0.68, 0.045, p.body, 2);
    turret(cr, w, h, 0.15, 0.56, 0.055, p.trim, 2);
    turret(cr, w, h, 0, 0.32, 0.07, p.trim, 2);
    lights(cr, w, h, {{0.47, 0.52}, {0.3, 0.9}}, 0.018, p.accent);
}

// Bosses: a core hull, wide armoured wings with gun batteries, a glowing
// heart; each chapter's silhouette different.
void boss1(cairo_t* cr, double w, double h, const Palette& p)
{
    for (double x : {0.08, 0.2, 0.34})
        flame(cr, w, h, x, 0.95, 0.035, p.flame);
    // The two points at x 0.42 make a step in the wing's rear, so the wing ends in a block and not
    // in a point.
    pair(cr, w, h, {{0.16, 0.2}, {0.49, 0.46}, {0.49, 0.66}, {0.42, 0.72}, {0.42, 0.86}, {0.3, 0.86}, {0.16, 0.8}});
    armour(cr, w, h, p.trim);
    panelLines(cr, w, h, p.trim, {{{0.2, 0.3}, {0.46, 0.52}}, {{0.3, 0.5}, {0.3, 0.84}}});
    symmetric(cr, w, h, {{0, 0.0}, {0.08, 0.02}, {0.18, 0.18}, {0.2, 0.5}, {0.16, 0.94}, {0.08, 0.98}, {0, 0.98}});
    armour(cr, w, h, p.body);
    panelLines(cr, w, h, p.body, {{{0.0, 0.3}, {0.17, 0.3}}, {{0.0, 0.75}, {0.16, 0.75}}, {{0.1, 0.3}, {0.1, 0.92}}});
    // The heart comes after the hull and its seams, which would otherwise hide it, and its colours
    // are fixed.
    glow(cr, w / 2, h * 0.52, w * 0.1, {1, 0.3, 0.2}, 1);
    glow(cr, w / 2, h * 0.52, w * 0.04, {1, 1, 0.9}, 1);
    turret(cr, w, h, 0.38, 0.58, 0.035, p.body, 2);
    turret(cr, w, h, 0.26, 0.48, 0.035, p.body, 2);
    turret(cr, w, h, 0.1, 0.8, 0.035, p.trim, 2);
    canopy(cr, w, h, 0.16, 0.045, 0.05);
    lights(cr, w, h, {{0.47, 0.5}, {0.46, 0.62}}, 0.015, p.accent);
}

void boss2(cairo_t* cr, double w, double h, const Palette& p)
{
    for (double x : {0.14, 0.3})
        flame(cr, w, h, x, 0.94, 0.04, p.flame);
    // A crescent of armour with forward claws and a ring around the core.
    pair(cr, w, h, {{0.2, 0.3}, {0.4, 0.1}, {0.49, 0.02}, {0.49, 0.4}, {0.44, 0.7}, {0.32, 0.9}, {0.2, 0.86}});
    armour(cr, w, h, p.trim);
    panelLines(cr, w, h, p.trim, {{{0.3, 0.3}, {0.45, 0.2}}, {{0.3, 0.5}, {0.44, 0.6}}});
    symmetric(cr, w, h, {{0, 0.14}, {0.14, 0.16}, {0.26, 0.36}, {0.26, 0.76}, {0.14, 0.94}, {0, 0.96}});
    armour(cr, w, h, p.body);
    cairo_new_path(cr);
    // At a width of 320 the ring has radius 44.8 and a line of 6.4, so its inner edge is at 41.6.
    // The sphere (32) and its glow (35.2) stay within it and leave a gap.
    cairo_arc(cr, w / 2, h * 0.55, w * 0.14, 0, 2 * M_PI);
    setColor(cr, darker(p.body, 0.6));
    cairo_set_line_width(cr, w * 0.02);
    cairo_stroke(cr);
    sphere(cr, w / 2, h * 0.55, w * 0.1, darker(p.trim, 0.4));
    glow(cr, w / 2, h * 0.55, w * 0.11, p.accent, 1);
    glow(cr, w / 2, h * 0.55, w * 0.04, {1, 1, 1}, 1);
    turret(cr, w, h, 0.44, 0.16, 0.03, p.body, 1);
    turret(cr, w, h, 0.36, 0.5, 0.035, p.body, 2);
    turret(cr, w, h, 0.14, 0.3, 0.035, p.trim, 2);
    turret(cr, w, h, 0.18, 0.8, 0.03, p.trim, 1);
    lights(cr, w, h, {{0.47, 0.06}, {0.4, 0.72}}, 0.014, p.accent);
}

void boss3(cairo_t* cr, double w, double h, const Palette& p)
{
    // Four mirrored positions make eight engines.
    for (double x : {0.06, 0.18, 0.3, 0.42})
        flame(cr, w, h, x, 0.96, 0.03, p.flame);
    // A flying fortress: a stepped slab of armour bristling with guns.
    symmetric(cr, w, h, {{0, 0.02}, {0.16, 0.02}, {0.3, 0.12}, {0.49, 0.3}, {0.49, 0.8}, {0.44, 0.96}, {0, 0.96}});
    armour(cr, w, h, p.trim);
    panelLines(cr, w, h, p.trim, {{{0.34, 0.3}, {0.34, 0.92}}, {{0.34, 0.6}, {0.49, 0.6}}});
    symmetric(cr, w, h, {{0, 0.08}, {0.12, 0.1}, {0.24, 0.26}, {0.26, 0.88}, {0, 0.92}});
    armour(cr, w, h, p.body);
    panelLines(cr, w, h, p.body,
               {{{0.0, 0.4}, {0.24, 0.4}}, {{0.0, 0.74}, {0.25, 0.74}}, {{0.12, 0.26}, {0.12, 0.88}}});
    glow(cr, w / 2, h * 0.57, w * 0.09, {0.5, 1, 0.4}, 1);
    glow(cr, w / 2, h * 0.57, w * 0.035, {1, 1, 1}, 1);
    // Four mirrored calls and one at x 0 give nine turrets. The outer four stand on the trim slab
    // and use the body colour; the inner ones use the trim colour.
    turret(cr, w, h, 0.42, 0.42, 0.032, p.body, 2);
    turret(cr, w, h, 0.42, 0.7, 0.032, p.body, 2);
    turret(cr, w, h, 0.2, 0.32, 0.035, p.trim, 2);
    turret(cr, w, h, 0.19, 0.82, 0.035, p.trim, 2);
    turret(cr, w, h, 0, 0.24, 0.045, p.trim, 2);
    lights(cr, w, h, {{0.47, 0.56}, {0.3, 0.14}}, 0.012, p.accent);
}

// Enemies fly nose down: every design is drawn nose up, then flipped.
Painter noseDown(Design d, Palette p)
{
    // The design pointer and the palette are captured by value, so the painter stays valid after
    // the caller's local roster is gone.
    return [=](cairo_t* cr, double w, double h) {
        cairo_save(cr);
        // The move must come before the flip: together they turn y into h - y, so the nose at 0
        // ends up on the bottom edge. The other way round, the craft would land outside the box.
        // This is a mirroring, not a turn, so left stays left.
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
        d(cr, w, h, p);
        cairo_restore(cr);
    };
}

// ---- the player's side --------------------------------------------------------

// Phoenix: swept red fighter; Thunder: blue delta with canards; Spectre:
// grey forward-swept stealth shape with twin tails.
void phoenix(cairo_t* cr, double w, double h, const Palette& p)
{
    flame(cr, w, h, 0.08, 0.95, 0.06, p.flame);
    // As on the enemies, the wing and tail roots start inside the hull's outline and are covered
    // by it.
    pair(cr, w, h, {{0.08, 0.36}, {0.49, 0.62}, {0.49, 0.72}, {0.1, 0.7}});
    armour(cr, w, h, p.trim);
    pair(cr, w, h, {{0.07, 0.78}, {0.26, 0.9}, {0.26, 0.96}, {0.07, 0.93}});
    armour(cr, w, h, p.trim);
    symmetric(cr, w, h, {{0, 0.0}, {0.06, 0.12}, {0.12, 0.4}, {0.12, 0.9}, {0.08, 0.96}, {0, 0.94}});
    armour(cr, w, h, p.body);
    panelLines(cr, w, h, p.body, {{{0.0, 0.55}, {0.1, 0.55}}});
    lights(cr, w, h, {{0.44, 0.66}}, 0.03, p.accent);
    canopy(cr, w, h, 0.27, 0.05, 0.1);
}

void thunder(cairo_t* cr, double w, double h, const Palette& p)
{
    flame(cr, w, h, 0, 0.95, 0.08, p.flame);
    // The delta wing lies lowest, the canards come next, and the hull covers the inner ends of
    // both.
    symmetric(cr, w, h, {{0, 0.2}, {0.2, 0.48}, {0.49, 0.82}, {0.46, 0.9}, {0.12, 0.9}, {0, 0.88}});
    armour(cr, w, h, p.trim);
    panelLines(cr, w, h, p.trim, {{{0.14, 0.5}, {0.38, 0.84}}});
    pair(cr, w, h, {{0.06, 0.22}, {0.2, 0.3}, {0.2, 0.35}, {0.06, 0.34}});
    armour(cr, w, h, p.trim);
    symmetric(cr, w, h, {{0, 0.0}, {0.07, 0.14}, {0.1, 0.5}, {0.1, 0.92}, {0, 0.96}});
    armour(cr, w, h, p.body);
    lights(cr, w, h, {{0.44, 0.84}}, 0.03, p.accent);
    canopy(cr, w, h, 0.3, 0.05, 0.1);
}

void spectre(cairo_t* cr, double w, double h, const Palette& p)
{
    flame(cr, w, h, 0.1, 0.93, 0.06, p.flame);
    // The wing's tip at 0.38 is well ahead of its root at 0.66, which gives the forward sweep. The
    // tail fins are painted over the wing and under the hull.
    pair(cr, w, h, {{0.1, 0.66}, {0.48, 0.38}, {0.49, 0.48}, {0.14, 0.84}});
    armour(cr, w, h, p.trim);
    pair(cr, w, h, {{0.12, 0.76}, {0.2, 0.7}, {0.24, 0.96}, {0.14, 0.96}});
    armour(cr, w, h, p.body);
    symmetric(cr, w, h, {{0, 0.0}, {0.1, 0.16}, {0.15, 0.5}, {0.14, 0.9}, {0, 0.92}});
    armour(cr, w, h, p.body);
    panelLines(cr, w, h, p.body, {{{0.0, 0.16}, {0.14, 0.48}}});
    lights(cr, w, h, {{0.45, 0.42}}, 0.03, p.accent);
    // A fixed amber tint takes the place of the default blue glass.
    canopy(cr, w, h, 0.3, 0.055, 0.11, {1, 0.75, 0.3});
}

// Guarders: small drones, each its own shape and colour.
void guarderArrow(cairo_t* cr, double w, double h, const Palette& p)
{
    flame(cr, w, h, 0, 0.92, 0.1, p.flame);
    symmetric(cr, w, h, {{0, 0.02}, {0.49, 0.78}, {0.3, 0.9}, {0, 0.8}});
    armour(cr, w, h, p.body);
    canopy(cr, w, h, 0.5, 0.08, 0.12, p.accent);
}

void guarderRing(cairo_t* cr, double w, double h, const Palette& p)
{
    flame(cr, w, h, 0, 0.9, 0.1, p.flame);
    // Height and radius both derive from w in the radius and h in the centre, so the drone stays
    // round in any box, with a smaller trim sphere and a glow on top.
    sphere(cr, w / 2, h * 0.48, w * 0.42, p.body);
    sphere(cr, w / 2, h * 0.48, w * 0.2, p.trim);
    glow(cr, w / 2, h * 0.48, w * 0.12, p.accent, 1);
}

void guarderTwin(cairo_t* cr, double w, double h, const Palette& p)
{
    flame(cr, w, h, 0.25, 0.92, 0.08, p.flame);
    pair(cr, w, h, {{0.15, 0.1}, {0.34, 0.1}, {0.36, 0.92}, {0.14, 0.92}});
    armour(cr, w, h, p.body);
    // The bridge is painted after the two pods and reaches x 0.2, past their inner edge near 0.15,
    // so it overlaps both and joins them into one craft.
    symmetric(cr, w, h, {{0, 0.4}, {0.2, 0.42}, {0.2, 0.6}, {0, 0.62}});
    armour(cr, w, h, p.trim);
    lights(cr, w, h, {{0.25, 0.14}}, 0.08, p.accent);
}

void guarderWing(cairo_t* cr, double w, double h, const Palette& p)
{
    flame(cr, w, h, 0, 0.92, 0.1, p.flame);
    pair(cr, w, h, {{0.08, 0.3}, {0.49, 0.5}, {0.49, 0.64}, {0.08, 0.66}});
    armour(cr, w, h, p.trim);
    symmetric(cr, w, h, {{0, 0.0}, {0.12, 0.2}, {0.12, 0.9}, {0, 0.94}});
    armour(cr, w, h, p.body);
    canopy(cr, w, h, 0.3, 0.07, 0.12, p.accent);
}

void guarderStar(cairo_t* cr, double w, double h, const Palette& p)
{
    flame(cr, w, h, 0, 0.92, 0.1, p.flame);
    // The star's outline takes the place of a point list; armour paints it like any other current
    // path.
    starPath(cr, w / 2, h * 0.5, w * 0.49, w * 0.2, 4);
    armour(cr, w, h, p.body);
    sphere(cr, w / 2, h * 0.5, w * 0.14, p.trim);
    glow(cr, w / 2, h * 0.5, w * 0.08, p.accent, 1);
}

void guarderBlade(cairo_t* cr, double w, double h, const Palette& p)
{
    flame(cr, w, h, 0.14, 0.88, 0.08, p.flame);
    // One outline holds the hull, wings and tail: after the tip at 0.49 it comes back in to 0.2
    // and then follows the tail down.
    symmetric(cr, w, h, {{0, 0.0}, {0.1, 0.3}, {0.49, 0.6}, {0.4, 0.72}, {0.2, 0.66}, {0.16, 0.9}, {0, 0.84}});
    armour(cr, w, h, p.body);
    panelLines(cr, w, h, p.body, {{{0.1, 0.35}, {0.4, 0.62}}});
    canopy(cr, w, h, 0.42, 0.07, 0.1, p.accent);
}

} // namespace

std::vector<Picture> enemyPictures()
{
    // The palettes are listed as body, trim, accent, flame. Violet and teal bring their own violet
    // flame; the others share the warm one.
    const Palette red{{0.62, 0.16, 0.12}, {0.55, 0.36, 0.22}, {1, 0.85, 0.2}, kEnemyFlame};
    const Palette rust{{0.58, 0.3, 0.14}, {0.4, 0.12, 0.1}, {1, 0.8, 0.2}, kEnemyFlame};
    const Palette violet{{0.42, 0.22, 0.62}, {0.16, 0.44, 0.5}, {0.3, 0.95, 1}, {0.6, 0.4, 1}};
    const Palette teal{{0.14, 0.46, 0.52}, {0.38, 0.2, 0.55}, {0.3, 0.95, 1}, {0.6, 0.4, 1}};
    const Palette gunmetal{{0.4, 0.43, 0.47}, {0.3, 0.38, 0.22}, {0.45, 1, 0.35}, kEnemyFlame};
    const Palette olive{{0.33, 0.42, 0.24}, {0.36, 0.38, 0.42}, {1, 0.85, 0.25}, kEnemyFlame};
    const Palette drone{{0.55, 0.55, 0.6}, {0.3, 0.3, 0.35}, {1, 0.3, 0.25}, kEnemyFlame};
    const Palette orb{{0.2, 0.32, 0.62}, {0.75, 0.8, 0.9}, {0.35, 0.8, 1}, kEnemyFlame};
    // w and h are the picture's size in pixels. The designs work in fractions, so changing the
    // size rescales the craft, while line widths follow their own limits.
    struct Entry {
        const char* name;
        int w, h;
        Design design;
        Palette palette;
    };
    // The name becomes the file name once .png is added, and the result keeps this order.
    const Entry roster[] = {
        {"enemy_01", 44, 44, dart, red},
        {"enemy_02", 52, 50, delta, rust},
        {"enemy_03", 60, 58, straightWing, red},
        {"enemy_04", 64, 64, saucer, rust},
        {"enemy_05", 84, 80, bomber, red},
        {"enemy_06", 96, 90, forwardSwept, rust},
        {"enemy_07", 120, 110, heavyGunship, red},
        {"enemy_08", 150, 140, cruiser, rust},
        {"enemy_09", 46, 46, crescent, violet},
        {"enemy_10", 54, 52, interceptor, teal},
        {"enemy_11", 64, 64, turretPod, teal},
        {"enemy_12", 72, 68, laserDrone, violet},
        {"enemy_13", 96, 88, arrowGunship, violet},
        {"enemy_14", 140, 130, carrier, teal},
        {"enemy_15", 40, 40, mine, violet},
        {"enemy_16", 48, 48, twinBoom, gunmetal},
        {"enemy_17", 58, 56, heavyInterceptor, olive},
        {"enemy_18", 70, 70, fortressTurret, gunmetal},
        {"enemy_19", 80, 80, laserTurret, olive},
        {"enemy_20", 104, 96, blockGunship, gunmetal},
        {"enemy_21", 150, 140, fortressCarrier, olive},
        {"enemy_22", 36, 36, swarmDrone, drone},
        {"enemy_23", 60, 60, shieldOrb, orb},
        {"enemy_24", 88, 84, flyingWing, olive},
        {"midboss_01", 180, 150, midboss1, rust},
        {"midboss_02", 200, 170, midboss2, teal},
        {"midboss_03", 220, 180, midboss3, gunmetal},
        {"boss_01", 260, 200, boss1, red},
        {"boss_02", 320, 240, boss2, violet},
        {"boss_03", 360, 280, boss3, gunmetal},
    };
    std::vector<Picture> out;
    for (const Entry& e : roster)
        out.push_back({std::string(e.name) + ".png", e.w, e.h, noseDown(e.design, e.palette)});
    return out;
}

Painter heroPainter(int index)
{
    static const Design designs[] = {phoenix, thunder, spectre};
    static const Palette palettes[] = {{{0.85, 0.3, 0.15}, {0.75, 0.72, 0.7}, {1, 0.85, 0.2}, kHeroFlame},
                                       {{0.2, 0.45, 0.9}, {0.85, 0.88, 0.95}, {1, 0.85, 0.2}, kHeroFlame},
                                       {{0.55, 0.57, 0.62}, {0.3, 0.32, 0.38}, {1, 0.6, 0.2}, kHeroFlame}};
    // An index out of range is pulled to the nearest craft instead of reading past the arrays: -1
    // gives phoenix and 7 gives spectre. The upper limit has to grow together with both arrays.
    const int i = std::clamp(index, 0, 2);
    const Design d = designs[i];
    const Palette p = palettes[i];
    // The design is called without a flip, so the player's craft points up. The lambda holds
    // copies and does not depend on this call's variables.
    return [=](cairo_t* cr, double w, double h) { d(cr, w, h, p); };
}

Painter guarderPainter(int index)
{
    static const Design designs[] = {guarderArrow, guarderRing, guarderTwin, guarderWing, guarderStar, guarderBlade};
    static const Rgb colours[] = {{0.2, 0.7, 0.3}, {0.9, 0.6, 0.1}, {0.3, 0.5, 0.9},
                                  {0.7, 0.3, 0.8}, {0.8, 0.2, 0.2}, {0.8, 0.8, 0.85}};
    // The limit of 5 fits the six designs and six colours, which are matched by position; a new
    // drone needs an entry in both and a higher limit.
    const int i = std::clamp(index, 0, 5);
    const Design d = designs[i];
    // Only the body colour differs from drone to drone: the trim is the same colour darkened, and
    // the accent and flame are shared.
    const Palette p{colours[i], darker(colours[i], 0.35), {0.9, 1, 1}, kHeroFlame};
    return [=](cairo_t* cr, double w, double h) { d(cr, w, h, p); };
}

} // namespace art
