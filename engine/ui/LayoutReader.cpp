/*
 * Turns JSON text into a tree of live widgets in two passes. loadLayout finds and reads the file,
 * then hands its text to loadLayoutFromText, which parses it and has Reader convert it into a tree
 * of WidgetDesc records. Only when that whole tree is accepted does build walk it, creating each
 * widget, filling its content, applying the shared properties and attaching its children. Reader
 * stops at the first fault and leaves the reason in its error string, which loadLayoutFromText
 * logs with the source name.
 */
#include "engine/ui/LayoutReader.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ImageView.hpp"
#include "engine/ui/LabelAtlasWidget.hpp"
#include "engine/ui/Panel.hpp"

namespace vx::ui {

namespace {

using Json = nlohmann::json;

// A new kind needs its JSON name in readKind, its create call in createWidget and its content in
// applyContent. Neither switch has a default, and createWidget makes a plain Widget for a kind it
// does not list.
enum class Kind { Panel, Button, Image, LabelAtlas, Widget };

// One widget of the file, checked and converted; built into widgets only
// once the whole tree has been read, so a bad file creates nothing.
struct WidgetDesc {
    std::string name;
    Kind kind = Kind::Widget;
    // An empty optional means the key was absent, and build then leaves what create() set: a panel
    // keeps its (0, 0) anchor. This tells an explicit 0 or false from a missing key.
    std::optional<Point> position, anchor, scale;
    std::optional<Size> size;
    std::string picture, normal, pressed, disabled;
    // One type covers all the pictures of a widget, so the three pictures of a button are either
    // all frames or all files.
    PictureType pictureType = PictureType::Frame;
    std::optional<int> tag, z;
    std::optional<bool> visible, touchEnabled, pressedZoom, bright;
    std::optional<Color3B> color, backgroundColor;
    std::optional<uint8_t> opacity, backgroundOpacity;
    std::string charMap, text;
    unsigned glyphWidth = 0, glyphHeight = 0;
    char startChar = '0';
    std::vector<WidgetDesc> children;
};

// Field readers: absent keys leave the target alone and succeed; a present
// key of the wrong type fails with a reason.
class Reader {
public:
    // The reason for the first failure; it has meaning only after read has returned false.
    std::string error;

    // Recurses through readChildren. The root is read at depth 1, so a tree of 32 levels loads,
    // and a widget on level 33 is refused before its fields are looked at.
    bool read(const Json& obj, WidgetDesc& out, const std::string& path, int depth)
    {
        if (depth > kMaxLayoutDepth)
            return fail("widget tree deeper than " + std::to_string(kMaxLayoutDepth) + " levels");
        if (!obj.is_object())
            return fail("widget \"" + path + "\" is not an object");
        // The field readers name the widget in their messages through m_path. Reading a child
        // overwrites it and nothing restores it, so a widget's own fields must be read before its
        // children.
        m_path = path;
        return readFields(obj, out) && readChildren(obj, out, path, depth);
    }

private:
    bool fail(const std::string& reason)
    {
        error = reason;
        return false;
    }
    bool fieldFail(const char* key, const char* what)
    {
        return fail("widget \"" + m_path + "\": \"" + key + "\" must be " + what);
    }

