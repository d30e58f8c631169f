// vexaris-pack: packs the PNG pictures of a folder into one sheet picture and
// its atlas plist (format in docs/atlas.md). Transparent borders are trimmed;
// frames keep their file names; no frame is rotated.
//   vexaris-pack INPUT_DIR OUT.png OUT.plist
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Transparent pixels kept between neighbours and along the sheet's edges, so that sampling between
// pixels at a frame's border does not pick up another frame.
constexpr int kPadding = 2;
constexpr int kMinSheetWidth = 64;
// Bounds the height as well as the width. Both limits are powers of two, so doubling from 64 lands
// exactly on 4096.
constexpr int kMaxSheetWidth = 4096;

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// Copies of an Item share the image pointer without owning it; main releases each surface once,
// after drawing it into the sheet.
struct Item {
    std::string name;
    cairo_surface_t* image = nullptr;
    int width = 0, height = 0; // untrimmed
    Box trim;                  // opaque part, in the picture
    Box place;                 // where it goes in the sheet
};

// The smallest box holding every pixel with alpha; a fully transparent
// picture keeps a 1x1 box so that it still has a frame.
Box opaqueBox(cairo_surface_t* s)
{
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Starts as an inverted box, so the first visible pixel sets all four sides, and x1 still at
    // -1 afterwards means none was found.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by the stride in bytes, which may exceed the width; within a 32-bit
        // ARGB pixel the alpha is the top byte.
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0)
                continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0)
        return {0, 0, 1, 1};
    // The maxima are inclusive, hence the + 1: visible columns 3 to 7 give x = 3 and a width of 5.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Shelf packing at a given sheet width; returns the sheet height, or -1 when
// an item is wider than the sheet.
int shelfPack(std::vector<Item*>& items, int width)
{
    // Fills rows from left to right, each as high as its tallest item. Every call overwrites the
    // items' places, even one that ends in -1, so only the last call's result counts.
    int x = kPadding, y = kPadding, shelf = 0;
    for (Item* it : items) {
        const int w = it->trim.w, h = it->trim.h;
        // Without this test an item too wide for an empty row would still be placed and run over
        // the right edge.
        if (w + 2 * kPadding > width)
            return -1;
        // At width 64, two items 30 wide do not share a row: the first takes x = 2, the second
        // would start at 34 and need 34 + 30 + 2 = 66, so it opens a new row.
        if (x + w + kPadding > width) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        it->place = {x, y, w, h};
        x += w + kPadding;
        shelf = std::max(shelf, h);
    }
    return y + shelf + kPadding;
}

// Escapes the characters that would break element text; quotes may stay because names are never
// written into attributes.
std::string escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

std::string offsetText(const Item& it)
{
    // Trimmed centre minus untrimmed centre, y up; whole pixels stay exact as halves.
    const double dx = (it.trim.x + it.trim.w / 2.0) - it.width / 2.0;
    // Subtracted the other way round from dx because picture rows run downwards: in a picture 80
    // high, a visible part in the top 40 rows gives 40 - 20 = 20, upwards.
    const double dy = it.height / 2.0 - (it.trim.y + it.trim.h / 2.0);
    char buf[64];
    std::snprintf(buf, sizeof buf, "{%g,%g}", dx, dy);
    return buf;
}

bool writePlist(const fs::path& path, const std::vector<Item>& items, const std::string& texture, int w, int h)
{
    // If opening fails, the later writes do nothing and the stream stays failed, so the test at
    // the end reports that too.
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const Item& it : items) {
        out << "    <key>" << escape(it.name) << "</key>\n    <dict>\n"
            << "      <key>rect</key><string>{{" << it.place.x << "," << it.place.y << "},{" << it.place.w << ","
            << it.place.h << "}}</string>\n"
            << "      <key>offset</key><string>" << offsetText(it) << "</string>\n"
            << "      <key>originalSize</key><string>{" << it.width << "," << it.height << "}</string>\n"
            << "      <key>rotated</key><false/>\n    </dict>\n";
    }
    out << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
        << "    <key>texture</key><string>" << escape(texture) << "</string>\n"
        << "    <key>size</key><string>{" << w << "," << h << "}</string>\n  </dict>\n</dict>\n</plist>\n";
    return static_cast<bool>(out);
}

