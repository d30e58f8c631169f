/*
 * Paints a whole level into one RGB picture, for viewing its placements without playing it. draw()
 * checks the size, creates a Canvas and lets drawMap() paint from the ground up: background,
 * screen lines, traces, groups, enemies; the marks come last. The helpers work in map points with
 * y up, and Canvas turns these into pixels and drops what falls outside. Models, traces and sprite
 * frames are looked up in shared tables, which must be filled before draw() is called; an entry
 * that is not found gives a plainer drawing, not a failure.
 */
#include "StageMap.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "AirframeData.hpp"
#include "AirframeGroupData.hpp"
#include "AirframeModel.hpp"
#include "Danmaku.hpp"
#include "TalvorLevel.hpp"
#include "TraceGroup.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/plist/PropertyList.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "engine/textures/PngIO.hpp"
#include "engine/textures/TextureCache.hpp"

namespace {

constexpr float kScreenHeight = StageMap::kScreenHeight;
constexpr float kEnemyActivateLead = 50; // an enemy is due 50 points before the camera reaches it

struct Rgb {
    uint8_t r, g, b;
};

// Model n is drawn in colour n mod 10 (docs/maps.md lists them).
constexpr std::array<Rgb, 10> kModelColours{{{255, 80, 80},
                                             {80, 200, 255},
                                             {120, 255, 120},
                                             {255, 200, 60},
                                             {220, 120, 255},
                                             {255, 140, 200},
                                             {60, 255, 220},
                                             {255, 255, 255},
                                             {255, 120, 40},
                                             {160, 160, 255}}};
constexpr Rgb kUnknownModel{128, 128, 128};
constexpr Rgb kEmptyMap{12, 14, 24};
constexpr Rgb kRowLine{255, 255, 255};
constexpr Rgb kStageOver{40, 255, 90};
constexpr Rgb kFinalWar{255, 30, 30};
// The opacity at which the background picture is laid over the kEmptyMap ground.
constexpr float kBackgroundDim = 0.6f;
constexpr float kRowAlpha = 0.25f;
constexpr float kTraceAlpha = 0.8f;
constexpr float kLinkAlpha = 0.6f;
constexpr float kDisabledAlpha = 0.35f;
// These radii are not multiplied by the canvas scale, so markers keep their size in a small or a
// large picture.
constexpr float kMarkerRadius = 3; // pixels
constexpr float kNoPictureRadius = 6;
constexpr float kNodeRadius = 1.5f;
constexpr float kAttackNodeRadius = 3;
constexpr int kDash = 8;

// Values outside -1 to 2 share the last colour.
Rgb keepColour(int keepType)
{
    switch (keepType) {
    case -1: return {150, 150, 150};
    case 0: return {255, 230, 60};
    case 1: return {255, 150, 30};
    case 2: return {255, 60, 60};
    default: return {255, 60, 255};
    }
}

Rgb modelColour(int modelID)
{
    // The sign is tested before the cast, because a negative id would wrap to a huge index and
    // borrow some model's colour. Model 23 gets colour 3.
    return modelID < 0 ? kUnknownModel : kModelColours[static_cast<size_t>(modelID) % kModelColours.size()];
}

// An opaque RGB picture addressed in map points (origin bottom-left, y up).
class Canvas {
public:
    // The buffer starts at 255 throughout, and the drawing methods write only the first three
    // bytes of a pixel, so its alpha stays opaque. `mapHeight` is in points, while `width` and
    // `height` are in pixels.
    Canvas(int width, int height, float mapHeight, float scale)
        : m_width(width), m_height(height), m_mapHeight(mapHeight), m_scale(scale),
          m_rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255)
    {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    float scale() const { return m_scale; }
    float toPixelX(float x) const { return x * m_scale; }
    // Flips the axis, since pixel rows count down from the top. With a map 2000 high at scale 0.5,
    // y 2000 is row 0 and y 0 is row 1000, one past the last row.
    float toPixelY(float y) const { return (m_mapHeight - y) * m_scale; }
    float toMapY(float py) const { return m_mapHeight - py / m_scale; }

    void fill(Rgb c)
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                set(x, y, c);
    }

    void set(int x, int y, Rgb c)
    {
        // Points outside the picture are dropped here and in the blend methods, so callers need
        // not clip their shapes.
        if (!inside(x, y))
            return;
        uint8_t* p = at(x, y);
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }

