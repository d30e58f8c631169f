// vexaris-artgen: draws the game's pictures procedurally.
//   vexaris-artgen render GROUP OUTDIR   one PNG per picture of the group
//   vexaris-artgen list GROUP            the group's picture names
//   vexaris-artgen contact OUT.png DIR.. every PNG of the folders, labelled
//   vexaris-artgen contrast BULLETS BGS REPORT  the bullets' readability check
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BackdropArt.hpp"
#include "BulletArt.hpp"
#include "Contrast.hpp"
#include "CraftArt.hpp"
#include "MenuArt.hpp"
#include "OptionsArt.hpp"
#include "Paint.hpp"
#include "PrepArt.hpp"

namespace fs = std::filesystem;
using namespace art;

namespace {

using Group = std::vector<Picture>;

// Size of the full-screen pictures in looseGroup, which casts it to whole pixels.
constexpr double kDesignWidth = 480;
constexpr double kDesignHeight = 800;

// ---- bullets, lights, bursts ---------------------------------------------

const Rgb kRed{1, 0.2, 0.2}, kYellow{1, 0.85, 0.2}, kOrange{1, 0.55, 0.1}, kCyan{0.2, 0.95, 1}, kWhite{1, 1, 1};

// An explosion: a ragged fireball with a white-hot heart and sparks flying
// out; the dark partner is the smoke left behind it.
Painter burst(uint32_t seed, Rgb inner, Rgb outer, bool dark)
{
    // The parameters are captured by value, since the painter runs long after this function has
    // returned. The generator is made inside the painter, so each run of it starts again from the
    // same seed.
    return [=](cairo_t* cr, double w, double h) {
        Rng rng(seed);
        const double cx = w / 2, cy = h / 2, r = w / 2;
        if (dark) {
            // Sixteen overlapping puffs. Distance and radius add up to at most 0.9 r, so on a 96
            // pixel picture (r = 48) the smoke ends 43.2 pixels from the centre and is not cut off
            // at the edge.
            for (int i = 0; i < 16; ++i) {
                // Angle, distance and radius are drawn in a fixed order from one generator. An
                // additional draw here would move every later puff.
                const double a = rng.range(0, 2 * M_PI), d = rng.range(0.05, 0.45) * r;
                const double pr = rng.range(0.25, 0.45) * r;
                const double px = cx + std::cos(a) * d, py = cy + std::sin(a) * d;
                // The gradient starts from a point up and to the left of the puff's centre, which
                // makes the puff look lit from that side.
                cairo_pattern_t* p = cairo_pattern_create_radial(px - pr * 0.3, py - pr * 0.3, 0, px, py, pr);
                const Rgb smoke = mix({0.16, 0.13, 0.12}, outer, 0.15);
                cairo_pattern_add_color_stop_rgba(p, 0, smoke.r + 0.12, smoke.g + 0.1, smoke.b + 0.1, 0.55);
                cairo_pattern_add_color_stop_rgba(p, 0.7, smoke.r, smoke.g, smoke.b, 0.45);
                // Full transparency at the rim lets neighbouring puffs merge without visible
                // circles.
                cairo_pattern_add_color_stop_rgba(p, 1, smoke.r, smoke.g, smoke.b, 0);
                cairo_set_source(cr, p);
                cairo_arc(cr, px, py, pr, 0, 2 * M_PI);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            }
            return;
        }
        // Layers from the back to the front: ragged outer fire, inner heart, sparks, white core.
        // The fire reaches at most 0.92 r, which keeps it inside the picture.
        for (int i = 0; i < 14; ++i) {
            const double a = rng.range(0, 2 * M_PI), d = rng.range(0.1, 0.5) * r;
            glow(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, rng.range(0.25, 0.42) * r, outer, 0.85);
        }
        glow(cr, cx, cy, r * 0.62, inner, 1);
        // Sparks: short bright streaks thrown outwards.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 12; ++i) {
            // A spark starts outside most of the heart and ends at 0.9 r at the furthest (0.6 +
            // 0.3), within the picture.
            const double a = rng.range(0, 2 * M_PI), d0 = rng.range(0.45, 0.6) * r, d1 = d0 + rng.range(0.12, 0.3) * r;
            cairo_move_to(cr, cx + std::cos(a) * d0, cy + std::sin(a) * d0);
            cairo_line_to(cr, cx + std::cos(a) * d1, cy + std::sin(a) * d1);
            setColor(cr, lighter(inner, 0.5), 0.9);
            // The floor of one pixel counts for small pictures: at 32 pixels r * 0.04 is 0.64, at
            // 96 pixels it is 1.92.
            cairo_set_line_width(cr, std::max(1.0, r * 0.04));
            cairo_stroke(cr);
        }
        // Painted after the sparks so that the white core stays on top.
        glow(cr, cx, cy, r * 0.3, kWhite, 1);
    };
}

// A scorched metal shard, lit from the upper left with a glowing edge, one
// of four frames of its tumble (a quarter turn each); drawn untinted.
Painter debris(int frame)
{
    // The painter reads frame as a number of quarter turns; explodeGroup passes 0 to 3.
    return [=](cairo_t* cr, double w, double h) {
        glow(cr, w / 2, h / 2, w * 0.45, {1, 0.45, 0.1}, 0.35);
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, frame * M_PI / 2);
        // Cairo applies the latest transform to the points first, so the shard is narrowed along
        // its own axis, then turned, then moved to the centre.
        cairo_scale(cr, frame % 2 ? 0.7 : 1.0, 1.0); // edge-on every other frame
        // Corners as fractions of the picture size around its centre, so the shape follows the
        // size of the picture.
        const double pts[][2] = {{-0.38, -0.2}, {0.05, -0.4}, {0.4, -0.05}, {0.15, 0.38}, {-0.25, 0.22}};
        cairo_new_path(cr);
        for (const auto& p : pts)
            cairo_line_to(cr, p[0] * w, p[1] * h);
        cairo_close_path(cr);
        // The finished path keeps its place when the transform goes. Fill and outline then work in
        // plain picture coordinates: the light comes from the upper left in each frame, and the
        // outline is not squeezed along with the shard.
        cairo_restore(cr);
        // The outline is needed twice, for the gradient fill and for the glowing edge, so a copy
        // is kept across fillLinear. Appending copies the points into the context, and the copy
        // can be freed at once.
        cairo_path_t* shard = cairo_copy_path(cr);
        fillLinear(cr, w * 0.2, h * 0.2, w * 0.8, h * 0.8, {0.62, 0.58, 0.54}, {0.16, 0.13, 0.12});
        cairo_append_path(cr, shard);
        cairo_path_destroy(shard);
        setColor(cr, {1, 0.62, 0.2}, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    };
}

