// Sources compiled with the writer and read back with the game's loader give
// back their values; the talvor binary's exit statuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <unistd.h>

#include "TalvorLoader.hpp"
#include "support/FormatsSupport.hpp"
#include "tools/talvor/core/Compile.hpp"
#include "tools/talvor/core/Dump.hpp"

using nlohmann::json;

namespace {

// The fixture content the tools are tested on (not the shipped project).
const std::string kEditor = std::string(VEXARIS_SOURCE_DIR) + "/tests/fixtures/editor/";

// A file that cannot be opened leaves the parser with no input; it throws, and the test that asked
// for the file fails.
json readJson(const std::string& path)
{
    std::ifstream in(path);
    return json::parse(in);
}

// Runs a writer against a stream in memory and returns the bytes it wrote. The writer reports by
// its return value, where an empty string means success; an error is recorded here but the bytes
// written so far are still returned.
std::vector<uint8_t> compile(const std::function<std::string(FILE*)>& write)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    EXPECT_EQ(write(f), "");
    // The buffer and size of open_memstream are only brought up to date by a flush or close, so
    // the copy has to come after this line. The buffer then belongs to the caller, hence the free.
    std::fclose(f);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// The three project documents, loaded afresh for each test; the levels are read separately by the
// test that needs them.
talvor::ProjectSources fixtureSources()
{
    talvor::ProjectSources s;
    s.models = readJson(kEditor + "models.json");
    s.patterns = readJson(kEditor + "patterns.json");
    s.traces = readJson(kEditor + "traces.json");
    return s;
}

// Every key of `source` (recursively) is in `dumped` with an equal value,
// except the keys the file drops on purpose.
void expectSubset(const json& source, const json& dumped, const std::string& where)
{
    // Matched by key name at any depth, so a key with one of these names is skipped wherever it
    // stands in the source.
    static const std::set<std::string> kDropped = {"conditionValueName", "valueName", "randomCode"};
    if (source.is_object()) {
        ASSERT_TRUE(dumped.is_object()) << where;
        for (auto it = source.begin(); it != source.end(); ++it) {
            if (kDropped.count(it.key()))
                continue;
            // The check runs one way: the dump may hold more keys than the source, for instance
            // defaults the source leaves out. A failed ASSERT leaves only this call, so the caller
            // goes on with the sibling keys.
            ASSERT_TRUE(dumped.contains(it.key())) << where << "." << it.key();
            expectSubset(it.value(), dumped[it.key()], where + "." + it.key());
        }
    } else if (source.is_array()) {
        ASSERT_TRUE(dumped.is_array()) << where;
        // Arrays are stricter than objects: an extra element fails, and elements are matched by
        // position.
        ASSERT_EQ(source.size(), dumped.size()) << where;
        for (size_t i = 0; i < source.size(); ++i)
            expectSubset(source[i], dumped[i], where + "[" + std::to_string(i) + "]");
    } else if (source.is_number()) {
        // JSON numbers such as 0.1 are parsed as doubles, so both sides are narrowed to float and
        // compared within a few units in the last place. An exact comparison would fail on values
        // that have passed through a float.
        EXPECT_FLOAT_EQ(source.get<float>(), dumped.get<float>()) << where;
    } else {
        EXPECT_EQ(source, dumped) << where;
    }
}

} // namespace

class RoundTripTest : public vxtest::FormatsTest {};

