/*
 * Checks how level files are decoded, how damaged ones are reported, and whether a loaded level
 * can be played to its end. The byte builders below write records field by field in file order,
 * and readLevel() runs them through the loader from memory, so a test can bend a single count,
 * type or string. Results come back three ways: the level's objects, the TalvorLoadReport, and the
 * captured log. One test goes through real files to cover the packaged file and its writable copy,
 * and the last group builds levels in code and asks playProblem() about them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "AirframeData.hpp"
#include "AirframeGroupData.hpp"
#include "AirframeModel.hpp"
#include "TalvorLoader.hpp"
#include "engine/platform/FileUtils.hpp"
#include "support/FormatsSupport.hpp"
#include "support/LogCapture.hpp"

using vxtest::Bytes;
using vxtest::MemFile;

namespace {

// The count is written as given and is not tied to the records a test appends, which lets tests
// announce more objects than follow. The 7 after the tools code is the random code that the debug
// log prints. Numbers and strings run on without separators, so the order here is the format
// itself.
Bytes levelHeader(int count, const char* magic = "talvoreditor_scene", int tools = 1)
{
    return Bytes().s(magic).i(tools).i(7).s("level01").s("bg/level_1.png").i(480).i(4000).i(60).i(40).i(count);
}

// An airframe placement (type int included) whose events are given as bytes.
Bytes airframe(const std::string& name, const std::string& model, int eventCount = 0, const Bytes& events = {})
{
    // The first 0 is the object type. The events sit between their count and the property list
    // (one pair, boss = 1), so a reader that takes too many or too few event bytes also garbles
    // the properties. Tests use that pair to tell whether the reader stayed in step. The caller
    // must keep eventCount equal to the events in the bytes.
    return Bytes()
        .i(0)
        .s(name)
        .s("d")
        .i(5)
        .s(model)
        .i(100)
        .i(200)
        .i(3)
        .f(45)
        .b(1)
        .s("Swing")
        .s("fan5")
        .i(250)
        .b(0)
        .f(1.5f)
        .f(2)
        .i(128)
        .f(90)
        .s("entry")
        .s("left_dive")
        .b(1)
        .f(0.5f)
        .i(eventCount)
        .append(events)
        .i(1)
        .s("boss")
        .s("1");
}

// Type 1 marks a group. The link count is taken from the list, so it matches the ints that follow,
// and two property pairs close the record. A test that needs a false link count has to write the
// record by hand.
Bytes group(std::initializer_list<int> links, int keepType = 1)
{
    Bytes b = Bytes().i(1).s("line").s("").i(2).i(240).i(300).i(4).b(1).i(keepType).f(3).i(int(links.size()));
    for (int l : links)
        b.i(l);
    return b.i(2).s("stageover").s("1").s("final_war").s("1");
}

// The name passed here is only a label: no such file is opened, but it starts the problem texts
// that tests compare. Callers that look at the level afterwards hold it in a RefPtr, and those
// interested only in the report or the log drop the result.
TalvorLevel* readLevel(const Bytes& bytes, TalvorLoadReport* report = nullptr)
{
    MemFile f(bytes);
    return TalvorLoader::create()->readLevel(f, "cut.lvl", report);
}

} // namespace

class LevelLoaderTest : public vxtest::FormatsTest {};

TEST_F(LevelLoaderTest, HeaderFieldsAndAnEmptyLevel)
{
    vxtest::LogCapture log;
    vx::RefPtr<TalvorLevel> level = readLevel(levelHeader(0));
    EXPECT_EQ(level->getName(), "level01");
    EXPECT_EQ(level->getBackgroundTextureName(), "bg/level_1.png");
    EXPECT_EQ(level->getWidth(), 480);
    EXPECT_EQ(level->getHeight(), 4000);
    EXPECT_EQ(level->getBackgroundScrollSpeed(), 60);
    EXPECT_EQ(level->getCameraSpeed(), 40);
    EXPECT_TRUE(level->getObjects().empty());
    EXPECT_FALSE(log.containsSubstring("Assert failed"));
}

TEST_F(LevelLoaderTest, BadHeaderIsReported)
{
    vxtest::LogCapture log;
    TalvorLoadReport report;
    // Both the magic string and the tools code are wrong. Each is logged, so the first failed
    // check does not hide the second, while report.problem carries just the message about the
    // magic.
    readLevel(levelHeader(0, "talvoreditor_project", 3), &report);
    EXPECT_TRUE(log.contains("Assert failed: TalvorLoader::loadLevel(const char *name) - file format error!"));
    EXPECT_TRUE(log.contains("Assert failed: TalvorLoader::loadLevel(const char *name) - tools code error!"));
    EXPECT_FALSE(report.usable());
    EXPECT_EQ(report.problem,
              "cut.lvl: not a level file (it starts with \"talvoreditor_project\", not \"talvoreditor_scene\")");
    EXPECT_TRUE(log.containsSubstring("TalvorLoader: cut.lvl: not a level file"));
}

TEST_F(LevelLoaderTest, PlacementFieldsInFileOrder)
{
    // The project lists two models, "other" and then "scout", so scout has index 1. Putting it
    // second keeps a correct lookup apart from a default of 0.
    MemFile project(Bytes()
                        .s("talvoreditor_project")
                        .i(1)
                        .i(0)
                        .i(2)
                        .s("other")
                        .s("")
                        .s("")
                        .f(0)
                        .i(0)
                        .i(0)
                        .i(0)
                        .i(0)
                        .i(0)
                        .s("scout")
                        .s("")
                        .s("")
                        .f(0)
                        .i(0)
                        .i(0)
                        .i(0)
                        .i(0)
                        .i(0)
                        .i(0)
                        .i(0)
                        .i(480)
                        .i(800));
    // This has to come before the level is read, because the model IDs expected below come from
    // matching placement names against the project's models. The level goes through a separate
    // create() call, so the models must remain known beyond this one.
    TalvorLoader::create()->readProject(project, {480, 800});

    vx::RefPtr<TalvorLevel> level = readLevel(levelHeader(4)
                                                  .append(airframe("a", "scout"))
                                                  .append(airframe("b", "nobody"))
                                                  .append(Bytes().i(2)) // an unknown object type: its int alone
                                                  .append(group({0, 1, 9})));
    // The header announces four entries, but the unknown type adds no object, so the group that
    // follows it lands at index 2.
    ASSERT_EQ(level->getObjects().size(), 3u);
    const auto* a = dynamic_cast<const AirframeData*>(level->getObjects()[0].get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getName(), "a");
    EXPECT_EQ(a->getDesc(), "d");
    EXPECT_EQ(a->getTag(), 5);
    EXPECT_EQ(a->getModelName(), "scout");
    EXPECT_EQ(a->getModelID(), 1);
    EXPECT_EQ(a->getPosition(), (vx::Point{100, 200}));
    EXPECT_EQ(a->getZOrder(), 3);
    EXPECT_EQ(a->getRotate(), 45.0f);
    EXPECT_TRUE(a->getLinked());
    EXPECT_EQ(a->getAiName(), "Swing");
    EXPECT_EQ(a->getBulletName(), "fan5");
    EXPECT_EQ(a->getHP(), 250);
    EXPECT_FALSE(a->getDontUsed());
    EXPECT_EQ(a->getScaleX(), 1.5f);
    EXPECT_EQ(a->getScaleY(), 2.0f);
    EXPECT_EQ(a->getOpacity(), 128);
    EXPECT_EQ(a->getSpeed(), 90.0f);
    EXPECT_EQ(a->getTraceGroupName(), "entry");
    EXPECT_EQ(a->getTraceName(), "left_dive");
    EXPECT_TRUE(a->getRunTraceWithRelative());
    EXPECT_EQ(a->getActivateDelay(), 0.5f);
    EXPECT_EQ(a->getProperty().stringForKey("boss"), "1");
    // No model is called "nobody", so the placement is kept with the ID -1 instead of being
    // dropped.
    EXPECT_EQ(dynamic_cast<const AirframeData&>(*level->getObjects()[1]).getModelID(), -1);

    const auto* g = dynamic_cast<const AirframeGroupData*>(level->getObjects()[2].get());
    ASSERT_NE(g, nullptr) << "the type-2 entry took exactly its 4 bytes";
    EXPECT_EQ(g->getName(), "line");
    EXPECT_EQ(g->getTag(), 2);
    EXPECT_EQ(g->getPosition(), (vx::Point{240, 300}));
    EXPECT_EQ(g->getZOrder(), 4);
    EXPECT_TRUE(g->getDontUse());
    EXPECT_EQ(g->getKeepType(), 1);
    EXPECT_EQ(g->getKeepDuration(), 3.0f);
    // Link 9 points past the objects of this level and is still kept: reading does not check links
    // against the list.
    EXPECT_EQ(g->getLinks(), (std::vector<int>{0, 1, 9}));
    EXPECT_EQ(g->getProperty().stringForKey("stageover"), "1");
    // The group record has no delay field, so this is the value a new record starts with.
    EXPECT_EQ(g->getActivateDelay(), 0.0f);
}

TEST_F(LevelLoaderTest, EventsConditionsAndEveryCommandType)
{
    // After its name, an event has two flags, two floats, the condition count and the command
    // count: for "script" these are 1, 1, 0.5, 2, 1 and 8. Its one condition is 1, 2, -1, 100.
    // Every command then opens with its type, a float and a flag, 9 bytes in all, and the type
    // decides what follows. A wrong length for one type would shift everything after it.
    const Bytes events = Bytes()
                             // An event with no conditions and no commands.
                             .s("idle")
                             .b(0)
                             .b(0)
                             .f(0)
                             .f(0)
                             .i(0)
                             .i(0)
                             .s("script")
                             .b(1)
                             .b(1)
                             .f(0.5f)
                             .f(2)
                             .i(1)
                             .i(8)
                             .i(1)
                             .i(2)
                             .i(-1)
                             .f(100)
                             .i(0)
                             .f(1)
                             .b(1)
                             .i(0)
                             .i(-1)
                             .f(40)
                             .i(0)
                             .i(-1)
                             .f(-60) // move: 4 + 4 + 1 + 2 x 12 bytes
                             .i(1)
                             .f(0)
                             .b(0)
                             .s("entry")
                             .s("zigzag")
                             .i(2)
                             .f(0.5f)
                             .b(0)
                             .i(0)
                             .i(-1)
                             .f(1.2f)
                             .i(3)
                             .f(0.5f)
                             .b(0)
                             .i(0)
                             .i(-1)
                             .f(200)
                             .i(4)
                             .f(0.5f)
                             .b(1)
                             .i(0)
                             .i(-1)
                             .f(45)
                             .i(5)
                             .f(0)
                             .b(0)
                             .s("fan5") // shoot: 9 bytes plus its string
                             .i(6)
                             .f(0)
                             .b(0)
                             .i(2)
                             .i(3)
                             .f(7)
                             .i(7)
                             .f(0)
                             .b(0)
                             .s("flash");
    vx::RefPtr<TalvorLevel> level = readLevel(levelHeader(1).append(airframe("a", "m", 2, events)));
    ASSERT_EQ(level->getObjects().size(), 1u);
    const auto& a = dynamic_cast<const AirframeData&>(*level->getObjects()[0]);
    EXPECT_EQ(a.getProperty().stringForKey("boss"), "1") << "the properties after the events are in place";
    ASSERT_EQ(a.getEvents().size(), 2u);
    EXPECT_TRUE(a.getEvents()[0]->getConditions().empty());
    const AirframeEvent& e = *a.getEvents()[1];
    EXPECT_TRUE(e.getDontUsed());
    EXPECT_TRUE(e.getRepeat());
    EXPECT_EQ(e.getCycleIncrement(), 0.5f);
    EXPECT_EQ(e.getCycleDuration(), 2.0f);
    ASSERT_EQ(e.getConditions().size(), 1u);
    EXPECT_EQ(e.getConditions()[0]->getOperatorType(), 2);
    EXPECT_EQ(e.getConditions()[0]->getSpecialValue(), 100.0f);
    ASSERT_EQ(e.getCommands().size(), 8u);
    // The commands were written in type order, so the index and the type must agree for 0 to 7.
    for (int type = 0; type < 8; ++type)
        EXPECT_EQ(e.getCommands()[size_t(type)]->getCommandType(), type);
    const auto& move = dynamic_cast<const AirframeEventCommandMove&>(*e.getCommands()[0]);
    EXPECT_TRUE(move.getRelative());
    // The file holds 12 bytes for an operand, two ints and a float, which fill the last three
    // fields: 0, -1, 40 for x. The leading 0 is not among the bytes. The variable command below
    // works alike, with 2, 3 and 7.
    EXPECT_EQ(move.getOperandX(), (AirframeEventOperand{0, 0, -1, 40}));
    EXPECT_EQ(move.getOperandY(), (AirframeEventOperand{0, 0, -1, -60}));
    EXPECT_EQ(dynamic_cast<const AirframeEventCommandTrace&>(*e.getCommands()[1]).getTraceName(), "zigzag");
    EXPECT_EQ(dynamic_cast<const AirframeEventCommandScale&>(*e.getCommands()[2]).getOperand().value, 1.2f);
    EXPECT_EQ(dynamic_cast<const AirframeEventCommandShoot&>(*e.getCommands()[5]).getBulletName(), "fan5");
    EXPECT_EQ(dynamic_cast<const AirframeEventCommandVariable&>(*e.getCommands()[6]).getOperand(),
              (AirframeEventOperand{0, 2, 3, 7}));
    EXPECT_EQ(dynamic_cast<const AirframeEventCommandCustom&>(*e.getCommands()[7]).getCustom(), "flash");
}

TEST_F(LevelLoaderTest, UnknownCommandTypeStopsTheLoadWithTheObjectsReadSoFar)
{
    vxtest::LogCapture log;
    // No conditions and one command, of type 8, one past the last known type. The length of such a
    // command cannot be known, so the reader has no way to find the next record. The group before
    // it is kept, while the airframe that holds it and the intact one behind it are both left out.
    const Bytes badEvent = Bytes().s("e").b(0).b(0).f(0).f(0).i(0).i(1).i(8).f(0).b(0);
    vx::RefPtr<TalvorLevel> level = readLevel(
        levelHeader(3).append(group({})).append(airframe("bad", "m", 1, badEvent)).append(airframe("after", "m")));
    ASSERT_EQ(level->getObjects().size(), 1u);
    EXPECT_NE(dynamic_cast<const AirframeGroupData*>(level->getObjects()[0].get()), nullptr);
    EXPECT_TRUE(log.contains("Assert failed: cmd type is null!"));
}

TEST_F(LevelLoaderTest, TruncatedAndOversizedLevelsYieldFewerObjects)
{
    vxtest::LogCapture quiet;
    const Bytes full = levelHeader(3).append(airframe("a", "m")).append(group({0})).append(airframe("b", "m"));
    TalvorLoadReport report;
    readLevel(full, &report);
    // The uncut bytes must load in full first, or the failures expected in the loop would prove
    // nothing about the cuts.
    EXPECT_TRUE(report.complete && report.usable()) << report.problem;
    // Tries each length from 0 to one byte short of the whole, so cuts fall inside ints, strings
    // and counts as well as between records. The same report is passed every time, so each load
    // has to set its fields afresh and not leave the result of the previous one.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        Bytes prefix;
        prefix.data.assign(full.data.begin(), full.data.begin() + long(cut));
        vx::RefPtr<TalvorLevel> level = readLevel(prefix, &report);
        ASSERT_LE(level->getObjects().size(), 3u) << "cut at " << cut;
        // Every cut is seen, even one that falls between two records.
        EXPECT_FALSE(report.complete) << "cut at " << cut;
        EXPECT_TRUE(report.problem.starts_with("cut.lvl: ")) << report.problem;
    }
    // Counts and lengths far past the data: nothing allocated for them.
    vx::RefPtr<TalvorLevel> huge = readLevel(levelHeader(0x7fffffff).append(airframe("a", "m")), &report);
    // A whole airframe follows the header, yet no object is expected: a count that the data cannot
    // hold is refused before any record is read.
    EXPECT_TRUE(huge->getObjects().empty());
    EXPECT_FALSE(report.complete);
    // The link count 0x40000000 would need 4 GiB at 4 bytes a link, a size that wraps to 0 in 32
    // bits, and only one int follows. Unlike an impossible object count, this leaves the group in
    // the level, with no links.
    Bytes hugeLinks =
        levelHeader(1).append(Bytes().i(1).s("g").s("").i(0).i(0).i(0).i(0).b(0).i(0).f(0).i(0x40000000).i(1));
    vx::RefPtr<TalvorLevel> links = readLevel(hugeLinks);
    ASSERT_EQ(links->getObjects().size(), 1u);
    EXPECT_TRUE(dynamic_cast<const AirframeGroupData&>(*links->getObjects()[0]).getLinks().empty());
}

TEST_F(LevelLoaderTest, DebugFlagLogsPlacements)
{
    vxtest::LogCapture log;
    // The flag is global, so it is switched off again right after the load, or later tests would
    // log placements too.
    __debugInfo__ = true;
    readLevel(levelHeader(1).append(airframe("a", "m")));
    __debugInfo__ = false;
    EXPECT_TRUE(log.contains("TalvorLoader - load data,random code is 7."));
    EXPECT_TRUE(log.contains("airframe name=a,posX=100.000000,posY=200.000000."));
}

TEST_F(LevelLoaderTest, LoadLevelReadsAPackagedFileThroughTheWritableCopy)
{
    namespace fs = std::filesystem;
    // The process ID keeps test processes that run at the same time out of each other's
    // directories.
    const fs::path root = fs::temp_directory_path() / ("vx-level-" + std::to_string(::getpid()));
    fs::create_directories(root / "res" / "stage");
    fs::create_directories(root / "data");
    const Bytes bytes = levelHeader(1).append(group({}));
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file is closed before the loader opens it.
    std::ofstream((root / "res" / "stage" / "l.lvl").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data.data()), long(bytes.size()));
    vx::FileUtils& files = vx::FileUtils::shared();
    // FileUtils is shared by the whole process, so the old search paths are kept here and put back
    // at the end.
    const auto oldPaths = files.getSearchPaths();
    files.setSearchPaths({(root / "res").string() + "/"});
    files.setWritablePath((root / "data").string() + "/");

    vx::RefPtr<TalvorLevel> level = TalvorLoader::create()->loadLevel("stage/l.lvl");
    EXPECT_EQ(level->getHeight(), 4000);
    EXPECT_EQ(level->getObjects().size(), 1u);
    // The copy's name is flat: the slash in stage/l.lvl has become an underscore, so no stage
    // directory is needed under the writable path.
    EXPECT_TRUE(fs::exists(root / "data" / "stage_l.lvl"));

    // A packaged file that is gone: no copy is made, and the message names it.
    fs::remove(root / "res" / "stage" / "l.lvl");
    vxtest::LogCapture log;
    TalvorLoadReport report;
    // The copy from the first load is still on disk, but it must not stand in for the missing
    // packaged file: the level comes back empty and opened is false. It is a level object all the
    // same, not null. The load also stops before the header checks, which is why no format error
    // may be logged.
    level = TalvorLoader::create()->loadLevel("stage/l.lvl", &report);
    EXPECT_TRUE(level->getObjects().empty());
    EXPECT_FALSE(report.opened);
    EXPECT_TRUE(log.contains("Assert failed: TalvorLoader::loadLevel(const char *name)-cannot read data!"));
    EXPECT_TRUE(log.contains("TalvorLoader: stage/l.lvl: cannot read the packaged file"));
    EXPECT_FALSE(log.containsSubstring("file format error"));
    EXPECT_EQ(fs::file_size(root / "data" / "stage_l.lvl"), bytes.size()) << "the good copy is kept";

    files.setSearchPaths(oldPaths);
    files.setWritablePath("");
    fs::remove_all(root);
}

TEST(LevelRecordDefaultsTest, NewRecordsHaveTheirDefaults)
{
    vx::RefPtr<AirframeData> a = AirframeData::create();
    EXPECT_EQ(a->getHP(), 100);
    EXPECT_EQ(a->getScaleX(), 1.0f);
    EXPECT_EQ(a->getScaleY(), 1.0f);
    EXPECT_EQ(a->getModelID(), -1);
    EXPECT_TRUE(a->getEvents().empty());
    EXPECT_TRUE(TalvorLevel::create()->getObjects().empty());
    // Valid types run from 0 to 7, so these are the nearest values on either side.
    EXPECT_EQ(AirframeEventCommand::createWithType(8), nullptr);
    EXPECT_EQ(AirframeEventCommand::createWithType(-1), nullptr);
}

namespace {

// A level that can be played through: the camera climbs 40 points a second
// on a 4000-point map, an enemy of a known model, a timed battle line, and
// the stage end near the top.
struct PlayableLevel {
    // The records are also reachable through plain pointers, so a damage function can change one
    // after it has gone into the level's list. The level is the one member held by a RefPtr.
    vx::RefPtr<TalvorLevel> level = TalvorLevel::create();
    AirframeData* enemy = AirframeData::create();
    AirframeGroupData* line = AirframeGroupData::create();
    AirframeGroupData* end = AirframeGroupData::create();

    PlayableLevel()
    {
        level->setHeight(4000);
        level->setCameraSpeed(40);
        enemy->setName("scout_0");
        enemy->setModelName("scout");
        enemy->setModelID(0);
        // Heights count down from the top of the map, so a climbing camera meets larger values
        // first: the enemy at 3000, the line at 2000, the end at 100. The way from 4000 to 100 is
        // 3900 points, or 97.5 seconds at speed 40.
        enemy->setPosition({240, 3000});
        line->setName("line_1");
        line->setPosition({240, 2000});
        line->setKeepType(0);
        line->setKeepDuration(6);
        end->setName("stage_end");
        end->setPosition({240, 100});
        end->setKeepType(-1);
        // The property must be a dictionary before asDict() can take a key.
        end->getProperty() = vx::PlistValue::makeDict();
        end->getProperty().asDict()["stageover"] = vx::PlistValue::makeString("1");
        // The order fixes the indexes that the messages quote: the enemy is object 0, the line
        // object 1. The end comes last so that a case can remove it with pop_back().
        level->getObjects() = {enemy, line, end};
    }
};

} // namespace

// A level whose stage could never end, or be cleared with nothing to fight,
// is told from one that plays, without playing it.
TEST(LevelPlayProblemTest, ALevelThatCannotEndOrNamesMissingModelsIsTold)
{
    // Each row spoils one aspect of the playable level. A line of keep type 5, or one whose
    // duration is NaN, holds for ever, and 3e7 seconds is far past the 3600 allowed. Type 1 passes
    // although it has no fixed end. Objects marked as unused are left out of the judgement, which
    // makes an unused stage end count as missing but excuses an unused line or enemy.
    const struct {
        const char* what;
        std::function<void(PlayableLevel&)> damage;
        std::string problem; // a part of it; empty: playable
    } cases[] = {
        {"as made", [](PlayableLevel&) {}, ""},
        {"camera still", [](PlayableLevel& p) { p.level->setCameraSpeed(0); }, "its camera does not climb (speed 0)"},
        {"camera backwards", [](PlayableLevel& p) { p.level->setCameraSpeed(-40); }, "does not climb"},
        {"end lost", [](PlayableLevel& p) { p.level->getObjects().pop_back(); }, "it has no stage end"},
        {"end unused", [](PlayableLevel& p) { p.end->setDontUse(true); }, "it has no stage end"},
        {"end flag 2",
         [](PlayableLevel& p) { p.end->getProperty().asDict()["stageover"] = vx::PlistValue::makeString("2"); },
         "it has no stage end"},
        {"end below the map",
         [](PlayableLevel& p) {
             // The map is 4000 high, so 4100 lies under its lower edge.
             p.end->setPosition({240, 4100});
         },
         "it has no stage end"},
        {"end above the map",
         [](PlayableLevel& p) {
             p.end->setPosition({240, -50});
         },
         "it has no stage end"},
        {"map gone", [](PlayableLevel& p) { p.level->setHeight(0); }, "it has no stage end"},
        {"end a day away",
         [](PlayableLevel& p) {
             // A million points at one point a second is a million seconds, more than eleven days.
             p.level->setHeight(1000000), p.end->setPosition({240, 0});
             p.level->setCameraSpeed(1);
         },
         "s of climbing away"},
        {"line keeps for ever", [](PlayableLevel& p) { p.line->setKeepType(5); },
         "object 1 'line_1' holds the camera for ever (keep type 5) before the stage end"},
        {"line keeps for NaN", [](PlayableLevel& p) { p.line->setKeepDuration(std::nanf("")); },
         "holds the camera for ever"},
        {"line keeps a year", [](PlayableLevel& p) { p.line->setKeepDuration(3e7f); }, "holds the camera past 3600 s"},
        {"line waits for enemies", [](PlayableLevel& p) { p.line->setKeepType(1); }, ""},
        {"line after the end",
         [](PlayableLevel& p) {
             // At 50 the line lies above the end at 100, so the stage is over before the camera
             // gets there and the endless hold does no harm.
             p.line->setKeepType(5), p.line->setPosition({240, 50});
         },
         ""},
        {"unused line", [](PlayableLevel& p) { p.line->setKeepType(5), p.line->setDontUse(true); }, ""},
        {"model missing", [](PlayableLevel& p) { p.enemy->setModelID(-1); },
         "object 0 'scout_0' names the model 'scout', which the project file lacks"},
        {"unused, model missing", [](PlayableLevel& p) { p.enemy->setModelID(-1), p.enemy->setDontUsed(true); }, ""},
    };
    for (const auto& c : cases) {
        // A new level for each row, so that no damage carries over to the next.
        PlayableLevel p;
        c.damage(p);
        const std::string problem = p.level->playProblem();
        // An empty text needs an exact comparison: find("") succeeds on any string, so the search
        // below would accept a level that does report a problem.
        if (c.problem.empty())
            EXPECT_EQ(problem, "") << c.what;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
    }
}

// Names that are not UTF-8 are read with U+FFFD in place of the bad bytes
// (a JSON writer would refuse them) and reported, the level still whole.
TEST_F(LevelLoaderTest, NamesThatAreNotUtf8AreReplacedAndReported)
{
    TalvorLoadReport report;
    // The byte ff cannot occur in UTF-8, so it is replaced by ef bf bd, the encoding of U+FFFD.
    // The pair c3 a9 is valid and must come through unchanged, which is why the report counts one
    // name and not two.
    vx::RefPtr<TalvorLevel> level =
        readLevel(levelHeader(2).append(airframe("ok\xff", "scout")).append(airframe("caf\xc3\xa9", "scout")), &report);
    ASSERT_EQ(level->getObjects().size(), 2u);
    EXPECT_EQ(dynamic_cast<const AirframeData*>(level->getObjects()[0].get())->getName(), "ok\xef\xbf\xbd");
    EXPECT_EQ(dynamic_cast<const AirframeData*>(level->getObjects()[1].get())->getName(), "caf\xc3\xa9");
    // Bad text does not make the load incomplete; it is told apart in textProblem.
    EXPECT_TRUE(report.complete);
    EXPECT_EQ(report.textProblem, "cut.lvl: 1 name is not UTF-8 (read with U+FFFD in place of the bad bytes)");

    // The report still holds the message from the first load, so this also checks that a load with
    // good names clears it.
    readLevel(levelHeader(1).append(airframe("fine", "scout")), &report);
    EXPECT_EQ(report.textProblem, "");
}
