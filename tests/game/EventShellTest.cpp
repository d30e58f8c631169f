// Event shells on their owners: the time conditions frame by frame at 60 fps
// (reaching, crossing, loops, codes 0 and 2), the value condition and what a
// failed one does to the next trigger time, and the owners' values the
// conditions read. A still pattern bullet in a show layer is the owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bullet.hpp"
#include "BulletEmitter.hpp"
#include "BulletEvent.hpp"
#include "BulletModel.hpp"
#include "BulletPool.hpp"
#include "BulletScriptRoom.hpp"
#include "EventShell.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "support/BulletFixture.hpp"
#include "support/GameFixture.hpp"

namespace {

constexpr float kTolerance = 1e-3f;

class EventShellFixture : public vxtest::BulletShowTest {
protected:
    // A null event gives a model without events, which the property tests use. The raw pointer
    // goes into the model's own event list, and a test may append further events behind it.
    static BulletModel* makeModel(BulletEvent* event)
    {
        BulletModel* model = plainModel();
        if (event)
            model->getBulletEvents().emplace_back(event);
        return model;
    }
    // The defaults put the bullet 200 above the player's start, heading 90, which is straight
    // down. The inner call names the base class because this function hides the base's fire;
    // unqualified, it would call itself.
    static Bullet* fire(BulletModel* model, vx::Point at = {240, 400}, float direction = 90)
    {
        return BulletShowTest::fire(model, at, direction);
    }
    // The frames (from 1) in which the bullet's first event fired.
    std::vector<int> firings(Bullet* b, int frames)
    {
        std::vector<int> out;
        EXPECT_EQ(b->getEventShells().size(), 1u);
        if (b->getEventShells().empty())
            return out;
        int count = 0;
        for (int frame = 1; frame <= frames; ++frame) {
            step();
            // The loop count is the trace a firing leaves. It is compared with the count of the
            // frame before, so the bullet has to be fresh, with its count still at 0, or frame 1
            // would be listed wrongly.
            const int now = b->getEventShells()[0].getLoopCount();
            if (now != count)
                out.push_back(frame);
            count = now;
        }
        return out;
    }
};

struct Timing {
    const char* what;
    int op;
    float t;
    bool loop;
    float increment;
    std::vector<int> frames;
};

// Fills in the time half of an event and leaves the value condition as create() made it. The time
// table counts on that untouched condition holding.
BulletEvent* timedEvent(int op, float t, bool loop, float increment)
{
    BulletEvent* event = BulletEvent::create();
    event->setDurationConditionOperator(op);
    event->setDurationConditionValue(t);
    event->setLoop(loop);
    event->setLoopIncrement(increment);
    return event;
}

// 200 frames are 3.33 s. The run and the lists from every() share this end: every(16, 31) stops at
// 191, as 207 would lie outside the run.
constexpr int kRunFrames = 200;

// Frames first, first + gap, ... up to the end of the run.
std::vector<int> every(int gap, int first = 1)
{
    std::vector<int> out;
    for (int f = first; f <= kRunFrames; f += gap)
        out.push_back(f);
    return out;
}

// Code 0 wants less than T. With an increment of 0.01, T becomes 0.0267 s after frame 1, and frame
// 2 at 0.0333 s is already past it.
TEST_F(EventShellFixture, TimeConditionsFireInTheFramesTheyDescribe)
{
    // Code 1 means reached: T = 0.51 lies between frame 30 (0.5 s) and frame 31 (0.517 s), so 31
    // fires. Code 2 wants strictly more, so 0.5 waits for frame 31, and 0.25 s (15 frames) then
    // takes 16. A loop adds the increment to the time of the firing, not to the old T: 0.11 s is
    // 6.6 frames, hence 12, 19, 26 and 33, where adding to T would give 32.
    const Timing cases[] = {
        {"code 1 at T = 0 fires in the first frame", 1, 0, false, 0, {1}},
        {"code 1 fires in the frame that reaches T", 1, 1.0f, false, 0, {60}},
        {"code 1 fires when T is crossed inside a frame", 1, 0.51f, false, 0, {31}},
        {"code 1 looping every 0.5 s", 1, 1.0f, true, 0.5f, {60, 90, 120, 150, 180}},
        {"code 1 looping by 0.11 s rounds up to whole frames", 1, 0.2f, true, 0.11f, every(7, 12)},
        {"code 1 looping by 0 fires once", 1, 0.5f, true, 0, {30}},
        {"code 2 fires once in the first frame after T", 2, 0.5f, false, 0, {31}},
        {"code 2 looping fires whenever more than the increment has passed", 2, 0.5f, true, 0.25f, every(16, 31)},
        {"code 0 without loop fires once", 0, 0.5f, false, 0, {1}},
        {"code 0 looping fires while frames are shorter than the increment", 0, 0.2f, true, 0.1f, every(1)},
        {"code 0 looping by less than a frame fires once", 0, 0.2f, true, 0.01f, {1}},
        {"code 0 with T = 0 never holds", 0, 0, true, 1, {}},
        {"an unknown code never holds", 3, 0.5f, true, 0.1f, {}},
    };
    for (const Timing& c : cases) {
        SCOPED_TRACE(c.what);
        Bullet* b = fire(makeModel(timedEvent(c.op, c.t, c.loop, c.increment)));
        EXPECT_EQ(firings(b, kRunFrames), c.frames);
        b->die();
    }
}

// Compare codes 0, 1 and 2 stand for less, equal and greater, with the property on the left. Value
// type -1 takes the literal value; types 3 and 6 look the right side up, so the 0 in those rows
// plays no part. Data type 0 holds without a comparison, even with code 3.
TEST_F(EventShellFixture, TheValueConditionComparesAPropertyWithItsValue)
{
    const struct {
        const char* what;
        int dataType, op, valueType;
        float value;
        bool fires;
    } cases[] = {
        {"data type 0 always holds", 0, 3, -1, 0, true},
        {"y < 500", 2, 0, -1, 500, true},
        {"y == 400", 2, 1, -1, 400, true},
        {"y > 400", 2, 2, -1, 400, false},
        {"y == half the window height", 2, 1, 6, 0, true},
        {"x == the player's x", 1, 1, 3, 0, true},
        {"an unknown compare code never holds", 2, 5, -1, 400, false},
        {"data type 13 reads 0: 0 < 1", 13, 0, -1, 1, true},
        {"data type 13 reads 0: 0 > 1", 13, 2, -1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Code 1 at T = 0 holds in frame 1, which leaves the value condition to decide whether the
        // event fires.
        BulletEvent* event = timedEvent(1, 0, false, 0);
        event->setConditionDataType(c.dataType);
        event->setConditionOperator(c.op);
        event->setConditionValueType(c.valueType);
        event->setConditionValue(c.value);
        // Still, at (240, 400) heading 90: straight above the player's start (240, 200).
        Bullet* b = fire(makeModel(event));
        EXPECT_EQ(firings(b, 3), c.fires ? std::vector<int>{1} : std::vector<int>{});
        b->die();
    }
}

// The time condition holds at 0.105 s (frame 7) while the speed is below 50;
// the failed test still moves T to E + 0.26, so the condition is tested again
// at frames 23 and 39, fails, and holds at frame 55 when the speed is 55,
// not at frame 51 where the speed first passes 50.
TEST_F(EventShellFixture, AFailedValueConditionStillMovesTheNextTriggerTime)
{
    // T goes from 0.105 to 7/60 + 0.26 = 0.377, then 23/60 + 0.26 = 0.643, then 39/60 + 0.26 =
    // 0.91. Code 2 needs a time later than T, and frame 55 at 0.917 s is the first after 0.91.
    BulletEvent* event = timedEvent(2, 0.105f, false, 0.26f);
    event->setConditionDataType(4);
    event->setConditionOperator(2);
    event->setConditionValueType(-1);
    event->setConditionValue(50);
    BulletModel* model = makeModel(event);
    model->setBulletAcceleration(60); // one point per second per frame
    model->setBulletAccelerationDirectionType(1);
    Bullet* b = fire(model, {100, 400}, 0);
    EXPECT_EQ(firings(b, 80), std::vector<int>{55});
    // The firing itself moves T on as well, although the event does not loop: 0.917 + 0.26 =
    // 1.177.
    EXPECT_NEAR(b->getEventShells()[0].getDurationCondition(), 55.0f / 60 + 0.26f, kTolerance);
}

// A shell points to its event but holds its own T and loop settings. T has to be a copy because it
// moves on during one shot, while the event stays with the model for the next.
TEST_F(EventShellFixture, ShellsCopyTheirEvent)
{
    BulletEvent* event = timedEvent(2, 1.5f, true, 0.25f);
    EventShell* shell = EventShell::createWithBulletEvent(event);
    EXPECT_EQ(shell->getEvent(), event);
    EXPECT_FLOAT_EQ(shell->getDurationCondition(), 1.5f);
    EXPECT_EQ(shell->getOperatorType(), 2);
    EXPECT_TRUE(shell->getLoop());
    EXPECT_FLOAT_EQ(shell->getLoopIncrement(), 0.25f);
    EXPECT_EQ(shell->getLoopCount(), 0);
    EXPECT_FALSE(shell->getDontUse());
    EXPECT_EQ(EventShell::create()->getEvent(), nullptr);
}

// A bullet keeps its shells as values: two in place, more in a block of
// room that its death gives back and its next shot takes again.
TEST_F(EventShellFixture, ABulletsShellsAreValuesInItsRoomFromShotToDeath)
{
    const size_t blocksBefore = BulletScriptRoom::blocksInUse();
    Bullet* b = fire(makeModel(timedEvent(1, 0, false, 0)));
    step();
    ASSERT_EQ(b->getEventShells().size(), 1u);
    EXPECT_EQ(b->getEventShells()[0].getLoopCount(), 1);
    EXPECT_EQ(BulletScriptRoom::blocksInUse(), blocksBefore) << "one shell stays in place";
    b->die();
    EXPECT_TRUE(b->getEventShells().empty()) << "dropped at the death";

    BulletModel* three = makeModel(timedEvent(1, 0, false, 0));
    three->getBulletEvents().emplace_back(timedEvent(1, 0.05f, false, 0));
    three->getBulletEvents().emplace_back(timedEvent(1, 1, false, 0));
    Bullet* again = fire(three);
    ASSERT_EQ(again->getEventShells().size(), 3u);
    EXPECT_EQ(BulletScriptRoom::blocksInUse(), blocksBefore + 1) << "three shells take a block";
    for (const BulletShell& shell : again->getEventShells())
        EXPECT_EQ(shell.getLoopCount(), 0) << "a fresh count for the new shot";
    // Four frames are 0.067 s, past the second event's T of 0.05 and well short of the third's T
    // of 1.
    for (int frame = 0; frame < 4; ++frame)
        step();
    EXPECT_EQ(again->getEventShells()[0].getLoopCount(), 1);
    EXPECT_EQ(again->getEventShells()[1].getLoopCount(), 1);
    EXPECT_EQ(again->getEventShells()[2].getLoopCount(), 0);
    again->die();
    EXPECT_EQ(BulletScriptRoom::blocksInUse(), blocksBefore) << "the death gives the block back";
}

// ---- the owners' values ------------------------------------------------------------------

TEST_F(EventShellFixture, ABulletReadsAndWritesItsPropertiesByDataType)
{
    BulletModel* model = makeModel(nullptr);
    model->setBulletSpeed(100);
    model->setBulletTextureBaseAngle(-90);
    model->setBulletFaceDirectionType(-1);
    model->setBulletFaceDirection(45);
    model->setBulletColor({1, 2, 3});
    model->setBulletAcceleration(7);
    model->setBulletAccelerationDirectionType(-1);
    model->setBulletAccelerationDirection(8);
    Bullet* b = fire(model, {120, 340}, 30);
    // Indexed by data type: 1 and 2 are the position, 3 the face, 4 the speed, 5 the heading, 6
    // and 7 the acceleration and its direction, 9 to 11 the colour. Types 0 and 13 read 0 whatever
    // is written to them.
    const float reads[] = {0, 120, 340, 45, 100, 30, 7, 8, 1, 1, 2, 3, 255, 0};
    for (int type = 0; type <= 13; ++type)
        EXPECT_FLOAT_EQ(b->getValue(type), reads[type]) << type;

    // Colour writes drop the fraction (77.9 gives 77), wrap 300 to 300 - 256 = 44 and turn -5 into
    // 0.
    const struct {
        int type;
        float value, reads;
    } writes[] = {{1, 11, 11}, {2, 22, 22},  {3, 60, 60}, {4, 5, 5},       {5, 270, 270},     {6, 9, 9}, {7, 180, 180},
                  {8, 2, 2},   {9, 300, 44}, {10, -5, 0}, {11, 77.9f, 77}, {12, 128.6f, 128}, {0, 5, 0}, {13, 5, 0}};
    for (const auto& w : writes) {
        b->setValue(w.type, w.value);
        EXPECT_FLOAT_EQ(b->getValue(w.type), w.reads) << w.type;
    }
    // The picture's base angle is taken off the face angle: 60 - (-90) = 150.
    EXPECT_FLOAT_EQ(b->getRotation(), 150) << "face 60 with the picture pointing up";
    EXPECT_EQ(b->getColor(), (vx::Color3B{44, 0, 77}));
}

TEST_F(EventShellFixture, ValueSourcesAreReadWhenAsked)
{
    BulletModel* model = makeModel(nullptr);
    model->setBulletSpeed(100);
    model->setBulletFaceDirectionType(-1);
    model->setBulletFaceDirection(45);
    Bullet* b = fire(model, {240, 400}, 30);
    // No stage: the player counts as at its start, (240, 200), straight below.
    const float expected[] = {45, 30, 90, 240, 200, 240, 400};
    // Value type 0 is the face, 1 the heading, 2 the angle towards the player, 3 and 4 the
    // player's position, 5 and 6 the window's centre. Other codes hand the second argument back,
    // as -1 and 9 show.
    for (int type = 0; type <= 6; ++type)
        EXPECT_NEAR(b->parseValue(type, -7), expected[type], kTolerance) << type;
    EXPECT_FLOAT_EQ(b->parseValue(-1, -7), -7);
    EXPECT_FLOAT_EQ(b->parseValue(9, -7), -7);

    BulletEmitter* emitter = BulletEmitter::create();
    // What the writes below leave behind. Type 2 is the strip count, a whole number, so 3.99 is
    // kept as 3; the 99 written to type 6 has no effect.
    const float emitterReads[] = {0, 0.5f, 3, 45, 90, 20, 0};
    emitter->setValue(1, 0.5f);
    emitter->setValue(2, 3.99f);
    emitter->setValue(3, 45);
    emitter->setValue(4, 90);
    emitter->setValue(5, 20);
    emitter->setValue(6, 99);
    for (int type = 0; type <= 6; ++type)
        EXPECT_FLOAT_EQ(emitter->getValue(type), emitterReads[type]) << type;
    EXPECT_EQ(emitter->getStripCount(), 3);
    emitter->setValue(2, -2.7f);
    EXPECT_EQ(emitter->getStripCount(), -2) << "towards zero";
    EXPECT_FLOAT_EQ(emitter->parseValue(5, 0), 240);
    EXPECT_FLOAT_EQ(emitter->parseValue(6, 0), 400);
    EXPECT_FLOAT_EQ(emitter->parseValue(3, 0), 240);
    EXPECT_FLOAT_EQ(emitter->parseValue(4, 0), 200);
    EXPECT_FLOAT_EQ(emitter->parseValue(-1, 12), 12);
}

} // namespace