// Score and money stars, four frames of a spin (the star narrows and widens).
Painter spinningStar(Rgb c, int frame)
{
    return [=](cairo_t* cr, double w, double h) {
        // Frames 1 and 3 are equally wide, so the loop 1.0, 0.7, 0.35, 0.7 closes without a jump.
        // The frame is used as an index and must be 0 to 3; dropGroup passes i - 1 for files
        // numbered from 1.
        const double squeeze[4] = {1.0, 0.7, 0.35, 0.7};
        glow(cr, w / 2, h / 2, w / 2, c, 0.5);
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, squeeze[frame], 1);
        starPath(cr, 0, 0, w * 0.42, w * 0.18, 5);
        // Dropping the squeeze before the stroke keeps the 1.5 pixel outline equally thick all
        // round, even on the narrowest frame.
        cairo_restore(cr);
        setColor(cr, lighter(c, 0.2));
        cairo_fill_preserve(cr);
        setColor(cr, darker(c, 0.4));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        glow(cr, w / 2 - w * 0.06, h / 2 - h * 0.08, w * 0.12, kWhite, 0.9);
    };
}

// Draws a wide, half transparent band and a thin white line along its middle.
Painter ring(Rgb c, double thickness)
{
    return [=](cairo_t* cr, double w, double h) {
        // Half the stroke lies outside the circle, so the radius is pulled in by that much. At 128
        // pixels and thickness 8 the radius is 56 and the 16 pixel stroke covers 48 to 64, ending
        // exactly at the edge.
        const double r = w / 2 - thickness;
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
        setColor(cr, c, 0.5);
        cairo_set_line_width(cr, thickness * 2);
        cairo_stroke(cr);
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
        setColor(cr, kWhite, 0.9);
        cairo_set_line_width(cr, thickness * 0.6);
        cairo_stroke(cr);
    };
}

// The shield's pulsing shell (drawn additively): a honeycomb of light that
// thickens towards a bright rim, clear in the middle over the fighter.
Painter shieldShell(Rgb c)
{
    return [=](cairo_t* cr, double w, double h) {
        const double cx = w / 2, cy = h / 2, r = w / 2 - 3;
        cairo_save(cr);
        // The clip cuts the honeycomb to the shell's circle; the grid below is a square that runs
        // past it.
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_clip(cr);
        const double cell = w / 10;
        cairo_set_line_width(cr, 1.2);
        for (int row = -6; row <= 6; ++row)
            for (int col = -6; col <= 6; ++col) {
                // Odd rows are shifted by half a column to interlock the cells. For negative odd
                // rows row % 2 is -1, which still counts as true, so the pattern holds above the
                // centre too.
                const double x = cx + (col + (row % 2 ? 0.5 : 0)) * cell * 1.5 / 1.3, y = cy + row * cell * 0.87;
                const double d = std::hypot(x - cx, y - cy) / r;
                cairo_new_path(cr);
                for (int i = 0; i < 6; ++i)
                    cairo_line_to(cr, x + std::cos(i * M_PI / 3) * cell * 0.55,
                                  y + std::sin(i * M_PI / 3) * cell * 0.55);
                cairo_close_path(cr);
                // d is the cell's distance from the centre as a share of the radius. Up to 0.45
                // the alpha is 0, at 0.75 it is 0.39 and at 1.0 about 0.72, which leaves the
                // middle clear.
                setColor(cr, c, std::clamp((d - 0.45) * 1.3, 0.0, 0.8));
                cairo_stroke(cr);
            }
        // Ends the clip before the rim is drawn, since the 5 pixel stroke reaches slightly past
        // the clipping circle.
        cairo_restore(cr);
        cairo_arc(cr, cx, cy, r - 2, 0, 2 * M_PI);
        setColor(cr, c, 0.6);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, r - 2, 0, 2 * M_PI);
        setColor(cr, lighter(c, 0.7), 0.95);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    };
}

// A soft bubble: clear in the middle, glowing towards its edge.
Painter bubble(Rgb c)
{
    return [=](cairo_t* cr, double w, double h) {
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.12);
        cairo_pattern_add_color_stop_rgba(p, 0.7, c.r, c.g, c.b, 0.3);
        // A white band just inside the edge makes the bubble's skin; it fades to nothing over the
        // last tenth of the radius.
        cairo_pattern_add_color_stop_rgba(p, 0.9, 1, 1, 1, 0.75);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        // Painting the whole picture is fine here: beyond its last stop a gradient carries on with
        // that stop's colour, which is fully transparent, so the corners stay empty.
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    };
}

// Four arcs on the diagonals, four ticks on the axes and a dot in the centre, so the ticks pass
// through the gaps between the arcs.
Painter reticle()
{
    return [](cairo_t* cr, double w, double h) {
        const double cx = w / 2, cy = h / 2, r = w * 0.38;
        setColor(cr, {1, 0.2, 0.2});
        cairo_set_line_width(cr, 3);
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 2 + M_PI / 4;
            // Each arc spans one radian and is stroked on its own; cairo would otherwise join it
            // to the next with a straight line.
            cairo_arc(cr, cx, cy, r, a - 0.5, a + 0.5);
            cairo_stroke(cr);
        }
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 2;
            // The ticks run from 0.48 to 0.25 of the width and so cross the arcs' circle at 0.38.
            // At 64 pixels that is from about 31 to 16 pixels from the centre.
            cairo_move_to(cr, cx + std::cos(a) * w * 0.48, cy + std::sin(a) * w * 0.48);
            cairo_line_to(cr, cx + std::cos(a) * w * 0.25, cy + std::sin(a) * w * 0.25);
        }
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, 3, 0, 2 * M_PI);
        cairo_fill(cr);
    };
}