    // Source over destination; `alpha` in [0, 1].
    void blend(int x, int y, Rgb c, float alpha)
    {
        if (!inside(x, y) || alpha <= 0)
            return;
        uint8_t* p = at(x, y);
        const float a = std::min(alpha, 1.0f);
        p[0] = mix(p[0], c.r, a);
        p[1] = mix(p[1], c.g, a);
        p[2] = mix(p[2], c.b, a);
    }

    // A row of pixels across the whole picture at map height y; dashed when asked.
    void rowLine(float y, Rgb c, float alpha, int thickness, bool dashed)
    {
        // The thickness is spread around the row: 3 covers py - 1 to py + 1. A dashed line paints
        // pixels 0 to 7, skips 8 to 15, and so on.
        const int py = static_cast<int>(std::floor(toPixelY(y)));
        for (int t = 0; t < thickness; ++t)
            for (int x = 0; x < m_width; ++x)
                if (!dashed || (x / kDash) % 2 == 0)
                    blend(x, py - thickness / 2 + t, c, alpha);
    }

    // Straight line between two map points, one pixel wide.
    void line(vx::Point a, vx::Point b, Rgb c, float alpha)
    {
        const float ax = toPixelX(a.x), ay = toPixelY(a.y);
        const float bx = toPixelX(b.x), by = toPixelY(b.y);
        const float len = std::max(std::fabs(bx - ax), std::fabs(by - ay));
        const int steps = std::max(1, static_cast<int>(std::ceil(len)));
        for (int s = 0; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            blend(static_cast<int>(std::floor(ax + (bx - ax) * t)), static_cast<int>(std::floor(ay + (by - ay) * t)), c,
                  alpha);
        }
    }

    // Filled disc of a radius in pixels around a map point.
    void disc(vx::Point centre, float radius, Rgb c, float alpha)
    {
        const float cx = toPixelX(centre.x), cy = toPixelY(centre.y);
        const int r = static_cast<int>(std::ceil(radius));
        const int x0 = static_cast<int>(std::floor(cx)), y0 = static_cast<int>(std::floor(cy));
        // The loop covers the square around the disc and tests the distance for each pixel. Radius
        // 1.5 gives r = 2 but keeps only the 3 x 3 block, as 1 + 1 <= 2.25 and 4 is not. No pixel
        // is blended twice, so a translucent disc has an even tint.
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (static_cast<float>(dx * dx + dy * dy) <= radius * radius)
                    blend(x0 + dx, y0 + dy, c, alpha);
    }

    // Premultiplied RGBA from a texture, over the picture.
    void blendPremultiplied(int x, int y, const uint8_t* src, float opacity)
    {
        if (!inside(x, y) || src[3] == 0)
            return;
        uint8_t* p = at(x, y);
        // The source colour already contains its alpha, so it is scaled by the opacity only. A
        // source of 100 with alpha 128 at opacity 1, over 50, gives 100 + 50 * 0.498 = 125. The
        // clamp below covers sources whose colour exceeds their alpha.
        const float keep = 1.0f - static_cast<float>(src[3]) / 255.0f * opacity;
        for (int k = 0; k < 3; ++k) {
            const float v = static_cast<float>(src[k]) * opacity + static_cast<float>(p[k]) * keep;
            p[k] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
        }
    }

