/*
 * Builds small binary projects byte by byte, has TalvorLoader read them from memory and checks the
 * objects that land in the static registries AirframeModel::Models, Danmaku::m_pDanmakus and
 * TraceGroup::getGroups(). The stream runs in a fixed order: header, counted airframe models,
 * counted bullet patterns, then the trace section. Nothing in it marks a field, so one value too
 * many or too few in a builder shifts all that follows. The helpers make the pieces and
 * readProject() runs the loader on them. Reading adds to the registries, so tests that read in a
 * loop purge them before each round.
 */
#include <gtest/gtest.h>

#include "AirframeModel.hpp"
#include "BulletModel.hpp"
#include "Danmaku.hpp"
#include "TalvorLoader.hpp"
#include "TraceGroup.hpp"
#include "support/FormatsSupport.hpp"
#include "support/LogCapture.hpp"

using vxtest::Bytes;
using vxtest::MemFile;

namespace {

// The third field is the project's random code, fixed at 42 because DebugFlagLogsRecords looks for
// that number in the log. The arguments let a test write a wrong magic or tools code.
Bytes header(const char* magic = "talvoreditor_project", int tools = 1) { return Bytes().s(magic).i(tools).i(42); }

// A model record: three strings, angle, tag, colour, then the given tail.
Bytes model(const std::string& name, int color = 0x00ff8000)
{
    // The record is not complete yet: the caller must append three counted lists, properties,
    // shoot points and collision rectangles, in that order. A bare model therefore needs
    // .i(0).i(0).i(0) after it.
    return Bytes().s(name).s("desc").s("enemy_01.png").f(90).i(3).i(color);
}

// A bullet model record with three empty strings and two empty event lists: 128 bytes.
Bytes bulletModel(int speed = 300, int radius = 12, uint8_t faceToSpeed = 1, uint8_t outScreen = 0)
{
    // The size adds up as 3 empty strings of 4 bytes (a length and no text), 25 four-byte numbers,
    // 8 one-byte flags and 2 four-byte counts: 12 + 100 + 8 + 8 = 128.
    Bytes b;
    b.s("").s("").f(0.5f).f(4).b(1).i(10).i(20).i(1).i(2).f(90).i(-1).f(60).f(0.25f).i(radius).i(5);
    b.s("").f(-90).f(3).i(speed).f(45).i(1).i(50).f(180).i(2).i(0x00ff8040).i(200).f(1.5f).f(30).f(-5);
    // The flags are, in file order, blending, appear effect, disappear effect, tailing, explode
    // money, face-to-speed and out-of-screen-to-die. The last two are arguments so that a test can
    // give them different values and notice a swap.
    b.b(1).b(0).b(1).b(0).b(1).b(faceToSpeed).b(outScreen);
    // These are the counts of emitter events and of bullet events. Tests that need events cut off
    // these last 8 bytes and append their own lists.
    return b.i(0).i(0);
}

// The group count comes before the two moduli, and the groups themselves would follow the height.
// The moduli are the size from which trace coordinates are scaled to the window.
Bytes emptyTraceSection(int w = 480, int h = 800) { return Bytes().i(0).i(w).i(h); }

// The default window equals the default moduli of emptyTraceSection(), so coordinates keep their
// scale unless a test passes another size. Nothing is returned: results are looked up in the
// registries.
void readProject(const Bytes& bytes, vx::Size window = {480, 800})
{
    MemFile f(bytes);
    TalvorLoader::create()->readProject(f, window);
}

} // namespace

class ProjectLoaderTest : public vxtest::FormatsTest {};

TEST_F(ProjectLoaderTest, HeaderOnlyProjectLeavesRegistriesEmptyAndSetsModuli)
{
    vxtest::LogCapture log;
    // The two zeros are the model count and the pattern count. 640 x 960 differs from the 480 x
    // 800 window, so the moduli checked below can only have come from the file.
    readProject(header().i(0).i(0).append(emptyTraceSection(640, 960)));
    EXPECT_TRUE(AirframeModel::Models.empty());
    EXPECT_TRUE(Danmaku::m_pDanmakus.empty());
    EXPECT_TRUE(TraceGroup::getGroups().empty());
    EXPECT_EQ(TraceGroup::getWidthModulus(), 640);
    EXPECT_EQ(TraceGroup::getHeightModulus(), 960);
    EXPECT_FALSE(log.containsSubstring("Assert failed"));
}

