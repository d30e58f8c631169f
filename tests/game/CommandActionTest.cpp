// Command actions: targets by operator and value source, linear progress over
// the duration, duration 0 and negative durations, two commands on one
// property, and the reports for a missing owner or command. Frames at 1/60 s.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Bullet.hpp"
#include "BulletEmitter.hpp"
#include "BulletEvent.hpp"
#include "BulletEventCommand.hpp"
#include "BulletModel.hpp"
#include "BulletPool.hpp"
#include "CommandAction.hpp"
#include "EmitterEvent.hpp"
#include "EmitterEventCommand.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "support/BulletFixture.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

constexpr float kDt = vxtest::kFrame;
constexpr float kTolerance = 1e-3f;

// Every test here builds its commands with makeCommand and hands them to a bullet through
// fireWith, apart from the emitter and missing-owner tests, which use the actions and the emitter
// directly.
class CommandActionFixture : public vxtest::BulletShowTest {
protected:
    template <class Command>
    static Command* makeCommand(int dataType, int op, float value, float duration, int valueType = -1)
    {
        // The value type defaults to -1, which makes the command use the value as given. Types 3,
        // 5 and 6 in the table below take the operand from the player or the window instead, and
        // then the value passed here has no effect.
        Command* command = Command::create();
        command->setDataType(dataType);
        command->setOperator(op);
        command->setValueType(valueType);
        command->setValue(value);
        command->setDuration(duration);
        return command;
    }
    // A pattern bullet (at (240, 400)) heading 90 whose one event fires in its
    // first frame with the given commands.
    Bullet* fireWith(std::vector<BulletEventCommand*> commands, float speed = 100, vx::Point at = {240, 400})
    {
        // Apart from the operator, the event keeps what create() gives it. The tests count on
        // those defaults to let it fire once in the first frame.
        BulletEvent* event = BulletEvent::create();
        event->setDurationConditionOperator(1);
        // The commands keep the order of the list, which decides the winner when two of them write
        // the same property.
        for (BulletEventCommand* c : commands)
            event->getCommands().emplace_back(c);
        BulletModel* model = plainModel(speed);
        model->getBulletEvents().emplace_back(event);
        return fire(model, at, 90);
    }
};

