/*
 * Turns JSON sources into binary data by walking them in the order of the file layout and writing
 * each field as it is met. Both entry points run their walk inside guarded, which turns a thrown
 * SchemaError or JSON error into the returned text. JSON objects are wrapped in a Record, whose
 * getters check the kind, supply the default and name the place in errors. Nothing in the output
 * labels a field, so the order of the write calls is the format: moving, adding or dropping one
 * shifts the bytes after it.
 */
#include "tools/talvor/core/Compile.hpp"

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "TalvorLoader.hpp"
#include "tools/talvor/core/BinaryWriter.hpp"

namespace talvor {

namespace {

using nlohmann::json;

constexpr int kColorComponents = 3;
constexpr int kByteMax = 255;
constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;
// This and the next three are fallbacks that differ from the zero the getters use on their own, so
// they have to be passed at the call.
constexpr float kDefaultCommandDuration = 1.0f;
constexpr float kDefaultLife = 1.0f;
constexpr int kDefaultOpacity = 255;
constexpr int kDefaultHP = 100;

// Thrown when a source breaks a rule of the layout. guarded catches it, so it does not leave
// compileProject or compileLevel; its text becomes the returned reason.
struct SchemaError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The int a JSON number stands for, when it is a whole number an int can hold.
std::optional<int> intOf(const json& v)
{
    if (!v.is_number())
        return std::nullopt;
    const double d = v.get<double>();
    // The test runs on the double, which holds both int limits exactly, so the casts below cannot
    // overflow. 2.0 passes and gives 2; 2.5 fails the floor test, 3000000000 fails the range test,
    // and NaN fails because it differs from itself.
    if (std::floor(d) != d || d < double(INT_MIN) || d > double(INT_MAX))
        return std::nullopt;
    if (v.is_number_integer())
        return v.is_number_unsigned() ? int(v.get<unsigned long long>()) : int(v.get<long long>());
    return int(d);
}

// The float a JSON number stands for, when a float can hold it.
std::optional<float> floatOf(const json& v)
{
    if (!v.is_number())
        return std::nullopt;
    const double d = v.get<double>();
    // Checked before narrowing, since converting a double outside the float range is undefined.
    // 1e39 is refused, while 0.1 passes and is rounded to the nearest float.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(d);
}

// An array of exactly `n` integers.
std::vector<int> intsOf(const json& v, size_t n, const std::string& where)
{
    const std::string why = where + ": must be an array of " + std::to_string(n) + " integers";
    if (!v.is_array() || v.size() != n)
        throw SchemaError(why);
    std::vector<int> out;
    for (const json& e : v) {
        // Stricter than getInt: is_number_integer refuses 2.0, which getInt accepts as 2. The
        // range test inside intOf still applies.
        const auto value = e.is_number_integer() ? intOf(e) : std::nullopt;
        if (!value)
            throw SchemaError(why);
        out.push_back(*value);
    }
    return out;
}

// Reads fields of one JSON record; errors name the record.
class Record {
public:
    Record(const json& j, std::string where) : m_j(j), m_where(std::move(where))
    {
        // Checked once here, so find can look up keys without testing the kind again.
        if (!m_j.is_object())
            fail("", "must be an object");
    }

    [[noreturn]] void fail(const std::string& key, const std::string& why) const
    {
        // For the record models[0 "ship"] and the key tag, the text starts with models[0
        // "ship"].tag and then gives the reason. An empty key leaves out the dot, for errors about
        // the record itself.
        throw SchemaError(m_where + (key.empty() ? "" : "." + key) + ": " + why);
    }
    // A null value counts as missing, so it takes the getter's default instead of raising an
    // error. The pointer leads into the JSON behind the record and lives no longer than that does.
    const json* find(const std::string& key) const
    {
        auto it = m_j.find(key);
        return it == m_j.end() || it->is_null() ? nullptr : &*it;
    }
    std::string where(const std::string& key) const { return m_where + "." + key; }

