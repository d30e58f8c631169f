/*
 * Builds lists of named backdrop pictures whose painters draw with cairo when they are called;
 * making a list draws nothing. A look struct and a seed go into a background function, which
 * returns a closure holding copies of both. When run, the closure first computes the whole picture
 * pixel by pixel from tiling noise, then adds details and large objects on top with cairo calls.
 * That order matters, because the pixel pass overwrites whatever was there. Periodic noise,
 * wrapped drawing and whole-number repeats let the bottom edge run on into the top, while large
 * single objects are placed clear of that seam.
 */
#include "BackdropArt.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace art {
namespace {

// Periodic value noise: tiles seamlessly in both directions.
class TileNoise {
public:
    // cellsY > cellsX keeps features round in a tall picture.
    TileNoise(uint32_t seed, int cells, int cellsY = 0)
        : m_cx(cells), m_cy(cellsY ? cellsY : cells), m_values(static_cast<size_t>(m_cx * m_cy))
    {
        // One random value is drawn per lattice point, row by row, so the seed and the cell counts
        // together fix the pattern. Both counts must be positive, since at() takes remainders by
        // them.
        Rng rng(seed);
        for (double& v : m_values)
            v = rng.next();
    }
    // Blends the four lattice values around the point, first across and then down. Slightly
    // negative coordinates work too, and cloudBackground relies on that when it samples at u -
    // 0.004.
    double at(double u, double v) const // u, v in [0, 1)
    {
        const double x = u * m_cx, y = v * m_cy;
        // Floor, not a plain cast: with 4 cells, u = -0.004 gives x = -0.016, which must fall in
        // cell -1 with a fraction of 0.984. A cast would give cell 0 and a negative fraction.
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const double fx = smooth(x - x0), fy = smooth(y - y0);
        auto val = [&](int i, int j) {
            // Adding the count and taking the remainder again makes negative indices wrap, because
            // % keeps the sign of its left side: -1 % 4 is -1, then 3. Index 4 likewise becomes 0,
            // so the last cell blends back into the first and the tile closes.
            return m_values[static_cast<size_t>(((j % m_cy + m_cy) % m_cy) * m_cx + (i % m_cx + m_cx) % m_cx)];
        };
        const double a = val(x0, y0) + (val(x0 + 1, y0) - val(x0, y0)) * fx;
        const double b = val(x0, y0 + 1) + (val(x0 + 1, y0 + 1) - val(x0, y0 + 1)) * fx;
        return a + (b - a) * fy;
    }

private:
    // The curve is flat at 0 and 1, so neighbouring cells meet without a visible crease along the
    // lattice lines.
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    // These must stay declared before m_values: members are initialised in declaration order, and
    // the vector's size is computed from both counts.
    int m_cx, m_cy;
    std::vector<double> m_values;
};

// Fractal sum of periodic noise: smooth, tiling, values about [0, 1).
double fbm(const std::vector<TileNoise>& octaves, double u, double v)
{
    // Each octave counts half as much as the one before. Dividing by the summed weights (0.875 for
    // three octaves) keeps the range the same for any number of octaves, so thresholds such as
    // 0.62 stay comparable. The list must not be empty, or this divides zero by zero.
    double sum = 0, weight = 0.5, total = 0;
    for (const TileNoise& n : octaves) {
        sum += n.at(u, v) * weight;
        total += weight;
        weight *= 0.5;
    }
    return sum / total;
}

// Octaves for a picture twice as tall as wide: twice the cells down
// (`stretch` more across than down draws streaks).
std::vector<TileNoise> octaves(uint32_t seed, std::initializer_list<int> cells, int down = 2)
{
    // The seed goes up by one per octave, so a list of five uses seed to seed + 4. Callers space
    // their lists ten apart to keep those runs from overlapping. With the default `down` cells
    // come out square on a 1:2 picture; 1 makes them twice as tall as wide, and 6 makes them three
    // times as wide as tall.
    std::vector<TileNoise> out;
    for (int c : cells)
        out.emplace_back(seed++, c, c * down);
    return out;
}

// Eases from 0 at a to 1 at b and stays flat outside. The edges may be given in falling order to
// reverse it: smoothstep(0.4, 0.08, d) is 1 up to d = 0.08, 0.5 at 0.24 and 0 from 0.4 on. They
// must differ, as their distance is the divisor.
double smoothstep(double a, double b, double x)
{
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Writes blue, green, red, alpha, which is how cairo's 32-bit ARGB pixels lie in memory on a
// little-endian machine. Full alpha means the colour needs no premultiplying.
void putPixel(unsigned char* px, Rgb c)
{
    // The clamp is needed before the cast, since blends may overshoot and converting an
    // out-of-range double to a byte is undefined. The cast cuts off the fraction: 0.5 becomes 127.
    px[0] = static_cast<unsigned char>(std::clamp(c.b, 0.0, 1.0) * 255);
    px[1] = static_cast<unsigned char>(std::clamp(c.g, 0.0, 1.0) * 255);
    px[2] = static_cast<unsigned char>(std::clamp(c.r, 0.0, 1.0) * 255);
    px[3] = 255;
}

// Every pixel from a function of its place in [0, 1) x [0, 1).
template <typename F>
void shadePixels(cairo_t* cr, double w, double h, F&& colourAt)
{
    // Writes straight into the surface's memory, past cairo's clip and transform. The target must
    // be an image surface of at least w by h with four bytes a pixel.
    cairo_surface_t* s = cairo_get_target(cr);
    // Flushing finishes pending cairo drawing before the memory is touched, and the mark_dirty at
    // the end tells cairo that the pixels changed behind its back. Both are required around direct
    // access.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // Rows are stepped by the stride, not by w * 4, because cairo may pad each row.
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < static_cast<int>(h); ++y)
        for (int x = 0; x < static_cast<int>(w); ++x)
            putPixel(data + y * stride + x * 4, colourAt(x / w, y / h));
    cairo_surface_mark_dirty(s);
}

// Draws `draw` three times, one picture height apart, so that what crosses
// the top or bottom edge continues on the other side of the seam.
void wrapped(cairo_t* cr, double h, const std::function<void()>& draw)
{
    // `draw` runs three times, so it must produce the same shape each time; a generator it
    // advances has to be copied first. Save and restore do not cover the current path, so a path
    // built inside `draw` survives and can be stroked after the loop, as the rain does.
    for (double dy : {-h, 0.0, h}) {
        cairo_save(cr);
        cairo_translate(cr, 0, dy);
        draw();
        cairo_restore(cr);
    }
}

// Light from the upper left over a round body, darkness on its far side.
void roundShade(cairo_t* cr, double cx, double cy, double r, double lit, double dark)
{
    // The small inner circle sits up and left of the centre, which moves the highlight there.
    // White fades out at 0.55 of the way, and a nearly black blue grows from there to the far rim.
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.4, r * 0.1, cx, cy, r * 1.05);
    cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, lit);
    cairo_pattern_add_color_stop_rgba(shade, 0.55, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0.03, dark);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so only the one taken at creation is
    // released here.
    cairo_pattern_destroy(shade);
}

