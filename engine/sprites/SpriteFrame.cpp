/*
 * Turns a sprite-sheet plist into named frames that share one texture, and answers lookups by
 * name. Loading runs in stages: the small readers parse each entry into a plain record and return
 * an error text, empty on success; then the picture is fetched and every record is checked against
 * its size. The name map is written after all of that has passed, so a sheet that fails leaves the
 * cached frames as they were. A generation number tells holders of borrowed frame pointers when to
 * look a name up again.
 */
#include "engine/sprites/SpriteFrame.hpp"

#include <vector>

#include "engine/base/Log.hpp"
#include "engine/plist/PropertyList.hpp"
#include "engine/sprites/AtlasText.hpp"
#include "engine/textures/TextureCache.hpp"

namespace vx {

SpriteFrame* SpriteFrame::create(Texture2D* texture, Rect rect, bool rotated, Point offset, Size originalSize)
{
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture2D* texture, Rect rect, bool rotated, Point offset, Size originalSize)
{
    if (!texture)
        return false;
    m_texture = texture;
    m_rect = rect;
    m_rotated = rotated;
    m_offset = offset;
    // Both sides must be positive, or the rect's size stands in for the pair: the default empty
    // size means an untrimmed frame, and 64 by 0 is also replaced whole.
    m_originalSize = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    return true;
}

// ---- atlas reading ------------------------------------------------------------

namespace {

// One parsed entry, held until the whole sheet is accepted. The rect's size is that of the upright
// picture, even when the frame is stored rotated.
struct FrameRecord {
    std::string name;
    Rect rect;
    bool rotated = false;
    Point offset;
    Size originalSize;
};

std::string folderOf(const std::string& path)
{
    // The slash is kept so that a file name can be appended directly: "ui/menu.plist" gives "ui/",
    // and a bare "menu.plist" gives an empty folder.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads a number stored under `key` (an <integer>/<real> text); `fallback`
// when the key is absent, nothing when present but not a number.
std::optional<float> numberKey(const PlistValue& dict, const std::string& key, float fallback)
{
    const PlistValue* v = dict.find(key);
    if (!v)
        return fallback;
    return parseNumberText(v->asString());
}

// Empty error on success.
std::string readRect(const PlistValue& frame, Rect& out)
{
    // A "rect" text takes precedence over the four separate keys; if it is present but unreadable
    // the frame fails, with no second try through them.
    if (const PlistValue* r = frame.find("rect")) {
        const auto rect = parseRectText(r->asString());
        if (!rect)
            return "bad rect \"" + r->asString() + "\"";
        out = *rect;
        return {};
    }
    // All four keys are required here, so the zero fallbacks below are not reached.
    if (!frame.find("x") || !frame.find("y") || !frame.find("width") || !frame.find("height"))
        return "no rect";
    const auto x = numberKey(frame, "x", 0), y = numberKey(frame, "y", 0);
    const auto w = numberKey(frame, "width", 0), h = numberKey(frame, "height", 0);
    if (!x || !y || !w || !h)
        return "bad rect numbers";
    out = {*x, *y, *w, *h};
    return {};
}

std::string readOffset(const PlistValue& frame, Point& out)
{
    if (const PlistValue* o = frame.find("offset")) {
        const auto p = parsePointText(o->asString());
        if (!p)
            return "bad offset \"" + o->asString() + "\"";
        out = *p;
        return {};
    }
    // Each axis defaults to 0 on its own, so a frame without any offset key counts as centred.
    const auto x = numberKey(frame, "offsetX", 0), y = numberKey(frame, "offsetY", 0);
    if (!x || !y)
        return "bad offset numbers";
    out = {*x, *y};
    return {};
}

// Needs the rect to have been read already: its size fills in a missing side and is the lower
// bound for the result. With a 40 by 40 rect, an original of 39 by 60 is refused.
std::string readOriginalSize(const PlistValue& frame, Size rectSize, Size& out)
{
    if (const PlistValue* s = frame.find("originalSize")) {
        const auto size = parseSizeText(s->asString());
        if (!size)
            return "bad originalSize \"" + s->asString() + "\"";
        out = *size;
    } else {
        const auto w = numberKey(frame, "originalWidth", rectSize.width);
        const auto h = numberKey(frame, "originalHeight", rectSize.height);
        if (!w || !h)
            return "bad originalSize numbers";
        out = {*w, *h};
    }
    if (out.width < rectSize.width || out.height < rectSize.height)
        return "originalSize smaller than rect";
    return {};
}

std::string readRotated(const PlistValue& frame, bool& out)
{
    const PlistValue* r = frame.find("rotated");
    if (!r) {
        out = false;
        return {};
    }
    const std::string& t = r->asString();
    // The match is exact, so "True" or "1" is an error and not taken as false.
    if (t != "true" && t != "false")
        return "bad rotated \"" + t + "\"";
    out = t == "true";
    return {};
}

std::string readFrame(const std::string& name, const PlistValue& frame, FrameRecord& out)
{
    if (!frame.isDict())
        return "is not a dict";
    out.name = name;
    std::string err = readRect(frame, out.rect);
    // Checked before the original size is read, since that step relies on this size. An origin of
    // 0 is fine, a width or height of 0 is not.
    if (err.empty() &&
        (out.rect.origin.x < 0 || out.rect.origin.y < 0 || out.rect.size.width <= 0 || out.rect.size.height <= 0))
        err = "empty or negative rect";
    if (err.empty())
        err = readOffset(frame, out.offset);
    if (err.empty())
        err = readOriginalSize(frame, out.rect.size, out.originalSize);
    if (err.empty())
        err = readRotated(frame, out.rotated);
    return err;
}

std::string readFrames(const PlistValue& root, std::vector<FrameRecord>& out)
{
    if (!root.isDict())
        return "root is not a dict";
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict())
        return "no \"frames\" dict";
    // The first bad frame ends the reading, with earlier ones already in the output; the caller
    // drops the records on error.
    for (const auto& [name, frame] : frames->asDict()) {
        FrameRecord rec;
        const std::string err = readFrame(name, frame, rec);
        if (!err.empty())
            return "frame \"" + name + "\" " + err;
        out.push_back(rec);
    }
    return {};
}

std::string textureNameOf(const PlistValue& root)
{
    const PlistValue* meta = root.find("metadata");
    if (!meta || !meta->isDict())
        return {};
    return meta->stringForKey("texture");
}

// The rectangle a frame covers in the sheet: rotated frames are stored
// turned a quarter clockwise, so their width and height swap.
bool fitsIn(const FrameRecord& f, const Texture2D& texture)
{
    // A rotated 30 by 50 frame at x 100 covers 50 across and 30 down, so the texture must be at
    // least 150 wide; touching the edge exactly is allowed.
    const float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    const float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    return f.rect.origin.x + w <= static_cast<float>(texture.getPixelsWide()) &&
           f.rect.origin.y + h <= static_cast<float>(texture.getPixelsHigh());
}

void logMalformed(const std::string& plist, const std::string& why)
{
    VX_LOG_ERROR("SpriteFrameCache: malformed atlas %s: %s", plist.c_str(), why.c_str());
}

} // namespace

SpriteFrameCache& SpriteFrameCache::shared()
{
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    // Sheets are told apart by the path text as given. A failed load is not recorded, so the next
    // call tries again.
    if (m_loadedSheets.count(plist))
        return true;
    const auto root = loadPlist(plist);
    if (!root)
        return false; // the plist reader has logged why
    std::vector<FrameRecord> records;
    if (const std::string err = readFrames(*root, records); !err.empty()) {
        logMalformed(plist, err);
        return false;
    }
    const std::string textureName = textureNameOf(*root);
    if (textureName.empty()) {
        logMalformed(plist, "no \"metadata\" \"texture\"");
        return false;
    }
    // The picture's name is taken relative to the plist's own folder.
    Texture2D* texture = TextureCache::shared().addImage(folderOf(plist) + textureName);
    if (!texture)
        return false; // the texture cache has logged the picture's name
    for (const FrameRecord& f : records) {
        if (!fitsIn(f, *texture)) {
            logMalformed(plist, "frame \"" + f.name + "\" lies outside " + textureName);
            return false;
        }
    }
    // A name already in the cache is overwritten, so the sheet loaded last wins.
    for (const FrameRecord& f : records)
        m_frames[f.name] = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
    ++m_generation; // a name may have been given a new frame
    m_loadedSheets[plist] = true;
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame)
        return;
    RefPtr<SpriteFrame>& slot = m_frames[name];
    // A new name needs no new generation: SpriteFrameByName stores 0 after a miss and asks again
    // anyway. Adding the same frame again changes nothing.
    if (slot && slot.get() != frame)
        ++m_generation; // the name's old frame may go
    slot = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const
{
    auto it = m_frames.find(name);
    if (it == m_frames.end()) {
        VX_LOG_WARN("SpriteFrameCache: frame not found: %s", name.c_str());
        return nullptr;
    }
    // The pointer is borrowed: the cache holds the reference, so a caller that keeps the frame
    // must retain it or watch generation().
    return it->second.get();
}

bool SpriteFrameCache::hasFrame(const std::string& name) const { return m_frames.count(name) != 0; }

void SpriteFrameCache::removeAll()
{
    ++m_generation;
    m_frames.clear();
    // Has to go together with the frames: a sheet still marked as loaded would be reported as
    // present by addSpriteFramesWithFile without its frames coming back.
    m_loadedSheets.clear();
}

} // namespace vx