    bool readFields(const Json& obj, WidgetDesc& out)
    {
        // The chain stops at the first failure, so one fault is reported per load. readKind must
        // stay ahead of readLabelAtlas, which looks at out.kind. The keys listed here are
        // type-checked whatever the kind: a "normal" that is not a string fails a panel too,
        // though applyContent would not use it there.
        return readString(obj, "name", out.name) && readKind(obj, out) && readPoint(obj, "position", out.position) &&
               readPoint(obj, "anchor", out.anchor) && readSize(obj, out) && readScale(obj, out) &&
               readString(obj, "picture", out.picture) && readString(obj, "normal", out.normal) &&
               readString(obj, "pressed", out.pressed) && readString(obj, "disabled", out.disabled) &&
               readPictureType(obj, out) && readInt(obj, "tag", out.tag) && readInt(obj, "z", out.z) &&
               readBool(obj, "visible", out.visible) && readBool(obj, "touchEnabled", out.touchEnabled) &&
               readBool(obj, "pressedZoom", out.pressedZoom) && readBool(obj, "bright", out.bright) &&
               readColor(obj, "color", out.color) && readColor(obj, "backgroundColor", out.backgroundColor) &&
               readByte(obj, "opacity", out.opacity) && readByte(obj, "backgroundOpacity", out.backgroundOpacity) &&
               readLabelAtlas(obj, out);
    }

    bool readChildren(const Json& obj, WidgetDesc& out, const std::string& path, int depth)
    {
        const auto it = obj.find("children");
        if (it == obj.end())
            return true;
        if (!it->is_array())
            return fieldFail("children", "an array of widgets");
        out.children.reserve(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& child = (*it)[i];
            const std::string childPath = path + "/" + childLabel(child, i);
            // The child is made in place and filled through a reference. The recursion grows only
            // the child's own list, so the reference stays valid until read returns.
            out.children.emplace_back();
            if (!read(child, out.children.back(), childPath, depth + 1))
                return false;
        }
        return true;
    }

