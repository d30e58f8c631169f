// The emitter: its firing window and interval at 60 fps, the fan of a volley,
// the radius, the centre direction types, restarts, stop and the end of a
// run. Bullets fly in a show layer; frames at 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Airframe.hpp"
#include "AirframeData.hpp"
#include "Bullet.hpp"
#include "BulletEmitter.hpp"
#include "BulletModel.hpp"
#include "BulletPool.hpp"
#include "EmitterEvent.hpp"
#include "EmitterEventCommand.hpp"
#include "StageScene.hpp"
#include "engine/math/Types.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "support/BulletFixture.hpp"
#include "support/GameFixture.hpp"

namespace {

// Drives one emitter frame by frame and checks when its volleys come, how a volley is spread and
// placed, and which state survives a restart, a stop or the natural end of a run. A test builds a
// model, hands it to the emitter with shoot(), then either steps frames or calls emitteBullet()
// for a volley without a frame passing. Results are read from the bullets that land in the show
// layer and from the emitter's getters. The emitter works on its own copies of the model's values,
// so a model can be used for several runs.
constexpr float kTolerance = 1e-3f;
using vx::kPi;
// The offset is not zero so that the emitter's local and world positions differ: a bullet placed
// by the local position would be 50 points off in x.
constexpr vx::Point kLayerOffset{50, 0};
constexpr vx::Point kEmitterAt{100, 300}; // in the offset layer: (150, 300) in the world

class EmitterFixture : public vxtest::BulletShowTest {
protected:
    void SetUp() override
    {
        BulletShowTest::SetUp();
        holder = vx::Layer::create();
        holder->setPosition(kLayerOffset);
        scene->addChild(holder);
        emitter = BulletEmitter::create();
        emitter->setPosition(kEmitterAt);
        holder->addChild(emitter);
    }
    void TearDown() override
    {
        // The fixture lets go of the emitter and its layer before the base class takes down what
        // they were attached to.
        emitter = nullptr;
        holder = nullptr;
        BulletShowTest::TearDown();
    }

    // Still, long-lived bullets, one per volley unless a test says otherwise.
    static BulletModel* makeModel(float start, float keep, float interval, int strips = 1)
    {
        BulletModel* model = plainModel();
        model->setStartTime(start);
        model->setKeepDuration(keep);
        model->setEmitterInterval(interval);
        model->setEmitterStripCount(strips);
        // With type -1 the centre direction is the model's own value, here 90, which is straight
        // down the screen.
        model->setEmitterDirectionType(-1);
        model->setEmitterDirection(90);
        return model;
    }
    // The bullets in the show layer, in the order they were fired.
    std::vector<Bullet*> bullets() const
    {
        std::vector<Bullet*> out;
        for (const auto& child : show->getChildren())
            if (auto* b = dynamic_cast<Bullet*>(child.get()))
                out.push_back(b);
        return out;
    }
    // The frames (from 1) in which a volley came, over `frames` frames.
    std::vector<int> volleyFrames(int frames)
    {
        // A volley is seen as a change in the number of bullets, so a bullet that expired during
        // the run would be taken for one too, and two volleys in a frame would count once. The
        // count is first taken before any step, so bullets left from earlier runs do not matter,
        // and frames are numbered from this call, not from shoot().
        std::vector<int> out;
        size_t count = bullets().size();
        for (int frame = 1; frame <= frames; ++frame) {
            step();
            const size_t now = bullets().size();
            if (now != count)
                out.push_back(frame);
            count = now;
        }
        return out;
    }