TEST_F(CommandActionFixture, TheTargetComesFromTheOperatorAndTheValueSource)
{
    // The bullet starts at speed 100 and x 240, so operator 0 with 30 gives 100 - 30 = 70 and
    // operator 1 gives 130. Value type 3 is the player's x, 240, hence 240 - 240 = 0, and type 5
    // is half of a 480 wide window, hence 240 + 240 = 480. The y case ends at -1.67 and not at 0,
    // because the bullet has already moved 100/60 points when the command reads its start value.
    const struct {
        const char* what;
        int dataType, op, valueType;
        float value, result;
    } cases[] = {
        {"0: start minus value", 4, 0, -1, 30, 70},
        {"1: start plus value", 4, 1, -1, 30, 130},
        {"2: the value", 4, 2, -1, 30, 30},
        {"other: the value", 4, 9, -1, 30, 30},
        {"x minus the player's x", 1, 0, 3, 0, 0},
        {"x plus half the window width", 1, 1, 5, 0, 480},
        {"y down by half the window height", 2, 0, 6, 0, 400 - 100 * kDt - 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With duration 0 the whole change is applied in the step that starts the command, so a
        // single step is enough to compare the result.
        Bullet* b = fireWith({makeCommand<BulletEventCommand>(c.dataType, c.op, c.value, 0, c.valueType)});
        step();
        EXPECT_NEAR(b->getValue(c.dataType), c.result, kTolerance);
        EXPECT_TRUE(b->getCommands().empty()) << "duration 0 ends in its first step";
        b->die();
    }
}

TEST_F(CommandActionFixture, ASpeedCommandOfPlus100OverTwoSecondsAdds50ASecondThenStops)
{
    // The start at y 840 leaves room for the run: two seconds at a mean speed of 150 and one at
    // 200 take about 500 points, which would carry a bullet from y 400 below 0.
    Bullet* b = fireWith({makeCommand<BulletEventCommand>(4, 1, 100, 2)}, 100, {240, 840}); // falls ~450 points
    const struct {
        int frame;
        // Frame 1 already holds one frame of progress, 100 + 50/60 = 100.83. The row at 180 shows
        // that the speed stays at its target once the command has ended at frame 120.
        float speed;
    } table[] = {{1, 100 + 50 * kDt}, {30, 125}, {60, 150}, {90, 175}, {120, 200}, {180, 200}};
    int frame = 0;
    for (const auto& row : table) {
        // The table holds absolute frames while step takes a count, so the row for frame 60
        // advances 30 frames after the row for frame 30.
        step(static_cast<unsigned>(row.frame - frame));
        frame = row.frame;
        EXPECT_NEAR(b->getSpeed(), row.speed, 1e-2) << "frame " << row.frame;
    }
    EXPECT_TRUE(b->getCommands().empty());

    // The move of a frame uses the speed the commands left at the end of the frame before.
    const float y = b->getPositionY();
    step();
    EXPECT_NEAR(y - b->getPositionY(), 200 * kDt, kTolerance);
}

TEST_F(CommandActionFixture, TheLaterOfTwoCommandsOnOnePropertyWins)
{
    // Both commands start from speed 100, one towards 0 and one towards 200. After half a second
    // the first writes 50 and the second then writes 150. Each writes start plus delta times
    // progress as an absolute value, so they do not add up; a sum of the two changes would have
    // left 100.
    Bullet* b = fireWith({makeCommand<BulletEventCommand>(4, 2, 0, 1), makeCommand<BulletEventCommand>(4, 2, 200, 1)});
    step(30);
    EXPECT_NEAR(b->getSpeed(), 150, 1e-2);
    ASSERT_EQ(b->getCommands().size(), 2u);
    EXPECT_FLOAT_EQ(b->getCommands()[0].getStartValue(), 100);
    EXPECT_FLOAT_EQ(b->getCommands()[0].getDelta(), -100);
    // The second delta is 200 - 100, so the second command also took its start from the speed
    // before the first one changed it.
    EXPECT_FLOAT_EQ(b->getCommands()[1].getDelta(), 100);
}

TEST_F(CommandActionFixture, AStripCountCommandTo8Point5PassesThroughEveryWholeCount)
{
    EmitterEvent* event = EmitterEvent::create();
    event->setDurationConditionOperator(1);
    // The count runs as 2 + 6.5 t over one second, about 0.11 a frame, and the emitter cuts it to
    // a whole number. No count is skipped, and 8.5 ends as 8.
    event->getCommands().emplace_back(makeCommand<EmitterEventCommand>(2, 2, 8.5f, 1));
    BulletModel* model = BulletModel::create();
    model->setBulletTextureName("bullet_01.png");
    model->setKeepDuration(5);
    model->setEmitterInterval(10); // one volley
    model->setEmitterStripCount(2);
    model->getEmitterEvents().emplace_back(event);
    vx::RefPtr<BulletEmitter> emitter = BulletEmitter::create();
    show->addChild(emitter);
    emitter->shoot(nullptr, model);
    // The set shows both kinds of error: a count that was jumped over would be missing, and
    // rounding up at the end would add a 9.
    std::set<int> counts;
    for (int frame = 0; frame < 70; ++frame) {
        step();
        counts.insert(emitter->getStripCount());
    }
    EXPECT_EQ(counts, (std::set<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(emitter->getStripCount(), 8);
    EXPECT_TRUE(emitter->getCommandActions().empty());
    emitter->stop();
}

TEST_F(CommandActionFixture, ANegativeDurationIsReportedAndAppliesOneExtrapolatedValue)
{
    vxtest::LogCapture log;
    Bullet* b = fireWith({makeCommand<BulletEventCommand>(4, 1, 100, -1)});
    step();
    EXPECT_TRUE(log.contains("Assert failed: error!")) << ::testing::PrintToString(log.texts());
    // Progress is elapsed time over duration, here (1/60) / -1, so the value written is 100 + 100
    // * (-1/60) = 98.33. The elapsed time is already past the negative duration, which ends the
    // command in the same step.
    EXPECT_NEAR(b->getSpeed(), 100 - 100 * kDt, kTolerance);
    EXPECT_TRUE(b->getCommands().empty());
}

TEST_F(CommandActionFixture, StartingWithoutOwnerOrCommandIsReported)
{
    BulletEventCommand* command = makeCommand<BulletEventCommand>(4, 2, 30, 1);
    // The code is set before the action is initialised, so the check below shows that it is taken
    // over even when the target is null.
    command->setMethodType(3);
    vxtest::LogCapture log;
    vx::RefPtr<BulletCommandAction> orphan = BulletCommandAction::create();
    orphan->initWithTarget(nullptr, command);
    EXPECT_TRUE(log.contains("Assert failed: target or cmd is null!"));
    EXPECT_EQ(orphan->getExcuteType(), 3) << "the easing code is kept";
    orphan->update(0.5f); // changes nothing and does not crash

    // Without clearing, the report of the first action would satisfy the check for the second.
    log.lines.clear();
    // This bullet has no commands of its own, so a speed other than 100 could come only from the
    // action that was given no command.
    Bullet* b = fireWith({});
    vx::RefPtr<BulletCommandAction> empty = BulletCommandAction::create();
    empty->initWithTarget(b, nullptr);
    EXPECT_TRUE(log.contains("Assert failed: target or cmd is null!"));
    EXPECT_FLOAT_EQ(b->getSpeed(), 100);

    vx::RefPtr<EmitterCommandAction> emitterOrphan = EmitterCommandAction::create();
    emitterOrphan->initWithTarget(nullptr, makeCommand<EmitterEventCommand>(1, 2, 1, 1));
    emitterOrphan->update(0.5f);
}

TEST_F(CommandActionFixture, AResetBulletDropsItsRunningCommands)
{
    // Ten seconds keeps the command running long after the bullet dies at frame 5.
    Bullet* b = fireWith({makeCommand<BulletEventCommand>(4, 1, 100, 10)});
    step(5);
    ASSERT_EQ(b->getCommands().size(), 1u);
    b->die();
    Bullet* again = fireWith({}, 40);
    // The pool has to hand back the same object, otherwise the checks below would look at a bullet
    // that never had a command.
    ASSERT_EQ(again, b);
    EXPECT_TRUE(again->getCommands().empty());
    step(30);
    EXPECT_FLOAT_EQ(again->getSpeed(), 40) << "nothing of the old command runs on";
}

} // namespace