// Lets the caption fill the whole picture. The text is captured as a copy, so callers may pass
// temporaries.
Painter textPicture(const std::string& text, Rgb fill, Rgb outline)
{
    return [=](cairo_t* cr, double w, double h) { caption(cr, text, 0, 0, w, h, fill, outline, 2.5); };
}

Painter buttonPicture(Rgb base, const std::string& text, bool highlighted)
{
    return [=](cairo_t* cr, double w, double h) { button(cr, 0, 0, w, h, base, text, highlighted); };
}

// The same three shapes serve both states; only the colours change. The star is lighter than an
// earned medal's face and darker than an unearned one's, so it shows in either.
Painter medal(bool earned)
{
    return [=](cairo_t* cr, double w, double h) {
        const Rgb c = earned ? Rgb{1, 0.78, 0.15} : Rgb{0.35, 0.35, 0.4};
        cairo_arc(cr, w / 2, h / 2, w * 0.45, 0, 2 * M_PI);
        setColor(cr, darker(c, 0.3));
        cairo_fill(cr);
        cairo_arc(cr, w / 2, h / 2, w * 0.36, 0, 2 * M_PI);
        setColor(cr, c);
        cairo_fill(cr);
        starPath(cr, w / 2, h / 2, w * 0.28, w * 0.12, 5);
        setColor(cr, earned ? lighter(c, 0.5) : darker(c, 0.3));
        cairo_fill(cr);
    };
}

// The four combinations come from two independent flags: on chooses between sound waves and a red
// cross, pressed changes only the button underneath.
Painter speaker(bool on, bool pressed)
{
    return [=](cairo_t* cr, double w, double h) {
        button(cr, 0, 0, w, h, pressed ? Rgb{0.15, 0.35, 0.6} : Rgb{0.2, 0.5, 0.85}, "", pressed);
        setColor(cr, kWhite);
        cairo_move_to(cr, w * 0.22, h * 0.4);
        cairo_line_to(cr, w * 0.35, h * 0.4);
        cairo_line_to(cr, w * 0.5, h * 0.25);
        cairo_line_to(cr, w * 0.5, h * 0.75);
        cairo_line_to(cr, w * 0.35, h * 0.6);
        cairo_line_to(cr, w * 0.22, h * 0.6);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_set_line_width(cr, w * 0.05);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        if (on) {
            // Two arcs opening to the right of the cone, 0.8 radians above and below the middle.
            // They are stroked one by one so that no line connects them.
            for (double r : {0.14, 0.24}) {
                cairo_arc(cr, w * 0.5, h * 0.5, w * r, -0.8, 0.8);
                cairo_stroke(cr);
            }
        } else {
            setColor(cr, {1, 0.3, 0.3});
            cairo_move_to(cr, w * 0.6, h * 0.38);
            cairo_line_to(cr, w * 0.8, h * 0.62);
            cairo_move_to(cr, w * 0.8, h * 0.38);
            cairo_line_to(cr, w * 0.6, h * 0.62);
            cairo_stroke(cr);
        }
    };
}

// A skill button icon: bomb (skill 1) or shield (skill 2).
Painter skillIcon(bool bomb)
{
    return [=](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w * 0.46, 0, 2 * M_PI);
        setColor(cr, bomb ? Rgb{0.6, 0.15, 0.1} : Rgb{0.1, 0.3, 0.6});
        cairo_fill_preserve(cr);
        setColor(cr, kWhite, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        if (bomb) {
            cairo_arc(cr, w * 0.47, h * 0.56, w * 0.22, 0, 2 * M_PI);
            setColor(cr, {0.1, 0.1, 0.12});
            cairo_fill(cr);
            cairo_move_to(cr, w * 0.6, h * 0.38);
            cairo_line_to(cr, w * 0.7, h * 0.26);
            setColor(cr, {0.8, 0.7, 0.5});
            // The fuse takes over the line width of 3 set for the white rim.
            cairo_stroke(cr);
            glow(cr, w * 0.72, h * 0.24, w * 0.1, kYellow);
        } else {
            cairo_move_to(cr, w * 0.5, h * 0.2);
            cairo_line_to(cr, w * 0.75, h * 0.3);
            // The two curves mirror each other about the vertical middle and meet in the shield's
            // point at the bottom; closing the path draws the second half of the top edge.
            cairo_curve_to(cr, w * 0.75, h * 0.6, w * 0.6, h * 0.75, w * 0.5, h * 0.82);
            cairo_curve_to(cr, w * 0.4, h * 0.75, w * 0.25, h * 0.6, w * 0.25, h * 0.3);
            cairo_close_path(cr);
            setColor(cr, kCyan);
            cairo_fill(cr);
        }
    };
}

// ---- whole pictures --------------------------------------------------------

Painter menuBackdrop(uint32_t seed, Rgb top, Rgb bottom, bool planet)
{
    // Works from the back to the front, with the opaque gradient first because it covers the whole
    // picture.
    return [=](cairo_t* cr, double w, double h) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        Rng rng(seed);
        for (int i = 0; i < 160; ++i)
            glow(cr, rng.range(0, w), rng.range(0, h), rng.range(1, 3), kWhite, rng.range(0.4, 1));
        // A nebula behind everything, then the planet.
        glow(cr, w * 0.25, h * 0.35, w * 0.6, {0.45, 0.15, 0.6}, 0.3);
        glow(cr, w * 0.7, h * 0.2, w * 0.4, {0.15, 0.3, 0.7}, 0.25);
        // Only one of the two menu backdrops asks for the planet. It gets the same seed as the
        // stars, and its centre lies in the lower right of the picture.
        if (planet)
            drawPlanet(cr, w * 0.8, h * 0.85, w * 0.45, seed);
    };
}

// One row of equally wide cells, one for each character, in the order of chars. The width is
// divided by the number of characters, so chars must not be empty, and the picture should be a
// whole multiple of it for cells to start on whole pixels.
Painter digitAtlas(const std::string& chars, Rgb fill)
{
    return [=](cairo_t* cr, double w, double h) {
        const double cw = w / static_cast<double>(chars.size());
        // A margin of one pixel on each side keeps neighbouring characters apart. In an 11 x 19
        // cell the character gets 9 x 17 pixels.
        for (size_t i = 0; i < chars.size(); ++i)
            glyph(cr, chars[i], i * cw + 1, 1, cw - 2, h - 2, fill);
    };
}