// roundShade over a disc of radius `r` only.
void shadeDisc(cairo_t* cr, double cx, double cy, double r, double lit, double dark)
{
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    roundShade(cr, cx, cy, r, lit, dark);
    cairo_restore(cr);
}

// ---- chapter 1: deep space ---------------------------------------------------

enum class SpaceLayer { None, Nebula, Asteroids, DustLanes, StarDrift };
// At most one mark is drawn per picture, and its position and size are fixed in spaceBackground,
// not in the look.
enum class SpaceMark { None, Planet, RingedPlanet, Moon, Station, Galaxy };

// The looks are filled by position, so a new field belongs at the end, or else every table of
// looks below must be changed with it.
struct SpaceLook {
    Rgb deep, haze, star; // the void, its faint clouds, the stars' tint
    SpaceLayer layer;
    // Tints the nebula, the dust lanes or the star river, and is the rock colour of the asteroids.
    // The galaxy mark uses it as well, whatever the layer is.
    Rgb layerColour;
    SpaceMark mark;
    // Read by the two planet marks; the moon takes just its body colour, so the other fields may
    // stay empty there.
    PlanetLook planet;
};

// Nine corners stand 40 degrees apart, each at 0.7 to 1.1 of the radius. A call takes nine numbers
// from `rng`, so an equal outline needs a generator in the same state.
void drawAsteroid(cairo_t* cr, double cx, double cy, double r, Rng& rng, Rgb rock)
{
    cairo_new_path(cr);
    constexpr int kCorners = 9;
    for (int i = 0; i < kCorners; ++i) {
        const double a = i * 2 * M_PI / kCorners, d = r * rng.range(0.7, 1.1);
        cairo_line_to(cr, cx + std::cos(a) * d, cy + std::sin(a) * d);
    }
    cairo_close_path(cr);
    fillLinear(cr, cx - r, cy - r, cx + r, cy + r, lighter(rock, 0.25), darker(rock, 0.75));
}

// A ring of rocks drifting across the picture on a slant, wrapped at the seam.
void asteroidBelt(cairo_t* cr, double w, double h, uint32_t seed, Rgb rock)
{
    Rng rng(seed);
    const double y0 = rng.range(0.25, 0.6) * h, slope = rng.range(-0.4, 0.4);
    for (int i = 0; i < 38; ++i) {
        const double x = rng.range(-10, w + 10), y = y0 + slope * (x - w / 2) + rng.range(-70, 70);
        const double r = rng.range(4, 16);
        // Each rock has its own generator for its outline, separate from the one that places it.
        // Every one of the three wrapped copies then starts from a fresh copy of it; sharing one
        // would give the two halves of a rock at the seam different outlines.
        Rng shape(seed + static_cast<uint32_t>(i) * 7);
        wrapped(cr, h, [&] {
            Rng again = shape;
            drawAsteroid(cr, x, y, r, again, rock);
        });
    }
}

void drawRingedPlanet(cairo_t* cr, double cx, double cy, double r, uint32_t seed, PlanetLook look)
{
    const double tilt = -0.35;
    // The unit arc becomes an ellipse of 1.9r by 0.5r through the scaling. The transform is undone
    // before the stroke, because cairo shapes the pen by the transform in force when stroking, and
    // the ring's width would otherwise be stretched and squashed too.
    auto ring = [&](double from, double to) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, tilt);
        cairo_scale(cr, r * 1.9, r * 0.5);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 1, from, to);
        cairo_restore(cr);
        setColor(cr, lighter(look.band, 0.2), 0.55);
        cairo_set_line_width(cr, r * 0.14);
        cairo_stroke(cr);
    };
    // With y pointing down, angles from pi to 2 pi are the upper half. Drawing that half, then the
    // planet, then the lower half makes the ring pass round the body.
    ring(M_PI, 2 * M_PI); // behind the planet
    drawPlanet(cr, cx, cy, r, seed, look);
    ring(0, M_PI); // in front
}

void drawMoon(cairo_t* cr, double cx, double cy, double r, uint32_t seed, Rgb surface)
{
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    setColor(cr, surface);
    cairo_paint(cr);
    Rng rng(seed);
    for (int i = 0; i < 22; ++i) {
        // The square root spreads craters evenly over the area: without it they would crowd at the
        // centre. For example, 0.25 gives half the radius, and the inner half of the radius does
        // hold a quarter of the disc.
        const double a = rng.range(0, 2 * M_PI), d = std::sqrt(rng.next()) * r, cr0 = rng.range(0.04, 0.16) * r;
        const double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        cairo_arc(cr, x, y, cr0, 0, 2 * M_PI);
        setColor(cr, darker(surface, 0.3));
        cairo_fill(cr);
        // A smaller disc shifted down and right leaves a crescent of the first colour at the upper
        // left, which reads as the shadowed wall of a hollow.
        cairo_arc(cr, x + cr0 * 0.2, y + cr0 * 0.2, cr0 * 0.8, 0, 2 * M_PI);
        setColor(cr, darker(surface, 0.15));
        cairo_fill(cr);
    }
    roundShade(cr, cx, cy, r, 0.2, 0.9);
    cairo_restore(cr);
}

// A wheel station: a grey torus on spokes around a hub, solar wings.
void drawStation(cairo_t* cr, double cx, double cy, double r)
{
    const Rgb hull{0.5, 0.52, 0.58}, dark{0.12, 0.13, 0.16};
    for (int side : {-1, 1}) { // solar wings
        // A rectangle starts at its left edge, so the left wing needs its own width taken off: it
        // covers -1.95r to -1.05r, mirroring 1.05r to 1.95r on the right.
        cairo_rectangle(cr, cx + side * r * 1.05 - (side < 0 ? r * 0.9 : 0), cy - r * 0.18, r * 0.9, r * 0.36);
        setColor(cr, {0.12, 0.18, 0.35});
        cairo_fill_preserve(cr);
        setColor(cr, dark);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, r * 0.08);
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2 + M_PI / 4;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    setColor(cr, darker(hull, 0.3));
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColor(cr, dark);
    // The torus is the same circle stroked twice, wide and dark, then narrower in the hull colour,
    // which leaves a dark edge of 0.035r on either side. Its outer edge lies at 1.12r, just inside
    // the 1.15r disc shaded at the end.
    cairo_set_line_width(cr, r * 0.24);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColor(cr, hull);
    cairo_set_line_width(cr, r * 0.17);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.22, 0, 2 * M_PI);
    setColor(cr, hull);
    cairo_fill(cr);
    shadeDisc(cr, cx, cy, r * 1.15, 0.15, 0.6);
}

// A distant spiral galaxy: two arms of soft, large haze (no point lights).
void drawGalaxy(cairo_t* cr, double cx, double cy, double r, Rgb c)
{
    glow(cr, cx, cy, r * 0.45, lighter(c, 0.5), 0.5);
    for (int arm = 0; arm < 2; ++arm)
        for (int i = 0; i < 40; ++i) {
            // The arms start half a turn apart and each sweeps 3.2 radians while moving out from
            // 0.12r to about r. The puffs shrink on the way from 0.3r to about 0.14r, and the 0.55
            // on y tips the whole disc away from the viewer.
            const double t = i / 40.0, a = arm * M_PI + t * 3.2;
            const double d = r * (0.12 + t * 0.9);
            glow(cr, cx + std::cos(a) * d, cy + std::sin(a) * d * 0.55, r * (0.3 - t * 0.16), c, 0.16);
        }
}