    // Gives one step of the path used in messages: the child's name, or its index counted from 0.
    // The third child of "menu", if unnamed, becomes "menu/[2]". A child that is no object, or
    // whose name is no string, gets the index as well, and read then refuses it.
    static std::string childLabel(const Json& child, size_t index)
    {
        if (child.is_object()) {
            const auto it = child.find("name");
            // The type test must come before get_ref, which throws on a value of another type.
            if (it != child.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
                return it->get<std::string>();
        }
        return "[" + std::to_string(index) + "]";
    }

    bool readKind(const Json& obj, WidgetDesc& out)
    {
        const auto it = obj.find("kind");
        if (it == obj.end())
            return fail("widget \"" + m_path + "\": \"kind\" is missing");
        if (!it->is_string())
            return fieldFail("kind", "a string");
        const std::string& kind = it->get_ref<const std::string&>();
        static const std::pair<const char*, Kind> kKinds[] = {{"panel", Kind::Panel},
                                                              {"button", Kind::Button},
                                                              {"image", Kind::Image},
                                                              {"labelAtlas", Kind::LabelAtlas},
                                                              {"widget", Kind::Widget}};
        // The match is exact, including case: "Panel" is an unknown kind.
        for (const auto& [name, value] : kKinds) {
            if (kind == name) {
                out.kind = value;
                return true;
            }
        }
        return fail("widget \"" + m_path + "\": unknown kind \"" + kind + "\"");
    }

    bool readString(const Json& obj, const char* key, std::string& out)
    {
        const auto it = obj.find(key);
        if (it == obj.end())
            return true;
        if (!it->is_string())
            return fieldFail(key, "a string");
        out = it->get<std::string>();
        return true;
    }

    bool readBool(const Json& obj, const char* key, std::optional<bool>& out)
    {
        const auto it = obj.find(key);
        if (it == obj.end())
            return true;
        if (!it->is_boolean())
            return fieldFail(key, "true or false");
        out = it->get<bool>();
        return true;
    }

    static std::optional<long long> integerOf(const Json& v)
    {
        // Tests the stored type, not the value: 5.0 is parsed as floating point and gives nothing,
        // although it is whole.
        if (v.is_number_integer())
            return v.get<long long>();
        return std::nullopt;
    }

    bool readInt(const Json& obj, const char* key, std::optional<int>& out)
    {
        const auto it = obj.find(key);
        if (it == obj.end())
            return true;
        const auto value = integerOf(*it);
        // The range is tested on the wide value, before the cast: 2147483648 is one past the int
        // limit and fails here instead of wrapping.
        if (!value || *value < INT32_MIN || *value > INT32_MAX)
            return fieldFail(key, "an integer");
        out = static_cast<int>(*value);
        return true;
    }

    bool readByte(const Json& obj, const char* key, std::optional<uint8_t>& out)
    {
        const auto it = obj.find(key);
        if (it == obj.end())
            return true;
        const auto value = integerOf(*it);
        // Tested before narrowing, since 256 cast to uint8_t would become 0.
        if (!value || *value < 0 || *value > 255)
            return fieldFail(key, "an integer from 0 to 255");
        out = static_cast<uint8_t>(*value);
        return true;
    }

    // A number a float can hold; a larger one would not convert.
    static std::optional<float> floatOf(const Json& v)
    {
        if (!v.is_number())
            return std::nullopt;
        const double d = v.get<double>();
        // For example, 1e39 is a finite double but lies beyond the largest float, about 3.4e38.
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
            return std::nullopt;
        return static_cast<float>(d);
    }

    static std::optional<Point> pairOf(const Json& v)
    {
        if (!v.is_array() || v.size() != 2)
            return std::nullopt;
        const auto x = floatOf(v[0]);
        const auto y = floatOf(v[1]);
        if (!x || !y)
            return std::nullopt;
        return Point{*x, *y};
    }

    bool readPoint(const Json& obj, const char* key, std::optional<Point>& out)
    {
        const auto it = obj.find(key);
        if (it == obj.end())
            return true;
        // Assigned before the check, so a bad value clears the target; the failure ends the load
        // in any case.
        out = pairOf(*it);
        return out ? true : fieldFail(key, "an array of 2 numbers");
    }

    bool readSize(const Json& obj, WidgetDesc& out)
    {
        std::optional<Point> size;
        if (!readPoint(obj, "size", size))
            return false;
        // readPoint has succeeded, so an empty result can only mean that the key is absent.
        if (!size)
            return true;
        // Zero is allowed. The pair is held in a local until this test has passed, so out.size
        // never receives a negative side.
        if (size->x < 0 || size->y < 0)
            return fieldFail("size", "an array of 2 numbers, neither negative");
        out.size = Size{size->x, size->y};
        return true;
    }

    bool readScale(const Json& obj, WidgetDesc& out)
    {
        const auto it = obj.find("scale");
        if (it == obj.end())
            return true;
        // A single number serves both axes: 0.5 gives (0.5, 0.5). Unlike sizes, scales may be
        // negative.
        if (it->is_number()) {
            const auto both = floatOf(*it);
            if (!both)
                return fieldFail("scale", "a number or an array of 2 numbers");
            out.scale = Point{*both, *both};
            return true;
        }
        out.scale = pairOf(*it);
        return out.scale ? true : fieldFail("scale", "a number or an array of 2 numbers");
    }

    bool readColor(const Json& obj, const char* key, std::optional<Color3B>& out)
    {
        const auto it = obj.find(key);
        if (it == obj.end())
            return true;
        if (!it->is_array() || it->size() != 3)
            return fieldFail(key, "an array of 3 integers from 0 to 255");
        // Collected in a local first, so the target is set only once all three parts have passed.
        uint8_t rgb[3] = {};
        for (size_t i = 0; i < 3; ++i) {
            const auto value = integerOf((*it)[i]);
            if (!value || *value < 0 || *value > 255)
                return fieldFail(key, "an array of 3 integers from 0 to 255");
            rgb[i] = static_cast<uint8_t>(*value);
        }
        out = Color3B{rgb[0], rgb[1], rgb[2]};
        return true;
    }

    bool readPictureType(const Json& obj, WidgetDesc& out)
    {
        std::string type;
        if (!readString(obj, "pictureType", type))
            return false;
        // Empty covers both an absent key and "", so frame is the default.
        if (type.empty() || type == "frame")
            out.pictureType = PictureType::Frame;
        else if (type == "file")
            out.pictureType = PictureType::File;
        else
            return fieldFail("pictureType", "\"frame\" or \"file\"");
        return true;
    }

    bool readLabelAtlas(const Json& obj, WidgetDesc& out)
    {
        if (!readString(obj, "text", out.text))
            return false;
        // The text above is type-checked for every kind, but the keys below are looked at, and the
        // first two required, only for a label atlas.
        if (out.kind != Kind::LabelAtlas)
            return true;
        // Presence is tested apart because readString counts an absent key as success. An empty
        // string passes.
        if (!obj.contains("charMap"))
            return fail("widget \"" + m_path + "\": \"charMap\" is missing");
        if (!readString(obj, "charMap", out.charMap))
            return false;
        const auto glyph = obj.find("glyphSize");
        if (glyph == obj.end())
            return fail("widget \"" + m_path + "\": \"glyphSize\" is missing");
        // The shape is tested before indexing. Anything but an array of two leaves both values
        // empty and ends in the same message below.
        const std::optional<long long> w =
            glyph->is_array() && glyph->size() == 2 ? integerOf((*glyph)[0]) : std::nullopt;
        const std::optional<long long> h =
            glyph->is_array() && glyph->size() == 2 ? integerOf((*glyph)[1]) : std::nullopt;
        if (!w || !h || *w <= 0 || *h <= 0 || *w > kMaxGlyphSide || *h > kMaxGlyphSide)
            return fieldFail("glyphSize", "an array of 2 integers from 1 to 4096");
        out.glyphWidth = static_cast<unsigned>(*w);
        out.glyphHeight = static_cast<unsigned>(*h);
        std::string start;
        if (!readString(obj, "startChar", start))
            return false;
        // size() counts bytes, so a character outside ASCII, which takes at least two in UTF-8, is
        // refused. An empty string is refused only when the key is present; with no key, startChar
        // stays '0'.
        if (obj.contains("startChar") && start.size() != 1)
            return fieldFail("startChar", "a string of one character");
        if (!start.empty())
            out.startChar = start[0];
        return true;
    }

    // The glyphSize message spells this limit out as text, so the two must change together. The
    // bound also guarantees that the casts to unsigned keep the value.
    static constexpr long long kMaxGlyphSide = 4096;
    std::string m_path;
};

Widget* createWidget(const WidgetDesc& d)
{
    switch (d.kind) {
    case Kind::Panel: return Panel::create();
    case Kind::Button: return Button::create();
    case Kind::Image: return ImageView::create();
    case Kind::LabelAtlas: return LabelAtlasWidget::create();
    case Kind::Widget: break;
    }
    return Widget::create();
}

// The casts are unchecked: the widget must have come from createWidget with this same description.
void applyContent(Widget& w, const WidgetDesc& d)
{
    switch (d.kind) {
    case Kind::Panel: {
        auto& panel = static_cast<Panel&>(w);
        if (d.backgroundColor)
            panel.setBackgroundColor(*d.backgroundColor);
        // Without a backgroundColor this shows nothing: the panel stores the opacity, but only
        // setting a colour here creates the rectangle it applies to.
        if (d.backgroundOpacity)
            panel.setBackgroundColorOpacity(*d.backgroundOpacity);
        panel.setBackgroundImage(d.picture, d.pictureType);
        break;
    }
    case Kind::Button: {
        auto& button = static_cast<Button&>(w);
        button.loadTextures(d.normal, d.pressed, d.disabled, d.pictureType);
        // An absent key switches the zoom off explicitly; it does not keep the button's own
        // setting.
        button.setPressedActionEnabled(d.pressedZoom.value_or(false));
        break;
    }
    case Kind::Image: static_cast<ImageView&>(w).loadTexture(d.picture, d.pictureType); break;
    case Kind::LabelAtlas:
        static_cast<LabelAtlasWidget&>(w).setProperty(d.text, d.charMap, d.glyphWidth, d.glyphHeight, d.startChar);
        break;
    case Kind::Widget: break;
    }
}

RefPtr<Widget> build(const WidgetDesc& d)
{
    // Holds a reference of its own while the content and the children are built.
    RefPtr<Widget> w = createWidget(d);
    if (!w)
        return nullptr;
    // The name first: picture warnings name the widget.
    w->setName(d.name);
    applyContent(*w, d);
    // Comes after the content, so a size from the file overrides any that loading the pictures may
    // have set.
    if (d.size)
        w->setSize(*d.size);
    if (d.anchor)
        w->setAnchorPoint(*d.anchor);
    if (d.position)
        w->setPosition(*d.position);
    if (d.scale) {
        w->setScaleX(d.scale->x);
        w->setScaleY(d.scale->y);
    }
    if (d.tag)
        w->setTag(*d.tag);
    if (d.visible)
        w->setVisible(*d.visible);
    if (d.touchEnabled)
        w->setTouchEnabled(*d.touchEnabled);
    if (d.bright)
        w->setBright(*d.bright);
    if (d.color)
        w->setColor(*d.color);
    if (d.opacity)
        w->setOpacity(*d.opacity);
    // Recursion depth is bounded, since Reader has already refused deeper trees. A child's z is
    // applied here by its parent, so a z on the root is checked but has no effect.
    for (const WidgetDesc& childDesc : d.children) {
        RefPtr<Widget> child = build(childDesc);
        // A child that could not be created is left out with its whole subtree; its siblings are
        // still built.
        if (child)
            w->addChild(child, childDesc.z.value_or(0));
    }
    return w;
}

// Starts the message path by the same rule as childLabel, but the root has no index to fall back
// on. An unnamed root's first unnamed child is reported as "(root)/[0]".
std::string rootLabel(const Json& root)
{
    if (root.is_object()) {
        const auto it = root.find("name");
        if (it != root.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
            return it->get<std::string>();
    }
    return "(root)";
}

} // namespace

Widget* loadLayoutFromText(const std::string& text, const std::string& sourceName)
{
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // This handler must come before the one for Json::exception, which is the base class of
        // parse_error and has no byte position to report. Empty text ends up here too.
        VX_LOG_ERROR("UI layout \"%s\": malformed JSON at byte %zu", sourceName.c_str(), e.byte);
        return nullptr;
    } catch (const Json::exception& e) {
        // A number too large for any type is refused while the text is read.
        VX_LOG_ERROR("UI layout \"%s\": malformed JSON: %s", sourceName.c_str(), e.what());
        return nullptr;
    }
    if (!root.is_object()) {
        VX_LOG_ERROR("UI layout \"%s\": the top level must be a widget object", sourceName.c_str());
        return nullptr;
    }
    WidgetDesc desc;
    Reader reader;
    if (!reader.read(root, desc, rootLabel(root), 1)) {
        VX_LOG_ERROR("UI layout \"%s\": %s", sourceName.c_str(), reader.error.c_str());
        return nullptr;
    }
    // Every widget came from create(), so the root is already autoreleased.
    return build(desc).get();
}

Widget* loadLayout(const std::string& path)
{
    // An empty result means the file was not found. The messages use the path as the caller gave
    // it, and it is passed on as the source name, so read errors and format errors name the file
    // alike.
    const std::string full = FileUtils::shared().fullPathForFilename(path);
    if (full.empty()) {
        VX_LOG_ERROR("UI layout \"%s\": file not found", path.c_str());
        return nullptr;
    }
    std::string error;
    const auto data = FileUtils::readFile(full, &error);
    if (!data) {
        VX_LOG_ERROR("UI layout \"%s\": cannot read the file (%s)", path.c_str(), error.c_str());
        return nullptr;
    }
    return loadLayoutFromText(std::string(data->begin(), data->end()), path);
}

} // namespace vx::ui