Painter cloud(uint32_t seed)
{
    return [=](cairo_t* cr, double w, double h) {
        // Eighteen faint glows whose centres stay in the middle of the picture. Where they overlap
        // they add up, so the cloud is denser inside than at its edge.
        Rng rng(seed);
        for (int i = 0; i < 18; ++i)
            glow(cr, rng.range(w * 0.25, w * 0.75), rng.range(h * 0.3, h * 0.7), rng.range(0.15, 0.28) * w,
                 {0.8, 0.85, 0.95}, 0.25);
    };
}

Painter softStreak()
{
    return [](cairo_t* cr, double w, double h) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        // Fade the two ends too.
        cairo_pattern_t* ends = cairo_pattern_create_linear(0, 0, w, 0);
        // For this second gradient only the alpha counts: it says how much to take away. The first
        // and last 15 percent fade, which is 9.6 pixels at each end of a 64 pixel streak.
        cairo_pattern_add_color_stop_rgba(ends, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(ends, 0.15, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(ends, 0.85, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(ends, 1, 0, 0, 0, 1);
        // DEST_OUT multiplies what is already painted by one minus the source's alpha, so alpha 1
        // at the ends erases the streak and alpha 0 in between leaves it as it is. With the normal
        // operator the ends would turn black.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        cairo_set_source(cr, ends);
        cairo_paint(cr);
        // The operator belongs to the context, so it is put back for whatever is drawn next.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_pattern_destroy(ends);
    };
}

// A comet tail hanging down from its top edge.
Painter cometTail(Rgb c)
{
    return [=](cairo_t* cr, double w, double h) {
        // The outline is as wide as the picture at the top and narrows along two mirrored curves
        // to a point at the middle of the bottom edge, while the gradient fades it out on the way.
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, w * 0.1, h * 0.4, w * 0.4, h * 0.8, w / 2, h);
        cairo_curve_to(cr, w * 0.6, h * 0.8, w * 0.9, h * 0.4, w, 0);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 0.3, c.r, c.g, c.b, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
}

// ---- HUD and dialog pieces ------------------------------------------------

// The pause button: two bars on a round button.
Painter pauseIcon(bool pressed)
{
    return [=](cairo_t* cr, double w, double h) {
        button(cr, 0, 0, w, h, pressed ? Rgb{0.15, 0.35, 0.6} : Rgb{0.2, 0.5, 0.85}, "", pressed);
        setColor(cr, kWhite);
        // The bars cover 0.30 to 0.44 and 0.56 to 0.70 of the width, mirrored about the middle;
        // both go into one path and are filled together.
        roundedRect(cr, w * 0.3, h * 0.27, w * 0.14, h * 0.46, w * 0.03);
        roundedRect(cr, w * 0.56, h * 0.27, w * 0.14, h * 0.46, w * 0.03);
        cairo_fill(cr);
    };
}

// White, so that the HUD's tint gives the bar its colour.
Painter hpBar()
{
    return [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 0, 0, w, h, h / 2);
        setColor(cr, kWhite);
        cairo_fill(cr);
        roundedRect(cr, 2, 1, w - 4, h * 0.4, h / 4);
        setColor(cr, kWhite, 0.6);
        cairo_fill(cr);
    };
}

Painter hpFrame()
{
    return [](cairo_t* cr, double w, double h) {
        // The inset of one pixel is half the stroke width, so the 2 pixel border ends at the
        // picture's edge and is not cut off. The corner radius is half the remaining height, which
        // rounds the ends completely.
        roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
        setColor(cr, {0.05, 0.05, 0.1}, 0.7);
        cairo_fill_preserve(cr);
        setColor(cr, {0.75, 0.8, 0.9});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    };
}

Painter coin()
{
    return [](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w * 0.45, 0, 2 * M_PI);
        setColor(cr, {0.85, 0.6, 0.05});
        cairo_fill(cr);
        cairo_arc(cr, w / 2, h / 2, w * 0.34, 0, 2 * M_PI);
        setColor(cr, {1, 0.85, 0.2});
        cairo_fill(cr);
        starPath(cr, w / 2, h / 2, w * 0.2, w * 0.09, 4);
        setColor(cr, {1, 1, 0.75});
        cairo_fill(cr);
    };
}

// The dialog box: a framed, dark translucent panel.
Painter dialogBox()
{
    return [](cairo_t* cr, double w, double h) {
        // The 4 pixel border reaches 2 pixels to either side of this outline, and the inset of 3
        // leaves it clear of the picture's edge.
        roundedRect(cr, 3, 3, w - 6, h - 6, 18);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.12, 0.18, 0.35, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.04, 0.06, 0.15, 0.95);
        cairo_set_source(cr, p);
        // Keeps the path for the border. The gradient can be released right away because the
        // context holds its own reference while it uses it.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColor(cr, {0.6, 0.75, 1});
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    };
}

// The fighter can be hit only at its core, a circle of this radius round
// the picture's centre (Fighter::kHitRadius in the game).
constexpr double kHeroHitRadius = 12;

// The fighter with its core marked: a faint ring where a bullet hits and a
// bright heart in a dark rim at its centre, so the player sees what to keep
// clear of bullets.
Painter withHitCore(Painter craft)
{
    // Wraps another painter, which is held by value, and draws it first so that the marks lie on
    // top of the craft.
    return [=](cairo_t* cr, double w, double h) {
        craft(cr, w, h);
        const double cx = w / 2, cy = h / 2;
        // The radius is in picture pixels and does not follow w and h, because the mark has to
        // match the game's hit circle. A wider dark stroke goes under the thin light one so that
        // the ring shows on bright and dark craft alike.
        cairo_arc(cr, cx, cy, kHeroHitRadius - 1, 0, 2 * M_PI);
        setColor(cr, {0.02, 0.04, 0.1}, 0.45);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, kHeroHitRadius - 1, 0, 2 * M_PI);
        setColor(cr, {0.75, 0.95, 1}, 0.6);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        glow(cr, cx, cy, 8, {0.5, 0.9, 1}, 0.8);
        // A dark disc of radius 4 under a white one of 2.8 leaves a rim of 1.2 pixels around the
        // heart.
        cairo_arc(cr, cx, cy, 4, 0, 2 * M_PI);
        setColor(cr, {0.02, 0.04, 0.1}, 0.9);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, 2.8, 0, 2 * M_PI);
        setColor(cr, kWhite);
        cairo_fill(cr);
    };
}