TEST_F(ProjectLoaderTest, BadMagicAndToolsCodeAreReportedAndReadingGoesOn)
{
    vxtest::LogCapture log;
    readProject(
        header("talvoreditor_scene", 2).i(1).append(model("m").i(0).i(0).i(0)).i(0).append(emptyTraceSection()));
    EXPECT_TRUE(log.contains("Assert failed: TalvorLoader::readData(const char* name) - file format error!"));
    EXPECT_TRUE(log.contains("Assert failed: TalvorLoader::readData(const char* name) - tools code error!"));
    // One stored model shows that neither failed check stops the read: the loader went on through
    // the model count and the record after it.
    ASSERT_EQ(AirframeModel::Models.size(), 1u);
}

TEST_F(ProjectLoaderTest, ModelRecordFieldsColourAndProperties)
{
    // After its colour, gunship has 3 properties as key and value strings, 2 shoot points as x, y
    // pairs, and 1 collision rectangle as x, y, width, height. The drone has three empty lists,
    // and the zero after them is the pattern count.
    const Bytes bytes = header()
                            .i(2)
                            .append(model("gunship", 0x00ff8000))
                            .i(3)
                            .s("die_effect")
                            .s("1")
                            .s("add_score")
                            .s("6")
                            .s("die_effect")
                            .s("2")
                            .i(2)
                            .i(-12)
                            .i(18)
                            .i(12)
                            .i(18)
                            .i(1)
                            .i(-20)
                            .i(-18)
                            .i(40)
                            .i(36)
                            .append(model("drone", int(0xffff8000)))
                            .i(0)
                            .i(0)
                            .i(0)
                            .i(0)
                            .append(emptyTraceSection());
    readProject(bytes);
    ASSERT_EQ(AirframeModel::Models.size(), 2u);
    const AirframeModel& m = *AirframeModel::Models[0];
    EXPECT_EQ(m.getName(), "gunship");
    EXPECT_EQ(m.getDesc(), "desc");
    EXPECT_EQ(m.getTextureName(), "enemy_01.png");
    EXPECT_EQ(m.getTextureBaseAngle(), 90.0f);
    EXPECT_EQ(m.getTag(), 3);
    // The colour is packed as 0x00RRGGBB, so 0x00ff8000 splits into ff = 255, 80 = 128 and 00 = 0.
    EXPECT_EQ(m.getTextureColor(), (vx::Color3B{255, 128, 0}));
    EXPECT_EQ(m.getProperty().stringForKey("die_effect"), "2") << "a repeated key keeps the last value";
    // Property values are strings in the file and become numbers when asked for: "6" reads as 6,
    // and a key that was never written, such as drop_money, reads as 0.
    EXPECT_EQ(m.getProperty().intForKey("add_score"), 6);
    EXPECT_EQ(m.getProperty().intForKey("drop_money"), 0);
    ASSERT_EQ(m.getShootPoints().size(), 2u);
    EXPECT_EQ(m.getShootPoints()[1]->getX(), 12);
    EXPECT_EQ(m.getShootPoints()[1]->getY(), 18);
    ASSERT_EQ(m.getCollideRects().size(), 1u);
    const CollideRect& r = *m.getCollideRects()[0];
    EXPECT_EQ((std::vector<int>{r.getX(), r.getY(), r.getWidth(), r.getHeight()}),
              (std::vector<int>{-20, -18, 40, 36}));

    const AirframeModel& drone = *AirframeModel::Models[1];
    EXPECT_EQ(drone.getTextureColor(), (vx::Color3B{255, 128, 0})) << "the top byte is ignored";
    EXPECT_TRUE(drone.getShootPoints().empty());
    EXPECT_TRUE(drone.getCollideRects().empty());
}