// Returns the exit code, so main can report and leave in one statement.
int fail(const std::string& message)
{
    std::fprintf(stderr, "vexaris-pack: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return fail("usage: vexaris-pack INPUT_DIR OUT.png OUT.plist");
    const fs::path input = argv[1], outPng = argv[2], outPlist = argv[3];
    std::vector<Item> items;
    // Looks at this folder only, not at subfolders, and the extension must match in lower case.
    // The order of entries is unspecified, which the sort below makes up for.
    for (const auto& e : fs::directory_iterator(input)) {
        if (e.path().extension() != ".png")
            continue;
        cairo_surface_t* s = cairo_image_surface_create_from_png(e.path().c_str());
        // Cairo reports a failed load through the surface's status, not by a null pointer.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
            return fail("cannot read " + e.path().string());
        Item it;
        it.name = e.path().filename().string();
        it.image = s;
        it.width = cairo_image_surface_get_width(s);
        it.height = cairo_image_surface_get_height(s);
        it.trim = opaqueBox(s);
        items.push_back(it);
    }
    if (items.empty())
        return fail("no PNG pictures in " + input.string());
    // Names sorted: the same inputs always give the same sheet.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.name < b.name; });
    // Pointers into items, taken after the sort; from here on items must not grow or be reordered,
    // or they would refer to the wrong entries.
    std::vector<Item*> order;
    for (Item& it : items)
        order.push_back(&it);
    // Tallest first, so the first item of a row sets its height and little is wasted below the
    // rest. Equal heights keep their name order, which keeps the layout repeatable.
    std::stable_sort(order.begin(), order.end(), [](const Item* a, const Item* b) { return a->trim.h > b->trim.h; });

    int bestWidth = 0, bestHeight = 0;
    long bestArea = -1;
    for (int w = kMinSheetWidth; w <= kMaxSheetWidth; w *= 2) {
        const int h = shelfPack(order, w);
        if (h < 0 || h > kMaxSheetWidth)
            continue;
        // A flat sheet is charged as if it were a quarter of its width high: 256 x 40 counts as
        // 256 x 64 = 16384 and loses to 128 x 80 = 10240. On a tie the narrower sheet, tried
        // first, stays.
        const long area = static_cast<long>(w) * std::max(w / 4, h); // prefer roughly square sheets
        if (bestArea < 0 || area < bestArea) {
            bestArea = area;
            bestWidth = w;
            bestHeight = h;
        }
    }
    if (bestArea < 0)
        return fail("pictures do not fit a " + std::to_string(kMaxSheetWidth) + " pixel sheet");
    // Repeats the winning width, since the trials left the places of a later one behind.
    shelfPack(order, bestWidth);

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bestWidth, bestHeight);
    cairo_t* cr = cairo_create(sheet);
    // Replaces the sheet's pixels instead of blending, so colour and alpha are carried over
    // unchanged.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const Item& it : items) {
        // Shifts the whole picture so that its trimmed corner lands on the place: trim x 10 at
        // place x 2 puts the picture's origin at -8. The rectangle then cuts off everything
        // outside the trimmed part.
        cairo_set_source_surface(cr, it.image, it.place.x - it.trim.x, it.place.y - it.trim.y);
        cairo_rectangle(cr, it.place.x, it.place.y, it.place.w, it.place.h);
        cairo_fill(cr);
        cairo_surface_destroy(it.image);
    }
    cairo_destroy(cr);
    if (outPng.has_parent_path())
        fs::create_directories(outPng.parent_path());
    const bool pngOk = cairo_surface_write_to_png(sheet, outPng.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    if (!pngOk)
        return fail("cannot write " + outPng.string());
    // Runs only once the picture is written, and stores its file name without the folder.
    if (!writePlist(outPlist, items, outPng.filename().string(), bestWidth, bestHeight))
        return fail("cannot write " + outPlist.string());
    return 0;
}
