/*
 * Converts property list XML into a tree of PlistValue and back. parsePlist() lets pugixml build
 * the document, then Converter walks it recursively: value() chooses by element name and passes
 * containers to dict() and array(), which call value() again one level deeper. Scalars are kept as
 * text and converted to int, float or bool each time they are asked for. The first failure fills
 * Converter::error, and an empty optional travels up through the levels to the caller. loadPlist()
 * adds the file read and the logging.
 */
#include "engine/plist/PropertyList.hpp"

#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/base/Log.hpp"
#include "engine/platform/FileUtils.hpp"

namespace vx {

namespace {

// Deeper nesting than this is no property list anyone writes; refusing it
// keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 64;

// stringForKey() returns a reference, so its fallback has to outlive the call.
const std::string kEmpty;

// Holds the state of one parse; error is meaningful only after value() has returned nothing.
struct Converter {
    std::string error;

    std::optional<PlistValue> value(const pugi::xml_node& node, int depth)
    {
        // The top element has depth 0, so an element at depth 64 still passes and one at 65 is
        // refused.
        if (depth > kMaxDepth) {
            error = "nesting deeper than 64 levels";
            return std::nullopt;
        }
        const char* name = node.name();
        if (!std::strcmp(name, "dict"))
            return dict(node, depth);
        if (!std::strcmp(name, "array"))
            return array(node, depth);
        // These elements carry their value in their name, so it is stored as the text that
        // asBool() and textToInt() understand.
        if (!std::strcmp(name, "true"))
            return PlistValue::makeString("true");
        if (!std::strcmp(name, "false"))
            return PlistValue::makeString("false");
        // The text is taken as it stands: numbers are not checked here, and the base64 of a data
        // element is not decoded.
        if (!std::strcmp(name, "string") || !std::strcmp(name, "integer") || !std::strcmp(name, "real") ||
            !std::strcmp(name, "date") || !std::strcmp(name, "data"))
            return PlistValue::makeString(node.text().get());
        error = std::string("unexpected element <") + name + ">";
        return std::nullopt;
    }

    // Pairs each key with the element after it: key holds a name still waiting for its value and
    // is reset once that is stored. Two key elements in a row, "a" then "b", fail with "key 'a'
    // has no value".
    std::optional<PlistValue> dict(const pugi::xml_node& node, int depth)
    {
        PlistValue out = PlistValue::makeDict();
        std::optional<std::string> key;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            // Comments between elements are nodes too and must not be taken for values.
            if (child.type() != pugi::node_element)
                continue;
            if (!std::strcmp(child.name(), "key")) {
                if (key) {
                    error = "key '" + *key + "' has no value";
                    return std::nullopt;
                }
                key = child.text().get();
                continue;
            }
            if (!key) {
                error = std::string("value <") + child.name() + "> without a key";
                return std::nullopt;
            }
            auto v = value(child, depth + 1);
            if (!v)
                return std::nullopt;
            // A repeated key overwrites the earlier value, so the last one wins.
            out.asDict()[*key] = std::move(*v);
            key.reset();
        }
        // A key at the very end has no following element to reveal the gap, so it is caught after
        // the loop.
        if (key) {
            error = "key '" + *key + "' has no value";
            return std::nullopt;
        }
        return out;
    }

    std::optional<PlistValue> array(const pugi::xml_node& node, int depth)
    {
        PlistValue out = PlistValue::makeArray();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            auto v = value(child, depth + 1);
            if (!v)
                return std::nullopt;
            out.asArray().push_back(std::move(*v));
        }
        return out;
    }
};

// Looks at each input character once, so the ampersands it adds are not escaped again. Quotes can
// stay as they are because the text goes between elements, not into attributes.
void escapeInto(std::string& out, const std::string& s)
{
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
}