    // Moves the pixels out, so nothing may be drawn on the canvas after this call.
    StageMap::Picture take() { return {m_width, m_height, std::move(m_rgba)}; }

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // Does no range check of its own: callers test inside() first.
    uint8_t* at(int x, int y)
    {
        return &m_rgba[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    }
    // `a` must lie in [0, 1] for the result to fit a byte; blend() sees to that.
    static uint8_t mix(uint8_t dst, uint8_t src, float a)
    {
        return static_cast<uint8_t>(std::lround(static_cast<float>(dst) * (1 - a) + static_cast<float>(src) * a));
    }

    int m_width;
    int m_height;
    float m_mapHeight;
    float m_scale;
    std::vector<uint8_t> m_rgba;
};

// The stage stacks copies of the picture upwards from the bottom, centred
// on the screen; the map shows the same column over its whole height.
void drawBackground(Canvas& canvas, const vx::Texture2D& picture, float mapWidth)
{
    const int tw = picture.getPixelsWide(), th = picture.getPixelsHigh();
    if (tw <= 0 || th <= 0)
        return;
    const std::vector<uint8_t>& pixels = picture.getPixels();
    // One texture pixel covers one map point. A picture wider than the map gives a negative margin
    // and loses its sides equally: 800 on a map of 640 gives -80, so the map's left edge shows
    // column 80.
    const float left = (mapWidth - static_cast<float>(tw)) * 0.5f;
    const float s = canvas.scale();
    for (int py = 0; py < canvas.height(); ++py) {
        // Map height of this pixel row, then the row inside its tile (tiles count from the bottom).
        const float mapY = canvas.toMapY(static_cast<float>(py) + 0.5f);
        const int fromBottom = static_cast<int>(std::floor(mapY)) % th;
        // Texture rows run from the top down, so the row is counted back from the last one. With
        // tiles 1024 high, map height 1030 is 6 above a tile's bottom, which is row 1017. A
        // negative remainder, which % gives for a negative height, is first brought back into the
        // tile.
        const int ty = th - 1 - (fromBottom < 0 ? fromBottom + th : fromBottom);
        for (int px = 0; px < canvas.width(); ++px) {
            const int tx = static_cast<int>(std::floor((static_cast<float>(px) + 0.5f) / s - left));
            if (tx < 0 || tx >= tw)
                continue;
            const uint8_t* src =
                &pixels[(static_cast<size_t>(ty) * static_cast<size_t>(tw) + static_cast<size_t>(tx)) * 4];
            canvas.blendPremultiplied(px, py, src, kBackgroundDim);
        }
    }
}

// Draws a sprite frame centred on a map point, scaled and turned clockwise
// by `rotation` degrees, by sampling the sheet for every pixel it covers.
void drawFrame(Canvas& canvas, const vx::SpriteFrame& frame, vx::Point at, float sx, float sy, float rotation,
               float opacity)
{
    // Works backwards, from each canvas pixel to the sheet pixel that lands on it, so a turned or
    // enlarged picture has no holes.
    const vx::Texture2D* sheet = frame.getTexture();
    if (!sheet)
        return;
    const vx::Rect rect = frame.getRect();
    const vx::Size original = frame.getOriginalSize();
    const float w = original.width > 0 ? original.width : rect.size.width;
    const float h = original.height > 0 ? original.height : rect.size.height;
    const float kx = canvas.scale() * sx, ky = canvas.scale() * sy;
    // Both factors are divisors below, so a scale near zero draws nothing. Negative ones pass and
    // mirror the picture.
    if (std::fabs(kx) < 1e-4f || std::fabs(ky) < 1e-4f)
        return;
    const float rad = rotation * static_cast<float>(M_PI) / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const float cx = canvas.toPixelX(at.x), cy = canvas.toPixelY(at.y);
    // Half the diagonal of the scaled picture, plus a pixel for rounding, encloses it at any
    // angle.
    const float reach = 0.5f * std::hypot(w * kx, h * ky) + 1;
    // Left-top of the trimmed rectangle inside the untrimmed picture (y down).
    const float trimLeft = (w - rect.size.width) * 0.5f + frame.getOffset().x;
    // The frame offset runs from the centre of the untrimmed picture to that of the trimmed one
    // with y up, hence the minus here and the plus for the left side. With h 100, a trimmed height
    // of 60 and an offset of 5, this is 20 - 5 = 15.
    const float trimTop = (h - rect.size.height) * 0.5f - frame.getOffset().y;
    const int sheetW = sheet->getPixelsWide(), sheetH = sheet->getPixelsHigh();
    const std::vector<uint8_t>& pixels = sheet->getPixels();
    for (int py = static_cast<int>(cy - reach); py <= static_cast<int>(cy + reach); ++py) {
        for (int px = static_cast<int>(cx - reach); px <= static_cast<int>(cx + reach); ++px) {
            const float dx = static_cast<float>(px) + 0.5f - cx, dy = static_cast<float>(py) + 0.5f - cy;
            // Undo the clockwise turn (image rows run down), then the scale.
            const float u = (dx * c + dy * s) / kx + w * 0.5f - trimLeft;
            const float v = (-dx * s + dy * c) / ky + h * 0.5f - trimTop;
            if (u < 0 || v < 0 || u >= rect.size.width || v >= rect.size.height)
                continue;
            const int iu = static_cast<int>(u), iv = static_cast<int>(v);
            // A rotated frame lies in the sheet turned a quarter clockwise, while its rectangle
            // keeps the upright size. For a 60 x 40 frame at (100, 200), the upright top-left
            // pixel is at (139, 200), and moving right in the picture moves down in the sheet.
            const int sxp = frame.isRotated()
                                ? static_cast<int>(rect.origin.x) + static_cast<int>(rect.size.height) - 1 - iv
                                : static_cast<int>(rect.origin.x) + iu;
            const int syp =
                frame.isRotated() ? static_cast<int>(rect.origin.y) + iu : static_cast<int>(rect.origin.y) + iv;
            // A rectangle that reaches past the sheet must not index outside its pixels.
            if (sxp < 0 || syp < 0 || sxp >= sheetW || syp >= sheetH)
                continue;
            canvas.blendPremultiplied(
                px, py,
                &pixels[(static_cast<size_t>(syp) * static_cast<size_t>(sheetW) + static_cast<size_t>(sxp)) * 4],
                opacity);
        }
    }
}

// Map points (y up from the bottom of the map) of the placements; a
// placement's editor y counts down from the top.
vx::Point toMap(vx::Point editor, float mapHeight) { return {editor.x, mapHeight - editor.y}; }

// The pointers are borrowed from the level, which must outlive this. Both vectors have the length
// of the level's object list, so a group's link indexes either one.
struct Placements {
    std::vector<const AirframeData*> enemies;     // by object index, null for groups
    std::vector<const AirframeGroupData*> groups; // by object index, null for enemies
};

Placements sortPlacements(const TalvorLevel& level)
{
    Placements p;
    for (const auto& object : level.getObjects()) {
        // Each object is pushed to both vectors, as null where the cast fails; skipping the nulls
        // would shift the later indices and break the links.
        p.enemies.push_back(dynamic_cast<const AirframeData*>(object.get()));
        p.groups.push_back(dynamic_cast<const AirframeGroupData*>(object.get()));
    }
    return p;
}

bool isStageOver(const AirframeGroupData& g)
{
    // Only the string "1" counts; a missing key or a value of another type means no.
    const vx::PlistValue* flag = g.getProperty().find("stageover");
    return flag && flag->isString() && flag->asString() == "1";
}

bool isFinalWar(const AirframeGroupData& g)
{
    const std::string& text = g.getProperty().stringForKey("final_war");
    // Here a text counts when textToInt() makes it non-zero, so "2" is a yes too.
    return !text.empty() && vx::textToInt(text) != 0;
}

// Null when the group name or the trace name is unknown; drawTrace() then draws nothing for that
// enemy. The trace remains owned by its group.
const Trace* findTrace(const AirframeData& e)
{
    const auto& groups = TraceGroup::getGroups();
    const auto g = groups.find(e.getTraceGroupName());
    if (g == groups.end() || !g->second)
        return nullptr;
    const auto t = g->second->getTraces().find(e.getTraceName());
    return t == g->second->getTraces().end() ? nullptr : t->second.get();
}

// The camera position when the enemy at object index `index` is activated:
// a linked enemy comes with the first group that links it, any other one
// when the camera passes its y minus the lead.
float activationCamera(const Placements& p, size_t index, float mapHeight)
{
    // The entry at `index` must be an enemy, not null. In a map 5000 high, an unlinked enemy at
    // editor y 3000 stands at map y 2000 and is due at camera 1950.
    const AirframeData& e = *p.enemies[index];
    if (!e.getLinked())
        return toMap(e.getPosition(), mapHeight).y - kEnemyActivateLead;
    for (const AirframeGroupData* g : p.groups) {
        if (!g)
            continue;
        const auto& links = g->getLinks();
        if (std::find(links.begin(), links.end(), static_cast<int>(index)) != links.end())
            return toMap(g->getPosition(), mapHeight).y;
    }
    // An enemy flagged as linked that no group lists is treated like an unlinked one.
    return toMap(e.getPosition(), mapHeight).y - kEnemyActivateLead;
}

// A relative path starts at the placement; an absolute one at the trace's
// start on the screen the camera shows when the enemy is activated.
void drawTrace(Canvas& canvas, const Placements& p, size_t index, float mapHeight)
{
    const AirframeData& e = *p.enemies[index];
    const Trace* trace = findTrace(e);
    if (!trace)
        return;
    const Rgb colour = modelColour(e.getModelID());
    const float alpha = e.getDontUsed() ? kDisabledAlpha : kTraceAlpha;
    const vx::Point placed = toMap(e.getPosition(), mapHeight);
    vx::Point start = placed;
    if (!e.getRunTraceWithRelative()) {
        const float camera = activationCamera(p, index, mapHeight);
        // The camera value is the top edge of the screen, so subtracting the screen height gives
        // the bottom edge, from which the trace's own position is measured.
        start = trace->getPosition() + vx::Point{0, camera - kScreenHeight};
        // A fainter line ties the placement to a path that starts elsewhere.
        canvas.line(placed, start, colour, alpha * 0.5f);
    }
    vx::Point from = start;
    for (const auto& child : trace->getChildren()) {
        // The cast is unchecked: it relies on a trace having only TraceNode children.
        const auto* node = static_cast<const TraceNode*>(child.get());
        // Node positions are offsets from the start of the path, not from the node before; `from`
        // serves only to join the lines.
        const vx::Point to = start + node->getPosition();
        canvas.line(from, to, colour, alpha);
        canvas.disc(to, node->getAttackMark() ? kAttackNodeRadius : kNodeRadius, colour, alpha);
        from = to;
    }
}

void drawEnemy(Canvas& canvas, const AirframeData& e, float mapHeight)
{
    const vx::Point at = toMap(e.getPosition(), mapHeight);
    const int id = e.getModelID();
    const float opacity = e.getDontUsed() ? kDisabledAlpha : 1.0f;
    // Stays null for an id outside the table or an empty slot in it. `picture` is then empty too,
    // so the branch that reads the model's base angle is reached only with a model.
    const AirframeModel* model = id >= 0 && static_cast<size_t>(id) < AirframeModel::Models.size()
                                     ? AirframeModel::Models[static_cast<size_t>(id)].get()
                                     : nullptr;
    const std::string picture = model ? model->getTextureName() : std::string();
    vx::SpriteFrameCache& frames = vx::SpriteFrameCache::shared();
    if (!picture.empty() && frames.hasFrame(picture)) {
        // The base angle is the turn the picture already has: a rotation of 90 with a base angle
        // of 90 draws it as stored.
        drawFrame(canvas, *frames.spriteFrameByName(picture), at, e.getScaleX(), e.getScaleY(),
                  e.getRotate() - model->getTextureBaseAngle(), opacity);
        canvas.disc(at, kMarkerRadius, modelColour(id), opacity);
        return;
    }
    // Without a picture, a disc of twice the usual radius stands for the enemy.
    canvas.disc(at, kNoPictureRadius, modelColour(id), opacity);
}

void drawGroup(Canvas& canvas, const Placements& p, const AirframeGroupData& g, float mapHeight)
{
    const vx::Point at = toMap(g.getPosition(), mapHeight);
    const float alpha = g.getDontUse() ? kDisabledAlpha : 1.0f;
    // The stage-over test comes first, so a group with both flags gets the solid stage-over line,
    // not the dashed one.
    if (isStageOver(g))
        canvas.rowLine(at.y, kStageOver, alpha, 3, false);
    else if (isFinalWar(g))
        canvas.rowLine(at.y, kFinalWar, alpha, 3, true);
    else
        canvas.rowLine(at.y, keepColour(g.getKeepType()), alpha, 1, false);
    // Links and marker ignore the stage-over flag: such a group has its line in kStageOver but
    // these in its keep colour, or in kFinalWar if that flag is set as well.
    const Rgb colour = isFinalWar(g) ? kFinalWar : keepColour(g.getKeepType());
    for (const int link : g.getLinks()) {
        if (link < 0 || static_cast<size_t>(link) >= p.enemies.size())
            continue;
        // A link may point to an enemy or to another group. If the object is neither, both casts
        // below give null and the line shrinks to the group's own point, under its marker.
        const vx::Ref* target = p.enemies[static_cast<size_t>(link)]
                                    ? static_cast<const vx::Ref*>(p.enemies[static_cast<size_t>(link)])
                                    : p.groups[static_cast<size_t>(link)];
        const auto* e = dynamic_cast<const AirframeData*>(target);
        const auto* other = dynamic_cast<const AirframeGroupData*>(target);
        const vx::Point to = e ? e->getPosition() : other ? other->getPosition() : g.getPosition();
        // The two opacities multiply: a disabled group's links are drawn at 0.6 * 0.35 = 0.21.
        canvas.line(at, toMap(to, mapHeight), colour, kLinkAlpha * alpha);
    }
    canvas.disc(at, kMarkerRadius, colour, alpha);
}

void drawMap(Canvas& canvas, const TalvorLevel& level)
{
    const float mapHeight = static_cast<float>(level.getHeight());
    canvas.fill(kEmptyMap);
    // A level whose picture is not in the tree is drawn on a plain ground.
    const std::string& picture = level.getBackgroundTextureName();
    if (!picture.empty() && vx::FileUtils::shared().isFileExist(picture))
        if (vx::Texture2D* bg = vx::TextureCache::shared().addImage(picture))
            drawBackground(canvas, *bg, static_cast<float>(level.getWidth()));
    // Starts one screen up, as the bottom edge needs no line, and stops short of the top edge.
    for (float y = kScreenHeight; y < mapHeight; y += kScreenHeight)
        canvas.rowLine(y, kRowLine, kRowAlpha, 1, false);
    const Placements p = sortPlacements(level);
    // Three separate passes set the overlap: paths lie under all group lines, and enemy pictures
    // over both. Merging the loops would let a later object's path cross an earlier enemy.
    for (size_t i = 0; i < p.enemies.size(); ++i)
        if (p.enemies[i])
            drawTrace(canvas, p, i, mapHeight);
    for (const AirframeGroupData* g : p.groups)
        if (g)
            drawGroup(canvas, p, *g, mapHeight);
    for (const AirframeData* e : p.enemies)
        if (e)
            drawEnemy(canvas, *e, mapHeight);
}

// A hit: a bright disc in a dark ring, to read on any ground.
constexpr Rgb kMarkRing{20, 0, 0};
constexpr Rgb kMark{255, 40, 90};
constexpr float kMarkRadius = 5; // pixels
constexpr float kMarkRingWidth = 2;

} // namespace

