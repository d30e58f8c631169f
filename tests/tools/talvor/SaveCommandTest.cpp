// talvor save and talvor lint, run as the built tool on copies of the
// assembled resource tree.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sys/stat.h>

#include "engine/platform/FileReplacement.hpp"
#include "support/RacingWriters.hpp"
#include "support/RecordsFixture.hpp"
#include "support/ToolRun.hpp"
#include "tools/talvor/core/Compile.hpp"

using namespace recordstest;

namespace {

using vxtest::ToolRun;

// Drives the built tool through its save, lint, build and dump commands and checks exit status,
// messages and the files left behind. Most content tests follow one path: copy the built tree or
// the editor sources into the scratch folder dir, break something there, run the tool and look for
// the line that names the damage. Status 2 stands for arguments or inputs the tool cannot work
// with, status 1 for problems found in the content, and 0 for success. Some tests call the compile
// functions directly, which lets broken sources reach lint although build refuses them.
std::string binaryDir() { return VEXARIS_BINARY_DIR; }

// Runs in one test share a single stderr file, which suits runs that follow one another. Builds
// that overlap need a file each, so the test with two builds calls vxtest::runTalvor itself.
ToolRun runTalvor(const std::string& arguments, const std::string& scratch)
{
    return vxtest::runTalvor(arguments, scratch + "/stderr.txt");
}

// Changes the first match and leaves later ones alone; text without a match comes back as it was.
// Callers that need the change to happen must check for it first, as editText does.
std::string replaceFirst(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Goes through raw bytes, so compiled files with zero bytes inside arrive whole and can be patched
// as a string.
std::string readText(const std::string& path)
{
    const std::vector<uint8_t> bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

void editText(const std::string& path, const std::string& from, const std::string& to)
{
    const std::string text = readText(path);
    // Without this check an edit that matches nothing would leave the file intact, and the test
    // would fail much later on a missing lint line. The ASSERT leaves just this function, but the
    // test is still marked as failed.
    ASSERT_NE(text.find(from), std::string::npos) << from << " in " << path;
    writeText(path, replaceFirst(text, from, to));
}

class ToolTest : public RecordsTest {
protected:
    // Gives a test its own tree to damage, so the built one stays intact for the others. Call it
    // once per test: fs::copy without an overwrite option fails on files that already exist.
    std::string copyTree()
    {
        const std::string tree = dir + "/tree";
        fs::copy(binaryDir() + "/resources", tree, fs::copy_options::recursive);
        return tree;
    }
};

} // namespace

TEST_F(ToolTest, SaveNewWritesTheGamesDefaultsAndShowReadsThem)
{
    const std::string file = dir + "/new_db";
    const ToolRun made = runTalvor("save new " + file + " --resources " + staticContentDir(), dir);
    ASSERT_EQ(made.status, 0) << made.err;
    // The game's own code writes its record here, and the tool's file must match it byte for byte.
    // A default changed on one side alone shows up at once.
    ASSERT_TRUE(PlayerDatas::shared()->saveRecord());
    EXPECT_EQ(readBytes(file), readBytes(recordPath()));

    // The second half needs values that differ from the defaults, so an edited record replaces the
    // file before it is shown.
    PlayerDatas edited;
    edited.init();
    edited.setItemCount(2, 7, true);
    // Level 44 is the last of 45, so the end of the per-level lists is read back too, where a
    // wrong count would show.
    edited.levelFailed(44, 1234);
    ASSERT_TRUE(edited.saveRecordToFile(file));
    const ToolRun shown = runTalvor("save show " + file, dir);
    ASSERT_EQ(shown.status, 0) << shown.err;
    // ordered_json keeps the keys as printed. Plain json sorts them by name, and the check of
    // their order below would then say nothing about the output.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(shown.out);
    std::vector<std::string> keys;
    for (const auto& item : j.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"moneyCount", "medalCount", "remainHp", "levelRecord", "chapterLocked",
                                              "levelLocked", "levelPassed", "levelPlayed", "airframeLevel",
                                              "weaponLevel", "levelMedalCount", "itemCount"}));
    EXPECT_EQ(j["moneyCount"], 60000);
    EXPECT_EQ(j["levelRecord"].size(), 45u);
    EXPECT_EQ(j["levelRecord"][44], 1234);
    EXPECT_EQ(j["levelPlayed"][44], true);
    EXPECT_EQ(j["chapterLocked"], nlohmann::ordered_json({false, true, true}));
    EXPECT_EQ(j["airframeLevel"], nlohmann::ordered_json({0, -1, -1}));
    EXPECT_EQ(j["itemCount"], nlohmann::ordered_json({0, 0, 7, 0}));
}