Painter spaceBackground(uint32_t seed, SpaceLook look)
{
    // Captures by value, because the painter runs after this function has returned and its
    // arguments are gone.
    return [=](cairo_t* cr, double w, double h) {
        // The four grids are weighted by hand below, and the weights add up to 1. No second count
        // is passed, so cells are as many down as across and features come out tall.
        const TileNoise n1(seed, 4), n2(seed + 1, 8), n3(seed + 2, 16), n4(seed + 3, 32);
        const auto nebula = octaves(seed + 40, {2, 4, 8, 16, 32});
        const auto dust = octaves(seed + 50, {3, 6, 12, 24}, 1);
        shadePixels(cr, w, h, [&](double u, double v) {
            const double t = n1.at(u, v) * 0.5 + n2.at(u, v) * 0.25 + n3.at(u, v) * 0.15 + n4.at(u, v) * 0.1;
            // The cube keeps most of the sky near the deep colour: t = 0.5 gives a share of 0.2, t
            // = 0.8 about 0.82. Above roughly 0.855 the factor passes 1.
            Rgb c = mix(look.deep, look.haze, std::pow(t, 3) * 1.6);
            // Dust lanes use one noise value twice, so that dark cores get a tinted border. At 0.5
            // the tint is at 0.175 and nothing is darkened yet; at 0.7 the tint has its full 0.35
            // and the darkening its full 0.8.
            if (look.layer == SpaceLayer::Nebula)
                c = mix(c, look.layerColour, smoothstep(0.45, 0.8, fbm(nebula, u, v)) * 0.55);
            else if (look.layer == SpaceLayer::DustLanes)
                c = darker(mix(c, look.layerColour, smoothstep(0.4, 0.6, fbm(dust, u, v)) * 0.35),
                           smoothstep(0.55, 0.7, fbm(dust, u, v)) * 0.8);
            return c;
        });
        Rng rng(seed + 7);
        const int stars = look.layer == SpaceLayer::StarDrift ? 420 : 220;
        for (int i = 0; i < stars; ++i) {
            // The order of draws from the generator is part of the picture: adding or removing one
            // here changes every later star and the star river.
            const double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(0.5, 1.8);
            for (double dy : {-h, 0.0, h}) // wrap across the seam
                glow(cr, x, y + dy, r * 2, lighter(look.star, 0.5), 0.9);
        }
        // Sixty steps of 0.21 make 12.6 radians, almost exactly two full waves, so the river
        // leaves the bottom at about the place where it enters at the top. Change the count and
        // the step together.
        if (look.layer == SpaceLayer::StarDrift) // a faint river of stars down the picture
            for (int i = 0; i < 60; ++i)
                glow(cr, w * 0.3 + std::sin(i * 0.21) * w * 0.15 + rng.range(-40, 40), i * h / 60.0, rng.range(18, 34),
                     look.layerColour, 0.08);
        const double mx = w * 0.72, my = h * 0.45;
        // The marks are not wrapped, so they must stay clear of the top and bottom edges. They may
        // run off the side: the plain planet is centred at 0.25w with a radius of 0.3w.
        switch (look.mark) {
        case SpaceMark::Planet: drawPlanet(cr, w * 0.25, h * 0.55, w * 0.3, seed, look.planet); break;
        case SpaceMark::RingedPlanet: drawRingedPlanet(cr, mx, my, w * 0.17, seed, look.planet); break;
        case SpaceMark::Moon: drawMoon(cr, w * 0.28, h * 0.35, w * 0.16, seed, look.planet.body); break;
        case SpaceMark::Station: drawStation(cr, mx, h * 0.6, w * 0.14); break;
        case SpaceMark::Galaxy: drawGalaxy(cr, w * 0.35, h * 0.4, w * 0.3, look.layerColour); break;
        case SpaceMark::None: break;
        }
        // Comes after the mark, so the rocks drift in front of it.
        if (look.layer == SpaceLayer::Asteroids)
            asteroidBelt(cr, w, h, seed + 60, look.layerColour);
    };
}

// ---- chapter 2: over a planet's clouds ------------------------------------

enum class CloudLayerKind { None, Cirrus, Rain, Islands, Haze };
enum class CloudMark { None, Peak, SkyCity, StormEye, Ship };

struct CloudLook {
    Rgb seaDeep, seaLit;
    Rgb lowLit, lowShade, highLit, highShade;
    // Added to the noise before it is compared with the cloud thresholds, so small steps count:
    // for the low layer, noise of 0.5 gives no cloud, while 0.05 more gives about 0.29 coverage.
    // Negative values thin the cloud, as the dusk look does.
    double cover; // 0: the usual sky; more: thicker cloud
    CloudLayerKind layer;
    CloudMark mark;
};

const CloudLook kDaylight{{0.03, 0.12, 0.3},
                          {0.08, 0.3, 0.45},
                          {0.66, 0.74, 0.86},
                          {0.26, 0.33, 0.5},
                          {0.86, 0.89, 0.95},
                          {0.48, 0.55, 0.7},
                          0,
                          CloudLayerKind::None,
                          CloudMark::None};

// A mountain top through the clouds, seen from above: rock ridges round a
// snow cap, lit from the upper left.
void drawPeak(cairo_t* cr, double cx, double cy, double r, uint32_t seed)
{
    Rng rng(seed);
    cairo_new_path(cr);
    constexpr int kRidges = 14;
    for (int i = 0; i < kRidges * 2; ++i) {
        // Even points reach out to form spurs and odd ones pull in between them. The ridge lines
        // below use every second of these angles, so each runs along a spur.
        const double a = i * M_PI / kRidges, d = r * (i % 2 ? rng.range(0.55, 0.7) : rng.range(0.9, 1.15));
        cairo_line_to(cr, cx + std::cos(a) * d, cy + std::sin(a) * d);
    }
    cairo_close_path(cr);
    setColor(cr, {0.28, 0.25, 0.24});
    cairo_fill(cr);
    for (int i = 0; i < kRidges; ++i) { // ridge lines, lit on one side
        const double a = i * 2 * M_PI / kRidges;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.95, cy + std::sin(a) * r * 0.95);
        // True for the half of the directions around 225 degrees, which is up and left with y
        // pointing down. There the sum is a full turn and the cosine is 1; at 45 degrees it is -1
        // and the ridge is dark.
        const bool lit = std::cos(a + M_PI * 0.75) > 0;
        setColor(cr, lit ? Rgb{0.55, 0.52, 0.5} : Rgb{0.12, 0.11, 0.12}, 0.7);
        cairo_set_line_width(cr, r * 0.06);
        cairo_stroke(cr);
    }
    ellipse(cr, cx - r * 0.05, cy - r * 0.05, r * 0.38, r * 0.34);
    setColor(cr, {0.92, 0.94, 0.98});
    cairo_fill(cr);
    shadeDisc(cr, cx, cy, r * 1.15, 0.1, 0.55);
}

