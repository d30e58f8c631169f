#include "BulletArt.hpp"

#include <cmath>
#include <string>

namespace art {
namespace {

const Rgb kRed{1, 0.16, 0.12}, kMagenta{1, 0.2, 0.78}, kOrange{1, 0.48, 0.06}, kViolet{0.74, 0.32, 1},
    kAmber{1, 0.74, 0.08}, kRose{1, 0.38, 0.5}, kWhite{1, 1, 1};
// The rim: near black with a touch of the bullet's hue.
constexpr double kRimAlpha = 0.95;

Rgb rimOf(Rgb c) { return mix({0.03, 0.01, 0.04}, c, 0.12); }

// An ellipse at the centre of the box, radii as fractions of the box.
void centred(cairo_t* cr, double w, double h, double rx, double ry) { ellipse(cr, w / 2, h / 2, rx * w, ry * h); }

// A soft coloured glow filling the box's ellipse: what lights a dark sky.
void outerGlow(cairo_t* cr, double w, double h, Rgb c, double alpha)
{
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, w / 2, h / 2);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0.5, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Round orbs, rice grains and needles: glow, dark rim, coloured body, hot core.
// Radii are fractions of the box: rim, body, core.
struct Oval {
    double rimX, rimY, bodyX, bodyY, coreX, coreY;
};

Painter ovalBullet(Rgb c, Oval o)
{
    return [=](cairo_t* cr, double w, double h) {
        outerGlow(cr, w, h, c, 0.5);
        centred(cr, w, h, o.rimX, o.rimY);
        setColor(cr, rimOf(c), kRimAlpha);
        cairo_fill(cr);
        centred(cr, w, h, o.bodyX, o.bodyY);
        setColor(cr, c);
        cairo_fill(cr);
        centred(cr, w, h, o.coreX, o.coreY);
        setColor(cr, lighter(c, 0.8));
        cairo_fill(cr);
    };
}

constexpr Oval kOrb{0.42, 0.42, 0.31, 0.31, 0.15, 0.15};
constexpr Oval kRice{0.44, 0.45, 0.3, 0.36, 0.13, 0.22};
constexpr Oval kNeedle{0.47, 0.48, 0.3, 0.42, 0.13, 0.32};

void diamondPath(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - ry);
    cairo_line_to(cr, cx + rx, cy);
    cairo_line_to(cr, cx, cy + ry);
    cairo_line_to(cr, cx - rx, cy);
    cairo_close_path(cr);
}

// A crystal: a tall diamond, faceted, in a dark rim (the star bullets'
// successor: the pickups keep the star shape to themselves).
Painter diamondBullet(Rgb c)
{
    return [=](cairo_t* cr, double w, double h) {
        const double cx = w / 2, cy = h / 2;
        outerGlow(cr, w, h, c, 0.45);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        diamondPath(cr, cx, cy, w * 0.3, h * 0.44);
        setColor(cr, rimOf(c), kRimAlpha);
        cairo_set_line_width(cr, w * 0.16);
        cairo_stroke_preserve(cr);
        setColor(cr, c);
        cairo_fill(cr);
        // The lit facet: the upper left quarter.
        cairo_move_to(cr, cx, cy - h * 0.44);
        cairo_line_to(cr, cx, cy);
        cairo_line_to(cr, cx - w * 0.3, cy);
        cairo_close_path(cr);
        setColor(cr, lighter(c, 0.45));
        cairo_fill(cr);
        diamondPath(cr, cx, cy, w * 0.1, h * 0.16);
        setColor(cr, lighter(c, 0.85));
        cairo_fill(cr);
    };
}

// A ring: a coloured band between two dark edges, a hot line along it.
Painter ringBullet(Rgb c)
{
    return [=](cairo_t* cr, double w, double h) {
        outerGlow(cr, w, h, c, 0.45);
        const double r = w * 0.32;
        const struct {
            double width;
            Rgb colour;
            double alpha;
        } bands[] = {{w * 0.28, rimOf(c), kRimAlpha}, {w * 0.15, c, 1}, {w * 0.05, lighter(c, 0.8), 1}};
        for (const auto& b : bands) {
            cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
            setColor(cr, b.colour, b.alpha);
            cairo_set_line_width(cr, b.width);
            cairo_stroke(cr);
        }
    };
}

// A laser segment: a capsule of colour in a dark rim around a white-hot core.
Painter laserBullet(Rgb c)
{
    return [=](cairo_t* cr, double w, double h) {
        outerGlow(cr, w, h, c, 0.4);
        roundedRect(cr, w * 0.14, 1, w * 0.72, h - 2, w * 0.36);
        setColor(cr, rimOf(c), kRimAlpha);
        cairo_fill(cr);
        roundedRect(cr, w * 0.25, 3, w * 0.5, h - 6, w * 0.25);
        setColor(cr, c);
        cairo_fill(cr);
        roundedRect(cr, w / 2 - w * 0.1, 5, w * 0.2, h - 10, w * 0.1);
        setColor(cr, lighter(c, 0.85));
        cairo_fill(cr);
    };
}

// A bright vertical streak (player shots point up).
Painter streak(Rgb c, double coreWidth)
{
    return [=](cairo_t* cr, double w, double h) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        roundedRect(cr, 0, 0, w, h, w / 2);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        roundedRect(cr, w / 2 - coreWidth / 2, 1, coreWidth, h * 0.7, coreWidth / 2);
        setColor(cr, kWhite, 0.95);
        cairo_fill(cr);
    };
}