TEST_F(ProjectLoaderTest, BulletModelRecordIs128BytesAndConvertsItsInts)
{
    const Bytes record = bulletModel(300, 12, 1, 0);
    // Checking the size before reading separates a mistake in the helper from one in the loader,
    // as a record of the wrong length would upset every field after it.
    EXPECT_EQ(record.size(), 128u);
    // A pattern is its name, the count of its bullet models and then the records. The zero in
    // front says there are no airframe models.
    readProject(header().i(0).i(1).s("p").i(1).append(record).append(emptyTraceSection()));
    ASSERT_EQ(Danmaku::m_pDanmakus.size(), 1u);
    ASSERT_EQ(Danmaku::m_pDanmakus[0]->getBulletModels().size(), 1u);
    const BulletModel& m = *Danmaku::m_pDanmakus[0]->getBulletModels()[0];
    EXPECT_EQ(m.getStartTime(), 0.5f);
    EXPECT_EQ(m.getKeepDuration(), 4.0f);
    EXPECT_TRUE(m.getDontUse());
    EXPECT_EQ(m.getPosition(), (vx::Point{10, 20}));
    EXPECT_EQ(m.getEmitXType(), 1);
    EXPECT_EQ(m.getEmitYType(), 2);
    EXPECT_EQ(m.getEmitterDirection(), 90.0f);
    EXPECT_EQ(m.getEmitterDirectionType(), -1);
    EXPECT_EQ(m.getEmitterRange(), 60.0f);
    EXPECT_EQ(m.getEmitterInterval(), 0.25f);
    // The radius is written as the int 12 and handed out as a float. Speed (300) and acceleration
    // (50) are converted in the same way, while the angles and times around them are floats in the
    // file already.
    EXPECT_EQ(m.getEmitterRadius(), 12.0f);
    EXPECT_EQ(m.getEmitterStripCount(), 5);
    EXPECT_EQ(m.getBulletTextureBaseAngle(), -90.0f);
    EXPECT_EQ(m.getBulletLifeDuration(), 3.0f);
    EXPECT_EQ(m.getBulletSpeed(), 300.0f);
    EXPECT_EQ(m.getBulletFaceDirection(), 45.0f);
    EXPECT_EQ(m.getBulletFaceDirectionType(), 1);
    EXPECT_EQ(m.getBulletAcceleration(), 50.0f);
    EXPECT_EQ(m.getBulletAccelerationDirection(), 180.0f);
    EXPECT_EQ(m.getBulletAccelerationDirectionType(), 2);
    EXPECT_EQ(m.getBulletColor(), (vx::Color3B{255, 128, 64}));
    EXPECT_EQ(m.getBulletOpacity(), 200);
    EXPECT_EQ(m.getBulletScale(), 1.5f);
    EXPECT_EQ(m.getBulletAngular(), 30.0f);
    EXPECT_EQ(m.getBulletAngularAcceleration(), -5.0f);
    EXPECT_TRUE(m.getBulletBlending());
    EXPECT_FALSE(m.getBulletAppearEffect());
    EXPECT_TRUE(m.getBulletDisappearEffect());
    EXPECT_FALSE(m.getBulletTailing());
    EXPECT_TRUE(m.getBulletExplodeMoney());
    EXPECT_TRUE(m.getBulletFaceToSpeed()) << "face-to-speed comes first";
    EXPECT_FALSE(m.getBulletOutScreenToDie());
    // No field of the record carries the power, so it keeps the value a new BulletModel starts
    // with, which NewRecordsHaveTheirDefaults checks too.
    EXPECT_EQ(m.getBulletPower(), 1.0f) << "not in the file";
    EXPECT_FALSE(m.getLaser());
}