    int getInt(const std::string& key, int fallback = 0) const
    {
        const json* v = find(key);
        if (!v)
            return fallback;
        const auto value = intOf(*v);
        if (!value)
            fail(key, "must be an integer from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX));
        return *value;
    }
    float getFloat(const std::string& key, float fallback = 0.0f) const
    {
        const json* v = find(key);
        if (!v)
            return fallback;
        const auto value = floatOf(*v);
        if (!value)
            fail(key, "must be a number a float can hold");
        return *value;
    }
    bool getBool(const std::string& key) const
    {
        const json* v = find(key);
        if (!v)
            return false;
        if (!v->is_boolean())
            fail(key, "must be true or false");
        return v->get<bool>();
    }
    std::string getString(const std::string& key) const
    {
        const json* v = find(key);
        if (!v)
            return {};
        if (!v->is_string())
            fail(key, "must be a string");
        return v->get<std::string>();
    }
    // An array of `n` integers, or zeros when missing.
    std::vector<int> getInts(const std::string& key, size_t n) const
    {
        const json* v = find(key);
        if (!v)
            return std::vector<int>(n, 0);
        return intsOf(*v, n, where(key));
    }
    // Packs [r, g, b] into one int, red highest: [255, 128, 0] gives 16711680 + 32768 + 0 =
    // 16744448. A missing colour is white, 16777215, and has to be caught before getInts, whose
    // zeros would make it black. The range check keeps a component out of its neighbour's bits: a
    // green of 256 would otherwise set the lowest bit of red.
    int getColor(const std::string& key) const
    {
        if (!find(key))
            return kByteMax << kRedShift | kByteMax << kGreenShift | kByteMax;
        const std::vector<int> c = getInts(key, kColorComponents);
        for (int v : c)
            if (v < 0 || v > kByteMax)
                fail(key, "colour components must be 0 to 255");
        return c[0] << kRedShift | c[1] << kGreenShift | c[2];
    }
    const json& getArray(const std::string& key) const
    {
        // Static because a reference is returned; a local array would be gone before the caller
        // could loop over it. getObject does the same.
        static const json kEmpty = json::array();
        const json* v = find(key);
        if (!v)
            return kEmpty;
        if (!v->is_array())
            fail(key, "must be an array");
        return *v;
    }
    const json& getObject(const std::string& key) const
    {
        static const json kEmpty = json::object();
        const json* v = find(key);
        if (!v)
            return kEmpty;
        if (!v->is_object())
            fail(key, "must be an object");
        return *v;
    }

private:
    // A reference, not a copy, so the JSON must outlive the Record. The walks keep to this by
    // pointing into the sources they were given or into the static empty values.
    const json& m_j;
    std::string m_where;
};

// Gives the place of a list item for error texts, such as danmakus[2 "ring"]. It runs before the
// Record constructor has checked the item, so it tests for an object itself: a bare number at
// index 3 yields danmakus[3], and the constructor then reports it.
std::string itemWhere(const std::string& base, const json& item, size_t index)
{
    std::string name;
    if (item.is_object() && item.contains("name") && item["name"].is_string())
        name = item["name"].get<std::string>();
    return base + "[" + std::to_string(index) + (name.empty() ? "" : " \"" + name + "\"") + "]";
}

// The pair count goes first, then key and value in turn. nlohmann::json keeps object keys sorted,
// so the pairs come out in key order whatever their order in the source.
void writeProperties(BinaryWriter& w, const Record& r)
{
    const json& props = r.getObject("property");
    w.writeInt(int(props.size()));
    for (auto it = props.begin(); it != props.end(); ++it) {
        if (!it.value().is_string())
            r.fail("property." + it.key(), "property values must be strings");
        w.writeString(it.key());
        w.writeString(it.value().get<std::string>());
    }
}

void writeHeader(BinaryWriter& w, const char* magic, int randomCode)
{
    w.writeString(magic);
    w.writeInt(TalvorLoader::kToolsCode);
    w.writeInt(randomCode);
}

void writeModel(BinaryWriter& w, const Record& r)
{
    w.writeString(r.getString("name"));
    w.writeString(r.getString("desc"));
    w.writeString(r.getString("textureName"));
    w.writeFloat(r.getFloat("textureBaseAngle"));
    w.writeInt(r.getInt("tag"));
    w.writeInt(r.getColor("textureColor"));
    writeProperties(w, r);
    const json& points = r.getArray("shootPoints");
    w.writeInt(int(points.size()));
    // Each point is exactly two ints and has no count of its own, so a point with three numbers is
    // refused instead of shifting what follows. The rects below work the same way with four.
    for (size_t i = 0; i < points.size(); ++i)
        for (int v : intsOf(points[i], 2, r.where("shootPoints") + "[" + std::to_string(i) + "]"))
            w.writeInt(v);
    const json& rects = r.getArray("collideRects");
    w.writeInt(int(rects.size()));
    for (size_t i = 0; i < rects.size(); ++i)
        for (int v : intsOf(rects[i], 4, r.where("collideRects") + "[" + std::to_string(i) + "]"))
            w.writeInt(v);
}

// The value record: id, then the float for -1 or a (dropped) name otherwise.
void writeValue(BinaryWriter& w, const Record& r, const std::string& typeKey, const std::string& valueKey,
                const std::string& nameKey)
{
    // The id decides which of the two keys is read, and the other is ignored. A missing id is 0,
    // not -1, so a source that gives a number must give the type -1 as well; without it an empty
    // name is written and the number has no effect.
    const int id = r.getInt(typeKey);
    w.writeInt(id);
    if (id == TalvorLoader::kValueLiteral)
        w.writeFloat(r.getFloat(valueKey));
    else
        w.writeString(r.getString(nameKey));
}

// Serves both event lists of a bullet model. Each level takes its place text from where() of its
// owner, so an error spells out the whole path, ending for example in
// emitterEvents[0].commands[1].duration. A command's duration and times are 1 when absent, not 0.
void writeEventList(BinaryWriter& w, const Record& owner, const std::string& key)
{
    const json& events = owner.getArray(key);
    w.writeInt(int(events.size()));
    for (size_t i = 0; i < events.size(); ++i) {
        const Record e(events[i], itemWhere(owner.where(key), events[i], i));
        w.writeFloat(e.getFloat("durationConditionValue"));
        w.writeInt(e.getInt("durationConditionOperator"));
        w.writeBool(e.getBool("loop"));
        w.writeFloat(e.getFloat("loopIncrement"));
        w.writeInt(e.getInt("conditionDataType"));
        w.writeInt(e.getInt("conditionOperator"));
        writeValue(w, e, "conditionValueType", "conditionValue", "conditionValueName");
        const json& commands = e.getArray("commands");
        w.writeInt(int(commands.size()));
        for (size_t c = 0; c < commands.size(); ++c) {
            const Record cmd(commands[c], itemWhere(e.where("commands"), commands[c], c));
            w.writeInt(cmd.getInt("dataType"));
            w.writeInt(cmd.getInt("operator"));
            writeValue(w, cmd, "valueType", "value", "valueName");
            w.writeFloat(cmd.getFloat("duration", kDefaultCommandDuration));
            w.writeInt(cmd.getInt("methodType"));
            w.writeInt(cmd.getInt("times", 1));
        }
    }
}

// Fixed fields come first and the two event lists of varying length last. Speeds, radius and
// acceleration go through getInt, so a bulletSpeed of 1.5 is an error, while angles and durations
// may have fractions.
void writeBulletModel(BinaryWriter& w, const Record& r)
{
    w.writeString(r.getString("name"));
    w.writeString(r.getString("desc"));
    w.writeFloat(r.getFloat("startTime"));
    w.writeFloat(r.getFloat("keepDuration"));
    w.writeBool(r.getBool("dontUse"));
    for (int v : r.getInts("position", 2))
        w.writeInt(v);
    w.writeInt(r.getInt("emitXType"));
    w.writeInt(r.getInt("emitYType"));
    w.writeFloat(r.getFloat("emitterDirection"));
    w.writeInt(r.getInt("emitterDirectionType"));
    w.writeFloat(r.getFloat("emitterRange"));
    w.writeFloat(r.getFloat("emitterInterval"));
    w.writeInt(r.getInt("emitterRadius"));
    w.writeInt(r.getInt("emitterStripCount"));
    w.writeString(r.getString("bulletTextureName"));
    w.writeFloat(r.getFloat("bulletTextureBaseAngle"));
    w.writeFloat(r.getFloat("bulletLifeDuration", kDefaultLife));
    w.writeInt(r.getInt("bulletSpeed"));
    w.writeFloat(r.getFloat("bulletFaceDirection"));
    w.writeInt(r.getInt("bulletFaceDirectionType"));
    w.writeInt(r.getInt("bulletAcceleration"));
    w.writeFloat(r.getFloat("bulletAccelerationDirection"));
    w.writeInt(r.getInt("bulletAccelerationDirectionType"));
    w.writeInt(r.getColor("bulletColor"));
    w.writeInt(r.getInt("bulletOpacity", kDefaultOpacity));
    w.writeFloat(r.getFloat("bulletScale", 1.0f));
    w.writeFloat(r.getFloat("bulletAngular"));
    w.writeFloat(r.getFloat("bulletAngularAcceleration"));
    // The order of these names is the order of the bytes in the file, so the list must not be
    // sorted or regrouped.
    for (const char* key : {"bulletBlending", "bulletAppearEffect", "bulletDisappearEffect", "bulletTailing",
                            "bulletExplodeMoney", "bulletFaceToSpeed", "bulletOutScreenToDie"})
        w.writeBool(r.getBool(key));
    writeEventList(w, r, "emitterEvents");
    writeEventList(w, r, "bulletEvents");
}

void writeTraceNode(BinaryWriter& w, const Record& r)
{
    for (int v : r.getInts("offset", 2))
        w.writeInt(v);
    // Flags take one byte each and the type codes below four, 5 + 16 = 21 bytes in all; a key
    // moved from one loop to the other would change the length of every node.
    for (const char* key : {"attackMark", "godMark", "smoothStart", "smoothEnd", "keyMark"})
        w.writeBool(r.getBool(key));
    for (const char* key : {"delayType", "directionType", "fadeType", "scaleType"})
        w.writeInt(r.getInt(key));
    w.writeFloat(r.getFloat("specialDelay"));
    w.writeString(r.getString("specialDanmakuName"));
    w.writeFloat(r.getFloat("attackDelay"));
}

// The two moduli belong to the whole set and sit between the group count and the first group.
// Traces and nodes nest below, each list directly after its own count.
void writeTraceGroups(BinaryWriter& w, const Record& r)
{
    const json& groups = r.getArray("groups");
    w.writeInt(int(groups.size()));
    w.writeInt(r.getInt("widthModulus"));
    w.writeInt(r.getInt("heightModulus"));
    for (size_t g = 0; g < groups.size(); ++g) {
        const Record group(groups[g], itemWhere(r.where("groups"), groups[g], g));
        w.writeString(group.getString("name"));
        const json& traces = group.getArray("traces");
        w.writeInt(int(traces.size()));
        for (size_t t = 0; t < traces.size(); ++t) {
            const Record trace(traces[t], itemWhere(group.where("traces"), traces[t], t));
            w.writeString(trace.getString("name"));
            for (int v : trace.getInts("start", 2))
                w.writeInt(v);
            const json& nodes = trace.getArray("nodes");
            w.writeInt(int(nodes.size()));
            for (size_t n = 0; n < nodes.size(); ++n)
                writeTraceNode(w, Record(nodes[n], itemWhere(trace.where("nodes"), nodes[n], n)));
        }
    }
}

// A missing operand is read as an empty object, so it goes out as two zero ints and a zero float:
// the same 12 bytes as one that is given.
void writeOperand(BinaryWriter& w, const Record& owner, const std::string& key)
{
    const Record op(owner.getObject(key), owner.where(key));
    w.writeInt(op.getInt("dataType"));
    w.writeInt(op.getInt("valueType"));
    w.writeFloat(op.getFloat("value"));
}

// The type picks which fields follow, so records differ in length: a move carries two operands, 24
// bytes, and a trace two strings. Keys that belong to another type are ignored.
void writeAirframeCommand(BinaryWriter& w, const Record& r)
{
    const int type = r.getInt("commandType");
    w.writeInt(type);
    if (type < 0 || type >= AirframeEventCommand::kTypeCount)
        return; // a deliberately broken command: only its type is written
    w.writeFloat(r.getFloat("duration"));
    w.writeBool(r.getBool("relative"));
    switch (type) {
    case AirframeEventCommand::kMove:
        writeOperand(w, r, "operandX");
        writeOperand(w, r, "operandY");
        return;
    case AirframeEventCommand::kTrace:
        w.writeString(r.getString("traceGroupName"));
        w.writeString(r.getString("traceName"));
        return;
    case AirframeEventCommand::kShoot: w.writeString(r.getString("bulletName")); return;
    case AirframeEventCommand::kCustom: w.writeString(r.getString("custom")); return;
    // Every other type in range carries a single operand. A new type with different fields needs
    // its own case, or it will be written in this form.
    default: writeOperand(w, r, "operand"); return;
    }
}

void writeAirframeEvent(BinaryWriter& w, const Record& r)
{
    w.writeString(r.getString("name"));
    w.writeBool(r.getBool("dontUsed"));
    w.writeBool(r.getBool("repeat"));
    w.writeFloat(r.getFloat("cycleIncrement"));
    w.writeFloat(r.getFloat("cycleDuration"));
    const json& conditions = r.getArray("conditions");
    const json& commands = r.getArray("commands");
    // Both counts go out ahead of both lists, so the command count stands before the conditions
    // and not next to the commands.
    w.writeInt(int(conditions.size()));
    w.writeInt(int(commands.size()));
    for (size_t i = 0; i < conditions.size(); ++i) {
        const Record c(conditions[i], itemWhere(r.where("conditions"), conditions[i], i));
        w.writeInt(c.getInt("dataType"));
        w.writeInt(c.getInt("operatorType"));
        w.writeInt(c.getInt("valueType"));
        w.writeFloat(c.getFloat("specialValue"));
    }
    for (size_t i = 0; i < commands.size(); ++i)
        writeAirframeCommand(w, Record(commands[i], itemWhere(r.where("commands"), commands[i], i)));
}

// compileLevel has already written the object's type, so this starts at the name. When absent, HP
// is 100, opacity 255 and both scales 1; the other numbers fall back to 0.
void writeAirframeData(BinaryWriter& w, const Record& r)
{
    w.writeString(r.getString("name"));
    w.writeString(r.getString("desc"));
    w.writeInt(r.getInt("tag"));
    w.writeString(r.getString("modelName"));
    for (int v : r.getInts("position", 2))
        w.writeInt(v);
    w.writeInt(r.getInt("zOrder"));
    w.writeFloat(r.getFloat("rotate"));
    w.writeBool(r.getBool("linked"));
    w.writeString(r.getString("aiName"));
    w.writeString(r.getString("bulletName"));
    w.writeInt(r.getInt("HP", kDefaultHP));
    w.writeBool(r.getBool("dontUsed"));
    w.writeFloat(r.getFloat("scaleX", 1.0f));
    w.writeFloat(r.getFloat("scaleY", 1.0f));
    w.writeInt(r.getInt("opacity", kDefaultOpacity));
    w.writeFloat(r.getFloat("speed"));
    w.writeString(r.getString("traceGroupName"));
    w.writeString(r.getString("traceName"));
    w.writeBool(r.getBool("runTraceWithRelative"));
    w.writeFloat(r.getFloat("activateDelay"));
    const json& events = r.getArray("events");
    w.writeInt(int(events.size()));
    for (size_t i = 0; i < events.size(); ++i)
        writeAirframeEvent(w, Record(events[i], itemWhere(r.where("events"), events[i], i)));
    writeProperties(w, r);
}

void writeGroupData(BinaryWriter& w, const Record& r)
{
    w.writeString(r.getString("name"));
    w.writeString(r.getString("desc"));
    w.writeInt(r.getInt("tag"));
    for (int v : r.getInts("position", 2))
        w.writeInt(v);
    w.writeInt(r.getInt("zOrder"));
    w.writeBool(r.getBool("dontUse"));
    w.writeInt(r.getInt("keepType"));
    w.writeFloat(r.getFloat("keepDuration"));
    const json& links = r.getArray("links");
    w.writeInt(int(links.size()));
    for (const json& link : links) {
        // Checked here and not with intsOf, because a group may have any number of links. The
        // error names the list but not the item.
        const auto value = link.is_number_integer() ? intOf(link) : std::nullopt;
        if (!value)
            r.fail("links", "links must be integers");
        w.writeInt(*value);
    }
    writeProperties(w, r);
}

// Runs one walk and reports how it went, with an empty string for success. json::exception is not
// a runtime_error and needs its own catch. A failed write does not stop the walk: the writer
// remembers it and is asked only at the end. After an error, the bytes written so far stay in the
// file.
template <class Fn>
std::string guarded(BinaryWriter& w, Fn&& fn)
{
    try {
        fn();
    } catch (const SchemaError& e) {
        return e.what();
    } catch (const json::exception& e) {
        return e.what();
    }
    return w.ok() ? std::string() : std::string("write error");
}

} // namespace

// Each of the three sources must be a JSON object, though it may be an empty one: {} for the
// models gives a count of 0, while a default-made json is null and fails in the Record
// constructor.
std::string compileProject(const ProjectSources& sources, FILE* out)
{
    BinaryWriter w(out);
    return guarded(w, [&] {
        writeHeader(w, TalvorLoader::kProjectMagic, sources.randomCode);
        const Record models(sources.models, "models");
        const json& modelList = models.getArray("models");
        w.writeInt(int(modelList.size()));
        for (size_t i = 0; i < modelList.size(); ++i)
            writeModel(w, Record(modelList[i], itemWhere("models", modelList[i], i)));
        const Record patterns(sources.patterns, "patterns");
        const json& danmakus = patterns.getArray("danmakus");
        w.writeInt(int(danmakus.size()));
        for (size_t i = 0; i < danmakus.size(); ++i) {
            const Record d(danmakus[i], itemWhere("danmakus", danmakus[i], i));
            w.writeString(d.getString("name"));
            const json& bulletModels = d.getArray("bulletModels");
            w.writeInt(int(bulletModels.size()));
            for (size_t m = 0; m < bulletModels.size(); ++m)
                writeBulletModel(w, Record(bulletModels[m], itemWhere(d.where("bulletModels"), bulletModels[m], m)));
        }
        writeTraceGroups(w, Record(sources.traces, "traceGroups"));
    });
}

std::string compileLevel(const nlohmann::json& level, FILE* out)
{
    BinaryWriter w(out);
    return guarded(w, [&] {
        const Record r(level, "level");
        // The random code comes from the JSON here, not from a separate argument as for a project.
        // It is read before the header goes out, so a level that is no object or has a bad code
        // fails with nothing written.
        writeHeader(w, TalvorLoader::kLevelMagic, r.getInt("randomCode"));
        w.writeString(r.getString("name"));
        w.writeString(r.getString("backgroundTextureName"));
        w.writeInt(r.getInt("width"));
        w.writeInt(r.getInt("height"));
        w.writeInt(r.getInt("backgroundScrollSpeed"));
        w.writeInt(r.getInt("cameraSpeed"));
        const json& objects = r.getArray("objects");
        w.writeInt(int(objects.size()));
        for (size_t i = 0; i < objects.size(); ++i) {
            const Record o(objects[i], itemWhere("objects", objects[i], i));
            const int type = o.getInt("type");
            // Written before it is tested: an object of any other type leaves just this int in the
            // file and is still part of the count above.
            w.writeInt(type);
            if (type == TalvorLoader::kObjectAirframe)
                writeAirframeData(w, o);
            else if (type == TalvorLoader::kObjectGroup)
                writeGroupData(w, o);
        }
    });
}

} // namespace talvor