bool StageMap::Picture::write(const std::string& path, std::string* error) const
{
    return vx::writePng(path, width, height, rgba, error);
}

// On refusal returns nothing and puts the reason in `why`; on success `why` is left as it was.
// Marks are given in map points with y up.
std::optional<StageMap::Picture> StageMap::draw(const TalvorLevel& level, float scale,
                                                const std::vector<vx::Point>& marks, std::string& why)
{
    const float width = static_cast<float>(level.getWidth()), height = static_cast<float>(level.getHeight());
    const long pw = std::lround(width * scale), ph = std::lround(height * scale);
    // Besides an empty level this refuses a scale that is zero, negative or not a number, and one
    // so small that a side rounds to 0 pixels: 640 * 0.0005 = 0.32.
    if (level.getWidth() <= 0 || level.getHeight() <= 0 || !(scale > 0) || pw < 1 || ph < 1) {
        why = "the level has no size (" + std::to_string(level.getWidth()) + " x " + std::to_string(level.getHeight()) +
              ")";
        return std::nullopt;
    }
    // The sides are tested before the area, so the product is only formed from bounded numbers,
    // and all of it before the canvas allocates 4 bytes per pixel.
    if (pw > kMaxSide || ph > kMaxSide || static_cast<size_t>(pw) * static_cast<size_t>(ph) > kMaxPixels) {
        why = "a " + std::to_string(pw) + " x " + std::to_string(ph) + " picture is too large";
        return std::nullopt;
    }
    Canvas canvas(static_cast<int>(pw), static_cast<int>(ph), height, scale);
    drawMap(canvas, level);
    for (const vx::Point& mark : marks) {
        // The dark disc of radius 7 goes first; the bright one of radius 5 then covers its middle
        // and leaves a ring 2 pixels wide.
        canvas.disc(mark, kMarkRadius + kMarkRingWidth, kMarkRing, 1);
        canvas.disc(mark, kMarkRadius, kMark, 1);
    }
    return canvas.take();
}