    vx::RefPtr<vx::Layer> holder;
    vx::RefPtr<BulletEmitter> emitter;
};

// ---- timing -------------------------------------------------------------------------

TEST_F(EmitterFixture, FiresFromTheStartTimeEveryIntervalInWholeFramesAndStopsAfterTheWindow)
{
    emitter->shoot(nullptr, makeModel(1.0f, 2.0f, 0.5f));
    EXPECT_TRUE(emitter->isShooting());
    std::vector<int> volleys;
    int stopped = 0;
    size_t count = 0;
    // The bound lies past the expected stop at frame 181, so an emitter that never stops leaves
    // `stopped` at 0 and fails the check instead of looping forever.
    for (int frame = 1; frame <= 200 && !stopped; ++frame) {
        step();
        if (bullets().size() != count)
            volleys.push_back(frame);
        count = bullets().size();
        if (!emitter->isShooting())
            stopped = frame;
    }
    // 1.0 s is frame 60 and 0.5 s is 30 frames; elapsed 3.0 (frame 180) is outside the window.
    EXPECT_EQ(volleys, (std::vector<int>{60, 90, 120, 150}));
    EXPECT_EQ(stopped, 181) << "the first frame with elapsed > 3.0";
    EXPECT_EQ(emitter->getModel(), nullptr) << "the run's end clears the model";
    EXPECT_TRUE(emitter->getEventShells().empty());
    EXPECT_EQ(volleyFrames(60), std::vector<int>{}) << "stopped for good";
}

TEST_F(EmitterFixture, TheWindowAndIntervalDecideEachFrame)
{
    // The end of the window is exclusive: 0.1 s is 6 frames, and frame 6 no longer fires. An
    // interval of 0.11 s is 6.6 frames, taken as 7, which gives 1, 8 and 15; the next would be 22,
    // past the 18 frames of the window.
    const struct {
        const char* what;
        float start, keep, interval;
        std::vector<int> volleys;
    } cases[] = {
        {"interval 0 fires every frame of the window", 0, 0.1f, 0, {1, 2, 3, 4, 5}},
        {"an interval that is not whole frames rounds up", 0, 0.3f, 0.11f, {1, 8, 15}},
        {"keep 0 never fires", 0.2f, 0, 0, {}},
        {"an interval longer than the window fires once", 0, 0.5f, 10, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        emitter->shoot(nullptr, makeModel(c.start, c.keep, c.interval));
        // 40 frames outlast the longest window here (0.5 s, 30 frames), so each case has ended
        // before the next one starts.
        EXPECT_EQ(volleyFrames(40), c.volleys);
        EXPECT_FALSE(emitter->isShooting());
    }
}

TEST_F(EmitterFixture, ARunWithKeepZeroEndsInTheFirstFrameAfterTheStartTime)
{
    // The start time is 30 frames. The run ends only when elapsed exceeds start plus keep, so it
    // is still on at frame 30 and over at frame 31, without a volley.
    emitter->shoot(nullptr, makeModel(0.5f, 0, 0));
    step(30);
    EXPECT_TRUE(emitter->isShooting()) << "elapsed 0.5 is not after the start time";
    step();
    EXPECT_FALSE(emitter->isShooting());
    EXPECT_TRUE(bullets().empty());
}

// ---- the fan ------------------------------------------------------------------------

TEST_F(EmitterFixture, AVolleySpreadsItsBulletsOverTheMiddlesOfEqualSectors)
{
    // A sector is range / strips wide and the fan is centred on the direction. For 4 strips over
    // 360 around 90, sectors are 90 wide and the first middle is 90 - 180 + 45 = -45. Angles are
    // not wrapped into 0 to 360, range 0 puts the whole volley on one line, and a count of zero or
    // less fires nothing.
    const struct {
        int strips;
        float range, direction;
        std::vector<float> directions;
    } cases[] = {
        {1, 90, 30, {30}},        {4, 360, 90, {-45, 45, 135, 225}},    {2, 60, 0, {-15, 15}},
        {3, 0, 10, {10, 10, 10}}, {5, 360, 0, {-144, -72, 0, 72, 144}}, {0, 360, 0, {}},
        {-2, 360, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strips);
        BulletModel* model = makeModel(0, 1, 0, c.strips);
        model->setEmitterRange(c.range);
        model->setEmitterDirection(c.direction);
        emitter->shoot(nullptr, model);
        // Called directly, with no step, so the bullets are checked as they were fired.
        emitter->emitteBullet();
        const std::vector<Bullet*> fired = bullets();
        ASSERT_EQ(fired.size(), c.directions.size());
        for (size_t i = 0; i < fired.size(); ++i) {
            EXPECT_NEAR(fired[i]->getSpeedDirection(), c.directions[i], kTolerance) << i;
            EXPECT_TRUE(fired[i]->getHitsPlayer());
            EXPECT_EQ(fired[i]->getShotKind(), Bullet::kKindPattern);
            EXPECT_EQ(fired[i]->getModel(), model);
        }
        // Bullets of this case must be gone before the next, which counts everything in the show
        // layer.
        BulletPool::shared()->clear();
    }
}

TEST_F(EmitterFixture, BulletsAppearRadiusPointsOutAlongTheirOwnDirectionsFromTheWorldOrigin)
{
    BulletModel* model = makeModel(0, 1, 0, 4);
    model->setEmitterRange(360);
    model->setEmitterDirection(90);
    model->setEmitterRadius(20);
    emitter->shoot(nullptr, model);
    emitter->emitteBullet();
    // The bullets' positions are compared in world terms, so the holder's offset is added: the
    // origin is (150, 300). A bullet heading 45 degrees starts about 14.14 right of it and 14.14
    // below.
    const vx::Point origin = kLayerOffset + kEmitterAt;
    const std::vector<Bullet*> fired = bullets();
    ASSERT_EQ(fired.size(), 4u);
    for (Bullet* b : fired) {
        const float r = b->getSpeedDirection() * kPi / 180;
        // Clockwise screen degrees: y goes down as the angle grows.
        EXPECT_NEAR(b->getPositionX(), origin.x + 20 * std::cos(r), kTolerance);
        EXPECT_NEAR(b->getPositionY(), origin.y - 20 * std::sin(r), kTolerance);
    }
}

// Wherever a bullet sits in the pool, one fired during a frame is seen
// where it was fired at the end of that frame and takes its first step in
// the next, as a per-frame update scheduled during a frame would. (The pool
// was grown after the emitter was made, which used to make these bullets
// move in the frame they were fired and earlier ones a frame later.)
TEST_F(EmitterFixture, EveryBulletFiredDuringAFrameTakesItsFirstStepInTheNext)
{
    // All 100 are out at the same time, so the pool has to hold that many before clear() takes
    // them back.
    for (int i = 0; i < 100; ++i)
        fire(plainModel(), {0, 0}, 90);
    BulletPool::shared()->clear();
    BulletModel* model = makeModel(0, 1, 10, 100);
    model->setBulletSpeed(60); // one point a frame
    // With range 0 all bullets head straight down, so one expected height fits them all: 300 after
    // the first step, 299 after the second.
    model->setEmitterRange(0);
    emitter->shoot(nullptr, model);
    const vx::Point origin = kLayerOffset + kEmitterAt;
    step();
    const std::vector<Bullet*> fired = bullets();
    ASSERT_EQ(fired.size(), 100u);
    for (Bullet* b : fired)
        ASSERT_NEAR(b->getPositionY(), origin.y, kTolerance) << "bullet " << b->getIndex();
    step();
    for (Bullet* b : fired)
        ASSERT_NEAR(b->getPositionY(), origin.y - 1, kTolerance) << "bullet " << b->getIndex();
}

TEST_F(EmitterFixture, AnEventOnTheStripCountTruncatesTowardsZero)
{
    BulletModel* model = makeModel(0, 1, 0.5f, 5);
    model->setEmitterRange(90);
    EmitterEvent* event = EmitterEvent::create();
    event->setDurationConditionOperator(1); // at T = 0: the first frame
    EmitterEventCommand* command = EmitterEventCommand::create();
    command->setDataType(2);
    command->setOperator(2);
    command->setValueType(-1);
    command->setValue(2.9f);
    // With duration 0 the change is complete in the frame the event fires, and events run before
    // the volley, so the first volley already has 2 bullets instead of 5.
    command->setDuration(0);
    event->getCommands().emplace_back(command);
    model->getEmitterEvents().emplace_back(event);
    emitter->shoot(nullptr, model);
    step();
    EXPECT_EQ(emitter->getStripCount(), 2);
    EXPECT_EQ(bullets().size(), 2u) << "the event shapes the volley of the same frame";
    EXPECT_EQ(model->getEmitterStripCount(), 5) << "the model is never changed";
}

// ---- direction types ----------------------------------------------------------------

TEST_F(EmitterFixture, TheCentreDirectionIsChosenOnceWhenTheEmitterStarts)
{
    AirframeData* data = AirframeData::create();
    data->setModelID(-1);
    data->setPosition({240, 400}); // straight above the player's start (240, 200)
    vx::RefPtr<Airframe> owner = Airframe::create(data);
    ASSERT_NE(owner, nullptr);
    owner->setFaceRotate(33);
    owner->setSpeedDirection(144);
    const struct {
        int type;
        // Type 0 takes the owner's facing and type 1 its direction of travel. For type 2, 90 is
        // the line from the owner down to the player; from the emitter's own place at (150, 300)
        // it would be about 48.
        float direction;
    } cases[] = {{-1, 90}, {0, 33}, {1, 144}, {2, 90}, {5, 90}};
    // A value that no case expects, so the first case cannot pass on a direction left from before.
    emitter->setShootDirection(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        BulletModel* model = makeModel(0, 1, 0);
        model->setEmitterDirectionType(c.type);
        // The other types get 11 in the model, which would show up if the model's direction were
        // used by mistake.
        model->setEmitterDirection(c.type == -1 ? 90 : 11);
        emitter->shoot(owner.get(), model);
        EXPECT_NEAR(emitter->getShootDirection(), c.direction, kTolerance);
        // The owner turns after the start; a direction that followed it would read 34 for type 0.
        owner->setFaceRotate(owner->getFaceRotate() + 1);
        EXPECT_NEAR(emitter->getShootDirection(), c.direction, kTolerance) << "not followed later";
        owner->setFaceRotate(33);
    }
    // The owner is local to this test, so the run that was given it is ended before it goes out of
    // scope.
    emitter->stop();
}

// ---- restart, stop, the end of a run ---------------------------------------------------

TEST_F(EmitterFixture, StartingARunningEmitterBeginsItsPatternAnew)
{
    BulletModel* model = makeModel(0, 5, 0.5f);
    EmitterEvent* event = EmitterEvent::create();
    event->setDurationConditionOperator(1);
    EmitterEventCommand* command = EmitterEventCommand::create();
    command->setDataType(5);
    command->setOperator(1);
    command->setValueType(-1);
    command->setValue(100);
    // Ten seconds keep the command running at frame 40, so the restart has an unfinished command
    // to drop.
    command->setDuration(10);
    event->getCommands().emplace_back(command);
    model->getEmitterEvents().emplace_back(event);

    emitter->shoot(nullptr, model);
    step(40);
    ASSERT_EQ(emitter->getCommandActions().size(), 1u);
    ASSERT_EQ(emitter->getEventShells().size(), 1u);
    ASSERT_EQ(emitter->getEventShells()[0]->getLoopCount(), 1);
    EXPECT_GT(emitter->getRadius(), 0);

    emitter->shoot(nullptr, model);
    // Read before any step: shoot() itself resets the state, not the first frame after it.
    EXPECT_EQ(emitter->getElapsed(), 0);
    EXPECT_EQ(emitter->getLastShotTime(), 0);
    EXPECT_EQ(emitter->getRadius(), 0) << "copied from the model again";
    EXPECT_TRUE(emitter->getCommandActions().empty()) << "running commands are dropped";
    ASSERT_EQ(emitter->getEventShells().size(), 1u);
    EXPECT_EQ(emitter->getEventShells()[0]->getLoopCount(), 0);
    // The first run fired at frames 1 and 31. Had its clock gone on from frame 40, the next volley
    // would come at 61, the 21st frame here, instead of at once.
    EXPECT_EQ(volleyFrames(31), (std::vector<int>{1, 31})) << "the first volley comes at once";
    EXPECT_EQ(emitter->getEventShells()[0]->getLoopCount(), 1) << "the script ran again";
}

TEST_F(EmitterFixture, StopSilencesTheEmitterKeepingItsModelWhileFiredBulletsFlyOn)
{
    BulletModel* model = makeModel(0, 5, 0.5f);
    model->setBulletSpeed(60);
    emitter->shoot(nullptr, model);
    step();
    ASSERT_EQ(bullets().size(), 1u);
    Bullet* fired = bullets()[0];
    const float y = fired->getPositionY();
    emitter->stop();
    EXPECT_FALSE(emitter->isShooting());
    // Unlike a run that reaches its end, which clears the model, stop() leaves it set.
    EXPECT_EQ(emitter->getModel(), model);
    EXPECT_EQ(volleyFrames(60), std::vector<int>{});
    // 60 frames at one point each take the bullet about 60 points down; the limit of 50 leaves
    // some slack.
    EXPECT_LT(fired->getPositionY(), y - 50);
}

TEST_F(EmitterFixture, TheEndOfARunLeavesItsCommandsInPlaceWithoutAdvancing)
{
    BulletModel* model = makeModel(0, 0.1f, 10);
    EmitterEvent* event = EmitterEvent::create();
    event->setDurationConditionOperator(1);
    EmitterEventCommand* command = EmitterEventCommand::create();
    command->setDataType(4);
    command->setOperator(2);
    command->setValueType(-1);
    command->setValue(100);
    command->setDuration(1);
    event->getCommands().emplace_back(command);
    model->getEmitterEvents().emplace_back(event);
    emitter->shoot(nullptr, model);
    // Ten frames are past the window of 0.1 s but well short of the command's 1 s, so the run ends
    // with the command part-way.
    step(10);
    ASSERT_FALSE(emitter->isShooting());
    ASSERT_EQ(emitter->getCommandActions().size(), 1u);
    const float range = emitter->getRange();
    // 60 more frames would be enough to finish the command if it still advanced, so an unchanged
    // range shows that it is frozen.
    step(60);
    EXPECT_EQ(emitter->getRange(), range);
    EXPECT_EQ(emitter->getCommandActions().size(), 1u);
}

} // namespace