void writeValue(std::string& out, const PlistValue& v, int indent)
{
    const std::string pad(static_cast<size_t>(indent), '\t');
    switch (v.type()) {
    case PlistValue::Type::None:
    case PlistValue::Type::String:
        // The original element name was not kept, so an integer element holding 5 is written back
        // as a string element holding 5. The numeric readers give the same result for both.
        out += pad + "<string>";
        escapeInto(out, v.asString());
        out += "</string>\n";
        break;
    case PlistValue::Type::Array:
        out += pad + "<array>\n";
        for (const PlistValue& e : v.asArray())
            writeValue(out, e, indent + 1);
        out += pad + "</array>\n";
        break;
    case PlistValue::Type::Dict:
        out += pad + "<dict>\n";
        for (const auto& [k, e] : v.asDict()) {
            out += pad + "\t<key>";
            escapeInto(out, k);
            out += "</key>\n";
            writeValue(out, e, indent + 1);
        }
        out += pad + "</dict>\n";
        break;
    }
}

} // namespace

PlistValue PlistValue::makeString(std::string s)
{
    PlistValue v;
    v.m_type = Type::String;
    v.m_string = std::move(s);
    return v;
}

PlistValue PlistValue::makeArray(Array a)
{
    PlistValue v;
    v.m_type = Type::Array;
    v.m_array = std::move(a);
    return v;
}

PlistValue PlistValue::makeDict(Dict d)
{
    PlistValue v;
    v.m_type = Type::Dict;
    v.m_dict = std::move(d);
    return v;
}

// strtol stops at the first character that does not fit: "12.7" gives 12, while "false", "abc" and
// an empty text give 0.
int textToInt(const std::string& text)
{
    if (text == "true")
        return 1;
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// Has no special case for "true", which reads as 0 here but as 1 in textToInt().
float textToFloat(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

int PlistValue::asInt() const { return textToInt(m_string); }
float PlistValue::asFloat() const { return textToFloat(m_string); }
// Goes through the integer reading, so "true", "1" and "-3" are true, while "false", "0.5" and an
// empty text are false.
bool PlistValue::asBool() const { return m_string == "true" || textToInt(m_string) != 0; }

const PlistValue* PlistValue::at(size_t index) const
{
    return isArray() && index < m_array.size() ? &m_array[index] : nullptr;
}

// The pointer refers into this value's own map, so it must not be used after the entry or this
// value is gone.
const PlistValue* PlistValue::find(const std::string& key) const
{
    if (!isDict())
        return nullptr;
    auto it = m_dict.find(key);
    return it == m_dict.end() ? nullptr : &it->second;
}

// A missing key, a value that is no dictionary and a stored empty string all look alike here, and
// intForKey() and floatForKey() then give 0. Use find() to tell them apart.
const std::string& PlistValue::stringForKey(const std::string& key) const
{
    const PlistValue* v = find(key);
    return v ? v->asString() : kEmpty;
}

int PlistValue::intForKey(const std::string& key) const { return textToInt(stringForKey(key)); }

float PlistValue::floatForKey(const std::string& key) const { return textToFloat(stringForKey(key)); }

std::string PlistValue::toXml() const
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n";
    writeValue(out, *this, 0);
    out += "</plist>\n";
    return out;
}

// Sets either the value or the error. The name serves only to label the messages.
PlistResult parsePlist(const uint8_t* data, size_t size, const std::string& name)
{
    PlistResult result;
    pugi::xml_document doc;
    // Whitespace-only text is kept when it is an element's only content, so
    // that <string>  </string> reads as two spaces.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        result.error = "PropertyList: " + name + ": malformed XML at offset " + std::to_string(parsed.offset) + ": " +
                       parsed.description();
        return result;
    }
    pugi::xml_node root = doc.child("plist");
    if (!root) {
        result.error = "PropertyList: " + name + ": no <plist> element";
        return result;
    }
    // Takes the first element child, passing over comments; further elements after it are ignored.
    pugi::xml_node top = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    if (!top) {
        result.error = "PropertyList: " + name + ": empty <plist>";
        return result;
    }
    Converter conv;
    result.value = conv.value(top, 0);
    if (!result.value)
        result.error = "PropertyList: " + name + ": " + conv.error;
    return result;
}

std::optional<PlistValue> loadPlist(const std::string& name)
{
    auto data = FileUtils::shared().getFileData(name);
    if (!data)
        return std::nullopt;
    // getFileData() has already logged a failed read, so only parse errors are logged below.
    PlistResult r = parsePlist(data->data(), data->size(), name);
    if (!r.value)
        VX_LOG_ERROR("%s", r.error.c_str());
    // A member of a local is not moved implicitly on return, so without std::move the whole tree
    // would be copied.
    return std::move(r.value);
}

} // namespace vx