TEST_F(ToolTest, SaveNewSetsTheFieldsItIsGiven)
{
    const std::string file = dir + "/set_db";
    // Lists take a zero-based index after the dot: airframeLevel.2=1 sets the third entry and
    // turns {0, -1, -1} into {0, -1, 1}. Entries that are not named keep their defaults, even the
    // -1 between two set ones.
    const ToolRun made = runTalvor("save new " + file + " --resources " + staticContentDir() +
                                       " --set moneyCount=1234 --set medalCount=9 --set remainHp=3"
                                       " --set airframeLevel.2=1 --set weaponLevel.5=3 --set itemCount.0=4",
                                   dir);
    ASSERT_EQ(made.status, 0) << made.err;
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(runTalvor("save show " + file, dir).out);
    EXPECT_EQ(j["moneyCount"], 1234);
    EXPECT_EQ(j["medalCount"], 9);
    EXPECT_EQ(j["remainHp"], 3);
    EXPECT_EQ(j["airframeLevel"], nlohmann::ordered_json({0, -1, 1}));
    // Index 5 is the last of six weapons; the next test shows that 6 is refused.
    EXPECT_EQ(j["weaponLevel"], nlohmann::ordered_json({0, -1, -1, -1, -1, 3}));
    EXPECT_EQ(j["itemCount"], nlohmann::ordered_json({4, 0, 0, 0}));
}

TEST_F(ToolTest, SaveRefusesMissingFilesAndBadArguments)
{
    // Opening a FIFO for reading waits until a writer turns up, and none does here. A tool that
    // opened it would hang, not fail.
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    struct Case {
        std::string arguments;
        std::string message;
    };
    // Bounds are tried from outside: index 6 of six weapons, 2^31 for a field that ends at 2^31 -
    // 1, and 9 for a field from 1 to 5. The window width 4294967776 is 2^32 + 480, which would
    // pass as a plain 480 if it were cut to 32 bits.
    for (const Case& c : std::vector<Case>{
             {"save show " + dir + "/absent",
              "talvor save: cannot read " + dir + "/absent: No such file or directory\n"},
             {"save new " + dir + "/x --resources " + dir, "talvor save: cannot read stage.plist in " + dir + "\n"},
             {"save new " + dir + "/x", "talvor save: new takes FILE and --resources DIR (see talvor save --help)\n"},
             {"save rename", "talvor save: unknown action 'rename' (see talvor save --help)\n"},
             {"save new " + dir + "/x --resources " + staticContentDir() + " --set weaponLevel.6=0",
              "talvor save: --set weaponLevel.6: the index is not a whole number from 0 to 5\n"},
             {"save new " + dir + "/x --resources " + staticContentDir() + " --set money=5",
              "talvor save: --set 'money=5': no such field (see talvor save --help)\n"},
             // Numbers are range-checked, never wrapped: 2^31 used to write 0, 99999999999 1,215,752,191.
             {"save new " + dir + "/x --resources " + staticContentDir() + " --set moneyCount=2147483648",
              "talvor save: --set moneyCount: '2147483648' is not a whole number from 0 to 2147483647\n"},
             {"save new " + dir + "/x --resources " + staticContentDir() + " --set moneyCount=99999999999",
              "talvor save: --set moneyCount: '99999999999' is not a whole number from 0 to 2147483647\n"},
             {"save new " + dir + "/x --resources " + staticContentDir() + " --set remainHp=9",
              "talvor save: --set remainHp: '9' is not a whole number from 1 to 5\n"},
             {"save new " + dir + "/x --resources " + staticContentDir() + " --set itemCount.0=-1",
              "talvor save: --set itemCount.0: '-1' is not a whole number from 0 to 2147483647\n"},
             {"save new " + dir + "/x --resources " + staticContentDir() + " --set airframeLevel.1=1x",
              "talvor save: --set airframeLevel.1: '1x' is not a whole number from -1 to 3\n"},
             // Looked at before it is opened: these hung or read for ever.
             {"save show " + dir + "/fifo",
              "talvor save: cannot read " + dir + "/fifo: is a FIFO, not a regular file\n"},
             {"save show /dev/zero", "talvor save: cannot read /dev/zero: is a device, not a regular file\n"},
             {"dump " + dir + "/fifo",
              "talvor dump: " + dir + "/fifo: cannot be read: is a FIFO, not a regular file\n"},
             {"dump --window -5x800 x", "talvor dump: bad window size '-5x800' (expected WxH, e.g. 480x800)\n"},
             {"dump --window 4294967776x800 x",
              "talvor dump: bad window size '4294967776x800' (expected WxH, e.g. 480x800)\n"},
         }) {
        const ToolRun run = runTalvor(c.arguments, dir);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.err, c.message) << c.arguments;
    }
    // The refused "save new" cases that got as far as a file name all named x, so a file there
    // would mean that one of them wrote before it had checked its arguments.
    EXPECT_FALSE(fs::exists(dir + "/x"));
    EXPECT_EQ(runTalvor("save --help", dir).status, 0);
}