// ---- the groups ------------------------------------------------------------

std::string num2(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

// A wrapper with the plain signature that the kGroups table expects.
Group enemyGroup() { return enemyPictures(); }

// Joins the enemy bullets, the player's shots and a few effects in one group; the two lists come
// from their own modules and are moved in, not copied.
Group bulletGroup()
{
    Group g;
    for (Picture& p : enemyBulletPictures())
        g.push_back(std::move(p));
    for (Picture& p : playerShotPictures())
        g.push_back(std::move(p));
    g.push_back({"bullet_explode.png", 32, 32, burst(11, kWhite, kOrange, false)});
    // A flat star with six narrow points, with a white glow over its centre.
    g.push_back({"gun_light.png", 40, 40, [](cairo_t* cr, double w, double h) {
                     starPath(cr, w / 2, h / 2, w / 2, w * 0.12, 6);
                     setColor(cr, kYellow, 0.8);
                     cairo_fill(cr);
                     glow(cr, w / 2, h / 2, w * 0.3, kWhite);
                 }});
    // Pale, so a tail belongs to no hue family: both sides fire tailed shots.
    g.push_back({"tail.png", 16, 40, cometTail({0.85, 0.88, 0.95})});
    return g;
}

// A blast and its dark partner are built from the same seed and colours, and the last argument
// chooses between fire and smoke. Keep the two calls alike when changing one of them.
Group explodeGroup()
{
    Group g;
    g.push_back({"explode_1.png", 96, 96, burst(21, kYellow, kOrange, false)});
    g.push_back({"explode_1_dark.png", 96, 96, burst(21, kYellow, kOrange, true)});
    g.push_back({"explode_2.png", 96, 96, burst(22, {1, 0.9, 0.7}, kRed, false)});
    g.push_back({"explode_2_dark.png", 96, 96, burst(22, {1, 0.9, 0.7}, kRed, true)});
    // File names count from 1 and tumble frames from 0, so pick1.png is the shard before its first
    // quarter turn.
    for (int i = 1; i <= 4; ++i)
        g.push_back({"pick" + std::to_string(i) + ".png", 48, 48, debris(i - 1)});
    return g;
}

// Both colours share the spin frames: starblue3.png and staryellow3.png use frame 2, the
// narrowest.
Group dropGroup()
{
    Group g;
    for (int i = 1; i <= 4; ++i)
        g.push_back({"starblue" + std::to_string(i) + ".png", 24, 24, spinningStar({0.3, 0.6, 1}, i - 1)});
    for (int i = 1; i <= 4; ++i)
        g.push_back({"staryellow" + std::to_string(i) + ".png", 24, 24, spinningStar({1, 0.8, 0.1}, i - 1)});
    return g;
}

// The second ring is thicker than the first: at 128 pixels its band covers 44 to 64 from the
// centre, against 48 to 64.
Group bishaGroup()
{
    return {
        {"ring1.png", 128, 128, ring({0.5, 0.8, 1}, 8)},
        {"ring2.png", 128, 128, ring({1, 0.7, 0.3}, 10)},
        {"black_ring.png", 128, 128, shieldShell({0.3, 0.85, 1})},
        {"taiku.png", 256, 256, bubble({0.55, 0.85, 1})},
    };
}

Group gameGroup()
{
    Group g;
    // Only these full-size fighters carry the hit mark. On 80 x 90 pixels its centre is at (40,
    // 45).
    for (int i = 0; i < 3; ++i)
        g.push_back({"hero_" + std::to_string(i + 1) + ".png", 80, 90, withHitCore(heroPainter(i))});
    for (int i = 0; i < 6; ++i)
        g.push_back({"guarder_" + std::to_string(i + 1) + ".png", 36, 40, guarderPainter(i)});
    g.push_back({"point.png", 12, 12, [](cairo_t* cr, double w, double h) {
                     cairo_arc(cr, w / 2, h / 2, w * 0.42, 0, 2 * M_PI);
                     setColor(cr, kWhite);
                     cairo_fill_preserve(cr);
                     setColor(cr, kRed);
                     cairo_set_line_width(cr, 2);
                     cairo_stroke(cr);
                 }});
    g.push_back({"hero_explode2.png", 64, 64, [](cairo_t* cr, double w, double h) {
                     glow(cr, w / 2, h / 2, w / 2, {0.9, 0.95, 1}, 1.0);
                 }});
    g.push_back({"suoding.png", 64, 64, reticle()});
    // The argument is true for the bomb, so e_3.png shows the bomb and e_2.png the shield.
    g.push_back({"e_3.png", 64, 64, skillIcon(true)});
    g.push_back({"e_2.png", 64, 64, skillIcon(false)});
    // Shared by the four stage banners so that they look alike; the warning further down has its
    // own reds.
    const Rgb banner{1, 0.85, 0.2}, edge{0.5, 0.15, 0.05};
    g.push_back({"zi_ls.png", 200, 60, textPicture("STAGE", banner, edge)});
    g.push_back({"zi_go.png", 110, 60, textPicture("GO!", banner, edge)});
    g.push_back({"ZI_You.png", 150, 60, textPicture("YOU", banner, edge)});
    g.push_back({"ZI_win.png", 150, 60, textPicture("WIN!", banner, edge)});
    // The in-stage HUD.
    g.push_back({"an_zanting.png", 56, 56, pauseIcon(false)});
    g.push_back({"an_zanting_.png", 56, 56, pauseIcon(true)});
    g.push_back({"tu_xuetiao.png", 150, 12, hpBar()});
    g.push_back({"tu_xuetiao_di.png", 160, 20, hpFrame()});
    g.push_back({"zi_jinggao.png", 320, 80, textPicture("WARNING!", {1, 0.2, 0.15}, {0.3, 0, 0})});
    g.push_back({"tu_jinbi.png", 24, 24, coin()});
    // The life icon is the first fighter without the hit mark. The mark keeps its pixel size, and
    // a ring of radius 11 would cover most of a 28 pixel picture.
    g.push_back({"tu_shengming.png", 28, 28, heroPainter(0)});
    g.push_back({"zi_defen.png", 70, 22, textPicture("SCORE", kWhite, {0.1, 0.1, 0.2})});
    return g;
}

const Rgb kCaption{1, 0.95, 0.8}, kCaptionEdge{0.15, 0.1, 0.3};

Group ui1Group() // captions of the menus
{
    Group g;
    // Shorthand for captions in the menus' common colours. It holds g by reference and is used
    // only inside this function.
    auto text = [&](const std::string& name, int w, int h, const std::string& t) {
        g.push_back({name, w, h, textPicture(t, kCaption, kCaptionEdge)});
    };
    text("zi_zhanji_fenghuang.png", 160, 36, "PHOENIX");
    text("zi_zhanji_leishen.png", 160, 36, "THUNDER");
    text("zi_zhanji_shenfa.png", 160, 36, "SPECTRE");
    for (int i = 1; i <= 4; ++i)
        text("zi_lv" + std::to_string(i) + ".png", 60, 28, "LV" + std::to_string(i));
    // The guarders, by their weapons sw1..sw6.
    const char* guarders[] = {"HORNET", "LANCER", "SENTRY", "SCATTER", "BEAMER", "VIPER"};
    for (int i = 1; i <= 6; ++i)
        text("zi_fuwuqi_" + num2(i) + ".png", 160, 32, guarders[i - 1]);
    // The title bar's captions share one letter size: each as the widest fills it.
    for (const auto& [name, title] : {std::pair{"zi_xzgq.png", "SELECT STAGE"}, std::pair{"zi_zpwq.png", "HANGAR"},
                                      std::pair{"zi_wzpb.png", "SUPPLIES"}})
        g.push_back({name, 220, 44, [t = std::string(title)](cairo_t* cr, double w, double h) {
                         // The painter owns its copy of the title through the initialised capture
                         // t, as before C++20 a lambda cannot capture a structured binding
                         // directly. The last argument is the text that sets the letter size, so
                         // HANGAR does not grow to fill its picture.
                         caption(cr, t, 0, 0, w, h, kCaption, kCaptionEdge, 2.5, "SELECT STAGE");
                     }});
    text("zi_manji.png", 120, 32, "MAX");
    text("zi_goumai.png", 120, 32, "BUY");
    text("zi_shengji.png", 120, 32, "UPGRADE");
    text("zi_sjxh.png", 300, 36, "Upgrade for this cost?");
    text("zi_gmxh.png", 300, 36, "Buy for this cost?");
    text("zi_zdsl.png", 300, 50, "MISSION COMPLETE");
    text("zi_zdsb.png", 300, 50, "MISSION FAILED");
    return g;
}

// A chapter button: its label kept to the left four fifths, clear of the
// padlock that a locked chapter shows at the button's right end
// (UILevelChoice.ExportJson: lock N at +88 across, +18 up from the centre).
Painter chapterButton(Rgb base, const std::string& label, bool highlighted)
{
    return [=](cairo_t* cr, double w, double h) {
        // The button is drawn without a text of its own, because the label needs a narrower box
        // than the full width.
        button(cr, 0, 0, w, h, base, "", highlighted);
        // On a 200 pixel button the label's box runs from 12 to 152, while the padlock is centred
        // at 100 + 88 = 188.
        caption(cr, label, w * 0.06, h * 0.22, w * 0.7, h * 0.56, {1, 1, 1}, darker(base, 0.6), 1.5);
    };
}

Group ui2Group() // level choice
{
    Group g;
    const Rgb chapters[] = {{0.2, 0.5, 0.85}, {0.75, 0.45, 0.15}, {0.25, 0.65, 0.35}, {0.6, 0.25, 0.7}};
    // The file numbers do not follow the chapters: index 1, CHAPTER 2, is written to d_3.png, and
    // index 3, CHAPTER 4, to d_2.png. Colours and labels go by the chapter index, so only this
    // table holds the mapping.
    const char* files[] = {"d_1", "d_3", "d_4", "d_2"}; // chapter index 0..3
    for (int c = 0; c < 4; ++c) {
        const std::string label = "CHAPTER " + std::to_string(c + 1);
        g.push_back({std::string(files[c]) + ".png", 200, 70, chapterButton(chapters[c], label, false)});
        // In this group the suffix .1 marks the highlighted version of the picture before it, in
        // the same size.
        g.push_back({std::string(files[c]) + ".1.png", 200, 70, chapterButton(chapters[c], label, true)});
    }
    g.push_back({"d_5.png", 400, 90, buttonPicture({0.2, 0.3, 0.5}, "", false)});
    g.push_back({"d_5.1.png", 400, 90, buttonPicture({0.2, 0.3, 0.5}, "", true)});
    g.push_back({"d_10.png", 130, 56, buttonPicture({0.45, 0.45, 0.5}, "", false)});
    // This pair changes its base colour as well, from grey to orange, whereas the other pairs here
    // keep theirs.
    g.push_back({"d_10.1.png", 130, 56, buttonPicture({0.85, 0.55, 0.1}, "", true)});
    g.push_back({"a_12da.png", 36, 36, medal(true)});
    g.push_back({"tu_huizhang.png", 36, 36, medal(false)});
    g.push_back({"defen.png", 300, 24, [](cairo_t* cr, double w, double h) {
                     roundedRect(cr, 1, 1, w - 2, h - 2, h / 2);
                     cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
                     // The colours run along the width, from red at the left through yellow in the
                     // middle to green at the right.
                     cairo_pattern_add_color_stop_rgb(p, 0, 0.9, 0.2, 0.1);
                     cairo_pattern_add_color_stop_rgb(p, 0.5, 1, 0.8, 0.1);
                     cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.95, 0.3);
                     cairo_set_source(cr, p);
                     cairo_fill(cr);
                     cairo_pattern_destroy(p);
                     // A pale strip in the upper part of the bar gives it a gloss.
                     roundedRect(cr, 4, 3, w - 8, h * 0.35, h / 4);
                     setColor(cr, kWhite, 0.35);
                     cairo_fill(cr);
                 }});
    return g;
}

