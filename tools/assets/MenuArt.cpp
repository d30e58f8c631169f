/*
 * Builds the list of menu pictures, each a file name, a pixel size and a painter that draws it on
 * demand. The builder functions draw nothing themselves: they return closures holding copies of
 * their colours, text and icon, and the drawing happens when a closure is called with a cairo
 * context and a size. Shapes are laid out from that size, partly as fractions and partly as fixed
 * pixel margins, so very small sizes would leave no room for the shape.
 */
#include "MenuArt.hpp"

#include <cmath>

#include "Paint.hpp"

namespace art {

namespace {

using Painter = std::function<void(cairo_t*, double, double)>;

// Components run from 0 to 1, the range cairo expects.
const Rgb kWhite{1, 1, 1};
const Rgb kGreen{0.18, 0.62, 0.28};
const Rgb kBlue{0.2, 0.45, 0.85};
const Rgb kOrange{0.9, 0.5, 0.12};
const Rgb kRed{0.75, 0.18, 0.16};
const Rgb kSteel{0.3, 0.38, 0.52};
const Rgb kInk{0.06, 0.06, 0.16};

// A pressed plate sits a little lower and darker than the normal one, so a
// press reads even without the zoom.
Painter plate(Rgb base, const std::string& text, bool pressed)
{
    // Captures by value because the painter outlives this call, and `text` is a reference that
    // could be gone by then.
    return [=](cairo_t* cr, double w, double h) {
        // Drop shadow under the plate.
        roundedRect(cr, 3, 6, w - 6, h - 7, std::min(w, h) * 0.3);
        // The shadow ignores `pressed`, so the plate sinks towards it. At height 92 the shadow
        // spans 6 to 91, while the plate spans 1 to 86 at rest and 4 to 89 when pressed.
        setColor(cr, kInk, 0.55);
        cairo_fill(cr);
        const double lift = pressed ? 3 : 0;
        button(cr, 2, 1 + lift, w - 4, h - 7, pressed ? darker(base, 0.2) : base, "", false);
        // The text box takes the same lift as the plate, so both move together.
        caption(cr, text, w * 0.12, h * 0.2 + lift, w * 0.76, h * 0.48, kWhite, darker(base, 0.65), 2);
    };
}

// A round button with an icon drawn by `icon` in a unit box centred on it.
Painter roundButton(Rgb base, bool pressed, const std::function<void(cairo_t*, double r)>& icon)
{
    return [=](cairo_t* cr, double w, double h) {
        // The 3 pixel margin holds half of the 2.5 rim and the shadow's 2 pixel drop. At size 60,
        // r is 27 and the shadow ends at 59.
        const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 3;
        // cairo_arc joins onto any current point with a line, so the path must be empty here. The
        // fill below empties it again for the body.
        cairo_arc(cr, cx, cy + 2, r, 0, 2 * M_PI);
        setColor(cr, kInk, 0.55);
        cairo_fill(cr);
        // Pressing only darkens the body; unlike a plate, the disc and its icon stay where they
        // are.
        const Rgb body = pressed ? darker(base, 0.2) : base;
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
        const Rgb top = lighter(body, 0.35), bottom = darker(body, 0.35);
        cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
        cairo_set_source(cr, p);
        // Keeps the circle as the current path so the rim can be stroked along it.
        cairo_fill_preserve(cr);
        // The context holds its own reference to the pattern, so this releases only ours.
        cairo_pattern_destroy(p);
        setColor(cr, darker(base, 0.55));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // Confines the moved origin and the pen settings to the icon. Icons rely on them: they
        // draw around (0, 0) with a white, round-ended pen already set.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        setColor(cr, kWhite);
        cairo_set_line_width(cr, r * 0.16);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        icon(cr, r);
        cairo_restore(cr);
    };
}

void crossIcon(cairo_t* cr, double r)
{
    const double a = r * 0.38;
    cairo_move_to(cr, -a, -a);
    cairo_line_to(cr, a, a);
    cairo_move_to(cr, a, -a);
    cairo_line_to(cr, -a, a);
    cairo_stroke(cr);
}

// An arrow pointing up: the fold-out toggle turns it over when the row opens.
void chevronIcon(cairo_t* cr, double r)
{
    // Y grows downwards, so the negative y is the tip. At r = 33, a is 13.86, the feet sit at
    // about 6.2 and the tip at about -7.6.
    const double a = r * 0.42;
    cairo_move_to(cr, -a, a * 0.45);
    cairo_line_to(cr, 0, -a * 0.55);
    cairo_line_to(cr, a, a * 0.45);
    cairo_stroke(cr);
}

void letterIcon(cairo_t* cr, double r, const char* letter)
{
    // The box is centred on the origin, r wide and 1.1 r tall. The caption gets its colours
    // explicitly.
    caption(cr, letter, -r * 0.5, -r * 0.55, r, r * 1.1, kWhite, kInk, 1.5);
}

void shareIcon(cairo_t* cr, double r)
{
    const double a = r * 0.38;
    cairo_move_to(cr, a, -a);
    cairo_line_to(cr, -a, 0);
    cairo_line_to(cr, a, a);
    cairo_stroke(cr);
    const double dots[3][2] = {{a, -a}, {-a, 0}, {a, a}};
    for (const auto& dot : dots) {
        // Each dot is filled before the next arc starts, otherwise a line would join them. Its
        // diameter is twice the width of the strokes set by roundButton.
        cairo_arc(cr, dot[0], dot[1], r * 0.16, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// A framed, translucent panel: the pause and result boxes.
Painter panel(Rgb edge)
{
    return [=](cairo_t* cr, double w, double h) {
        // The 5 pixel stroke reaches 2.5 pixels outside this path, so an inset of 4 keeps it
        // inside the picture.
        roundedRect(cr, 4, 4, w - 8, h - 8, 26);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.13, 0.2, 0.4, 0.96);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.04, 0.06, 0.16, 0.96);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColor(cr, edge);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        roundedRect(cr, 12, 12, w - 24, h - 24, 20);
        setColor(cr, lighter(edge, 0.4), 0.35);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    };
}

// A dark trough with a rim: the score bar grows inside it.
Painter trough()
{
    return [](cairo_t* cr, double w, double h) {
        // With a 2 pixel rim, the inset of 1 puts the rim's outer edge exactly on the picture's
        // border.
        roundedRect(cr, 1, 1, w - 2, h - 2, h / 2);
        setColor(cr, kInk, 0.85);
        cairo_fill_preserve(cr);
        setColor(cr, {0.6, 0.75, 1});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    };
}

// The game's name over a swept wing, for the main menu.
Painter logo()
{
    return [](cairo_t* cr, double w, double h) {
        glow(cr, w / 2, h * 0.5, h * 0.48, {0.4, 0.6, 1}, 0.4);
        // A flat arrowhead whose lower edge is notched upwards. At 420 by 170 the tips lie at y
        // 132.6, the apex at 98.6 and the notch at 115.6. The title's box ends at 102, so it
        // overlaps the apex and must be drawn afterwards.
        cairo_move_to(cr, w * 0.08, h * 0.78);
        cairo_line_to(cr, w * 0.5, h * 0.58);
        cairo_line_to(cr, w * 0.92, h * 0.78);
        cairo_line_to(cr, w * 0.5, h * 0.68);
        cairo_close_path(cr);
        setColor(cr, {1, 0.55, 0.15}, 0.9);
        cairo_fill(cr);
        caption(cr, "VEXARIS", w * 0.04, h * 0.08, w * 0.92, h * 0.52, {1, 0.93, 0.7}, {0.35, 0.1, 0.02}, 3.5);
        caption(cr, "SKY STRIKE", w * 0.3, h * 0.8, w * 0.4, h * 0.16, {0.75, 0.85, 1}, kInk, 1.5);
    };
}

Painter text(const std::string& t, Rgb fill, Rgb outline)
{
    return [=](cairo_t* cr, double w, double h) { caption(cr, t, 0, 0, w, h, fill, outline, 2.5); };
}

} // namespace

std::vector<MenuPicture> menuPictures()
{
    std::vector<MenuPicture> g;
    // Adds the normal picture and its pressed twin, marked by a trailing underscore, at the same
    // size: "menu_start" gives menu_start.png and menu_start_.png.
    auto plates = [&](const std::string& name, int w, int h, Rgb base, const std::string& label) {
        g.push_back({name + ".png", w, h, plate(base, label, false)});
        g.push_back({name + "_.png", w, h, plate(base, label, true)});
    };
    auto rounds = [&](const std::string& name, int size, Rgb base, const std::function<void(cairo_t*, double)>& icon) {
        g.push_back({name + ".png", size, size, roundButton(base, false, icon)});
        g.push_back({name + "_.png", size, size, roundButton(base, true, icon)});
    };
    // Main menu.
    g.push_back({"menu_logo.png", 420, 170, logo()});
    plates("menu_start", 280, 92, kGreen, "START");
    plates("menu_rate", 170, 64, kBlue, "RATE");
    plates("menu_more", 170, 64, kOrange, "MORE GAMES");
    rounds("menu_close", 60, kRed, crossIcon);
    rounds("menu_toggle", 72, kSteel, chevronIcon);
    // The lambda supplies the letter, fitting letterIcon to the two-argument form that roundButton
    // calls.
    rounds("menu_help", 64, kSteel, [](cairo_t* cr, double r) { letterIcon(cr, r, "?"); });
    rounds("menu_about", 64, kSteel, [](cairo_t* cr, double r) { letterIcon(cr, r, "i"); });
    rounds("menu_share", 64, kSteel, shareIcon);
    // Pause panel and result screen.
    g.push_back({"menu_panel.png", 380, 440, panel({0.6, 0.75, 1})});
    g.push_back({"menu_paused.png", 240, 60, text("PAUSED", {1, 0.93, 0.7}, {0.3, 0.1, 0.02})});
    plates("menu_continue", 260, 72, kGreen, "CONTINUE");
    plates("menu_restart", 260, 72, kBlue, "RESTART");
    plates("menu_tomenu", 260, 72, kSteel, "MAIN MENU");
    plates("menu_next", 200, 72, kGreen, "NEXT STAGE");
    plates("menu_retry", 200, 72, kOrange, "RETRY");
    // Same caption as menu_tomenu but 200 wide instead of 260, to match the other two result
    // plates, hence a picture of its own.
    plates("menu_home", 200, 72, kSteel, "MAIN MENU");
    g.push_back({"menu_bar.png", 316, 34, trough()});
    g.push_back({"menu_best.png", 120, 30, text("BEST", {0.75, 0.85, 1}, kInk)});
    g.push_back({"menu_score.png", 120, 30, text("SCORE", {0.75, 0.85, 1}, kInk)});
    g.push_back({"menu_money.png", 120, 30, text("MONEY", {0.75, 0.85, 1}, kInk)});
    return g;
}

} // namespace art