// This is also the ground the lint tests below stand on: a copied tree starts without findings, so
// what lint reports there comes from the test's own edits.
TEST_F(ToolTest, ShippedResourcesLintClean)
{
    const ToolRun run = runTalvor("lint " + binaryDir() + "/resources", dir);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "");
}

// A catalogue that breaks a rule stops the build before anything is written,
// naming the file, the stage or weapon and the field.
TEST_F(ToolTest, BuildRefusesCataloguesThatBreakTheirRules)
{
    const std::string statics = dir + "/static";
    fs::create_directories(statics);
    for (const char* file : {"stage.plist", "HeroDatas.plist"})
        fs::copy_file(std::string(VEXARIS_SOURCE_DIR) + "/content/static/" + file, statics + "/" + file);
    const std::string stages = readText(statics + "/stage.plist");
    const size_t key = stages.find("<key>score-2</key>");
    ASSERT_NE(key, std::string::npos);
    // Cuts from this key up to the next one, which takes the key and its value out together. The
    // search starts at key + 1 because it would otherwise find the same key again. The first
    // score-2 in the file belongs to stage 0.
    writeText(statics + "/stage.plist", stages.substr(0, key) + stages.substr(stages.find("<key>", key + 1)));
    // mw1's first level (its purchase) dearer than the next one.
    std::string prices = readText(statics + "/HeroDatas.plist");
    // The inner search finds mw1 and the outer one the first price after it, which is that of its
    // first level. If mw1 were absent, the inner npos would make the outer search return npos too,
    // and the ASSERT would catch it.
    const size_t price = prices.find("<key>price</key>", prices.find("<key>mw1</key>"));
    ASSERT_NE(price, std::string::npos);
    const size_t value = prices.find("<integer>", price) + std::string("<integer>").size();
    // Replaces just the digits between <integer> and the next '<', so the file stays well-formed
    // and the price is its sole damage.
    prices.replace(value, prices.find('<', value) - value, "999999");
    writeText(statics + "/HeroDatas.plist", prices);
    const std::string out = dir + "/out";

    const ToolRun built = runTalvor(
        "build " + std::string(VEXARIS_SOURCE_DIR) + "/content/editor " + out + " --catalogues " + statics, dir);
    EXPECT_EQ(built.status, 1);
    // Both catalogues are broken and both lines are looked for in the same run, so the build must
    // not stop at the first bad file.
    EXPECT_NE(
        built.err.find("talvor build: " + statics + "/stage.plist: stage 0 'chapter1-stage1-easy': no \"score-2\"\n"),
        std::string::npos)
        << built.err;
    // The complaint lands on level 1 although level 0 was edited, because a price is judged
    // against that of the level before it. Only the start of the line is fixed here.
    EXPECT_NE(built.err.find(statics + "/HeroDatas.plist: main-weapons mw1 level 1: \"price\""), std::string::npos)
        << built.err;
    EXPECT_FALSE(fs::exists(out + "/stage/helo.pi")) << "nothing is written";
}