Group ui3Group() // plane and guarder buttons
{
    Group g;
    g.push_back({"a_4.png", 130, 130, buttonPicture({0.2, 0.3, 0.45}, "", false)});
    g.push_back({"a_4.1.png", 130, 130, buttonPicture({0.25, 0.5, 0.8}, "", true)});
    for (int i = 0; i < 6; ++i) {
        for (bool selected : {false, true}) {
            // The painter is copied into the lambda below by its [=] capture, so it outlives this
            // pass of the loop.
            const Painter icon = guarderPainter(i);
            const std::string name = "a_3_" + std::to_string(i + 1) + (selected ? ".1.png" : ".png");
            g.push_back({name, 90, 90, [=](cairo_t* cr, double w, double h) {
                             button(cr, 0, 0, w, h, selected ? Rgb{0.25, 0.5, 0.8} : Rgb{0.2, 0.3, 0.45}, "", selected);
                             cairo_save(cr);
                             // Guarder painters draw from the origin, so the origin is moved for
                             // them. In a 90 pixel button the icon gets 54 x 63 pixels starting at
                             // (18, 13.5).
                             cairo_translate(cr, w * 0.2, h * 0.15);
                             icon(cr, w * 0.6, h * 0.7);
                             cairo_restore(cr);
                         }});
        }
    }
    return g;
}