// A floating city: a round deck with blocks and domes, its shadow on the clouds.
void drawSkyCity(cairo_t* cr, double cx, double cy, double r, uint32_t seed)
{
    // The shadow goes down first, at the deck's own size but shifted, so the deck hides all but a
    // crescent of it.
    ellipse(cr, cx + r * 0.35, cy + r * 0.45, r, r);
    setColor(cr, {0.1, 0.12, 0.25}, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColor(cr, {0.42, 0.45, 0.52});
    cairo_fill_preserve(cr);
    setColor(cr, {0.12, 0.13, 0.18});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Rng rng(seed);
    for (int i = 0; i < 14; ++i) {
        // Centres stay within 0.7r and half a block's diagonal is at most about 0.2r, so blocks do
        // not hang over the deck's edge.
        const double a = rng.range(0, 2 * M_PI), d = rng.range(0.15, 0.7) * r;
        const double bw = rng.range(0.12, 0.26) * r, bh = rng.range(0.12, 0.3) * r;
        const double x = cx + std::cos(a) * d - bw / 2, y = cy + std::sin(a) * d - bh / 2;
        cairo_rectangle(cr, x + 3, y + 3, bw, bh);
        setColor(cr, {0.1, 0.1, 0.15}, 0.5);
        cairo_fill(cr);
        cairo_rectangle(cr, x, y, bw, bh);
        setColor(cr, mix({0.55, 0.58, 0.65}, {0.75, 0.7, 0.6}, rng.next()));
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, r * 0.2, 0, 2 * M_PI);
    setColor(cr, {0.6, 0.7, 0.8});
    cairo_fill(cr);
    shadeDisc(cr, cx, cy, r * 1.02, 0.2, 0.5);
}

// A long airship far below, its shadow on the sea.
void drawShip(cairo_t* cr, double cx, double cy, double r)
{
    ellipse(cr, cx + r * 0.3, cy + r * 0.5, r * 0.28, r);
    setColor(cr, {0.02, 0.05, 0.1}, 0.35);
    cairo_fill(cr);
    ellipse(cr, cx, cy, r * 0.26, r);
    // Both ends of the gradient have the same y, so the shading runs straight across the hull,
    // from light on the left to dark on the right.
    fillLinear(cr, cx - r * 0.26, 0, cx + r * 0.26, 0, {0.75, 0.72, 0.68}, {0.3, 0.28, 0.3});
    for (double t : {-0.5, 0.0, 0.5}) {
        cairo_move_to(cr, cx - r * 0.24, cy + t * r);
        cairo_line_to(cr, cx + r * 0.24, cy + t * r);
    }
    setColor(cr, {0.2, 0.18, 0.2}, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int side : {-1, 1}) { // tail fins
        cairo_move_to(cr, cx, cy + r * 0.7);
        cairo_line_to(cr, cx + side * r * 0.4, cy + r * 0.95);
        cairo_line_to(cr, cx, cy + r * 0.9);
        cairo_close_path(cr);
        setColor(cr, {0.4, 0.38, 0.4});
        cairo_fill(cr);
    }
}

Painter cloudBackground(uint32_t seed, CloudLook look)
{
    return [=](cairo_t* cr, double w, double h) {
        const auto sea = octaves(seed, {3, 6, 12, 24});
        const auto low = octaves(seed + 10, {2, 4, 8, 16, 32});
        const auto high = octaves(seed + 20, {3, 6, 12, 24, 48});
        // Six times as many cells down as across draws these out into long, flat streaks, used by
        // the cirrus and haze layers.
        const auto wisps = octaves(seed + 30, {2, 4, 8, 16}, 6);
        const auto land = octaves(seed + 40, {4, 8, 16, 32});
        constexpr double eyeU = 0.3, eyeV = 0.5; // the storm's centre
        shadePixels(cr, w, h, [&](double u, double v) {
            const double s = fbm(sea, u, v);
            Rgb c = mix(look.seaDeep, look.seaLit, smoothstep(0.3, 0.7, s));
            // The shore threshold is very narrow, 0.62 to 0.64, for a crisp coastline, while the
            // land colour changes slowly from 0.66 to 0.8 of the same noise. Islands are mixed in
            // before the clouds so that clouds cover them.
            if (look.layer == CloudLayerKind::Islands) {
                const double l = fbm(land, u, v);
                c = mix(c, mix({0.2, 0.3, 0.15}, {0.45, 0.42, 0.3}, smoothstep(0.66, 0.8, l)),
                        smoothstep(0.62, 0.64, l));
            }
            double swirl = 0;
            if (look.mark == CloudMark::StormEye) {
                // The vertical distance is doubled because the picture is twice as tall as wide;
                // without it the storm would be an upright oval.
                const double dx = u - eyeU, dy = (v - eyeV) * 2, d = std::hypot(dx, dy);
                // Two spiral arms: the sine turns twice per circle and advances with distance. The
                // angle's factor must be a whole number, or the jump of atan2 from pi to -pi would
                // show as a cut. The fade ends the spiral at a distance of 0.4.
                swirl = (std::sin(std::atan2(dy, dx) * 2 + d * 45) * 0.5 + 0.4) * smoothstep(0.4, 0.08, d);
            }
            // Blends one cloud layer over `c`, which it changes through the reference capture. The
            // calls must therefore go from the lowest layer to the highest.
            auto layer = [&](const std::vector<TileNoise>& n, double lo, double hi, Rgb lit, Rgb shade) {
                const double d = fbm(n, u, v) + look.cover + swirl * 0.25;
                // The cover and swirl terms cancel those inside d, so this is purely the
                // difference between the noise a little up and left and the noise here. Times 18
                // it picks the colour: 0.02 gives 0.91, nearly fully lit, and -0.03 gives 0.01,
                // nearly full shade.
                const double light = fbm(n, u - 0.004, v - 0.004) - d + look.cover + swirl * 0.25;
                const double cover = smoothstep(lo, hi, d);
                const Rgb cloud = mix(shade, lit, std::clamp(0.55 + light * 18, 0.0, 1.0));
                c = mix(c, cloud, cover);
            };
            layer(low, 0.5, 0.64, look.lowLit, look.lowShade);
            layer(high, 0.56, 0.68, look.highLit, look.highShade);
            // Runs after both layers so that it can remove them: inside 0.05 just the darkened sea
            // remains, and from 0.1 outwards the clouds are untouched.
            if (look.mark == CloudMark::StormEye) { // the eye itself: clear, down to the dark sea
                const double d = std::hypot(u - eyeU, (v - eyeV) * 2);
                c = mix(darker(look.seaDeep, 0.3), c, smoothstep(0.05, 0.1, d));
            }
            if (look.layer == CloudLayerKind::Cirrus)
                c = mix(c, look.highLit, smoothstep(0.58, 0.75, fbm(wisps, u, v)) * 0.5);
            else if (look.layer == CloudLayerKind::Haze)
                c = mix(c, look.lowShade, 0.25 + 0.2 * fbm(wisps, u, v));
            return c;
        });
        if (look.layer == CloudLayerKind::Rain) { // grey streaks slanting down
            Rng rng(seed + 9);
            cairo_set_line_width(cr, 1.2);
            for (int i = 0; i < 140; ++i) {
                const double x = rng.range(0, w), y = rng.range(0, h), len = rng.range(30, 70);
                // Each call adds three segments to one growing path, and the single stroke after
                // the loop paints them together. Stroking them one by one would darken the
                // translucent streaks where they cross.
                wrapped(cr, h, [&] {
                    cairo_move_to(cr, x, y);
                    cairo_line_to(cr, x - len * 0.25, y + len);
                });
            }
            setColor(cr, {0.2, 0.22, 0.3}, 0.35);
            cairo_stroke(cr);
        }
        switch (look.mark) {
        case CloudMark::Peak: drawPeak(cr, w * 0.7, h * 0.4, w * 0.2, seed); break;
        case CloudMark::SkyCity: drawSkyCity(cr, w * 0.3, h * 0.6, w * 0.19, seed); break;
        case CloudMark::Ship: drawShip(cr, w * 0.75, h * 0.5, w * 0.22); break;
        // The storm was already worked into the clouds by the pixel pass, so nothing is left to
        // draw.
        case CloudMark::StormEye:
        case CloudMark::None: break;
        }
    };
}

// ---- chapter 3: a fortress surface ---------------------------------------

enum class FortressLayer { None, Pipes, Hazard, Cables, Grating };
enum class FortressMark { None, HangarIris, LandingPad, RadarDish, ReactorDome, Gantry };

struct FortressLook {
    Rgb plateLow, plateHigh; // grime's range
    Rgb lamp;                // the dull colour of the strip lamps
    FortressLayer layer;
    FortressMark mark;
};

const FortressLook kGunmetal{
    {0.2, 0.22, 0.2}, {0.36, 0.38, 0.34}, {0.55, 0.45, 0.25}, FortressLayer::None, FortressMark::None};

// A recessed strip lamp: a dark slot with a dull bar, flat and square-ended,
// nothing like a glowing bullet.
void stripLamp(cairo_t* cr, double cx, double cy, double len, double thick, Rgb lamp)
{
    // The slot is 2 pixels larger than the bar on each side, so a 12 by 3 lamp sits in a 16 by 7
    // slot.
    cairo_rectangle(cr, cx - len / 2 - 2, cy - thick / 2 - 2, len + 4, thick + 4);
    setColor(cr, {0.05, 0.06, 0.05}, 0.9);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - len / 2, cy - thick / 2, len, thick);
    setColor(cr, lamp, 0.8);
    cairo_fill(cr);
}