std::string num2(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

} // namespace

std::vector<Picture> enemyBulletPictures()
{
    std::vector<Picture> g;
    const Rgb orbs[] = {kRed, kMagenta, kOrange, kViolet};
    for (int i = 0; i < 4; ++i)
        g.push_back({"bullet_" + num2(i + 1) + ".png", 20, 20, ovalBullet(orbs[i], kOrb)});
    g.push_back({"bullet_05.png", 12, 22, ovalBullet(kOrange, kRice)});
    g.push_back({"bullet_06.png", 12, 22, ovalBullet(kRose, kRice)});
    g.push_back({"bullet_07.png", 8, 30, ovalBullet(kRed, kNeedle)});
    g.push_back({"bullet_08.png", 8, 30, ovalBullet(kAmber, kNeedle)});
    g.push_back({"bullet_09.png", 24, 24, diamondBullet(kAmber)});
    g.push_back({"bullet_10.png", 24, 24, diamondBullet(kViolet)});
    g.push_back({"bullet_11.png", 24, 24, ringBullet(kMagenta)});
    // Amber, not red: the bosses flash red when hit.
    g.push_back({"bullet_12.png", 24, 24, ringBullet(kAmber)});
    g.push_back({"bullet_13.png", 12, 44, laserBullet(kRed)});
    g.push_back({"bullet_14.png", 12, 44, laserBullet(kMagenta)});
    return g;
}

std::vector<Picture> playerShotPictures()
{
    std::vector<Picture> g;
    g.push_back({"mw1_bullet.png", 12, 32, streak({0.2, 0.95, 1}, 3)});
    g.push_back({"mw2_bullet.png", 14, 36, streak({0.35, 0.7, 1}, 4)});
    g.push_back({"mw3_bullet.png", 16, 40, streak({0.55, 0.85, 1}, 5)});
    const Rgb secondary[] = {{0.25, 0.85, 1}, {0.4, 0.8, 1}, {0.3, 0.5, 1}, {0.2, 0.75, 0.95}, {0.7, 0.88, 1}, kWhite};
    for (int i = 0; i < 6; ++i)
        g.push_back({"sw" + std::to_string(i + 1) + "_bullet.png", 8, 22, streak(secondary[i], 2.5)});
    return g;
}

} // namespace art