Group ui4Group() // dialogs and main menu
{
    Group g;
    g.push_back({"b_3.png", 260, 56, textPicture("UPGRADE", kCaption, kCaptionEdge)});
    g.push_back({"tu_qdgmm.png", 260, 56, textPicture("PURCHASE", kCaption, kCaptionEdge)});
    // tu_3 is sound on and tu_4 sound off; a trailing underscore marks the pressed or highlighted
    // picture here and in the dialog buttons below.
    g.push_back({"tu_3.png", 64, 64, speaker(true, false)});
    g.push_back({"tu_3_.png", 64, 64, speaker(true, true)});
    g.push_back({"tu_4.png", 64, 64, speaker(false, false)});
    g.push_back({"tu_4_.png", 64, 64, speaker(false, true)});
    // The confirmation dialog.
    g.push_back({"tu_tck.png", 400, 300, dialogBox()});
    g.push_back({"an_qd.png", 140, 56, buttonPicture({0.2, 0.6, 0.3}, "OK", false)});
    g.push_back({"an_qd_.png", 140, 56, buttonPicture({0.2, 0.6, 0.3}, "OK", true)});
    g.push_back({"an_qx.png", 140, 56, buttonPicture({0.65, 0.2, 0.2}, "CANCEL", false)});
    g.push_back({"an_qx_.png", 140, 56, buttonPicture({0.65, 0.2, 0.2}, "CANCEL", true)});
    g.push_back({"zi_tishi.png", 320, 100, textPicture("Not enough money", kCaption, kCaptionEdge)});
    g.push_back({"zi_guanka_sunhuai.png", 320, 100, textPicture("Stage data damaged", kCaption, kCaptionEdge)});
    // The menu and options modules have a picture type of their own, so the fields are handed over
    // one by one.
    for (MenuPicture& p : menuPictures())
        g.push_back({p.name, p.w, p.h, p.paint});
    for (MenuPicture& p : optionsPictures())
        g.push_back({p.name, p.w, p.h, p.paint});
    return g;
}

// Pictures that belong to no other group. A name may contain a folder, such as pic/ or UI/, which
// render creates below the output folder.
Group looseGroup()
{
    const int W = static_cast<int>(kDesignWidth), H = static_cast<int>(kDesignHeight);
    Group g;
    g.push_back({"zi_jiazai.png", 240, 60, textPicture("Loading", {0.8, 0.9, 1}, {0.1, 0.15, 0.35})});
    g.push_back({"cpLg.png", 256, 128, textPicture("VEXARIS", {0.9, 0.3, 0.1}, {0.2, 0.2, 0.2})});
    g.push_back({"beijing.png", W, H, menuBackdrop(41, {0.02, 0.02, 0.1}, {0.1, 0.15, 0.35}, true)});
    g.push_back({"a_17.png", W, H, menuBackdrop(42, {0.1, 0.02, 0.1}, {0.3, 0.1, 0.2}, false)});
    g.push_back({"pic/cloud.png", 256, 128, cloud(51)});
    g.push_back({"pic/streak.png", 64, 16, softStreak()});
    // Atlas widths are cell width times number of characters: ten digits and a colon make 11
    // cells, 121 pixels. A character added to the string needs the factor raised too, or the cells
    // shrink.
    g.push_back({"UI/zi_11x19.png", 11 * 11, 19, digitAtlas("0123456789:", kWhite)});
    g.push_back({"UI/zi_14x23.png", 14 * 11, 23, digitAtlas("0123456789:", kYellow)});
    g.push_back({"UI/f_9.png", 16 * 10, 24, digitAtlas("0123456789", kWhite)});
    // The characters from 0 to > follow each other without a gap in ASCII, so the cell number is
    // the character's code minus that of 0, and there are 15 of them.
    g.push_back({"UI/zi_24x38_02.png", 24 * 15, 38, digitAtlas("0123456789:;<=>", kWhite)});
    // The menus' text font: every character from ' ' to 'Z', white so that
    // a label tints it.
    std::string fontChars;
    // From code 32 to 90 inclusive, 59 characters, so the atlas is 826 pixels wide. The width is
    // taken from the string and follows a change of the range.
    for (char c = ' '; c <= 'Z'; ++c)
        fontChars += c;
    g.push_back({"UI/font_14x22.png", 14 * static_cast<int>(fontChars.size()), 22, digitAtlas(fontChars, kWhite)});
    g.push_back({"particle/fire.png", 32, 32,
                 [](cairo_t* cr, double w, double h) { glow(cr, w / 2, h / 2, w / 2, kWhite, 1.0); }});
    // Chapters 1 to 3: deep space, over a planet's clouds, a fortress
    // surface; 4 and 5 (ice and rock, lava) are spare looks. The stages'
    // variants are the groups bg1..bg3.
    for (Picture& p : chapterBackgrounds())
        g.push_back(std::move(p));
    return g;
}