// Content no stage reaches is reported: a model, a pattern and a path in the
// project that no catalogued level uses, and a level file the catalogue does
// not name (test fixtures belong with the tests, not in the shipped tree).
TEST_F(ToolTest, LintReportsWhatNoStageUses)
{
    const std::string tree = copyTree();
    const std::string editor = std::string(VEXARIS_SOURCE_DIR) + "/content/editor";
    talvor::ProjectSources sources;
    sources.models = nlohmann::json::parse(readText(editor + "/models.json"));
    sources.patterns = nlohmann::json::parse(readText(editor + "/patterns.json"));
    sources.traces = nlohmann::json::parse(readText(editor + "/traces.json"));
    // Spare entries are renamed copies of real ones, so they are valid in themselves and being
    // unused is the one thing lint can hold against them.
    nlohmann::json model = sources.models["models"][0];
    model["name"] = "spare_model";
    sources.models["models"].push_back(model);
    nlohmann::json pattern = sources.patterns["danmakus"][0];
    pattern["name"] = "spare_pattern";
    sources.patterns["danmakus"].push_back(pattern);
    // A reference into sources, so the push below changes the project that gets compiled; trace is
    // a copy and can be renamed without touching the original.
    nlohmann::json& paths = sources.traces["groups"][0];
    nlohmann::json trace = paths["traces"][0];
    trace["name"] = "spare_path";
    paths["traces"].push_back(trace);
    FILE* out = std::fopen((tree + "/stage/helo.pi").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    // compileProject returns an error text, and an empty one means success.
    EXPECT_EQ(talvor::compileProject(sources, out), "");
    // Closing flushes the buffered bytes. Lint runs as another process and would otherwise read an
    // incomplete project.
    std::fclose(out);
    fs::copy_file(binaryDir() + "/test-resources/stage/level01.lvl", tree + "/stage/level01.lvl");

    const ToolRun run = runTalvor("lint " + tree, dir);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string group = paths["name"].get<std::string>();
    // The whole list is compared, so this fixes the order of the findings and also shows that
    // nothing else in the tree is reported.
    EXPECT_EQ(run.lines(), (std::vector<std::string>{
                               "stage/helo.pi: model 'spare_model' is used by no stage",
                               "stage/helo.pi: pattern 'spare_pattern' is used by no stage",
                               "stage/helo.pi: trace '" + group + "/spare_path' is used by no stage",
                               "stage/level01.lvl: level file named by no stage of stage.plist",
                           }));
}

// An editor source that is a FIFO is refused by name, never opened (it hung the build).
TEST_F(ToolTest, BuildRefusesASourceThatIsNoRegularFile)
{
    const std::string tree = copyTree();
    const std::string editor = dir + "/editor";
    fs::copy(std::string(VEXARIS_SOURCE_DIR) + "/content/editor", editor, fs::copy_options::recursive);
    // mkfifo fails on a path that exists, so the regular file has to go first.
    fs::remove(editor + "/models.json");
    ASSERT_EQ(::mkfifo((editor + "/models.json").c_str(), 0600), 0);
    const ToolRun built = runTalvor("build " + editor + " " + tree, dir);
    // Any failing status will do here; what counts is that the build comes back at all and names
    // the source.
    EXPECT_NE(built.status, 0);
    EXPECT_NE(built.err.find(editor + "/models.json: cannot be read: is a FIFO, not a regular file"), std::string::npos)
        << built.err;
}

// One level with a missing model, pattern, trace group and trace, a script
// firing a missing pattern, and a group link past the objects: the build
// refuses its sources, naming the file, the object and the missing name;
// compiled all the same, lint finds the same in the compiled files.
TEST_F(ToolTest, BuildRefusesAndLintReportsEveryBrokenReferenceOnItsOwnLine)
{
    const std::string tree = copyTree();
    const std::string editor = dir + "/editor";
    fs::copy(std::string(VEXARIS_SOURCE_DIR) + "/content/editor", editor, fs::copy_options::recursive);
    const std::string levelFile = editor + "/levels/c1s1_easy.json";
    nlohmann::json level = nlohmann::json::parse(readText(levelFile));
    auto& objects = level["objects"];
    // Each broken name sits on an object of its own, so every fault has its own line to be found
    // by.
    objects[0]["modelName"] = "no_model";
    objects[1]["bulletName"] = "no_pattern";
    objects[2]["traceGroupName"] = "no_group";
    objects[3]["traceName"] = "no_trace";
    objects[4]["events"] = nlohmann::json::array(
        {{{"name", "switch_gun"}, {"commands", {{{"commandType", 5}, {"bulletName", "no_script_pattern"}}}}}});
    size_t group = 0;
    // Looks for the first object of type 1, since that is the kind whose links are checked; 999
    // lies past the last object.
    while (objects[group]["type"] != 1)
        ++group;
    objects[group]["links"].push_back(999);
    writeText(levelFile, level.dump());
    // A pattern whose bullet picture is a frame of another sheet.
    nlohmann::json patterns = nlohmann::json::parse(readText(editor + "/patterns.json"));
    nlohmann::json& pattern = patterns["danmakus"][0];
    pattern["bulletModels"][0]["bulletTextureName"] = "point.png";
    writeText(editor + "/patterns.json", patterns.dump());
    // Reads names from the edited level through the reference, so the expected lines follow the
    // content if objects are renamed.
    auto name = [&](size_t i) { return objects[i]["name"].get<std::string>(); };
    // Object 3 keeps its real trace group, so the lookup gets past the group and fails on the
    // trace inside it.
    const std::string trace3 = objects[3]["traceGroupName"].get<std::string>();
    const std::string groupName = "group " + std::to_string(group) + " '" + name(group) + "'";

    const std::string compiled = tree + "/stage/c1s1_easy.lvl";
    // Taken before the build, to show afterwards that the refused build left the earlier output as
    // it was.
    const std::vector<uint8_t> before = readBytes(compiled);
    const ToolRun built = runTalvor("build " + editor + " " + tree, dir);
    EXPECT_EQ(built.status, 1);
    const std::string src = "talvor build: " + levelFile + ": ";
    // The newline added to each expected text makes it match up to the end of a line, so a message
    // that goes on after these words does not count.
    for (const std::string& expected : {
             src + "object 0 '" + name(0) + "': model 'no_model' is not in models.json",
             src + "object 1 '" + name(1) + "': pattern 'no_pattern' is not in patterns.json",
             src + "object 2 '" + name(2) + "': trace group 'no_group' is not in traces.json",
             src + "object 3 '" + name(3) + "': trace 'no_trace' is not in trace group '" + trace3 + "'",
             src + "object 4 '" + name(4) + "' event 0 command 0: pattern 'no_script_pattern' is not in patterns.json",
             src + groupName + ": link 999 is no object of the level",
             "talvor build: patterns.json: pattern '" + pattern["name"].get<std::string>() + "' model '" +
                 pattern["bulletModels"][0]["name"].get<std::string>() +
                 "': picture 'point.png' is not in bullet/bullet.plist",
         })
        EXPECT_NE(built.err.find(expected + "\n"), std::string::npos) << "missing: " << expected << "\n" << built.err;
    EXPECT_EQ(readBytes(compiled), before) << "nothing is written while a reference dangles";

    // Compiled all the same, as another editor might.
    FILE* out = std::fopen(compiled.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(talvor::compileLevel(level, out), "");
    std::fclose(out);
    talvor::ProjectSources sources;
    sources.models = nlohmann::json::parse(readText(editor + "/models.json"));
    // The edited patterns are taken from memory; they are the same ones the build was given
    // through patterns.json.
    sources.patterns = patterns;
    sources.traces = nlohmann::json::parse(readText(editor + "/traces.json"));
    out = std::fopen((tree + "/stage/helo.pi").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(talvor::compileProject(sources, out), "");
    std::fclose(out);
    // Four more breaks, now in the catalogues: a level path, a stage name, a key and a picture.
    // editText changes the first match, which is why the expected lines below name stage 1, mw1
    // level 0 and guarder4.
    editText(tree + "/stage.plist", "<string>stage/c1s1_normal.lvl</string>", "<string>stage/level09.lvl</string>");
    editText(tree + "/chapter.plist", "<string>chapter2-stage3-hard</string>", "<string>chapter9-stage3-hard</string>");
    editText(tree + "/HeroDatas.plist", "<key>wave-interval</key>", "<key>wave-intervals</key>");
    editText(tree + "/HeroDatas.plist", "<string>guarder_4.png</string>", "<string>guarder_9.png</string>");

    const ToolRun run = runTalvor("lint " + tree, dir);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<std::string> lines = run.lines();
    const std::string lv = "stage/c1s1_easy.lvl: ";
    // The same faults as in the build, but named after the compiled file, stage/helo.pi, where the
    // build named its JSON source. Lines are looked up one by one, so further findings caused by
    // the edits do no harm.
    for (const std::string& expected : {
             lv + "object 0 '" + name(0) + "': model 'no_model' is not in stage/helo.pi",
             lv + "object 1 '" + name(1) + "': pattern 'no_pattern' is not in stage/helo.pi",
             lv + "object 2 '" + name(2) + "': trace group 'no_group' is not in stage/helo.pi",
             lv + "object 3 '" + name(3) + "': trace 'no_trace' is not in trace group '" + trace3 + "'",
             lv + "object 4 '" + name(4) + "' event 0 command 0: pattern 'no_script_pattern' is not in stage/helo.pi",
             lv + groupName + " links to object 999, which does not exist",
             std::string("stage.plist: stage 1 'chapter1-stage1-normal': file-path stage/level09.lvl missing"),
             std::string(
                 "chapter.plist: chapter 1 difficulty 2 level 2: 'chapter9-stage3-hard' is no stage of stage.plist"),
             std::string("HeroDatas.plist: main-weapons mw1 level 0 lacks \"wave-interval\""),
             std::string("HeroDatas.plist: guarders guarder4: frame guarder_9.png is in no start-up sprite sheet"),
             "stage/helo.pi: pattern '" + pattern["name"].get<std::string>() +
                 "': bullet picture point.png is not a frame of bullet/bullet.plist, so the bullet batch drops it",
         })
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << "missing: " << expected << "\n"
                                                                                << run.out;
    // A set drops duplicates, so equal sizes mean that no line came twice, whether or not it is in
    // the list above.
    std::set<std::string> unique(lines.begin(), lines.end());
    EXPECT_EQ(unique.size(), lines.size()) << "no problem is reported twice";
}

// Damage that still reads whole is what lint must find: a name that is not
// UTF-8 (a JSON writer refuses it) and a level whose stage end is gone (the
// game refuses the stage), each on its line naming the level.
TEST_F(ToolTest, LintReportsNamesThatAreNotUtf8AndALevelWithoutItsStageEnd)
{
    const std::string tree = copyTree();
    const std::string level = tree + "/stage/c1s2_easy.lvl";
    std::string bytes = readText(level);
    // Strings in the level file are a four-byte length, low byte first, and then the text:
    // "stageover" is 9, 0, 0, 0 and nine letters. Searching with the length in front avoids a hit
    // inside a longer string. One length byte is enough for the short names used here.
    const auto lengthOf = [](const std::string& s) { return std::string{char(s.size()), 0, 0, 0} + s; };
    // The first change keeps the length at 9 and alters one letter, so the key that marks the
    // stage end is no longer found. The second swaps nine bytes of text for eight, two of which
    // cannot occur in UTF-8.
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"stageover", "stageOver"}, {"stage_end", "stage_\xff\xfe"}}) {
        const size_t at = bytes.find(lengthOf(from));
        ASSERT_NE(at, std::string::npos) << from;
        // The old length goes out with the old text. Left at 9 in front of eight bytes, it would
        // take in a byte of the next field and shift the rest, and the file would be cut-short
        // damage, not a bad name.
        bytes.replace(at, from.size() + 4, lengthOf(to));
    }
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // lint starts.
    std::ofstream(level, std::ios::binary | std::ios::trunc) << bytes;

    const ToolRun run = runTalvor("lint " + tree, dir);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<std::string> lines = run.lines();
    for (const std::string& expected : {
             std::string("stage/c1s2_easy.lvl: 1 name is not UTF-8 (read with U+FFFD in place of the bad bytes)"),
             std::string("stage/c1s2_easy.lvl: it has no stage end (a group with \"stageover\" \"1\" on its map); "
                         "the game refuses the stage"),
         })
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << "missing: " << expected << "\n"
                                                                                << run.out;
}