// The sources go through compileProject to bytes, through readProject into the registries, and
// from there through registriesToJson back to JSON. The dump takes no argument: it shows what the
// loader left in shared state.
TEST_F(RoundTripTest, ProjectSourcesComeBackFromTheBinary)
{
    const talvor::ProjectSources sources = fixtureSources();
    const std::vector<uint8_t> bytes = compile([&](FILE* f) { return talvor::compileProject(sources, f); });
    vxtest::MemFile f(bytes);
    TalvorLoader::create()->readProject(f, {480, 800});
    // Equal values alone would not show a writer and loader that disagree about the end of the
    // data; the read position does.
    EXPECT_EQ(f.position(), long(bytes.size())) << "the loader read exactly what the writer wrote";
    const json dumped = talvor::registriesToJson();

    expectSubset(sources.models["models"], dumped["models"], "models");
    expectSubset(sources.patterns["danmakus"], dumped["danmakus"], "danmakus");

    // Traces: the source has editor points, the dump window points (480 x 800, y up).
    const json& traceSource = sources.traces;
    EXPECT_EQ(dumped["traceGroups"]["widthModulus"], traceSource["widthModulus"]);
    for (const json& group : traceSource["groups"]) {
        // The source lists groups and traces as arrays, the dump keys them by name, so each is
        // looked up by its name and not by its index.
        const json& g = dumped["traceGroups"]["groups"][group["name"].get<std::string>()];
        ASSERT_EQ(g["traces"].size(), group["traces"].size());
        for (const json& trace : group["traces"]) {
            const json& t = g["traces"][trace["name"].get<std::string>()];
            const float x = trace["start"][0].get<float>(), y = trace["start"][1].get<float>();
            EXPECT_FLOAT_EQ(t["position"][0].get<float>(), x);
            // Start points are absolute, so y is mirrored within the window height given to
            // readProject: a source y of 100 becomes 700. A different height there would need a
            // different number here.
            EXPECT_FLOAT_EQ(t["position"][1].get<float>(), 800 - y);
            ASSERT_EQ(t["nodes"].size(), trace["nodes"].size());
            for (size_t n = 0; n < trace["nodes"].size(); ++n) {
                // A copy, because the offset is erased further down. It is compared by hand as it
                // comes back under the name position with y changed; the remaining keys must match
                // as they are.
                json node = trace["nodes"][n];
                const json& d = t["nodes"][n];
                EXPECT_FLOAT_EQ(d["position"][0].get<float>(), node["offset"][0].get<float>());
                // Offsets are displacements, so only the sign of y turns; the window height plays
                // no part, and an offset of 30 becomes -30.
                EXPECT_FLOAT_EQ(d["position"][1].get<float>(), -node["offset"][1].get<float>());
                node.erase("offset");
                expectSubset(node, d, "node");
            }
        }
    }
}

// The project is loaded before the levels because placements refer to its models, which the
// modelID check below relies on.
TEST_F(RoundTripTest, LevelSourcesComeBackFromTheBinary)
{
    const talvor::ProjectSources sources = fixtureSources();
    const std::vector<uint8_t> project = compile([&](FILE* f) { return talvor::compileProject(sources, f); });
    vxtest::MemFile pf(project);
    TalvorLoader::create()->readProject(pf, {480, 800});

    for (const char* name : {"level01", "level02"}) {
        // Not const: the event names are erased from it, but only after compileLevel has seen the
        // complete source.
        json source = readJson(kEditor + "levels/" + name + ".json");
        const std::vector<uint8_t> bytes = compile([&](FILE* f) { return talvor::compileLevel(source, f); });
        vxtest::MemFile f(bytes);
        vx::RefPtr<TalvorLevel> level = TalvorLoader::create()->readLevel(f);
        EXPECT_EQ(f.position(), long(bytes.size())) << name;
        const json dumped = talvor::levelToJson(*level);
        for (json& object : source["objects"])
            if (object.contains("events"))
                for (json& event : object["events"])
                    event.erase("name"); // event names are read and dropped
        expectSubset(source, dumped, name);
        bool stageOver = false;
        for (const json& object : dumped["objects"]) {
            // Type 0 objects are the placements that name a model; a negative modelID would mean
            // the name was not found.
            if (object["type"] == 0) {
                EXPECT_GE(object["modelID"].get<int>(), 0) << "every placement's model exists";
            }
            // The type is tested first, so the property lookup happens on type 1 objects only. A
            // missing stageover key counts as an empty string, and one object with "1" is enough
            // for the level.
            stageOver = stageOver || (object["type"] == 1 && object["property"].value("stageover", "") == "1");
        }
        EXPECT_TRUE(stageOver) << name;
        // A lower bound on the content, since an empty object list would pass the loops above
        // without comparing anything.
        EXPECT_GE(dumped["objects"].size(), 24u) << name;
    }
}

