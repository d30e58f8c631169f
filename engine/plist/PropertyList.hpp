#pragma once
// Property lists (the XML plist format) as a tree of dictionaries, arrays and
// strings. Numbers, booleans and dates are kept as their text ("12", "0.5",
// "true"); consumers convert where they need a number, and a missing key or
// an empty text converts to 0.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vx {

class PlistValue {
public:
    enum class Type { None, String, Array, Dict };
    using Array = std::vector<PlistValue>;
    using Dict = std::map<std::string, PlistValue>;

    PlistValue() = default;
    static PlistValue makeString(std::string s);
    static PlistValue makeArray(Array a = {});
    static PlistValue makeDict(Dict d = {});

    Type type() const { return m_type; }
    bool isNone() const { return m_type == Type::None; }
    bool isString() const { return m_type == Type::String; }
    bool isArray() const { return m_type == Type::Array; }
    bool isDict() const { return m_type == Type::Dict; }

    // Text of a string value; empty for other kinds.
    const std::string& asString() const { return m_string; }
    // The engine's text-to-number conversions: leading number, else 0.
    int asInt() const;
    float asFloat() const;
    bool asBool() const;

    const Array& asArray() const { return m_array; }
    const Dict& asDict() const { return m_dict; }
    Array& asArray() { return m_array; }
    Dict& asDict() { return m_dict; }

    size_t count() const { return isArray() ? m_array.size() : isDict() ? m_dict.size() : 0; }
    // Null when out of range or not an array.
    const PlistValue* at(size_t index) const;
    // Null when missing or not a dictionary.
    const PlistValue* find(const std::string& key) const;
    // The text under the key, or "" when missing.
    const std::string& stringForKey(const std::string& key) const;
    int intForKey(const std::string& key) const;
    float floatForKey(const std::string& key) const;

    // XML text of the value as a whole plist document.
    std::string toXml() const;

private:
    Type m_type = Type::None;
    std::string m_string;
    Array m_array;
    Dict m_dict;
};

int textToInt(const std::string& text);
float textToFloat(const std::string& text);

struct PlistResult {
    std::optional<PlistValue> value;
    std::string error; // names the file and the reason when value is empty
};

PlistResult parsePlist(const uint8_t* data, size_t size, const std::string& name);
// Reads a plist through the file utilities' search paths; logs one line on failure.
std::optional<PlistValue> loadPlist(const std::string& name);

} // namespace vx
