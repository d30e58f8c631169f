/*
 * Looks up each name the editor sources refer to and reports the ones that resolve to nothing, as
 * lines of text. Both entry points first turn the sources into sets of defined names;
 * projectReferences then walks models, patterns and trace nodes itself, while levelReferences
 * hands one level to a LevelCheck. Picture checks also need the PictureSets read beforehand from
 * an output tree, and are skipped for whatever that tree lacked. Missing or wrongly typed strings
 * and arrays in the JSON read as empty, so they don't stop the walk.
 */
#include "tools/talvor/core/References.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/plist/PropertyList.hpp"

namespace talvor {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Values of an object's "type" field. Objects of other types get no checks but still count as link
// targets.
constexpr int kPlacement = 0;
constexpr int kGroup = 1;
// Values of a command's "commandType", a separate numbering from the object types above, so 1
// means something else here than in kGroup.
constexpr int kCommandTrace = 1;
constexpr int kCommandShoot = 5;
constexpr const char* kEnemySheet = "plane/enemy_plane.plist";
constexpr const char* kBulletSheet = "bullet/bullet.plist";

// A missing key and a value that isn't a string both come back as "", so callers can't tell them
// from a name left blank.
std::string text(const json& record, const char* key)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

// Returns a reference into the record, so the record must outlive its use. The fallback is static
// so that the reference stays valid after the return.
const json& list(const json& record, const char* key)
{
    static const json kEmpty = json::array();
    const auto it = record.find(key);
    return it != record.end() && it->is_array() ? *it : kEmpty;
}

std::string quoted(const std::string& name) { return "'" + name + "'"; }

// The names each source defines.
struct Names {
    std::set<std::string> models;
    std::set<std::string> patterns;
    std::map<std::string, std::set<std::string>> traces; // group -> traces
};

// Entries without a name are stored as "", and duplicate names collapse into one.
Names namesOf(const ProjectSources& s)
{
    Names n;
    for (const json& m : list(s.models, "models"))
        n.models.insert(text(m, "name"));
    for (const json& d : list(s.patterns, "danmakus"))
        n.patterns.insert(text(d, "name"));
    for (const json& g : list(s.traces, "groups")) {
        // operator[] creates the group even when it has no traces, so a reference into it is
        // reported as a missing trace, not a missing group. Two groups of the same name are
        // merged.
        auto& traces = n.traces[text(g, "name")];
        for (const json& t : list(g, "traces"))
            traces.insert(text(t, "name"));
    }
    return n;
}

// Gives nullopt when the sheet can't be opened, doesn't parse or has no "frames" dictionary, which
// turns the check off. An empty "frames" dictionary instead gives an empty set, against which
// every picture is reported.
std::optional<std::set<std::string>> sheetFrames(const fs::path& sheet)
{
    std::ifstream in(sheet, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const vx::PlistResult parsed = vx::parsePlist(data.data(), data.size(), sheet.string());
    const vx::PlistValue* frames = parsed.value ? parsed.value->find("frames") : nullptr;
    if (!frames || !frames->isDict())
        return std::nullopt;
    std::set<std::string> names;
    for (const auto& [name, frame] : frames->asDict())
        names.insert(name);
    return names;
}

// Checks one level. It keeps references to the names, level and pictures, so all three must
// outlive it; levelReferences uses it as a temporary while they are alive.
class LevelCheck {
public:
    LevelCheck(const Names& names, const json& level, std::string file, const PictureSets& pictures)
        : m_names(names), m_level(level), m_file(std::move(file)), m_pictures(pictures)
    {}

    // Meant for one call per instance, since the collected problems are moved out at the end.
    std::vector<std::string> run()
    {
        checkBackground();
        const json& objects = list(m_level, "objects");
        for (size_t i = 0; i < objects.size(); ++i) {
            const json& o = objects[i];
            // A missing type becomes -1 and matches neither branch. An entry that isn't an object,
            // or a type that isn't a number, makes value() throw.
            const int type = o.value("type", -1);
            const std::string where =
                (type == kGroup ? "group " : "object ") + std::to_string(i) + " " + quoted(text(o, "name"));
            if (type == kPlacement)
                checkPlacement(where, o);
            else if (type == kGroup)
                checkLinks(where, o, objects.size());
        }
        // A member isn't moved implicitly on return, so without std::move the vector would be
        // copied.
        return std::move(m_problems);
    }

private:
    void problem(const std::string& where, const std::string& what)
    {
        m_problems.push_back(m_file + ": " + where + ": " + what);
    }

    void checkBackground()
    {
        // Blank means the level names no background, and an empty root means there is no complete
        // tree to look in.
        const std::string background = text(m_level, "backgroundTextureName");
        if (background.empty() || m_pictures.root.empty())
            return;
        // With an error code, exists() doesn't throw on a file system error; it returns false and
        // the picture is reported as absent.
        std::error_code ec;
        if (!fs::exists(fs::path(m_pictures.root) / background, ec))
            m_problems.push_back(m_file + ": background picture " + quoted(background) + " is not in the tree");
    }

    // An empty name means no pattern is set and is accepted. Shared by placements and shoot
    // commands.
    void checkPattern(const std::string& where, const std::string& pattern)
    {
        if (!pattern.empty() && !m_names.patterns.count(pattern))
            problem(where, "pattern " + quoted(pattern) + " is not in patterns.json");
    }

    void checkTrace(const std::string& where, const std::string& group, const std::string& trace)
    {
        // Only both names blank counts as no path. With just one of them set, the lookup goes
        // ahead, so a group with a blank trace is normally reported.
        if (group.empty() && trace.empty())
            return;
        const auto g = m_names.traces.find(group);
        if (g == m_names.traces.end())
            problem(where, "trace group " + quoted(group) + " is not in traces.json");
        else if (!g->second.count(trace))
            problem(where, "trace " + quoted(trace) + " is not in trace group " + quoted(group));
    }

    void checkPlacement(const std::string& where, const json& o)
    {
        // Unlike the pattern and the path, the model isn't optional: a blank name is looked up
        // like any other.
        if (!m_names.models.count(text(o, "modelName")))
            problem(where, "model " + quoted(text(o, "modelName")) + " is not in models.json");
        checkPattern(where, text(o, "bulletName"));
        checkTrace(where, text(o, "traceGroupName"), text(o, "traceName"));
        const json& events = list(o, "events");
        for (size_t e = 0; e < events.size(); ++e) {
            const json& commands = list(events[e], "commands");
            for (size_t c = 0; c < commands.size(); ++c) {
                // Extends the object's label with zero-based positions, for example "object 3
                // 'boss' event 0 command 2".
                const std::string at = where + " event " + std::to_string(e) + " command " + std::to_string(c);
                const int type = commands[c].value("commandType", -1);
                if (type == kCommandShoot)
                    checkPattern(at, text(commands[c], "bulletName"));
                else if (type == kCommandTrace)
                    checkTrace(at, text(commands[c], "traceGroupName"), text(commands[c], "traceName"));
            }
        }
    }

    // Links are zero-based indexes into the level's objects array, and count is its full length,
    // whatever the objects' types.
    void checkLinks(const std::string& where, const json& o, size_t count)
    {
        for (const json& link : list(o, "links")) {
            // A link that isn't an integer becomes -1 and so fails the range test below. With 7
            // objects, links 0 to 6 pass and 7 is reported.
            const long index = link.is_number_integer() ? link.get<long>() : -1;
            if (index < 0 || size_t(index) >= count)
                problem(where, "link " + link.dump() + " is no object of the level");
        }
    }

    const Names& m_names;
    const json& m_level;
    std::string m_file;
    const PictureSets& m_pictures;
    std::vector<std::string> m_problems;
};

} // namespace

PictureSets readPictureSets(const std::string& outputRoot)
{
    PictureSets p;
    p.enemyFrames = sheetFrames(fs::path(outputRoot) / kEnemySheet);
    p.bulletFrames = sheetFrames(fs::path(outputRoot) / kBulletSheet);
    // The root is set only when both sheets were read, so a tree with one of them still has that
    // sheet's pictures checked but no backgrounds.
    if (p.enemyFrames && p.bulletFrames)
        p.root = outputRoot;
    return p;
}

std::vector<std::string> projectReferences(const ProjectSources& sources, const PictureSets& pictures)
{
    const Names names = namesOf(sources);
    std::vector<std::string> problems;
    // This tests whether the sheet was read, not whether it has frames. Here a blank picture name
    // is reported too.
    if (pictures.enemyFrames)
        for (const json& m : list(sources.models, "models"))
            if (!pictures.enemyFrames->count(text(m, "textureName")))
                problems.push_back("models.json: model " + quoted(text(m, "name")) + ": picture " +
                                   quoted(text(m, "textureName")) + " is not in " + kEnemySheet);
    if (pictures.bulletFrames)
        for (const json& d : list(sources.patterns, "danmakus"))
            for (const json& b : list(d, "bulletModels"))
                if (!pictures.bulletFrames->count(text(b, "bulletTextureName")))
                    problems.push_back("patterns.json: pattern " + quoted(text(d, "name")) + " model " +
                                       quoted(text(b, "name")) + ": picture " + quoted(text(b, "bulletTextureName")) +
                                       " is not in " + kBulletSheet);
    // Needs no pictures, so it runs even when the output tree has no sheets. A node without a
    // pattern is fine.
    for (const json& g : list(sources.traces, "groups"))
        for (const json& t : list(g, "traces")) {
            const json& nodes = list(t, "nodes");
            for (size_t i = 0; i < nodes.size(); ++i) {
                const std::string pattern = text(nodes[i], "specialDanmakuName");
                if (!pattern.empty() && !names.patterns.count(pattern))
                    problems.push_back("traces.json: trace " + quoted(text(g, "name") + "/" + text(t, "name")) +
                                       " node " + std::to_string(i) + ": pattern " + quoted(pattern) +
                                       " is not in patterns.json");
            }
        }
    return problems;
}

std::vector<std::string> levelReferences(const ProjectSources& sources, const json& level, const std::string& file,
                                         const PictureSets& pictures)
{
    // The name sets are rebuilt from the sources on each call, so a caller checking many levels
    // repeats that work for each.
    const Names names = namesOf(sources);
    return LevelCheck(names, level, file, pictures).run();
}

} // namespace talvor
