/*
 * Makes the picture lists of three interface groups, chosen by a group key. Small factories return
 * closures that keep copies of their colours, words and flags and draw only when run, scaling most
 * shapes from the width and height they are then given. The list functions pair these closures
 * with file names and pixel sizes. Where a button has two states, the second entry's name ends in
 * an underscore and its closure is made with the pressed flag set. The closures expect an empty
 * path and the origin at the picture's corner.
 */
#include "PrepArt.hpp"

#include <cmath>

#include "Paint.hpp"

namespace art {

namespace {

using Painter = std::function<void(cairo_t*, double w, double h)>;

const Rgb kText{1, 0.95, 0.8}, kTextEdge{0.15, 0.1, 0.3};
const Rgb kFrame{0.55, 0.7, 1}, kDeep{0.04, 0.06, 0.15};

// An empty fitText lets the words fill the box at their own scale. Naming a longer text shrinks
// them to the size that text would have.
Painter text(const std::string& t, Rgb fill = kText, Rgb edge = kTextEdge, const std::string& fitText = "")
{
    return [=](cairo_t* cr, double w, double h) { caption(cr, t, 0, 0, w, h, fill, edge, 2, fitText); };
}

// A dark translucent panel with a light rim: boxes that group a screen's parts.
Painter framedPanel(double alpha, double radius, Rgb rim = kFrame)
{
    return [=](cairo_t* cr, double w, double h) {
        // The 2 px inset keeps the 3 px rim, centred on this edge, within the picture: it covers
        // 0.5 to 3.5 px from the border.
        roundedRect(cr, 2, 2, w - 4, h - 4, radius);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.1, 0.16, 0.32, alpha);
        cairo_pattern_add_color_stop_rgba(p, 1, kDeep.r, kDeep.g, kDeep.b, alpha);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        // The rim has its own opacity, so it stays equally clear whatever alpha the panel has.
        setColor(cr, rim, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    };
}

// The title bar's strip: opaque, so that preview shots flying up vanish under it.
Painter titleStrip()
{
    return [](cairo_t* cr, double w, double h) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.12, 0.2, 0.42);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.03, 0.05, 0.14);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_rectangle(cr, 0, h - 4, w, 4);
        setColor(cr, kFrame);
        cairo_fill(cr);
        // Two pockets for the counts.
        for (double x : {6.0, w - 126})
            roundedRect(cr, x, 14, 120, h - 30, 10);
        // Both pockets are now in one path and are filled together. In a 480 x 80 strip they span
        // columns 6 to 126 and 354 to 474, rows 14 to 64.
        setColor(cr, {0, 0, 0}, 0.45);
        cairo_fill(cr);
    };
}

// A glossy button with an arrow and a word; the arrow points the way it goes.
Painter arrowButton(Rgb base, const std::string& word, bool pointsLeft, bool pressed)
{
    return [=](cairo_t* cr, double w, double h) {
        // The pressed state darkens the base and also asks for the highlight, which lightens the
        // body again and adds the yellow rim: a channel of 0.8 goes to 0.64 and then to 0.73. The
        // word is left out here because it needs a box beside the arrow.
        button(cr, 0, 0, w, h, pressed ? darker(base, 0.2) : base, "", pressed);
        // ax is the arrow's tip, and dir leads from the tip to its base. At 150 x 60 the left
        // arrow runs from 24 to 42, the right one from 126 back to 108.
        const double ax = pointsLeft ? w * 0.16 : w * 0.84, dir = pointsLeft ? 1 : -1;
        cairo_move_to(cr, ax, h / 2);
        cairo_line_to(cr, ax + dir * h * 0.3, h * 0.25);
        cairo_line_to(cr, ax + dir * h * 0.3, h * 0.75);
        cairo_close_path(cr);
        setColor(cr, {1, 1, 1});
        cairo_fill(cr);
        // Keeps the word clear of the arrow: at width 150 it has columns 51 to 135 beside a left
        // arrow and 15 to 99 beside a right one.
        const double tx = pointsLeft ? w * 0.34 : w * 0.1;
        caption(cr, word, tx, h * 0.22, w * 0.56, h * 0.56, {1, 1, 1}, darker(base, 0.6), 1.5);
    };
}