// A picture that is in no sheet of the tree, and a trace node's pattern
// that is in no pattern list, stop the build with the file, the object and
// the name.
TEST_F(ToolTest, BuildRefusesMissingPicturesAndTraceNodePatterns)
{
    const std::string tree = copyTree();
    const std::string editor = dir + "/editor";
    fs::copy(std::string(VEXARIS_SOURCE_DIR) + "/content/editor", editor, fs::copy_options::recursive);
    nlohmann::json models = nlohmann::json::parse(readText(editor + "/models.json"));
    // One fault in each of models, patterns, traces and the level. All four lines are expected
    // from a single build, so a fault in one source must not hide those in the next.
    models["models"][0]["textureName"] = "enemy_99.png";
    writeText(editor + "/models.json", models.dump());
    nlohmann::json patterns = nlohmann::json::parse(readText(editor + "/patterns.json"));
    patterns["danmakus"][0]["bulletModels"][0]["bulletTextureName"] = "bullet_99.png";
    writeText(editor + "/patterns.json", patterns.dump());
    nlohmann::json traces = nlohmann::json::parse(readText(editor + "/traces.json"));
    // A reference, so the edit reaches traces before it is dumped, and the trace's name can still
    // be read for the message below.
    auto& trace = traces["groups"][0]["traces"][0];
    trace["nodes"][0]["specialDanmakuName"] = "no_node_pattern";
    writeText(editor + "/traces.json", traces.dump());
    nlohmann::json level = nlohmann::json::parse(readText(editor + "/levels/c1s1_easy.json"));
    level["backgroundTextureName"] = "bg/no_such.png";
    writeText(editor + "/levels/c1s1_easy.json", level.dump());

    const ToolRun built = runTalvor("build " + editor + " " + tree, dir);
    EXPECT_EQ(built.status, 1);
    const std::string model = models["models"][0]["name"];
    const std::string pattern = patterns["danmakus"][0]["name"];
    const std::string bullet = patterns["danmakus"][0]["bulletModels"][0]["name"];
    const std::string traceName =
        traces["groups"][0]["name"].get<std::string>() + "/" + trace["name"].get<std::string>();
    for (const std::string& expected : {
             "talvor build: models.json: model '" + model +
                 "': picture 'enemy_99.png' is not in plane/enemy_plane.plist",
             "talvor build: patterns.json: pattern '" + pattern + "' model '" + bullet +
                 "': picture 'bullet_99.png' is not in bullet/bullet.plist",
             "talvor build: traces.json: trace '" + traceName +
                 "' node 0: pattern 'no_node_pattern' is not in patterns.json",
             "talvor build: " + editor +
                 "/levels/c1s1_easy.json: background picture 'bg/no_such.png' is not in the tree",
         })
        EXPECT_NE(built.err.find(expected + "\n"), std::string::npos) << "missing: " << expected << "\n" << built.err;
}