// Maps the command line's group names to functions, so that only the requested group is built. The
// bg entries are lambdas without captures, which convert to plain function pointers and fix the
// chapter number.
const std::map<std::string, Group (*)()> kGroups = {
    {"ui1", ui1Group},
    {"ui2", ui2Group},
    {"ui3", ui3Group},
    {"ui4", ui4Group},
    {"game", gameGroup},
    {"enemy", enemyGroup},
    {"bullet", bulletGroup},
    {"explode", explodeGroup},
    {"drop", dropGroup},
    {"bisha", bishaGroup},
    {"loose", looseGroup},
    {"bg1", [] { return stageBackgrounds(1); }},
    {"bg2", [] { return stageBackgrounds(2); }},
    {"bg3", [] { return stageBackgrounds(3); }},
};

// Paints each picture on a canvas of its own size and writes it. The first file that cannot be
// written ends the run with status 1; the ones before it stay on disk.
int render(const Group& group, const fs::path& outDir)
{
    for (const Picture& p : group) {
        const fs::path out = outDir / p.name;
        // Done for each picture and not once, because a name can bring its own subfolder.
        fs::create_directories(out.parent_path());
        Canvas canvas(p.w, p.h);
        p.paint(canvas.cr(), p.w, p.h);
        if (!canvas.save(out.string())) {
            std::fprintf(stderr, "vexaris-artgen: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    return 0;
}

// Every PNG of the folders on a dark checkerboard, each with its name.
int contact(const fs::path& out, const std::vector<fs::path>& dirs)
{
    std::vector<fs::path> files;
    for (const fs::path& d : dirs)
        for (const auto& e : fs::recursive_directory_iterator(d))
            if (e.path().extension() == ".png")
                files.push_back(e.path());
    // Directory iteration has no defined order; sorting by full path puts the pictures in the same
    // cells each time and keeps a folder's files together.
    std::sort(files.begin(), files.end());
    constexpr int kCell = 140, kColumns = 10, kLabel = 14;
    // Rounds up: 23 files need (23 + 9) / 10 = 3 rows.
    const int rows = static_cast<int>((files.size() + kColumns - 1) / kColumns);
    // With no files at all the sheet still gets one empty row, as a picture of height 0 would be
    // no use.
    Canvas sheet(kCell * kColumns, std::max(1, rows) * kCell);
    cairo_t* cr = sheet.cr();
    setColor(cr, {0.12, 0.12, 0.16});
    cairo_paint(cr);
    for (size_t i = 0; i < files.size(); ++i) {
        // File number 22, counting from 0, lands in column 2 and row 2, at (280, 280).
        const double x = static_cast<double>(i % kColumns) * kCell, y = static_cast<double>(i / kColumns) * kCell;
        cairo_surface_t* img = cairo_image_surface_create_from_png(files[i].c_str());
        const int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
        // A PNG that cannot be read comes back as an error surface of size 0. It is skipped here,
        // which also avoids dividing by zero, but its name is still written in the cell.
        if (w > 0 && h > 0) {
            // Pictures are shrunk to fit but never enlarged. A 480 x 800 background is limited by
            // its height: 118 / 800 = 0.1475, giving about 71 x 118 pixels above the label.
            const double s = std::min(1.0, std::min((kCell - 8.0) / w, (kCell - kLabel - 8.0) / h));
            cairo_save(cr);
            // Centres the scaled picture in the part of the cell above the label.
            cairo_translate(cr, x + (kCell - w * s) / 2, y + 4 + (kCell - kLabel - 8 - h * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(img);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10);
        setColor(cr, {0.9, 0.9, 0.9});
        cairo_move_to(cr, x + 4, y + kCell - 4);
        cairo_show_text(cr, files[i].filename().c_str());
    }
    // A bare file name has an empty parent path, for which there is no folder to create.
    if (out.has_parent_path())
        fs::create_directories(out.parent_path());
    return sheet.save(out.string()) ? 0 : 1;
}

// Returns the exit status for a wrong call, so that main can print the help and leave in one
// statement.
int usage()
{
    std::fprintf(stderr, "usage: vexaris-artgen render GROUP OUTDIR | list GROUP | contact OUT.png DIR...\n"
                         "       vexaris-artgen contrast BULLETDIR BACKGROUNDDIR REPORT.txt\n");
    return 2;
}

} // namespace

// Fontconfig (behind cairo's text) keeps its caches until exit; in sanitizer
// builds that reads as a leak of this short-lived tool, which is not ours.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv)
{
    // Guarantees argv[2], which each of the commands reads below.
    if (argc < 3)
        return usage();
    const std::string cmd = argv[1];
    // contrast and contact take paths where the others take a group, so they are handled before
    // the lookup.
    if (cmd == "contrast")
        return argc == 5 ? art::contrastCheck(argv[2], argv[3], argv[4]) : usage();
    if (cmd == "contact") {
        // Whatever follows the output name is a folder; with none given the list is empty and the
        // sheet comes out blank.
        std::vector<fs::path> dirs(argv + 3, argv + argc);
        return contact(argv[2], dirs);
    }
    // The group is looked up before the command is checked, so a wrong group is reported even when
    // the command is unknown too.
    const auto it = kGroups.find(argv[2]);
    if (it == kGroups.end()) {
        std::fprintf(stderr, "vexaris-artgen: unknown group %s\n", argv[2]);
        return 2;
    }
    // Builds the list of names, sizes and painters; nothing is drawn until render runs the
    // painters, which keeps list quick.
    Group group = it->second();
    // Adds the pictures that the prep module has under the same group name, after the group's own,
    // so list and render both see them.
    for (art::PrepPicture& p : art::prepPictures(it->first))
        group.push_back({p.name, p.w, p.h, std::move(p.paint)});
    if (cmd == "list") {
        for (const Picture& p : group)
            std::printf("%s\n", p.name.c_str());
        return 0;
    }
    // render needs exactly a group and a folder; any other count, like an unknown command, ends in
    // the usage text.
    if (cmd == "render" && argc == 4)
        return render(group, argv[3]);
    return usage();
}