Painter padlock(bool withWord)
{
    return [=](cairo_t* cr, double w, double h) {
        // With a word, the body covers 32 % to 72 % of the height and leaves the rows from 76 %
        // for the caption; without one it reaches down to 96 %.
        const double bodyTop = withWord ? h * 0.32 : h * 0.42, bodyH = withWord ? h * 0.4 : h * 0.54;
        const double cx = w / 2, shackleR = w * 0.24;
        cairo_set_line_width(cr, w * 0.11);
        // With y pointing down, the angles from pi to 2 pi trace the upper half circle, which is
        // the shackle's bow.
        cairo_arc(cr, cx, bodyTop, shackleR, M_PI, 2 * M_PI);
        cairo_line_to(cr, cx + shackleR, bodyTop + 2);
        cairo_move_to(cr, cx - shackleR, bodyTop + 2);
        cairo_line_to(cr, cx - shackleR, bodyTop);
        setColor(cr, {0.75, 0.78, 0.85});
        cairo_stroke(cr);
        // Has to follow the shackle, because the body covers the ends of its legs, which reach 2
        // px below the body's top.
        roundedRect(cr, w * 0.14, bodyTop, w * 0.72, bodyH, w * 0.1);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, bodyTop, 0, bodyTop + bodyH);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.82, 0.3);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.7, 0.45, 0.05);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColor(cr, {0.35, 0.2, 0.02});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, cx, bodyTop + bodyH * 0.42, w * 0.07, 0, 2 * M_PI);
        setColor(cr, {0.25, 0.12, 0});
        cairo_fill(cr);
        // The slot starts at the centre of the round hole, so the two overlap and read as one
        // keyhole.
        cairo_rectangle(cr, cx - w * 0.03, bodyTop + bodyH * 0.42, w * 0.06, bodyH * 0.32);
        cairo_fill(cr);
        if (withWord)
            caption(cr, "LOCKED", 0, h * 0.76, w, h * 0.22, {1, 0.9, 0.7}, {0.3, 0.1, 0}, 2);
    };
}

// Bars: a dark frame and white fills that the layout tints (so one picture
// serves every colour and the run-time scale gives the length).
Painter barFrame()
{
    return [](cairo_t* cr, double w, double h) {
        // The radius of half the height gives round ends, and the 1 px inset leaves room for the
        // outline.
        roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
        setColor(cr, {0.02, 0.02, 0.06}, 0.85);
        cairo_fill_preserve(cr);
        setColor(cr, {0.6, 0.65, 0.8});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    };
}