// Two builds of different sources into one output folder (two CI jobs, a
// watcher and a manual build), over and over, while the outputs are read
// without pause: every read finds one build's file whole, every build
// succeeds, and no temporary file is left.
TEST_F(ToolTest, TwoBuildsIntoOneFolderAlwaysLeaveOneWholeBuild)
{
    // The race is limited both ways, by rounds and by time, so a slow machine does not stretch the
    // test.
    constexpr int kRounds = 40;
    constexpr auto kBudget = std::chrono::milliseconds(1500);
    const std::string tree = copyTree();
    const std::string source = std::string(VEXARIS_SOURCE_DIR) + "/content/editor";
    const std::string stage = tree + "/stage";
    const std::vector<std::string> outputs = {stage + "/helo.pi", stage + "/c1s1_easy.lvl"};
    // Two small source folders of one level each, whose outputs differ from the first byte on.
    std::vector<std::string> editors;
    for (const char* name : {"/a", "/b"}) {
        const std::string editor = dir + name;
        fs::create_directories(editor + "/levels");
        for (const char* file : {"models.json", "patterns.json", "traces.json"})
            fs::copy_file(source + "/" + file, editor + "/" + file);
        editors.push_back(editor);
    }
    fs::copy_file(source + "/levels/c1s1_easy.json", editors[0] + "/levels/c1s1_easy.json");
    // The hard level is stored under the easy one's name, so both folders write the same output
    // file with different bytes.
    fs::copy_file(source + "/levels/c1s1_hard.json", editors[1] + "/levels/c1s1_easy.json");
    // Reversing two lists gives the second folder a different helo.pi out of the same entries, so
    // references by name still hold and the build accepts it.
    for (const auto& [file, list] : {std::pair{"/models.json", "models"}, std::pair{"/patterns.json", "danmakus"}}) {
        nlohmann::json j = nlohmann::json::parse(readText(editors[1] + file));
        std::reverse(j[list].begin(), j[list].end());
        writeText(editors[1] + file, j.dump());
    }
    // The builds overlap, so each writes its stderr to a file of its own.
    auto build = [&](size_t which) {
        const std::string errFile = dir + "/stderr" + std::to_string(which) + ".txt";
        return vxtest::runTalvor("build " + editors[which] + " " + tree, errFile).status == 0;
    };
    std::vector<std::vector<uint8_t>> whole[2];
    for (size_t which : {0u, 1u}) {
        // Each build first runs alone, and its outputs are kept as the reference for the race.
        // This relies on the same sources giving the same bytes on every build.
        ASSERT_TRUE(build(which));
        for (const std::string& output : outputs)
            whole[which].push_back(readBytes(output));
    }
    // If the two builds gave equal files, a mixture of them could not be told from a whole one and
    // the race would prove nothing.
    ASSERT_NE(whole[0], whole[1]);

    const auto deadline = std::chrono::steady_clock::now() + kBudget;
    auto racer = [&](size_t which) {
        // Past the deadline a round reports success without building, so the remaining rounds end
        // quickly and count as no failure. which is captured by value because the parameter is
        // gone once racer has returned.
        return [&, which] { return std::chrono::steady_clock::now() > deadline || build(which); };
    };
    const vxtest::RaceOutcome outcome = vxtest::raceTwoWriters(
        racer(0), racer(1),
        [&] {
            for (size_t i = 0; i < outputs.size(); ++i) {
                const std::vector<uint8_t> bytes = readBytes(outputs[i]);
                // Each file is compared on its own with both builds, so helo.pi from one build
                // beside the level from the other is accepted. False means bytes that belong to
                // neither, which is also what a missing or half-written file gives.
                if (bytes != whole[0][i] && bytes != whole[1][i])
                    return false;
            }
            return true;
        },
        kRounds);
    // Without a single read, the zero torn reads below would mean nothing.
    EXPECT_GT(outcome.reads, 0);
    EXPECT_EQ(outcome.tornReads, 0) << "in " << outcome.reads << " reads";
    EXPECT_EQ(outcome.failedWriters, 0);
    for (const std::string& output : outputs)
        EXPECT_EQ(vx::FileReplacement::strays(output, ".tmp"), std::vector<std::string>()) << output;
}