// Puts one fitting on a plate. `kind` runs from 0 to 1 and is split into shares of 30% vents, 25%
// hatches, 20% lamps and 25% blocks. `shift` moves the centre by a fraction of the plate's width.
// The outlines set no line width of their own and use the one the caller left in the context.
void plateFittings(cairo_t* cr, double x, double y, double cw, double ch, double shift, double kind,
                   const FortressLook& look)
{
    const double cx = x + cw * (0.5 + shift), cy = y + ch / 2;
    if (kind < 0.3) { // vent grille
        for (int i = 0; i < 6; ++i) {
            roundedRect(cr, cx - cw * 0.28, cy - ch * 0.3 + i * ch * 0.1, cw * 0.56, ch * 0.05, 2);
            setColor(cr, {0.04, 0.05, 0.04}, 0.85);
            cairo_fill(cr);
        }
    } else if (kind < 0.55) { // round hatch
        cairo_arc(cr, cx, cy, cw * 0.28, 0, 2 * M_PI);
        setColor(cr, darker(look.plateLow, 0.3));
        cairo_fill_preserve(cr);
        setColor(cr, lighter(look.plateHigh, 0.2), 0.6);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, cw * 0.18, 0, 2 * M_PI);
        setColor(cr, mix(look.plateLow, look.plateHigh, 0.5));
        cairo_fill(cr);
    } else if (kind < 0.75) { // two strip lamps
        for (double dy : {-ch * 0.12, ch * 0.12})
            stripLamp(cr, cx, cy + dy, cw * 0.5, 5, look.lamp);
    } else { // raised armour block
        roundedRect(cr, cx - cw * 0.28, y + ch * 0.2, cw * 0.56, ch * 0.6, 6);
        setColor(cr, lighter(look.plateHigh, 0.1));
        cairo_fill_preserve(cr);
        setColor(cr, {0.08, 0.09, 0.08}, 0.9);
        cairo_stroke(cr);
    }
}

void pipesAcross(cairo_t* cr, double w, double y, double thick, Rgb metal)
{
    const Rgb dark = darker(metal, 0.6);
    cairo_rectangle(cr, 0, y - thick / 2, w, thick);
    fillLinear(cr, 0, y - thick / 2, 0, y + thick / 2, lighter(metal, 0.35), dark);
    // Collars stand 60 pixels apart and overhang the pipe by 1 pixel above and below.
    for (double x = 20; x < w; x += 60) { // collars
        cairo_rectangle(cr, x, y - thick / 2 - 1, 6, thick + 2);
        setColor(cr, dark);
        cairo_fill(cr);
    }
}

void hazardStripes(cairo_t* cr, double x, double h, double width)
{
    cairo_save(cr);
    // The stripes are drawn 2 pixels too long at both sides and start above the top edge; the clip
    // trims them to a clean band.
    cairo_rectangle(cr, x, 0, width, h);
    cairo_clip(cr);
    setColor(cr, {0.1, 0.1, 0.08});
    cairo_paint(cr);
    cairo_set_line_width(cr, width * 0.5);
    // A whole number of stripes down the picture, so they meet at the seam.
    const double step = h / std::round(h / (width * 1.4));
    // The step is the wanted spacing bent to fit: a width of 14 asks for 19.6, and a height of
    // 1000 then holds 51 stripes at about 19.61.
    for (double y = -width; y < h + width; y += step) {
        cairo_move_to(cr, x - 2, y + width);
        cairo_line_to(cr, x + width + 2, y);
    }
    setColor(cr, {0.62, 0.5, 0.15});
    cairo_stroke(cr);
    cairo_restore(cr);
}