Painter barFill(Rgb c)
{
    return [=](cairo_t* cr, double w, double h) {
        // Fills the picture to its edges, as there is no outline to make room for. The colour is
        // baked into the gradient, from 45 % towards white at the top to 25 % towards black at the
        // bottom.
        roundedRect(cr, 0, 0, w, h, h / 2);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(p, 0, lighter(c, 0.45).r, lighter(c, 0.45).g, lighter(c, 0.45).b);
        cairo_pattern_add_color_stop_rgb(p, 1, darker(c, 0.25).r, darker(c, 0.25).g, darker(c, 0.25).b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
}

// A stock pip: white (the screen greys the empty ones).
Painter pip()
{
    return [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 2, 2, w - 4, h - 4, 5);
        setColor(cr, {0.95, 0.95, 0.85});
        cairo_fill_preserve(cr);
        setColor(cr, {0.3, 0.3, 0.35});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The gloss stays inside the outline: in a 28 px pip the outline covers 1 to 3 px from the
        // edge, while the gloss spans columns 5 to 23 and rows 4 to 12.
        roundedRect(cr, 5, 4, w - 10, (h - 8) * 0.4, 3);
        setColor(cr, {1, 1, 1}, 0.8);
        cairo_fill(cr);
    };
}

Painter wrench()
{
    return [](cairo_t* cr, double w, double h) {
        // At 64 px the radius is 29.4, and with half of the 3 px rim it reaches 30.9, just inside
        // the picture.
        cairo_arc(cr, w / 2, h / 2, w * 0.46, 0, 2 * M_PI);
        setColor(cr, {0.15, 0.45, 0.25});
        cairo_fill_preserve(cr);
        setColor(cr, {1, 1, 1}, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        // Turns the upright tool 45 degrees anticlockwise, so the head points to the upper left
        // and the handle to the lower right.
        cairo_rotate(cr, -M_PI / 4);
        setColor(cr, {0.9, 0.92, 0.95});
        cairo_rectangle(cr, -w * 0.06, -h * 0.12, w * 0.12, h * 0.42);
        cairo_fill(cr);
        cairo_arc(cr, 0, -h * 0.18, w * 0.16, 0, 2 * M_PI);
        cairo_fill(cr);
        // The jaw is not cut out but painted over the head in the badge's colour, so this value
        // has to follow the badge's fill above.
        setColor(cr, {0.15, 0.45, 0.25});
        cairo_rectangle(cr, -w * 0.05, -h * 0.36, w * 0.1, h * 0.16);
        cairo_fill(cr);
        cairo_restore(cr);
        // A small cross: it mends.
        setColor(cr, {1, 0.3, 0.3});
        // Drawn after the restore and so upright. Both bars are centred on 0.72 w and 0.635 h;
        // they run the same way round, so the overlap stays filled.
        cairo_rectangle(cr, w * 0.62, h * 0.6, w * 0.2, h * 0.07);
        cairo_rectangle(cr, w * 0.685, h * 0.535, w * 0.07, h * 0.2);
        cairo_fill(cr);
    };
}

// A round badge with a heart: one more life.
Painter lifeIcon()
{
    return [](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w * 0.46, 0, 2 * M_PI);
        setColor(cr, {0.55, 0.1, 0.3});
        cairo_fill_preserve(cr);
        setColor(cr, {1, 1, 1}, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // s sets the heart's size round (cx, cy). At 64 px it is 12.8, which puts the lower tip at
        // row 48.6 and the notch between the lobes at 28.2.
        const double cx = w / 2, cy = h * 0.54, s = w * 0.2;
        cairo_move_to(cr, cx, cy + s * 1.1);
        cairo_curve_to(cr, cx - s * 2, cy - s * 0.2, cx - s * 0.9, cy - s * 1.6, cx, cy - s * 0.5);
        // Mirrors the first curve's control points about cx and returns to the tip, which closes
        // the heart.
        cairo_curve_to(cr, cx + s * 0.9, cy - s * 1.6, cx + s * 2, cy - s * 0.2, cx, cy + s * 1.1);
        setColor(cr, {1, 0.35, 0.45});
        cairo_fill(cr);
    };
}

Painter plainButton(Rgb base, bool pressed)
{
    return [=](cairo_t* cr, double w, double h) {
        button(cr, 0, 0, w, h, pressed ? darker(base, 0.2) : base, "", pressed);
    };
}

Painter wordButton(Rgb base, const std::string& word, bool pressed)
{
    return [=](cairo_t* cr, double w, double h) {
        // The word's edge is derived from the colour passed in, so it darkens with the pressed
        // state, unlike the one in arrowButton.
        button(cr, 0, 0, w, h, pressed ? darker(base, 0.2) : base, word, pressed);
    };
}

const Rgb kBlueButton{0.2, 0.45, 0.8}, kGreenButton{0.15, 0.6, 0.3}, kFireButton{0.85, 0.3, 0.1};

// Captions here without a fit text each fill their own box, so their letter sizes depend on the
// word and the box.
std::vector<PrepPicture> levelChoicePictures()
{
    return {
        {"tu_suo.png", 40, 48, padlock(false)},
        // One letter size for the three: each as "NORMAL", the widest, fills it.
        {"zi_nandu_1.png", 100, 28, text("EASY", kText, kTextEdge, "NORMAL")},
        {"zi_nandu_2.png", 100, 28, text("NORMAL")},
        {"zi_nandu_3.png", 100, 28, text("HARD", kText, kTextEdge, "NORMAL")},
        {"zi_jqqd.png", 360, 70, text("COMING SOON", {1, 0.85, 0.3}, {0.3, 0.15, 0})},
        {"zi_zuigao.png", 56, 18, text("BEST", {0.8, 0.9, 1}, kTextEdge)},
        {"zi_xuanze_nandu.png", 160, 24, text("DIFFICULTY", {0.8, 0.9, 1}, kTextEdge)},
    };
}

// The bar frame is 204 x 18 and the fills 200 x 14, so a fill centred in the frame leaves a 2 px
// border all round.
std::vector<PrepPicture> hangarPictures()
{
    return {
        {"tu_yulan.png", 460, 280, framedPanel(0.55, 16)},
        {"tu_suo_da.png", 110, 140, padlock(true)},
        {"tu_xinxi.png", 460, 175, framedPanel(0.85, 14)},
        {"zi_gongji.png", 84, 22, text("POWER", {0.8, 0.9, 1}, kTextEdge)},
        {"zi_shesu.png", 84, 22, text("FIRE RATE", {0.8, 0.9, 1}, kTextEdge)},
        {"tu_tiao_di.png", 204, 18, barFrame()},
        {"tu_tiao_hong.png", 200, 14, barFill({1, 0.35, 0.2})},
        {"tu_tiao_lan.png", 200, 14, barFill({0.3, 0.7, 1})},
        {"an_shengji.png", 150, 56, plainButton(kGreenButton, false)},
        {"an_shengji_.png", 150, 56, plainButton(kGreenButton, true)},
    };
}

// The four item names have equal boxes but no common fit text, so their letters may differ in
// size. To even them out, pass the widest as fitText, as the difficulty words do.
std::vector<PrepPicture> barAndSupplyPictures()
{
    return {
        {"tu_titlebar.png", 480, 80, titleStrip()},
        {"an_fanhui.png", 150, 60, arrowButton(kBlueButton, "BACK", true, false)},
        {"an_fanhui_.png", 150, 60, arrowButton(kBlueButton, "BACK", true, true)},
        {"an_xiayibu.png", 150, 60, arrowButton(kGreenButton, "NEXT", false, false)},
        {"an_xiayibu_.png", 150, 60, arrowButton(kGreenButton, "NEXT", false, true)},
        {"tu_shangpin.png", 460, 126, framedPanel(0.8, 14)},
        {"zi_zhadan.png", 150, 28, text("BOMB")},
        {"zi_hudun.png", 150, 28, text("SHIELD")},
        {"zi_shengming.png", 150, 28, text("EXTRA LIFE")},
        {"zi_xiuli.png", 150, 28, text("REPAIR")},
        {"tu_xiuli.png", 64, 64, wrench()},
        {"tu_jiaming.png", 64, 64, lifeIcon()},
        {"tu_dian.png", 28, 28, pip()},
        {"an_goumai.png", 130, 56, plainButton(kGreenButton, false)},
        {"an_goumai_.png", 130, 56, plainButton(kGreenButton, true)},
        {"an_chuji.png", 170, 70, wordButton(kFireButton, "FIRE!", false)},
        {"an_chuji_.png", 170, 70, wordButton(kFireButton, "FIRE!", true)},
    };
}

} // namespace

// Keys are compared exactly, case included. An unknown key gives an empty list and no error, so a
// caller that needs pictures has to check for that.
std::vector<PrepPicture> prepPictures(const std::string& group)
{
    if (group == "ui2")
        return levelChoicePictures();
    if (group == "ui3")
        return hangarPictures();
    if (group == "ui4")
        return barAndSupplyPictures();
    return {};
}

} // namespace art