TEST_F(ProjectLoaderTest, EventAndCommandRecordSizesAndValueRecords)
{
    // Command with a literal value: 28 bytes.
    const Bytes literalCommand = Bytes().i(4).i(1).i(-1).f(15).f(0.5f).i(1).i(3);
    // Seven four-byte fields, 7 x 4 = 28: data type, operator, value type, value, duration, method
    // type, times. A value type of -1 means that a literal float follows.
    EXPECT_EQ(literalCommand.size(), 28u);
    // Command whose value is named: 8 bytes of value plus the dropped name.
    const Bytes namedCommand = Bytes().i(5).i(2).i(2).s("to_hero").f(1).i(0).i(1);
    // Event with a literal condition and no commands: 33 bytes.
    const Bytes emptyEvent = Bytes().f(1).i(2).b(1).f(0.5f).i(4).i(0).i(-1).f(100).i(0);
    // Eight four-byte fields and the one-byte loop flag give 8 x 4 + 1 = 33. The order is duration
    // condition value and operator, loop, loop increment, condition data type, operator, value
    // type and value, then the command count.
    EXPECT_EQ(emptyEvent.size(), 33u);
    // Value type 2 puts the string "hero" where the literal float would be. The count of 2 and the
    // commands come right after it, so they read correctly only if the whole name is consumed.
    const Bytes namedEvent =
        Bytes().f(2).i(1).b(0).f(0).i(1).i(2).i(2).s("hero").i(2).append(literalCommand).append(namedCommand);

    Bytes m = bulletModel();
    m.data.resize(m.size() - 8); // replace the two empty event lists
    // Emitter events come first and bullet events second, each list led by its count. namedEvent
    // therefore ends up in getEmitterEvents() and emptyEvent in getBulletEvents().
    m.i(1).append(namedEvent).i(1).append(emptyEvent);
    readProject(header().i(0).i(1).s("p").i(1).append(m).append(emptyTraceSection()));

    const BulletModel& model = *Danmaku::m_pDanmakus.at(0)->getBulletModels().at(0);
    ASSERT_EQ(model.getEmitterEvents().size(), 1u);
    const EmitterEvent& e = *model.getEmitterEvents()[0];
    EXPECT_EQ(e.getDurationConditionValue(), 2.0f);
    EXPECT_EQ(e.getDurationConditionOperator(), 1);
    EXPECT_EQ(e.getConditionDataType(), 1);
    EXPECT_EQ(e.getConditionOperator(), 2);
    EXPECT_EQ(e.getConditionValueType(), 2);
    EXPECT_EQ(e.getConditionValue(), 0.0f) << "a named value reads as 0";
    ASSERT_EQ(e.getCommands().size(), 2u);
    const EmitterEventCommand& c = *e.getCommands()[0];
    EXPECT_EQ((std::vector<int>{c.getDataType(), c.getOperator(), c.getValueType(), c.getMethodType(), c.getTimes()}),
              (std::vector<int>{4, 1, -1, 1, 3}));
    EXPECT_EQ(c.getValue(), 15.0f);
    EXPECT_EQ(c.getDuration(), 0.5f);
    EXPECT_EQ(e.getCommands()[1]->getValueType(), 2);
    EXPECT_EQ(e.getCommands()[1]->getValue(), 0.0f);
    EXPECT_EQ(e.getCommands()[1]->getDuration(), 1.0f) << "the field after the dropped name is in place";

    ASSERT_EQ(model.getBulletEvents().size(), 1u);
    const BulletEvent& b = *model.getBulletEvents()[0];
    EXPECT_TRUE(b.getLoop());
    EXPECT_EQ(b.getLoopIncrement(), 0.5f);
    EXPECT_EQ(b.getConditionValueType(), -1);
    EXPECT_EQ(b.getConditionValue(), 100.0f);
    EXPECT_TRUE(b.getCommands().empty());
}