// Errors locate the value by path: objects[0 "a"].HP when the object has a name,
// objects[0].position when it has none, and level.width for a field of the level itself.
TEST_F(RoundTripTest, SchemaErrorsNameTheRecordAndField)
{
    // The nested braces matter: the JSON library turns a list of pairs that each start with a
    // string into an object, and other lists into arrays. 4294967296 is 2 to the 32nd, one past
    // what 32 bits hold, and 1e39 exceeds the largest float, about 3.4e38.
    const struct {
        json level;
        std::string error;
    } cases[] = {
        {{{"objects", {{{"type", 0}, {"name", "a"}, {"HP", "lots"}}}}},
         "objects[0 \"a\"].HP: must be an integer from -2147483648 to 2147483647"},
        {{{"objects", {{{"type", 1}, {"position", {1}}}}}}, "objects[0].position: must be an array of 2 integers"},
        {{{"objects", {{{"type", 1}, {"property", {{"stageover", 1}}}}}}},
         "objects[0].property.stageover: property values must be strings"},
        {{{"width", 1.5}}, "level.width: must be an integer from -2147483648 to 2147483647"},
        // Numbers an int or a float cannot hold are refused, not converted.
        {{{"backgroundScrollSpeed", 6e13}},
         "level.backgroundScrollSpeed: must be an integer from -2147483648 to 2147483647"},
        {{{"width", 4294967296LL}}, "level.width: must be an integer from -2147483648 to 2147483647"},
        {{{"objects", {{{"type", 0}, {"speed", 1e39}}}}}, "objects[0].speed: must be a number a float can hold"},
        {{{"objects", {{{"type", 1}, {"links", {4294967296LL}}}}}}, "objects[0].links: links must be integers"},
    };
    for (const auto& c : cases) {
        char* buffer = nullptr;
        size_t size = 0;
        // The writer needs a stream even when it is expected to refuse the level. Only the message
        // is compared; whatever reached the buffer is thrown away.
        FILE* f = open_memstream(&buffer, &size);
        EXPECT_EQ(talvor::compileLevel(c.level, f), c.error);
        std::fclose(f);
        std::free(buffer);
    }
}

TEST(TalvorCommandTest, ExitStatuses)
{
    namespace fs = std::filesystem;
    const std::string talvor = std::string(VEXARIS_BINARY_DIR) + "/bin/talvor";
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path out = fs::temp_directory_path() / ("vx-talvor-" + std::to_string(::getpid()));
    const auto run = [&](const std::string& args) {
        // std::system returns a wait status, not the exit code, so it has to be unpacked. A
        // command ended by a signal gives -1, which matches none of the expected statuses.
        const int status = std::system((talvor + " " + args + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("--help"), 0);
    EXPECT_EQ(run("dump --help"), 0);
    EXPECT_EQ(run("build --help"), 0);
    // No command, an unknown command and unreadable input share status 2, while asking for help
    // counts as success.
    EXPECT_EQ(run(""), 2);
    EXPECT_EQ(run("frobnicate"), 2);
    EXPECT_EQ(run("dump /no/such/file"), 2);
    EXPECT_EQ(run("dump " + std::string(VEXARIS_SOURCE_DIR) + "/content/editor/models.json"), 2) << "bad magic";
    EXPECT_EQ(run("build /no/such/dir " + out.string()), 2);
    // An ASSERT, because the dumps that follow read the files this build writes and would fail for
    // no reason of their own.
    ASSERT_EQ(run("build " + kEditor + " " + out.string()), 0);
    EXPECT_EQ(run("dump " + (out / "stage" / "helo.pi").string() + " --window 720x1280"), 0);
    EXPECT_EQ(
        run("dump " + (out / "stage" / "level01.lvl").string() + " --project " + (out / "stage" / "helo.pi").string()),
        0);
    EXPECT_EQ(run("dump " + (out / "stage" / "helo.pi").string() + " --window wide"), 2);
    fs::remove_all(out);
}
