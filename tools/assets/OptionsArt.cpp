/*
 * Builds a list of named pictures whose drawing is deferred: each entry carries a closure, and
 * nothing is painted until that closure is run with a context and a size. Two factories make most
 * of the closures, one for round icon buttons and one for captioned plates. An icon function draws
 * round the origin, because the button has already moved the context to its centre and set a white
 * source. Buttons come in pairs, the pressed one having an underscore before ".png".
 */
#include "OptionsArt.hpp"

#include <cmath>

#include "Paint.hpp"

namespace art {

namespace {

const Rgb kWhite{1, 1, 1};
const Rgb kInk{0.06, 0.06, 0.16};
const Rgb kSteel{0.3, 0.38, 0.52};
const Rgb kTeal{0.15, 0.5, 0.6};
const Rgb kOrange{0.9, 0.5, 0.12};

using Icon = std::function<void(cairo_t*, double r)>;

// A round button with a white icon drawn around its centre; pressed sits darker.
Painter round(Rgb base, bool pressed, const Icon& icon)
{
    // Captures by value, since the closure outlives this call and its reference to the icon.
    return [=](cairo_t* cr, double w, double h) {
        // The 2 px margin leaves room for rim and shadow: at size 32, r is 14, the rim reaches 15
        // from the centre and the shadow ends at row 31.5.
        const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 2;
        cairo_arc(cr, cx, cy + 1.5, r, 0, 2 * M_PI);
        setColor(cr, kInk, 0.55);
        cairo_fill(cr);
        const Rgb body = pressed ? darker(base, 0.2) : base;
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        fillLinear(cr, 0, cy - r, 0, cy + r, lighter(body, 0.35), darker(body, 0.35));
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        setColor(cr, darker(base, 0.55));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        setColor(cr, kWhite);
        cairo_set_line_width(cr, r * 0.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        icon(cr, r);
        cairo_restore(cr);
    };
}

void minusIcon(cairo_t* cr, double r)
{
    cairo_move_to(cr, -r * 0.45, 0);
    cairo_line_to(cr, r * 0.45, 0);
    cairo_stroke(cr);
}

void plusIcon(cairo_t* cr, double r)
{
    minusIcon(cr, r);
    cairo_move_to(cr, 0, -r * 0.45);
    cairo_line_to(cr, 0, r * 0.45);
    cairo_stroke(cr);
}

// Two arrows chasing each other: press to change.
void switchIcon(cairo_t* cr, double r)
{
    // Each arc spans 0.8 pi, or 144 degrees, leaving two gaps of 36. Stroking between them empties
    // the path; otherwise cairo would join the arcs with a line.
    cairo_set_line_width(cr, r * 0.16);
    cairo_arc(cr, 0, 0, r * 0.45, M_PI * 1.15, M_PI * 1.95);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0, r * 0.45, M_PI * 0.15, M_PI * 0.95);
    cairo_stroke(cr);
}

// A cog: teeth round a ring with a hole.
void gearIcon(cairo_t* cr, double r)
{
    constexpr int kTeeth = 8;
    const double outer = r * 0.62, inner = r * 0.46;
    for (int i = 0; i < kTeeth * 2; ++i) {
        const double a0 = M_PI * i / kTeeth, a1 = M_PI * (i + 1) / kTeeth;
        const double rr = i % 2 == 0 ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, rr * std::cos(a0), rr * std::sin(a0));
        // Cairo joins each arc to the previous one's end, and these short lines form the teeth's
        // flanks. Sixteen steps of 22.5 degrees alternate between the two radii.
        cairo_arc(cr, 0, 0, rr, a0, a1);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // Runs against the outer contour, so that the default winding rule leaves the hole empty.
    cairo_arc_negative(cr, 0, 0, r * 0.2, 2 * M_PI, 0);
    cairo_fill(cr);
}

Painter plate(Rgb base, const std::string& text, bool pressed)
{
    return [=](cairo_t* cr, double w, double h) {
        roundedRect(cr, 2, 3, w - 4, h - 4, h * 0.35);
        setColor(cr, kInk, 0.55);
        cairo_fill(cr);
        // A pressed plate moves 2 px down onto its shadow, and its caption moves along.
        const double lift = pressed ? 2 : 0;
        button(cr, 1, lift, w - 2, h - 4, pressed ? darker(base, 0.2) : base, "", false);
        caption(cr, text, w * 0.1, h * 0.18 + lift, w * 0.8, h * 0.5, kWhite, darker(base, 0.65), 1.5);
    };
}

} // namespace

std::vector<MenuPicture> optionsPictures()
{
    std::vector<MenuPicture> g;
    auto rounds = [&](const std::string& name, int size, Rgb base, const Icon& icon) {
        g.push_back({name + ".png", size, size, round(base, false, icon)});
        g.push_back({name + "_.png", size, size, round(base, true, icon)});
    };
    rounds("menu_gear", 60, kSteel, gearIcon);
    rounds("menu_minus", 32, kSteel, minusIcon);
    rounds("menu_plus", 32, kSteel, plusIcon);
    rounds("menu_switch", 32, kTeal, switchIcon);
    rounds("menu_switch_small", 28, kTeal, switchIcon);
    g.push_back({"menu_resetkeys.png", 170, 32, plate(kOrange, "RESET KEYS", false)});
    g.push_back({"menu_resetkeys_.png", 170, 32, plate(kOrange, "RESET KEYS", true)});
    g.push_back({"menu_options.png", 260, 60, [](cairo_t* cr, double w, double h) {
                     caption(cr, "OPTIONS", 0, 0, w, h, {1, 0.93, 0.7}, {0.3, 0.1, 0.02}, 2.5);
                 }});
    return g;
}

} // namespace art