// A bullet's room for its shells and commands is sized by its model when
// read: a pattern whose bullets could need more than the bounds is refused
// by name, with the count; one within them is kept.
TEST_F(ProjectLoaderTest, APatternWhoseBulletsNeedTooManyCommandsIsRefusedByName)
{
    // A looping event every frame (increment 0, "after T") with a command of
    // `duration` seconds: one firing a frame, each running duration x 60 + 1 steps.
    auto pattern = [](const std::string& name, float duration) {
        // The model gets no emitter events and one bullet event. That event loops with increment 0
        // and holds a single command, so only the command's duration separates one pattern from
        // another.
        Bytes m = bulletModel();
        m.data.resize(m.size() - 8);
        const Bytes command = Bytes().i(4).i(1).i(-1).f(15).f(duration).i(1).i(3);
        const Bytes looping = Bytes().f(0).i(2).b(1).f(0).i(0).i(0).i(-1).f(0).i(1).append(command);
        m.i(0).i(1).append(looping);
        return Bytes().s(name).i(1).append(m);
    };
    vxtest::LogCapture log;
    readProject(header().i(0).i(2).append(pattern("calm", 1)).append(pattern("storm", 10)).append(emptyTraceSection()));
    ASSERT_EQ(Danmaku::m_pDanmakus.size(), 1u);
    // A command of 1 second gives 1 x 60 + 2 = 62, well under the limit of 256. The refused
    // pattern leaves no entry behind, so calm is the only one stored.
    EXPECT_EQ(Danmaku::m_pDanmakus[0]->getName(), "calm") << "62 commands at once fit";
    EXPECT_TRUE(log.containsSubstring("pattern \"storm\" refused"));
    // For storm the sum is 10 x 60 + 2 = 602, more than twice the limit.
    EXPECT_TRUE(log.containsSubstring("602 commands running at once (at most 256)"));
}

TEST_F(ProjectLoaderTest, ReadValueLiteralAndNamed)
{
    // The stream holds a literal value, a named value and a closing 99 that belongs to neither.
    MemFile f(Bytes().i(-1).f(2.5f).i(3).s("name").i(99));
    vx::RefPtr<TalvorLoader> loader = TalvorLoader::create();
    int id = 0;
    float value = 1;
    loader->readValue(f, id, value);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(value, 2.5f);
    // value still holds 2.5 from the first call, so the 0 expected below shows that a named value
    // overwrites the output and does not leave it alone.
    loader->readValue(f, id, value);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(value, 0.0f);
    // 99 comes back only if the name was read to its last byte; otherwise this int would be made
    // of leftover letters.
    EXPECT_EQ(IOHelper::readInt(f), 99);
}

