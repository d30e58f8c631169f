/*
 * Measures how clearly enemy bullets stand out on the level backgrounds, and whether each shot's
 * hue belongs to its side. PNGs are decoded into plain pixel arrays, each enemy bullet is
 * composited in software at a grid of places on each background, and its lowest contrast goes into
 * a table. The hue test then averages the saturated pixels of each shot. Both tests add to one
 * failure count, which decides the exit code. Pass or fail, a preview sheet is drawn last by
 * opening the same files again.
 */
#include "Contrast.hpp"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "BulletArt.hpp"

namespace fs = std::filesystem;

namespace art {
namespace {

// Places tried on each background: a grid across and down it.
constexpr int kPlacesAcross = 12, kPlacesDown = 24;
// The cut also keeps alpha 0 out of hueOf, which divides by alpha.
constexpr uint8_t kBodyAlpha = 128;     // a pixel at least this opaque is the bullet's body
constexpr double kBrightestShare = 0.1; // the share of the body that must stand out
// Saturation is (max - min) / max, so 255, 150, 150 counts (0.41) and 255, 160, 160 does not
// (0.37).
constexpr double kHueSaturation = 0.4;  // paler pixels carry no hue

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// A decoded picture: premultiplied ARGB, one uint32 a pixel, as cairo keeps it.
struct Image {
    // The path relative to the scanned folder, not a bare title: drawPreview joins it to the same
    // folder to open the picture again.
    std::string name;
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};

// Returns false and leaves out untouched when the file cannot be decoded. Cairo reports that
// through the status of the surface it returns, not through a null pointer.
bool load(const fs::path& path, Image& out)
{
    SurfacePtr s(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_surface_flush(s.get());
    out.w = cairo_image_surface_get_width(s.get());
    out.h = cairo_image_surface_get_height(s.get());
    // A row in cairo's buffer may be longer than w * 4 bytes, so rows are found by stride and
    // packed without gaps into px.
    const int stride = cairo_image_surface_get_stride(s.get());
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    out.px.resize(static_cast<size_t>(out.w) * static_cast<size_t>(out.h));
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            out.px[static_cast<size_t>(y * out.w + x)] = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    return true;
}

uint8_t channel(uint32_t p, int shift) { return static_cast<uint8_t>((p >> shift) & 0xff); }

// Relative luminance of an sRGB colour, channels 0..255.
class Luminance {
public:
    Luminance()
    {
        // The power function runs only 256 times here; of() is then three table look-ups, which
        // matters because it is called twice for each body pixel at each place tried.
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            m_linear[static_cast<size_t>(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
    }
    double of(unsigned r, unsigned g, unsigned b) const
    {
        return 0.2126 * m_linear[r] + 0.7152 * m_linear[g] + 0.0722 * m_linear[b];
    }

private:
    std::array<double, 256> m_linear{};
};

// The order of the arguments does not matter and the result is never below 1. White on black gives
// 1.05 / 0.05 = 21, the largest value possible.
double ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The contrast of the bullet drawn over the background with its top left at
// (x0, y0), as the premultiplied "over" of the game's sprites gives it.
double contrastAt(const Image& bullet, const Image& bg, int x0, int y0, const Luminance& lum,
                  std::vector<double>& scratch)
{
    scratch.clear();
    for (int y = 0; y < bullet.h; ++y)
        for (int x = 0; x < bullet.w; ++x) {
            const uint32_t s = bullet.px[static_cast<size_t>(y * bullet.w + x)];
            const unsigned a = channel(s, 24);
            if (a < kBodyAlpha)
                continue;
            // Both coordinates wrap, so a bullet hanging over the right or bottom edge is measured
            // against the opposite side, as on a tiled picture.
            const uint32_t d = bg.px[static_cast<size_t>(((y0 + y) % bg.h) * bg.w + (x0 + x) % bg.w)];
            // The bullet's channels are already multiplied by its alpha, so only the background is
            // scaled. A channel is at most a, and the background adds at most 255 - a, so the sum
            // stays within the 256 entries of the luminance table.
            auto over = [&](int shift) { return channel(s, shift) + channel(d, shift) * (255 - a) / 255; };
            const double below = lum.of(channel(d, 16), channel(d, 8), channel(d, 0));
            scratch.push_back(ratio(lum.of(over(16), over(8), over(0)), below));
        }
    // A bullet without a single body pixel gets the lowest ratio there is, which is under
    // kMinBulletContrast and so counts as a failure.
    if (scratch.empty())
        return 1;
    // The value at index k is the one that the best tenth reaches. With 205 body pixels k is 184
    // (184.5 cut down), so 21 pixels have at least the returned contrast. A full sort is not
    // needed for that.
    const size_t k = static_cast<size_t>(static_cast<double>(scratch.size()) * (1 - kBrightestShare));
    std::nth_element(scratch.begin(), scratch.begin() + static_cast<long>(k), scratch.end());
    return scratch[k];
}

double worstContrast(const Image& bullet, const Image& bg, const Luminance& lum, std::vector<double>& scratch)
{
    double worst = 1e9;
    // Multiplying before dividing spreads the places evenly despite integer maths: on a height of
    // 1024 the rows start at 0, 42, 85 and so on, and on a width of 480 the columns are 40 apart.
    for (int j = 0; j < kPlacesDown; ++j)
        for (int i = 0; i < kPlacesAcross; ++i)
            worst =
                std::min(worst, contrastAt(bullet, bg, i * bg.w / kPlacesAcross, j * bg.h / kPlacesDown, lum, scratch));
    return worst;
}

// The mean hue (degrees) of the picture's saturated body, weighted by
// saturation; negative when it has none (a white shot).
double hueOf(const Image& im)
{
    // Hues are summed as vectors, because they form a circle: plain averaging of 350 and 10
    // degrees would give 180, while the vectors give 0.
    double sx = 0, sy = 0;
    for (uint32_t p : im.px) {
        const unsigned a = channel(p, 24);
        if (a < kBodyAlpha)
            continue;
        // Dividing by alpha undoes the premultiplication and gives channels from 0 to 1.
        const double r = channel(p, 16) / static_cast<double>(a), g = channel(p, 8) / static_cast<double>(a),
                     b = channel(p, 0) / static_cast<double>(a);
        const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
        const double sat = hi > 0 ? (hi - lo) / hi : 0;
        if (sat < kHueSaturation)
            continue;
        // This angle is in radians; the conversion to degrees comes after the sum.
        const double deg = std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b);
        sx += std::cos(deg) * sat;
        sy += std::sin(deg) * sat;
    }
    if (sx == 0 && sy == 0)
        return -1;
    const double h = std::atan2(sy, sx) * 180 / M_PI;
    // atan2 gives -180 to 180. Negative angles are moved up by 360, so that a negative result can
    // only mean "no hue".
    return h < 0 ? h + 360 : h;
}

bool inPlayerBand(double hue) { return hue >= kPlayerHueLow && hue <= kPlayerHueHigh; }

// Thirteen characters are "bullet_", two more and ".png". The player's names have an underscore
// before "bullet", so no name passes both filters.
bool isEnemyBullet(const std::string& name) { return name.rfind("bullet_", 0) == 0 && name.size() == 13; }
bool isPlayerShot(const std::string& name) { return name.find("_bullet.png") != std::string::npos; }

std::vector<Image> loadAll(const fs::path& dir, bool (*wanted)(const std::string&))
{
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list here instead of an exception, and
    // contrastCheck answers that with 2.
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.path().extension() == ".png" && wanted(e.path().filename().string()))
            files.push_back(e.path());
    // Directory order is unspecified; sorting keeps the table's rows and columns the same from run
    // to run.
    std::sort(files.begin(), files.end());
    std::vector<Image> out;
    for (const fs::path& f : files) {
        Image im;
        im.name = fs::relative(f, dir).string();
        if (load(f, im))
            out.push_back(std::move(im));
        else
            std::fprintf(stderr, "vexaris-artgen contrast: cannot read %s\n", f.c_str());
    }
    return out;
}

bool anyPicture(const std::string&) { return true; }

// Writes every line to both the console and the report.
class Out {
public:
    explicit Out(const fs::path& path) : m_file(std::fopen(path.c_str(), "w")) {}
    ~Out()
    {
        if (m_file)
            std::fclose(m_file);
    }
    Out(const Out&) = delete;
    Out& operator=(const Out&) = delete;
    bool ok() const { return m_file != nullptr; }
    void line(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        // One call prints at most 511 characters and adds no newline, so the table's rows are put
        // together from many short calls.
        char buf[512];
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
        std::fputs(buf, stdout);
        if (m_file)
            std::fputs(buf, m_file);
    }

private:
    FILE* m_file;
};

std::string shortName(const std::string& bullet) { return bullet.substr(7, 2); } // "bullet_07.png" -> "07"

// Every shot over a strip of every background, enlarged: the table's
// numbers as a designer sees them.
void drawPreview(const fs::path& bulletDir, const fs::path& backgroundDir, const std::vector<Image>& shots,
                 const std::vector<Image>& backgrounds, const fs::path& out)
{
    constexpr double kScale = 1.5;
    constexpr int kRow = 72, kCell = 40;
    const int width = static_cast<int>(shots.size()) * kCell + 8;
    SurfacePtr sheet(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, kRow * static_cast<int>(backgrounds.size())),
        cairo_surface_destroy);
    cairo_t* cr = cairo_create(sheet.get());
    for (size_t r = 0; r < backgrounds.size(); ++r) {
        SurfacePtr bg(cairo_image_surface_create_from_png((backgroundDir / backgrounds[r].name).c_str()),
                      cairo_surface_destroy);
        const double y = static_cast<double>(r) * kRow;
        cairo_save(cr);
        // The clip keeps each background, which is painted without bounds, inside its own row of
        // the sheet.
        cairo_rectangle(cr, 0, y, width, kRow);
        cairo_clip(cr);
        // A band from the picture's middle, where the landmarks are.
        cairo_set_source_surface(cr, bg.get(), 0, y - backgrounds[r].h * 0.45);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
        cairo_paint(cr);
        for (size_t i = 0; i < shots.size(); ++i) {
            SurfacePtr shot(cairo_image_surface_create_from_png((bulletDir / shots[i].name).c_str()),
                            cairo_surface_destroy);
            cairo_save(cr);
            cairo_translate(cr, 4 + static_cast<double>(i) * kCell + (kCell - shots[i].w * kScale) / 2,
                            y + (kRow - shots[i].h * kScale) / 2);
            cairo_scale(cr, kScale, kScale);
            cairo_set_source_surface(cr, shot.get(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    if (cairo_surface_write_to_png(sheet.get(), out.c_str()) != CAIRO_STATUS_SUCCESS)
        std::fprintf(stderr, "vexaris-artgen contrast: cannot write %s\n", out.c_str());
}

} // namespace

int contrastCheck(const fs::path& bulletDir, const fs::path& backgroundDir, const fs::path& report)
{
    const std::vector<Image> enemies = loadAll(bulletDir, isEnemyBullet);
    const std::vector<Image> players = loadAll(bulletDir, isPlayerShot);
    const std::vector<Image> backgrounds = loadAll(backgroundDir, anyPicture);
    // Missing player shots are not an error: the hue list is then simply shorter.
    if (enemies.empty() || backgrounds.empty()) {
        std::fprintf(stderr, "vexaris-artgen contrast: no %s in %s\n", enemies.empty() ? "bullet_NN.png" : "background",
                     (enemies.empty() ? bulletDir : backgroundDir).c_str());
        return 2;
    }
    if (report.has_parent_path())
        fs::create_directories(report.parent_path());
    // If the report cannot be opened, the check still runs and prints to the console alone.
    Out out(report);
    if (!out.ok())
        std::fprintf(stderr, "vexaris-artgen contrast: cannot write %s\n", report.c_str());
    const Luminance lum;
    std::vector<double> scratch;
    int failures = 0;
    out.line("Bullet contrast: each enemy bullet at its worst of %d places on each background (at least %.1f)\n",
             kPlacesAcross * kPlacesDown, kMinBulletContrast);
    out.line("%-20s", "background");
    for (const Image& b : enemies)
        out.line(" %5s", shortName(b.name).c_str());
    out.line("\n");
    std::string failed;
    for (const Image& bg : backgrounds) {
        out.line("%-20s", bg.name.c_str());
        for (const Image& b : enemies) {
            const double c = worstContrast(b, bg, lum, scratch);
            out.line(" %5.1f", c);
            if (c < kMinBulletContrast) {
                ++failures;
                failed += " " + b.name + " on " + bg.name + ";";
            }
        }
        out.line("\n");
    }
    out.line("Hues (degrees; the player's shots within %.0f..%.0f, enemy bullets outside it):\n", kPlayerHueLow,
             kPlayerHueHigh);
    auto hues = [&](const std::vector<Image>& shots, bool player) {
        for (const Image& s : shots) {
            const double h = hueOf(s);
            // A shot without hue is right for the player and wrong for an enemy; otherwise being
            // in the band must match the side.
            const bool ok = h < 0 ? player : inPlayerBand(h) == player;
            out.line("  %-16s %s%s\n", s.name.c_str(), h < 0 ? "white" : std::to_string(std::lround(h)).c_str(),
                     ok ? "" : "  <- wrong family");
            if (!ok) {
                ++failures;
                failed += " " + s.name + " hue;";
            }
        }
    };
    hues(enemies, false);
    hues(players, true);
    std::vector<Image> shots = enemies;
    shots.insert(shots.end(), players.begin(), players.end());
    fs::path preview = report;
    drawPreview(bulletDir, backgroundDir, shots, backgrounds, preview.replace_extension(".png"));
    if (failures)
        std::fprintf(stderr, "vexaris-artgen contrast: %d failed:%s\n", failures, failed.c_str());
    return failures ? 1 : 0;
}

} // namespace art