TEST_F(ToolTest, LintNeedsItsFiles)
{
    const std::string tree = copyTree();
    fs::remove(tree + "/HeroDatas.plist");
    struct Case {
        std::string arguments;
        std::string message;
    };
    // Status 2 keeps "could not check" apart from status 1, "checked and found problems", for
    // scripts that call lint.
    for (const Case& c : std::vector<Case>{
             {"lint " + dir + "/absent", "talvor lint: cannot read " + dir + "/absent: not a folder\n"},
             {"lint " + tree, "talvor lint: cannot read " + tree + "/HeroDatas.plist: no such file\n"},
         }) {
        const ToolRun run = runTalvor(c.arguments, dir);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.err, c.message) << c.arguments;
    }
    EXPECT_EQ(runTalvor("lint --help", dir).status, 0);
}

// Damaged content files: lint and dump report the file and the reason and
// end with status 1, never with an abort.
TEST_F(ToolTest, DamagedFilesAreReportedByNameAndNeverAbort)
{
    const std::string tree = copyTree();
    const std::string level = tree + "/stage/c1s1_easy.lvl";
    const std::vector<uint8_t> whole = readBytes(level);
    // The patched byte is at offset 34, so the file must be longer than that, and half of it must
    // still leave something to read.
    ASSERT_GT(whole.size(), 64u);

    // A level name that is not UTF-8 (the first byte of its text).
    constexpr size_t kNameText = 4 + 18 + 4 + 4 + 4;
    std::vector<uint8_t> badName = whole;
    // 0xFF occurs nowhere in valid UTF-8, so this one byte spoils the name without changing any
    // length, and the rest of the file still reads.
    badName[kNameText] = 0xFF;
    writeBytes(dir + "/bad-name.lvl", badName);
    ToolRun run = runTalvor("dump " + dir + "/bad-name.lvl", dir);
    // Dump treats a bad name as readable and ends with 0, whereas lint counts it as a problem. The
    // output must still be valid JSON, so the bad byte cannot be passed through as it is.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(nlohmann::json::accept(run.out)) << run.out.substr(0, 200);

    // The cut file replaces the level inside the tree, so dump and lint below meet the same
    // damage.
    writeBytes(level, std::vector<uint8_t>(whole.begin(), whole.begin() + long(whole.size() / 2)));
    run = runTalvor("dump " + level, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(nlohmann::json::accept(run.out)) << "what was read is still printed";
    EXPECT_NE(run.err.find("talvor dump: " + level + ": cut short or damaged"), std::string::npos) << run.err;

    run = runTalvor("lint " + tree, dir);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<std::string> lines = run.lines();
    // The start of the line is enough, which leaves the reason after it free to change.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("stage/c1s1_easy.lvl: cut short or damaged");
    })) << run.out;
}