TEST_F(ProjectLoaderTest, TracePointsAreConvertedToTheWindow)
{
    // A node is x, y, five one-byte flags (attack, god, smooth start, smooth end, key), the delay,
    // direction, fade and scale types, the special delay, the pattern name and the attack delay.
    const Bytes node = Bytes().i(50).i(100).b(1).b(1).b(0).b(1).b(1).i(0).i(3).i(2).i(4).f(1.5f).s("ring12").f(0.3f);
    const Bytes traces = Bytes()
                             .i(2)
                             .i(480)
                             .i(800)
                             .s("entry")
                             .i(2)
                             .s("dive")
                             .i(100)
                             .i(200)
                             .i(1)
                             .append(node)
                             .s("still")
                             .i(0)
                             .i(0)
                             .i(0)
                             .s("empty")
                             .i(0);
    // File y runs downwards from the top. A start of (100, 200) becomes y = 800 - 200 = 600 in a
    // 480 x 800 window. At 720 x 1280 the factors are 1.5 and 1.6, giving 100 x 1.5 = 150 and 1280
    // - 200 x 1.6 = 960. Nodes are offsets, so their y is only scaled and negated: 100 becomes
    // -100 or -160.
    const struct {
        vx::Size window;
        vx::Point start;
        vx::Point node;
    } cases[] = {
        {{480, 800}, {100, 600}, {50, -100}},
        {{720, 1280}, {150, 960}, {75, -160}},
    };
    for (const auto& c : cases) {
        vxtest::purgeRegistries();
        readProject(header().i(0).i(0).append(traces), c.window);
        ASSERT_EQ(TraceGroup::getGroups().size(), 2u);
        EXPECT_TRUE(TraceGroup::getGroups().at("empty")->getTraces().empty());
        const auto& group = TraceGroup::getGroups().at("entry");
        EXPECT_EQ(group->getName(), "entry");
        ASSERT_EQ(group->getTraces().size(), 2u);
        EXPECT_EQ(group->getTraces().at("still")->getChildrenCount(), 0u);
        const Trace& trace = *group->getTraces().at("dive");
        EXPECT_EQ(trace.getName(), "dive");
        EXPECT_EQ(trace.getPosition(), c.start);
        ASSERT_EQ(trace.getChildrenCount(), 1u);
        // The children come back as the base node type, so the cast is needed to reach the trace
        // fields. The count is asserted first because index 0 must exist.
        const auto& n = static_cast<const TraceNode&>(*trace.getChildren()[0]);
        EXPECT_EQ(n.getPosition(), c.node);
        EXPECT_TRUE(n.getAttackMark());
        EXPECT_TRUE(n.getGodMark());
        EXPECT_FALSE(n.getSmoothStart());
        EXPECT_TRUE(n.getSmoothEnd());
        EXPECT_TRUE(n.getKeyMark()) << "keyMark is stored after the smoothing flags";
        EXPECT_EQ((std::vector<int>{n.getDelayType(), n.getDirectionType(), n.getFadeType(), n.getScaleType()}),
                  (std::vector<int>{0, 3, 2, 4}));
        EXPECT_EQ(n.getSpecialDelay(), 1.5f);
        EXPECT_EQ(n.getSpecialDanmakuName(), "ring12");
        EXPECT_EQ(n.getAttackDelay(), 0.3f);
    }
}

TEST_F(ProjectLoaderTest, SecondProjectAppendsArraysAndReplacesGroupsByName)
{
    // Both projects use the same model, pattern and group names and differ only in the trace name,
    // which tells afterwards whose group was kept.
    const auto project = [](const std::string& traceName) {
        return header()
            .i(1)
            .append(model("same"))
            .i(0)
            .i(0)
            .i(0)
            .i(1)
            .s("same")
            .i(0)
            .i(1)
            .i(480)
            .i(800)
            .s("group")
            .i(1)
            .s(traceName)
            .i(0)
            .i(0)
            .i(0);
    };
    readProject(project("first"));
    // These raw pointers identify the first project's objects after the second read. They must not
    // be used after the purgeData() calls below.
    Danmaku* firstPattern = Danmaku::m_pDanmakus.at(0);
    AirframeModel* firstModel = AirframeModel::Models.at(0);
    readProject(project("second"));

    EXPECT_EQ(AirframeModel::Models.size(), 2u);
    EXPECT_EQ(Danmaku::m_pDanmakus.size(), 2u);
    EXPECT_EQ(AirframeModel::indexOfName("same"), 0) << "first match wins";
    EXPECT_EQ(AirframeModel::Models[size_t(AirframeModel::indexOfName("same"))].get(), firstModel);
    EXPECT_EQ(Danmaku::get("same"), firstPattern);
    EXPECT_EQ(AirframeModel::indexOfName("missing"), -1);
    ASSERT_EQ(TraceGroup::getGroups().size(), 1u);
    // The second group takes the place of the first as a whole; the traces of the two are not
    // merged.
    EXPECT_EQ(TraceGroup::getGroups().at("group")->getTraces().count("second"), 1u);
    EXPECT_EQ(TraceGroup::getGroups().at("group")->getTraces().count("first"), 0u);

    AirframeModel::purgeData();
    Danmaku::purgeData();
    TraceGroup::purgeData();
    EXPECT_TRUE(AirframeModel::Models.empty());
    EXPECT_TRUE(TraceGroup::getGroups().empty());
    EXPECT_EQ(Danmaku::get("same"), nullptr);
}