void cableRun(cairo_t* cr, double h, double x0, double amp, Rgb c)
{
    for (int k = 0; k < 3; ++k) {
        cairo_new_path(cr);
        // The loop includes 64 so that the last point lands exactly on the bottom edge. The sine
        // makes two whole waves over the height, so each cable meets itself at the seam; k shifts
        // the phase so the three strands weave.
        for (int i = 0; i <= 64; ++i) {
            const double y = i * h / 64;
            cairo_line_to(cr, x0 + k * 7 + std::sin(y / h * 2 * M_PI * 2 + k) * amp, y);
        }
        setColor(cr, darker(c, 0.5));
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        setColor(cr, c);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

void drawHangarIris(cairo_t* cr, double cx, double cy, double r)
{
    cairo_arc(cr, cx, cy, r * 1.12, 0, 2 * M_PI);
    setColor(cr, {0.1, 0.11, 0.1});
    cairo_fill(cr);
    constexpr int kBlades = 8;
    for (int i = 0; i < kBlades; ++i) {
        const double a = i * 2 * M_PI / kBlades;
        cairo_move_to(cr, cx, cy);
        // With a current point at the centre, the arc first adds a line out to its start, and
        // closing the path adds the line back, which makes a wedge. The even number of blades lets
        // the two greys alternate all the way round.
        cairo_arc(cr, cx, cy, r, a, a + 2 * M_PI / kBlades);
        cairo_close_path(cr);
        setColor(cr, i % 2 ? Rgb{0.34, 0.35, 0.33} : Rgb{0.28, 0.29, 0.27});
        cairo_fill_preserve(cr);
        setColor(cr, {0.06, 0.06, 0.06});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, r * 1.06, 0, 2 * M_PI);
    setColor(cr, {0.62, 0.5, 0.15}, 0.8);
    cairo_set_line_width(cr, r * 0.06);
    const double dash[] = {r * 0.15, r * 0.1};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // Dashes are context state and would carry over to whatever is stroked next, so they are
    // switched off again.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void drawLandingPad(cairo_t* cr, double cx, double cy, double r)
{
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColor(cr, {0.16, 0.17, 0.18});
    cairo_fill_preserve(cr);
    setColor(cr, {0.75, 0.75, 0.72}, 0.8);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_set_line_width(cr, r * 0.13);
    // All three bars of the letter go into one path and one stroke, so the translucent paint does
    // not double where they join.
    cairo_move_to(cr, cx - r * 0.35, cy - r * 0.45);
    cairo_line_to(cr, cx - r * 0.35, cy + r * 0.45);
    cairo_move_to(cr, cx + r * 0.35, cy - r * 0.45);
    cairo_line_to(cr, cx + r * 0.35, cy + r * 0.45);
    cairo_move_to(cr, cx - r * 0.35, cy);
    cairo_line_to(cr, cx + r * 0.35, cy);
    setColor(cr, {0.8, 0.8, 0.75}, 0.85);
    cairo_stroke(cr);
}

void drawRadarDish(cairo_t* cr, double cx, double cy, double r)
{
    cairo_arc(cr, cx + r * 0.2, cy + r * 0.25, r, 0, 2 * M_PI);
    setColor(cr, {0.04, 0.05, 0.04}, 0.5);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    // The bright spot is down and right here, opposite to roundShade, which makes the disc look
    // hollow instead of domed.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx + r * 0.3, cy + r * 0.3, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.7, 0.72, 0.7);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.32, 0.34, 0.32);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    setColor(cr, {0.2, 0.21, 0.2}, 0.7);
    cairo_set_line_width(cr, 1.5);
    for (double f : {0.35, 0.6, 0.85}) {
        cairo_arc(cr, cx, cy, r * f, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    // The first strut points straight up and the others follow at 120 degrees. They keep the
    // colour set for the rings above.
    for (int i = 0; i < 3; ++i) { // the feed's struts
        const double a = i * 2 * M_PI / 3 - M_PI / 2;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.95, cy + std::sin(a) * r * 0.95);
        cairo_line_to(cr, cx, cy);
    }
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - r * 0.08, cy - r * 0.08, r * 0.16, r * 0.16);
    setColor(cr, {0.25, 0.26, 0.25});
    cairo_fill(cr);
}

void drawReactorDome(cairo_t* cr, double cx, double cy, double r, Rgb lamp)
{
    cairo_arc(cr, cx, cy, r * 1.15, 0, 2 * M_PI);
    setColor(cr, {0.12, 0.13, 0.12});
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) { // lamps set into the collar, square
        const double a = i * M_PI / 6;
        cairo_save(cr);
        // After moving to the rim and turning by the same angle, x points outwards and y along the
        // rim, so each 4 by 12 lamp lies along the collar, which spans r to 1.15r.
        cairo_translate(cr, cx + std::cos(a) * r * 1.07, cy + std::sin(a) * r * 1.07);
        cairo_rotate(cr, a);
        cairo_rectangle(cr, -2, -6, 4, 12);
        setColor(cr, lamp, 0.7);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    setColor(cr, {0.38, 0.4, 0.37});
    cairo_paint(cr);
    setColor(cr, {0.15, 0.16, 0.15}, 0.8);
    cairo_set_line_width(cr, 2.5);
    for (int i = 0; i < 8; ++i) { // ribs
        const double a = i * M_PI / 4;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_stroke(cr);
    // Called directly, not through shadeDisc, because the clip to the dome is already in place.
    roundShade(cr, cx, cy, r, 0.35, 0.75);
    cairo_restore(cr);
}

// A gantry bridging the trench: girders and cross bracing.
void drawGantry(cairo_t* cr, double w, double cy, double span)
{
    const double x0 = w / 2 - span / 2, x1 = w / 2 + span / 2, half = 22;
    cairo_rectangle(cr, x0 + 8, cy - half + 10, span, half * 2);
    setColor(cr, {0.03, 0.03, 0.03}, 0.45);
    cairo_fill(cr);
    // Both girders are 8 thick and lie inside the half height of 22, so the braces run between
    // their inner edges at -14 and 14.
    for (double y : {cy - half, cy + half - 8}) {
        cairo_rectangle(cr, x0, y, span, 8);
        setColor(cr, {0.42, 0.4, 0.34});
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 3);
    for (double x = x0; x < x1; x += 2 * half) {
        cairo_move_to(cr, x, cy - half + 8);
        cairo_line_to(cr, x + 2 * half, cy + half - 8);
        cairo_move_to(cr, x + 2 * half, cy - half + 8);
        cairo_line_to(cr, x, cy + half - 8);
    }
    setColor(cr, {0.32, 0.3, 0.26});
    cairo_stroke(cr);
}

Painter fortressBackground(uint32_t seed, FortressLook look)
{
    return [=](cairo_t* cr, double w, double h) {
        const auto grime = octaves(seed, {4, 8, 16, 32, 64});
        constexpr int kColumns = 4, kRows = 8;
        const double cw = w / kColumns, ch = h / kRows;
        shadePixels(cr, w, h, [&](double u, double v) {
            const double g = fbm(grime, u, v);
            Rgb c = mix(look.plateLow, look.plateHigh, g);
            // A trench runs down the middle: darker, shadowed at its walls.
            const double fromCentre = std::fabs(u - 0.5) * w;
            // The trench is measured in pixels from the middle, which is also the boundary between
            // the two centre columns. Darkening is 0.45 on the floor and rises between 22 and 34
            // pixels to 0.7 at the wall, for example 0.575 at 28.
            if (fromCentre < 34)
                c = darker(c, 0.45 + 0.25 * smoothstep(22, 34, fromCentre));
            return c;
        });
        Rng rng(seed + 5);
        // Also sets the width for the outlines drawn by plateFittings, so nothing in this loop may
        // leave a different one behind.
        cairo_set_line_width(cr, 2);
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kColumns; ++col) {
                const double x = col * cw, y = row * ch;
                // Plate seams: a dark groove with a lit lower edge.
                setColor(cr, {0.05, 0.06, 0.05}, 0.8);
                cairo_rectangle(cr, x + 1, y + 1, cw - 2, ch - 2);
                cairo_stroke(cr);
                setColor(cr, lighter(look.plateHigh, 0.3), 0.25);
                cairo_move_to(cr, x + 3, y + ch - 3);
                cairo_line_to(cr, x + cw - 3, y + ch - 3);
                cairo_stroke(cr);
                for (double rx : {x + 8, x + cw - 8}) // square bolts
                    for (double ry : {y + 8, y + ch - 8}) {
                        cairo_rectangle(cr, rx - 2, ry - 2, 4, 4);
                        setColor(cr, lighter(look.plateHigh, 0.25));
                        cairo_fill(cr);
                    }
                // Drawn for every plate, even one that turns out to be grating, so the layer does
                // not change which fittings the other plates get.
                const double kind = rng.next();
                // Plates beside the trench keep their fittings clear of it.
                const double shift = col == kColumns / 2 - 1 ? -0.15 : col == kColumns / 2 ? 0.15 : 0;
                // Picks every third diagonal of plates. These get a grid of 5 pixel holes, 8
                // apart, in place of a fitting.
                if (look.layer == FortressLayer::Grating && (row + col) % 3 == 0) {
                    for (double gx = x + 10; gx < x + cw - 10; gx += 8)
                        for (double gy = y + 10; gy < y + ch - 10; gy += 8) {
                            cairo_rectangle(cr, gx, gy, 5, 5);
                            setColor(cr, {0.04, 0.05, 0.04}, 0.8);
                            cairo_fill(cr);
                        }
                    continue;
                }
                plateFittings(cr, x, y, cw, ch, shift, kind, look);
            }
        // Guide lamps down the trench walls: short flat bars across it.
        for (int i = 0; i < 16; ++i)
            for (double x : {w / 2 - 27, w / 2 + 27})
                stripLamp(cr, x, (i + 0.5) * h / 16, 12, 3, look.lamp);
        switch (look.layer) {
        // Rows 1 and 5 are half a picture apart, so the pipe pairs stay evenly spaced when the
        // picture repeats. Each pair leaves a 4 pixel gap: the pipes are 12 thick and centred 8
        // either side of the middle.
        case FortressLayer::Pipes:
            for (int row : {1, 5})
                for (double dy : {-8.0, 8.0})
                    pipesAcross(cr, w, row * ch + ch / 2 + dy, 12, mix(look.plateHigh, {0.5, 0.4, 0.3}, 0.4));
            break;
        case FortressLayer::Hazard:
            // The two 14 pixel bands end exactly at the trench walls, 34 pixels from the middle on
            // each side.
            hazardStripes(cr, w / 2 - 48, h, 14);
            hazardStripes(cr, w / 2 + 34, h, 14);
            break;
        case FortressLayer::Cables: cableRun(cr, h, w * 0.12, 14, {0.2, 0.22, 0.3}); break;
        // The grating is already done in the plate loop above.
        case FortressLayer::Grating:
        case FortressLayer::None: break;
        }
        switch (look.mark) {
        case FortressMark::HangarIris: drawHangarIris(cr, w * 0.2, h * 0.45, w * 0.14); break;
        case FortressMark::LandingPad: drawLandingPad(cr, w * 0.8, h * 0.55, w * 0.14); break;
        case FortressMark::RadarDish: drawRadarDish(cr, w * 0.78, h * 0.35, w * 0.13); break;
        case FortressMark::ReactorDome: drawReactorDome(cr, w * 0.2, h * 0.62, w * 0.13, look.lamp); break;
        case FortressMark::Gantry: drawGantry(cr, w, h * 0.5, 200); break;
        case FortressMark::None: break;
        }
    };
}

// The spare looks (ice and rock, lava): terrain from noise with a sea level.
struct Biome {
    Rgb low, mid, high;
    // Noise below this is water. It must lie above 0 and below 0.6, because both it and its
    // distance to 0.6 are used as divisors.
    double waterLevel;
    Rgb water;
};

Painter terrainBackground(uint32_t seed, Biome b)
{
    return [=](cairo_t* cr, double w, double h) {
        const TileNoise n1(seed, 4), n2(seed + 1, 8), n3(seed + 2, 16), n4(seed + 3, 32);
        shadePixels(cr, w, h, [&](double u, double v) {
            const double t = n1.at(u, v) * 0.5 + n2.at(u, v) * 0.25 + n3.at(u, v) * 0.15 + n4.at(u, v) * 0.1;
            // Water is darkest at t = 0 and reaches its full colour at the shore, where it changes
            // sharply to land. Land then goes from low to mid at 0.6 and on to high at 0.85,
            // capped there: t = 0.7 is 0.4 of the way to high.
            if (t < b.waterLevel)
                return mix(darker(b.water, 0.4), b.water, t / b.waterLevel);
            if (t < 0.6)
                return mix(b.low, b.mid, (t - b.waterLevel) / (0.6 - b.waterLevel));
            return mix(b.mid, b.high, std::min(1.0, (t - 0.6) / 0.25));
        });
        Rng rng(seed + 7);
        for (int i = 0; i < 40; ++i) {
            const double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(0.5, 6);
            for (double dy : {-h, 0.0, h})
                glow(cr, x, y + dy, r * 3, darker(b.low, 0.5), 0.35);
        }
    };
}

// With neither a layer nor a mark, the layer colour and the planet are not read.
const SpaceLook kVioletSpace{{0.01, 0.01, 0.05}, {0.25, 0.1, 0.4}, {0.9, 0.95, 1}, SpaceLayer::None, {},
                             SpaceMark::None,    kBluePlanet};

Picture backdrop(const std::string& name, Painter paint)
{
    return {name, kBackdropWidth, kBackdropHeight, std::move(paint)};
}

std::string stageName(int chapter, int stage)
{
    return "bg/level_" + std::to_string(chapter) + "_" + std::to_string(stage) + ".png";
}

} // namespace

// Bands are stroked over the plain body inside a clip, then shaded as a ball. The ringed planet
// calls this between the two halves of its ring.
void drawPlanet(cairo_t* cr, double cx, double cy, double r, uint32_t seed, PlanetLook look)
{
    // The glow reaches past the rim, so it is drawn before the clip, and the body then covers its
    // inner part.
    glow(cr, cx, cy, r * 1.12, look.air, 0.55);
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    setColor(cr, look.body);
    cairo_paint(cr);
    Rng rng(seed + 3);
    for (int i = 0; i < 14; ++i) {
        const double y = cy - r + rng.range(0, 2 * r), band = rng.range(0.02, 0.08) * r;
        cairo_move_to(cr, cx - r, y);
        // Each band is a wavy line as thick as `band`, its wave shifted by i so that neighbours
        // differ. It runs from edge to edge of the enclosing square, and the clip cuts it to the
        // disc.
        for (double x = cx - r; x <= cx + r; x += r / 16)
            cairo_line_to(cr, x, y + std::sin((x - cx) / r * 6 + i) * band * 0.6);
        cairo_set_line_width(cr, band);
        // Every third band, starting with the first, takes a blue-green mixed into the body colour
        // in place of the band colour.
        setColor(cr, i % 3 ? look.band : mix(look.body, {0.15, 0.45, 0.5}, 0.5), rng.range(0.15, 0.4));
        cairo_stroke(cr);
    }
    roundShade(cr, cx, cy, r, 0.25, 0.85);
    // The clip has to be lifted before the rim is stroked, or the outer half of its line would be
    // cut off. The arc covers 171 to 315 degrees, the upper left side that roundShade lights.
    cairo_restore(cr);
    // The lit rim of the atmosphere.
    cairo_arc(cr, cx, cy, r, M_PI * 0.95, M_PI * 1.75);
    setColor(cr, lighter(look.air, 0.4), 0.7);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

std::vector<Picture> chapterBackgrounds()
{
    // Only the fourth and fifth pictures use terrain; the first three use the same functions as
    // the stages, with plain looks that have no layer or mark.
    const Biome ice{{0.25, 0.25, 0.28}, {0.4, 0.4, 0.45}, {0.85, 0.85, 0.9}, 0.3, {0.3, 0.35, 0.45}};
    const Biome lava{{0.25, 0.08, 0.05}, {0.15, 0.1, 0.1}, {0.35, 0.3, 0.3}, 0.35, {1, 0.4, 0.05}};
    return {
        backdrop("bg/level_1.png", spaceBackground(61, kVioletSpace)),
        backdrop("bg/level_2.png", cloudBackground(71, kDaylight)),
        backdrop("bg/level_3.png", fortressBackground(81, kGunmetal)),
        backdrop("bg/level_4.png", terrainBackground(91, ice)),
        backdrop("bg/level_5.png", terrainBackground(101, lava)),
    };
}

// Gives one picture per stage for chapters 1 to 3 and an empty list for any other number, so a
// caller must be ready for no pictures.
std::vector<Picture> stageBackgrounds(int chapter)
{
    std::vector<Picture> out;
    if (chapter == 1) {
        const PlanetLook ochre{{0.5, 0.32, 0.15}, {0.95, 0.8, 0.55}, {1, 0.65, 0.3}};
        const PlanetLook jade{{0.1, 0.4, 0.3}, {0.6, 0.95, 0.8}, {0.4, 0.95, 0.7}};
        // One row per stage, in stage order. If kStagesPerChapter grows without new rows, the
        // extra ones are filled with zeros and come out black with no layer or mark; with too few
        // places for the rows, the code does not compile.
        const SpaceLook looks[kStagesPerChapter] = {
            {{0.01, 0.01, 0.05},
             {0.25, 0.1, 0.4},
             {0.9, 0.95, 1},
             SpaceLayer::Nebula,
             {0.35, 0.12, 0.45},
             SpaceMark::Planet,
             kBluePlanet},
            {{0.0, 0.03, 0.05},
             {0.05, 0.25, 0.3},
             {0.8, 1, 0.95},
             SpaceLayer::Asteroids,
             {0.38, 0.33, 0.3},
             SpaceMark::RingedPlanet,
             ochre},
            {{0.04, 0.01, 0.02},
             {0.3, 0.08, 0.1},
             {1, 0.9, 0.85},
             SpaceLayer::DustLanes,
             {0.45, 0.2, 0.12},
             SpaceMark::Moon,
             {{0.55, 0.52, 0.5}, {}, {}}},
            {{0.01, 0.02, 0.06},
             {0.08, 0.12, 0.35},
             {0.85, 0.9, 1},
             SpaceLayer::StarDrift,
             {0.5, 0.6, 0.9},
             SpaceMark::Station,
             kBluePlanet},
            {{0.02, 0.02, 0.03},
             {0.18, 0.16, 0.1},
             {1, 0.95, 0.8},
             SpaceLayer::Nebula,
             {0.15, 0.35, 0.3},
             SpaceMark::Galaxy,
             jade},
        };
        // File names count stages from 1 and the table from 0, so looks[0] becomes
        // bg/level_1_1.png. Adding the index to the seed gives each stage its own noise and star
        // field.
        for (int s = 0; s < kStagesPerChapter; ++s)
            out.push_back(backdrop(stageName(1, s + 1), spaceBackground(610 + static_cast<uint32_t>(s), looks[s])));
    } else if (chapter == 2) {
        const CloudLook looks[kStagesPerChapter] = {
            {kDaylight.seaDeep, kDaylight.seaLit, kDaylight.lowLit, kDaylight.lowShade, kDaylight.highLit,
             kDaylight.highShade, 0, CloudLayerKind::Islands, CloudMark::Peak},
            // Dawn: pink light, lilac shade.
            {{0.08, 0.06, 0.2},
             {0.2, 0.15, 0.38},
             {0.82, 0.62, 0.7},
             {0.35, 0.25, 0.42},
             {0.95, 0.78, 0.8},
             {0.55, 0.42, 0.58},
             0,
             CloudLayerKind::Cirrus,
             CloudMark::SkyCity},
            // Storm: heavy grey cover and rain.
            {{0.02, 0.06, 0.1},
             {0.06, 0.14, 0.2},
             {0.5, 0.54, 0.6},
             {0.2, 0.22, 0.28},
             {0.64, 0.67, 0.72},
             {0.3, 0.32, 0.38},
             0.05,
             CloudLayerKind::Rain,
             CloudMark::StormEye},
            // Dusk: amber over a dark teal sea.
            {{0.02, 0.1, 0.14},
             {0.05, 0.25, 0.3},
             {0.8, 0.58, 0.4},
             {0.35, 0.22, 0.25},
             {0.92, 0.72, 0.5},
             {0.52, 0.36, 0.35},
             -0.03,
             CloudLayerKind::Haze,
             CloudMark::Ship},
            // Night: moonlit blue.
            {{0.01, 0.02, 0.08},
             {0.03, 0.08, 0.18},
             {0.35, 0.42, 0.6},
             {0.1, 0.12, 0.25},
             {0.48, 0.55, 0.72},
             {0.18, 0.2, 0.35},
             0,
             CloudLayerKind::Islands,
             CloudMark::SkyCity},
        };
        // Stages 1 and 5 both have islands, and stages 2 and 5 both have the city, but the seeds
        // 710 to 714 give them different coastlines and blocks.
        for (int s = 0; s < kStagesPerChapter; ++s)
            out.push_back(backdrop(stageName(2, s + 1), cloudBackground(710 + static_cast<uint32_t>(s), looks[s])));
    } else if (chapter == 3) {
        const FortressLook looks[kStagesPerChapter] = {
            {kGunmetal.plateLow, kGunmetal.plateHigh, kGunmetal.lamp, FortressLayer::Pipes, FortressMark::HangarIris},
            {{0.24, 0.17, 0.13}, {0.4, 0.3, 0.24}, {0.6, 0.5, 0.35}, FortressLayer::Hazard, FortressMark::LandingPad},
            {{0.16, 0.19, 0.22}, {0.3, 0.34, 0.4}, {0.45, 0.55, 0.6}, FortressLayer::Cables, FortressMark::RadarDish},
            {{0.19, 0.21, 0.14},
             {0.34, 0.37, 0.25},
             {0.6, 0.55, 0.3},
             FortressLayer::Grating,
             FortressMark::ReactorDome},
            {{0.11, 0.11, 0.12}, {0.24, 0.24, 0.26}, {0.5, 0.42, 0.42}, FortressLayer::Pipes, FortressMark::Gantry},
        };
        // Stages 1 and 5 share the pipe layer; their seeds, plate colours and marks set them
        // apart.
        for (int s = 0; s < kStagesPerChapter; ++s)
            out.push_back(backdrop(stageName(3, s + 1), fortressBackground(810 + static_cast<uint32_t>(s), looks[s])));
    }
    return out;
}

} // namespace art