TEST_F(ToolTest, HelpDescribesEveryCommandAndAMissingValueIsNamed)
{
    const ToolRun help = runTalvor("--help", dir);
    EXPECT_EQ(help.status, 0);
    // The two leading spaces tie each text to its entry in the command list, so a mention
    // elsewhere in the help does not count.
    for (const char* line : {"  dump FILE", "  build SRC OUT", "  save show FILE | save new FILE --resources DIR",
                             "  lint RESOURCES", "  preview PROJECT --pattern NAME", "  map LEVEL --project PROJECT"})
        EXPECT_NE(help.out.find(line), std::string::npos) << line << "\n" << help.out;
    EXPECT_EQ(help.out.find("preview ..."), std::string::npos) << "each command says what it does";

    const std::string level = binaryDir() + "/resources/stage/c1s1_easy.lvl";
    for (const auto& [option, value] :
         std::vector<std::pair<std::string, std::string>>{{"--window", "WxH"}, {"--project", "PROJECT"}}) {
        // The option comes last with nothing after it. The message has to name the kind of value
        // that is missing, not just the option.
        const ToolRun run = runTalvor("dump " + level + " " + option, dir);
        EXPECT_EQ(run.status, 2) << option;
        EXPECT_EQ(run.err, "talvor dump: " + option + " needs a value: " + value + "\n");
    }
}