TEST_F(ProjectLoaderTest, DanmakuLookupsReportBadArguments)
{
    // Two patterns without bullet models make 0 and 1 the valid indexes, so -1 and 2 further down
    // lie just outside on either side.
    readProject(header().i(0).i(2).s("a").i(0).s("b").i(0).append(emptyTraceSection()));
    vxtest::LogCapture log;
    EXPECT_EQ(Danmaku::get(1)->getName(), "b");
    EXPECT_TRUE(Danmaku::get("a")->getBulletModels().empty()) << "a pattern with no models is stored";
    // This check has to come before the bad lookups, since the capture keeps the lines they log.
    EXPECT_FALSE(log.containsSubstring("Assert failed"));
    for (int index : {-1, 2}) {
        EXPECT_EQ(Danmaku::get(index), nullptr);
        EXPECT_TRUE(log.contains("Assert failed: danmaku index out of range!"));
    }
    // The cast gives the null the type of a name, so the call goes to the lookup by name and not
    // to the one by index.
    EXPECT_EQ(Danmaku::get(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_TRUE(log.contains("Assert failed: name cannot be null!"));
}

TEST_F(ProjectLoaderTest, HugeCountsReadAsZero)
{
    // Each count claims far more records than there are bytes.
    const Bytes cases[] = {
        header().i(0x7fffffff),
        header().i(0).i(0x10000000).s("x"),
        header().i(1).append(model("m")).i(0x40000000),
        header().i(0).i(0).i(0x7fffffff).i(480).i(800),
    };
    // The oversized count is in turn that of the models, the patterns, the properties of a model
    // and the trace groups.
    for (const Bytes& bytes : cases) {
        vxtest::purgeRegistries();
        readProject(bytes);
        // The third case carries one whole model header before its bad count, so one stored model
        // is allowed and none is required.
        EXPECT_LE(AirframeModel::Models.size(), 1u);
        EXPECT_TRUE(Danmaku::m_pDanmakus.empty());
        EXPECT_TRUE(TraceGroup::getGroups().empty());
    }
}

TEST_F(ProjectLoaderTest, DebugFlagLogsRecords)
{
    vxtest::LogCapture log;
    // The flag is global, so it is set for this read alone and cleared before the expectations
    // run.
    __debugInfo__ = true;
    // After the model come no properties, one shoot point at (0, 0), no rectangles and no
    // patterns. That single point is the "sp count=1" in the expected line.
    readProject(header().i(1).append(model("scout")).i(0).i(1).i(0).i(0).i(0).i(0).append(emptyTraceSection()));
    __debugInfo__ = false;
    EXPECT_TRUE(log.contains("TalvorLoader - load data,random code is 42."));
    EXPECT_TRUE(
        log.contains("airframe:name=scout,desc=desc,texture=enemy_01.png,texture_angle=90.000000,tag=3,sp count=1."));
}

// These objects are created directly, without a loader or a fixture. The defaults matter wherever
// a record has no field for a value, as with the bullet power.
TEST(DataClassDefaultsTest, NewRecordsHaveTheirDefaults)
{
    vx::RefPtr<BulletModel> m = BulletModel::create();
    EXPECT_EQ(m->getBulletLifeDuration(), 1.0f);
    EXPECT_EQ(m->getBulletScale(), 1.0f);
    EXPECT_EQ(m->getBulletOpacity(), 255);
    EXPECT_EQ(m->getBulletColor(), vx::Color3B::white());
    EXPECT_EQ(m->getBulletPower(), 1.0f);
    EXPECT_TRUE(m->getEmitterEvents().empty());
    EXPECT_TRUE(m->getBulletEvents().empty());
    vx::RefPtr<BulletEventCommand> c = BulletEventCommand::create();
    EXPECT_EQ(c->getDuration(), 1.0f);
    EXPECT_EQ(c->getTimes(), 1);
    vx::RefPtr<AirframeModel> model = AirframeModel::create();
    // A new model already has an empty dictionary, so a property can be looked up before any was
    // stored and gives 0.
    EXPECT_TRUE(model->getProperty().isDict());
    EXPECT_EQ(model->getProperty().intForKey("die_effect"), 0);
}
