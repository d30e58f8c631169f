// The bullet on its own: motion, facing, life, the off-screen margin, the
// kinds' steering, the look a shot gives it, tails, and reuse from the pool.
// Bullets fly in a show layer (no stage) unless a test needs the stage; the
// stage cases are in BulletStageTest.cpp. Frames at 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Bullet.hpp"
#include "BulletModel.hpp"
#include "BulletPool.hpp"
#include "BulletTail.hpp"
#include "MathHelper.hpp"
#include "StageScene.hpp"
#include "engine/base/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/math/Types.hpp"
#include "engine/scene/Action.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "extension/advance/Blade.hpp"
#include "support/BulletFixture.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

constexpr float kDt = vxtest::kFrame;
constexpr float kTolerance = 1e-3f;
using vx::kPi;

// The frame (from 1) in which seconds summed frame by frame, as the runtime
// sums them, first satisfy `holds`.
template <class Pred>
int firstFrame(Pred holds)
{
    // The sum is kept in float because the limits are met by rounded sums and not by exact ones.
    // Two thirds of a second are 40 frames on paper, but the sum may fall just short there, which
    // makes it 41; the tests therefore ask for the frame. If the condition does not hold in 99,999
    // frames the result is -1.
    float elapsed = 0;
    for (int frame = 1; frame < 100000; ++frame) {
        elapsed += kDt;
        if (holds(elapsed))
            return frame;
    }
    return -1;
}

// Clockwise screen degrees of a velocity, in [0, 360).
float headingOf(float vx, float vy)
{
    // The angle is negated because y grows upwards while headings count clockwise: a velocity of
    // (0, -1) gives atan2 = -90 and so 90, straight down. No velocity at all gives 0.
    float d = -std::atan2(vy, vx) * 180 / kPi;
    if (d < 0)
        d += 360;
    // A tiny negative angle plus 360 can round to exactly 360 in float, which would break the
    // half-open range, so it is brought back to 0.
    return d >= 360 ? d - 360 : d;
}

// A unit vector of a clockwise screen direction.
vx::Point unit(float degrees) { return {std::cos(degrees * kPi / 180), -std::sin(degrees * kPi / 180)}; }

class BulletFixture : public vxtest::BulletShowTest {
protected:
    // By default a bullet stands still and lives long, so a test names only the speed or life it
    // is about.
    static BulletModel* makeModel(float speed = 0, float life = kLongLife) { return plainModel(speed, life); }
};

// The label appears in the failure message, because callers check many frames and cases in one
// test.
void expectAt(const vx::Node* node, vx::Point p, const std::string& what)
{
    EXPECT_NEAR(node->getPositionX(), p.x, kTolerance) << what;
    EXPECT_NEAR(node->getPositionY(), p.y, kTolerance) << what;
}

// ---- helpers ---------------------------------------------------------------------

TEST(MathHelperTest, MirrorsDegreesIntoZeroTo360AndMeasuresCounterClockwise)
{
    // The mirror is 360 less the angle, brought into [0, 360): 450 gives -90 and so 270, and 720.5
    // gives 359.5. Mirroring is the same sum in both directions, so one table serves both
    // functions.
    const struct {
        float in, out;
    } cases[] = {{0, 0},     {90, 270},  {-90, 90},        {270, 90}, {360, 0},
                 {450, 270}, {-450, 90}, {720.5f, 359.5f}, {-10, 10}};
    for (const auto& c : cases) {
        EXPECT_NEAR(MathHelper::Degrees_CW2CCW(c.in), c.out, kTolerance) << c.in;
        EXPECT_NEAR(MathHelper::Degrees_CCW2CW(c.in), c.out, kTolerance) << c.in;
    }
    // The angle is in radians and belongs to the first point less the second: (0, 1) points up, a
    // quarter turn, and (-1, 0) points left, a half turn.
    EXPECT_NEAR(MathHelper::getAngle({0, 1}, {0, 0}), kPi / 2, 1e-6);
    EXPECT_NEAR(MathHelper::getAngle({0, 0}, {1, 0}), kPi, 1e-6) << "from b to a";
}

// ---- motion ----------------------------------------------------------------------

// After n frames from P with velocity v0 and a constant acceleration vector a:
// P + n·dt·v0 + a·dt²·n(n−1)/2 (each move uses the speed before that frame's
// acceleration), speed |v0 + a·n·dt|, heading that velocity's direction.
TEST_F(BulletFixture, MovesByTheSpeedBeforeEachFramesAccelerationWithAHeadingInRange)
{
    const vx::Point from{240, 400}; // straight above the player's start (240, 200)
    // The acceleration field counts only for type -1. The other rows give it a value that differs
    // from the expected heading where that helps, such as 200 along a shot of 30, so that a field
    // read by mistake would show.
    const struct {
        const char* what;
        float direction, speed, acceleration;
        int accelerationType;
        float accelerationField;
        float accelerationHeading; // the direction the acceleration should take
    } cases[] = {
        {"down", 90, 100, 0, 0, 0, 0},
        {"up", -90, 100, 0, 0, 0, 0},
        {"fixed direction (-1)", 0, 100, 120, -1, 90, 90},
        {"along the shot (1)", 30, 0, 60, 1, 200, 30},
        {"towards the player (2)", 0, 50, 60, 2, 0, 90},
        {"unchanged (0) is screen right", 180, 100, 60, 0, 90, 0},
        {"unknown code is screen right", 180, 100, 60, 7, 90, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BulletModel* model = makeModel(c.speed);
        model->setBulletAcceleration(c.acceleration);
        model->setBulletAccelerationDirectionType(c.accelerationType);
        model->setBulletAccelerationDirection(c.accelerationField);
        Bullet* b = fire(model, from, c.direction);
        // The direction is settled by the shot itself, before any frame has run. Towards the
        // player it is 90, since the bullet starts straight above.
        EXPECT_FLOAT_EQ(b->getAccelerationDirection(), c.accelerationHeading);
        // Velocity and acceleration are kept as vectors here, apart from the speed and heading the
        // bullet reports. In the row towards the player the bullet starts at 50 to the right and
        // gains 1 downwards a frame. After four frames its velocity is (50, -4), a speed of 50.16
        // and a heading near 4.57, and it has sunk 0.1 points.
        const vx::Point v0 = unit(c.direction) * c.speed;
        const vx::Point a = unit(c.accelerationHeading) * c.acceleration;
        for (int n = 1; n <= 4; ++n) {
            step();
            const float k = static_cast<float>(n);
            expectAt(b, from + v0 * (k * kDt) + a * (kDt * kDt * k * (k - 1) / 2), "frame " + std::to_string(n));
            const vx::Point v = v0 + a * (k * kDt);
            EXPECT_NEAR(b->getSpeed(), std::hypot(v.x, v.y), kTolerance) << n;
            EXPECT_NEAR(b->getSpeedDirection(), headingOf(v.x, v.y), 1e-2) << n;
            // The upward shot is given as -90 and reads 270 after its first frame. Steered kinds
            // can report a heading outside this range, as the weave does with -4.5.
            EXPECT_GE(b->getSpeedDirection(), 0);
            EXPECT_LT(b->getSpeedDirection(), 360);
        }
        b->die();
    }
}

TEST_F(BulletFixture, FacingFollowsTheFaceTypeOrTheMotion)
{
    // Being straight above the player makes the direction towards it 90 whatever the direction of
    // the shot.
    const vx::Point from{240, 400};
    const struct {
        const char* what;
        bool faceToSpeed;
        int faceType;
        float faceField, baseAngle, direction;
        float face; // expected face direction after the shot
    } cases[] = {
        {"type 0 keeps the picture unrotated", false, 0, 45, 90, 30, 90},
        {"fixed (-1)", false, -1, 45, 90, 30, 45},
        {"along the shot (1)", false, 1, 45, 90, 30, 30},
        {"towards the player (2)", false, 2, 45, -90, 30, 90},
        {"face to speed wins over the type", true, -1, 45, 90, 30, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BulletModel* model = makeModel(60);
        model->setBulletFaceToSpeed(c.faceToSpeed);
        model->setBulletFaceDirectionType(c.faceType);
        model->setBulletFaceDirection(c.faceField);
        model->setBulletTextureBaseAngle(c.baseAngle);
        Bullet* b = fire(model, from, c.direction);
        EXPECT_NEAR(b->getFaceDirection(), c.face, kTolerance);
        // The rotation is what is left of the face direction after the angle the picture is drawn
        // at. Type 0 takes the base angle as its face, so 90 - 90 leaves no rotation, while
        // towards the player a base of -90 gives 90 + 90 = 180.
        EXPECT_NEAR(b->getRotation(), c.face - c.baseAngle, kTolerance);
        EXPECT_EQ(b->getFaceToSpeedDirection(), c.faceToSpeed);
        b->die();
    }

    // Facing the motion tracks the heading as acceleration bends it.
    BulletModel* bending = makeModel(60);
    bending->setBulletFaceToSpeed(true);
    bending->setBulletAcceleration(600);
    bending->setBulletAccelerationDirectionType(-1);
    bending->setBulletAccelerationDirection(90);
    Bullet* b = fire(bending, from, 0);
    // Three frames add 30 points a second downwards to the 60 going right, a heading of about 27.
    // The bound of 10 proves that the path has bent, so the next check does not pass merely
    // because both angles are still 0.
    step(3);
    EXPECT_GT(b->getSpeedDirection(), 10);
    EXPECT_NEAR(b->getFaceDirection(), b->getSpeedDirection(), kTolerance);
}

// Each frame turns by the spin it began with and then raises it: 60 / 60 = 1 degree and a spin of
// 62, then another 62 / 60 for 2.03 in all. Raising it first would give 1.03 after one frame.
TEST_F(BulletFixture, SpinTurnsThePictureAndGrowsByItsAcceleration)
{
    BulletModel* model = makeModel(100);
    model->setBulletAngular(60);
    model->setBulletAngularAcceleration(120);
    Bullet* b = fire(model, {240, 400}, 90);
    step();
    EXPECT_NEAR(b->getFaceDirection(), 1, kTolerance);
    EXPECT_NEAR(b->getAngular(), 62, kTolerance);
    step();
    EXPECT_NEAR(b->getFaceDirection(), 1 + 62 * kDt, kTolerance);
    EXPECT_FLOAT_EQ(b->getSpeedDirection(), 90) << "the spin does not turn the path";
}

TEST_F(BulletFixture, DiesWhenItsLifeIsReachedBeforeMovingThatFrame)
{
    const vx::Point from{240, 400};
    // Reaching the life is enough, so a life of exactly one frame ends in frame 1, the same as a
    // life of 0, and two frames of life allow one move.
    const struct {
        float life;
        int dieFrame;
    } cases[] = {{0, 1}, {kDt, 1}, {2 * kDt, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.life);
        Bullet* b = fire(makeModel(600, c.life), from, 90);
        for (int frame = 1; frame < c.dieFrame; ++frame) {
            step();
            EXPECT_EQ(b->getState(), BulletStates::Flying);
        }
        // The position is taken after the frames it survives. At 600 points a second one more move
        // would be 10 points, far beyond any rounding.
        const vx::Point before = b->getPosition();
        step();
        EXPECT_EQ(b->getState(), BulletStates::Dead);
        EXPECT_TRUE(b->getDied());
        EXPECT_EQ(b->getParent(), nullptr);
        EXPECT_EQ(b->getPosition(), before) << "no move in the frame it dies";
    }
}

TEST_F(BulletFixture, LeavesThePlayMoreThanFiftyPointsOutsideTheWindowByWholePoints)
{
    // The coordinate loses its fraction towards zero before it is compared with the margin. So
    // -50.5 counts as -50 and stays, while -51.5 counts as -51 and goes; at the far side 530.9
    // counts as 530 and stays, while 531 goes. Rounding down would already end the bullet at
    // -50.5.
    const struct {
        vx::Point at;
        bool dies;
    } cases[] = {
        {{-50.5f, 400}, false}, {{-51.5f, 400}, true}, {{530.9f, 400}, false}, {{531, 400}, true},
        {{240, -50.9f}, false}, {{240, -51}, true},    {{240, 850.9f}, false}, {{240, 851}, true},
    };
    for (const auto& c : cases) {
        // The bullet has no speed, so the one step tests exactly the place it was fired at.
        Bullet* b = fire(makeModel(0), c.at, 90);
        step();
        EXPECT_EQ(b->getState() == BulletStates::Dead, c.dies) << c.at.x << ", " << c.at.y;
        if (!c.dies)
            b->die();
    }
}

// The step moves the bullet in its flight record, not in the node: what
// draws it (its transform, its tail's world position) follows the record,
// and a bullet whose layer stops running stands where it is until the
// layer runs again.
TEST_F(BulletFixture, ItsDrawingFollowsItsMovesAndItStandsWhileItsLayerIsPaused)
{
    BulletModel* model = makeModel(60);
    model->setBulletTailing(true);
    Bullet* b = fire(model, {100, 100}, 0);
    ASSERT_NE(b->getTail(), nullptr);
    step(3);
    const vx::Point moved{100 + 3 * 60 * kDt, 100};
    expectAt(b, moved, "three frames right");
    // Unrotated and at scale 1, the transform's offset is the position less the anchor in points.
    // Reading it from the transform shows that the drawing has the new place and not the one of
    // the shot.
    EXPECT_NEAR(b->nodeToParentTransform().tx - moved.x, -b->getAnchorPointInPoints().x, kTolerance);
    // The tail's anchor: it flickers (scales) about it.
    BulletTail* tail = b->getTail();
    // Any other point of the tail would also shift with its changing scale, and the difference
    // would not be the bullet's move alone.
    const vx::Point tailAt = tail->convertToWorldSpace(tail->getAnchorPointInPoints());
    step();
    EXPECT_NEAR(tail->convertToWorldSpace(tail->getAnchorPointInPoints()).x - tailAt.x, 60 * kDt, kTolerance)
        << "the tail rides along";

    // Leaving the stage of running nodes stops the layer without taking it from its parent or the
    // bullets from it. onEnter below is its counterpart and has to follow before the bullet can
    // move again.
    show->onExit();
    const vx::Point paused = b->getPosition();
    step(5);
    EXPECT_EQ(b->getPosition(), paused) << "not stepped while its layer is paused";
    // Three frames and one more were flown; the five steps during the pause add nothing to the
    // bullet's time either.
    EXPECT_FLOAT_EQ(b->getElapsed(), 4 * kDt);
    show->onEnter();
    step();
    expectAt(b, paused + vx::Point{60 * kDt, 0}, "and on again");
    b->die();
}

// ---- kinds -----------------------------------------------------------------------

TEST_F(BulletFixture, WeaveSwingsThroughTheTopAndSnapsEveryTwoThirdsOfASecond)
{
    // Half a turn in two thirds of a second is 270 degrees a second, 4.5 a frame. A shot at 0
    // counts down, -4.5 first, and passes -90, which is up; a shot at 180 counts up through 270,
    // which is up as well. At the end of the half period the heading is set exactly to the
    // opposite side, so rounding does not build up from swing to swing.
    const int halfPeriod = firstFrame([](float t) { return t >= Bullet::kWeaveHalfPeriod; });
    const struct {
        float direction;
        float firstHeading; // after frame 1
        float firstSnap, secondSnap;
    } cases[] = {{0, -4.5f, 180, 0}, {180, 184.5f, 0, 180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        const vx::Point from{240, 100};
        Bullet* b = fire(makeModel(60), from, c.direction, Bullet::kKindWeave);
        EXPECT_FLOAT_EQ(b->getWeaveHalfPeriod(), 2.0f / 3.0f);
        step();
        EXPECT_NEAR(b->getSpeedDirection(), c.firstHeading, kTolerance);
        float lowest = b->getPositionY();
        std::vector<int> snaps;
        // Frame 1 has been stepped above, so the count goes on from 2. It ends one frame after the
        // second snap, to show the next swing setting off in the same way as the first.
        for (int frame = 2; frame <= 2 * halfPeriod + 1; ++frame) {
            step();
            lowest = std::min(lowest, b->getPositionY());
            // The timer goes back to zero in the frame of a snap, which makes it the mark of one.
            // Equal distances between the marks show that each swing is timed afresh.
            if (b->getWeaveTimer() == 0)
                snaps.push_back(frame);
            if (frame == halfPeriod) {
                EXPECT_FLOAT_EQ(b->getSpeedDirection(), c.firstSnap);
            }
        }
        EXPECT_EQ(snaps, (std::vector<int>{halfPeriod, 2 * halfPeriod}));
        // After the second snap the bullet is on its first heading again, and one more frame moves
        // it by 4.5 in the direction it began with.
        EXPECT_FLOAT_EQ(b->getSpeedDirection(), c.secondSnap + (c.secondSnap == 0 ? -4.5f : 4.5f));
        EXPECT_GE(lowest, from.y - kTolerance) << "both half turns pass through the top of the screen";
        b->die();
    }
}

TEST_F(BulletFixture, AMissileWithoutATargetTurnsUpAfterHalfASecondAtFiveHundred)
{
    // The limit is strict: the turn comes in the first frame whose summed time is greater than the
    // start time. Up to the frame before, the missile flies like a plain bullet, which the
    // position check covers.
    const int turn = firstFrame([](float t) { return t > Bullet::kMissileStart; });
    Bullet* b = fire(makeModel(100), {240, 700}, 90, Bullet::kKindMissile, false);
    step(static_cast<unsigned>(turn - 1));
    EXPECT_NEAR(b->getPositionY(), 700 - 100 * kDt * static_cast<float>(turn - 1), kTolerance) << "straight on";
    step();
    EXPECT_FLOAT_EQ(b->getSpeed(), 500);
    EXPECT_FLOAT_EQ(b->getSpeedDirection(), -90);
    EXPECT_TRUE(b->getFaceToSpeedDirection());
    EXPECT_EQ(b->getLockTarget(), nullptr) << "a preview never locks on";
    // The climb is 500 / 60, about 8.33 points a frame. Speed and direction are written anew each
    // time, so the direction stays the raw -90, while the face direction derived from it reads
    // 270.
    for (int frame = 0; frame < 5; ++frame) {
        const float y = b->getPositionY();
        step();
        EXPECT_NEAR(b->getPositionY() - y, 500 * kDt, kTolerance) << "set again every frame";
        EXPECT_FLOAT_EQ(b->getSpeed(), 500);
        EXPECT_NEAR(b->getFaceDirection(), 270, kTolerance);
    }
}

TEST_F(BulletFixture, AStreakIsAnInvisibleBulletDrawingATrailThatOutlivesIt)
{
    // The streak stays a bullet like the others and only its own picture is hidden; what the
    // player sees is the trail, which hangs in the show layer beside it.
    Bullet* b = fire(makeModel(600), {240, 100}, -90, Bullet::kKindStreak, false);
    EXPECT_FALSE(b->isVisible());
    Blade* trail = b->getTrail();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->getParent(), show.get());
    EXPECT_EQ(trail->getOpacity(), 64);
    EXPECT_FLOAT_EQ(trail->getStroke(), 8);
    EXPECT_EQ(trail->getPointLimit(), 25);
    step(3);
    // New points enter at the front of the path, so the front has to match the bullet's place
    // after each step.
    ASSERT_FALSE(trail->getPath().empty());
    EXPECT_NEAR(trail->getPath().front().y, b->getPositionY(), kTolerance) << "the newest point is the bullet";
    EXPECT_GT(trail->getDrawnVertexCount(), 0u) << "fed every frame while drained every frame, it still draws";
    EXPECT_FLOAT_EQ(b->getSpeedDirection(), 270) << "no target in a preview: straight on";
    // Thirty frames in all are more than the 25 points the trail may hold, so it is full by now
    // and ten more frames must not change its length.
    step(27);
    const size_t steady = trail->getPath().size();
    step(10);
    EXPECT_EQ(trail->getPath().size(), steady) << "a steady length once full";

    // The bullet lets go of its trail when it dies. The reference held here keeps the trail
    // readable while it drains and after it may have been removed.
    const vx::RefPtr<Blade> kept(trail);
    b->die();
    EXPECT_EQ(b->getTrail(), nullptr);
    EXPECT_EQ(kept->getParent(), show.get());
    // Death only changes how fast the trail drains. It stays in the layer and runs dry by itself,
    // within the half second stepped below.
    EXPECT_FLOAT_EQ(kept->getDrainInterval(), Bullet::kTrailDrainDying);
    step(30);
    EXPECT_EQ(kept->getDrawnVertexCount(), 0u);
}

// ---- the shot's look ---------------------------------------------------------------

TEST_F(BulletFixture, TheShotTakesScaleLowOpacityByteColourLifeAndBlending)
{
    BulletModel* model = makeModel(0, 3);
    model->setBulletScale(1.5f);
    // Only the low byte counts: 0x180 has 0x80 there, so the bullet is half transparent and not
    // clipped to 255.
    model->setBulletOpacity(0x180);
    model->setBulletColor({10, 20, 30});
    Bullet* b = fire(model, {100, 100}, 90);
    EXPECT_FLOAT_EQ(b->getScale(), 1.5f);
    EXPECT_EQ(b->getOpacity(), 0x80);
    EXPECT_EQ(b->getColor(), (vx::Color3B{10, 20, 30}));
    EXPECT_FLOAT_EQ(b->getLifeDuration(), 3);
    EXPECT_EQ(b->getModel(), model);
    EXPECT_EQ(b->getBlendFunc(), vx::BlendFunc::alphaPremultiplied());
    EXPECT_EQ(b->getParent(), show.get());
    EXPECT_EQ(b->getZOrder(), Bullet::kEnemyBulletZ);

    BulletModel* blended = makeModel();
    // The flag gives additive blending to a player's bullet only. The same model fired for the
    // enemy further down keeps the normal blending, so the choice depends on the side as well as
    // on the model.
    blended->setBulletBlending(true);
    Bullet* c = fire(blended, {100, 100}, 90, Bullet::kKindPlain, false);
    EXPECT_EQ(c->getBlendFunc(), vx::BlendFunc::add());
    EXPECT_EQ(c->getZOrder(), Bullet::kPlayerBulletZ);
    // An enemy's bullet is laid over the scene whatever the flag: lighting it
    // would drop the dark rim that keeps it readable on bright backgrounds.
    Bullet* d = fire(blended, {100, 100}, 90, Bullet::kKindPlain, true);
    EXPECT_EQ(d->getBlendFunc(), vx::BlendFunc::alphaPremultiplied());
}

TEST_F(BulletFixture, TheAppearEffectFadesInOverAFifthAndShrinksOverASecond)
{
    BulletModel* model = makeModel();
    model->setBulletAppearEffect(true);
    Bullet* b = fire(model, {100, 100}, 90);
    EXPECT_EQ(b->getOpacity(), 0);
    EXPECT_FLOAT_EQ(b->getScale(), 2);
    // Twelve frames are the fifth of a second the fade takes. The shrink from 2 runs over 60
    // frames and an even one would stand at 1.8 here, so more than 1.5 shows that the two effects
    // have lengths of their own. The 48 frames below complete the second.
    step(12);
    EXPECT_EQ(b->getOpacity(), 255);
    EXPECT_GT(b->getScale(), 1.5f);
    step(48);
    EXPECT_FLOAT_EQ(b->getScale(), 1);
}

TEST_F(BulletFixture, AMissingFrameIsReportedAndThePictureKept)
{
    // The first shot gives the bullet a valid picture to keep. It is killed before the second shot
    // so that the pool hands out the same object; another bullet could show another rectangle. The
    // log is captured only from then on, and the shot goes ahead in spite of the missing frame.
    Bullet* b = fire(makeModel(), {100, 100}, 90);
    const vx::Rect shown = b->getTextureRect();
    b->die();
    vxtest::LogCapture log;
    BulletModel* model = makeModel();
    model->setBulletTextureName("no-such-frame.png");
    Bullet* again = fire(model, {100, 100}, 90);
    EXPECT_EQ(again, b);
    EXPECT_TRUE(log.contains("Assert failed: frame cannot be null!")) << ::testing::PrintToString(log.texts());
    EXPECT_EQ(again->getTextureRect(), shown);
}

// ---- tails -----------------------------------------------------------------------

TEST_F(BulletFixture, ATailHangsBelowTheBulletFlickeringUntilItExplodesOrDies)
{
    BulletModel* model = makeModel();
    model->setBulletTailing(true);
    // The two ways to end share one outcome for the tail. Exploding comes last and needs frames of
    // its own, because the bullet stays in play until its explosion is over.
    for (const bool explodes : {false, true}) {
        SCOPED_TRACE(explodes ? "explodes" : "dies");
        Bullet* b = fire(model, {100, 100}, 90);
        BulletTail* tail = b->getTail();
        ASSERT_NE(tail, nullptr);
        EXPECT_EQ(tail->getParent(), b);
        // The tail is a child of the bullet, so its place is in the bullet's coordinates: the
        // middle of the lower edge.
        EXPECT_EQ(tail->getPosition(), (vx::Point{b->getContentSize().width * 0.5f, 0}));
        EXPECT_EQ(tail->getAnchorPoint(), (vx::Point{0.5f, 0.8f}));
        // Each half of the flicker takes three frames, down to 0.8 and then up to 1.2, so the
        // checks fall on its two turning points.
        step(3); // 0.05 s: the first half of the flicker
        EXPECT_NEAR(tail->getScale(), 0.8f, kTolerance);
        step(3);
        EXPECT_NEAR(tail->getScale(), 1.2f, kTolerance);

        // The bullet clears its pointer and the tail leaves its parent, which may have been the
        // last to hold it. This reference keeps it alive for the checks that follow.
        const vx::RefPtr<BulletTail> kept(tail);
        if (explodes)
            b->explode();
        else
            b->die();
        EXPECT_EQ(b->getTail(), nullptr);
        EXPECT_TRUE(kept->isOver());
        EXPECT_EQ(kept->getParent(), nullptr);
        EXPECT_EQ(kept->numberOfRunningActions(), 0u);
        if (explodes) {
            // Ten frames are 0.167 s, just beyond the 0.15 s after which an exploded bullet dies.
            step(10);
            EXPECT_EQ(b->getState(), BulletStates::Dead);
        }
    }
}

// The first end has to be silent, and the log is checked between the two calls so that the report
// can belong only to the second. The tail counts as over after both.
TEST_F(BulletFixture, ATailEndedTwiceIsReported)
{
    BulletTail* tail = BulletTail::create();
    show->addChild(tail);
    vxtest::LogCapture log;
    tail->over();
    EXPECT_TRUE(log.lines.empty());
    tail->over();
    EXPECT_TRUE(log.contains("Assert failed: error")) << ::testing::PrintToString(log.texts());
    EXPECT_TRUE(tail->isOver());
}

// ---- explode, die, reuse -------------------------------------------------------------

TEST_F(BulletFixture, AnExplosionShowsItsFrameAndDiesAfterPointOneFiveSeconds)
{
    // Exploding shifts the bullet by a random amount, up to 8 points on each axis. A fixed seed
    // makes each run shift it alike.
    vx::seedRandom(7);
    Bullet* b = fire(makeModel(60), {100, 100}, 90);
    step();
    const vx::Point at = b->getPosition();
    b->explode();
    EXPECT_EQ(b->getState(), BulletStates::Exploding);
    EXPECT_FLOAT_EQ(b->getScale(), Bullet::kExplodeScale);
    EXPECT_LE(std::fabs(b->getPositionX() - at.x), 8);
    EXPECT_LE(std::fabs(b->getPositionY() - at.y), 8);
    const vx::Point scattered = b->getPosition();
    // The small allowance stands for the tolerance of the runtime: nine frames make 0.15 s, but
    // their float sum may end a hair below it, and the bullet dies in that frame all the same.
    const int dieFrame = firstFrame([](float t) { return t >= Bullet::kExplodeDie - 1e-5f; });
    step(static_cast<unsigned>(dieFrame - 1));
    EXPECT_EQ(b->getState(), BulletStates::Exploding);
    EXPECT_EQ(b->getPosition(), scattered) << "an exploding bullet no longer moves";
    // The fade is shorter than the wait for death. At the eighth frame, 0.133 s, the bullet is
    // already fully transparent but still in play.
    EXPECT_EQ(b->getOpacity(), 0);
    step();
    EXPECT_EQ(b->getState(), BulletStates::Dead);
    EXPECT_EQ(b->getParent(), nullptr);
}

// The explosion is one action; it must look and end like the scale, the
// fade and the delayed die it stands for, run by the engine on a twin
// bullet, frame by frame and to the bit, whatever the frame's length.
TEST_F(BulletFixture, AnExplosionGrowsFadesAndDiesLikeTheEngineActionsItStandsFor)
{
    // 0.0499999: the sums fall short of 0.1 and 0.15 by less than the
    // engine's tolerance, so both parts end a step early.
    for (const float dt : {kDt, 1 / 30.0f, 0.037f, 0.011f, 0.0499999f}) {
        SCOPED_TRACE(dt);
        Bullet* exploding = fire(makeModel(), {100, 100}, 90);
        Bullet* twin = fire(makeModel(), {200, 100}, 90);
        exploding->explode();
        // The twin is set by hand to the look an explosion starts with and then runs three
        // separate actions. Its sequence ends in the same method that finishes a real explosion.
        // The places are not compared, since exploding scatters the bullet and the twin stays.
        twin->setScale(Bullet::kExplodeScale);
        twin->setOpacity(255);
        twin->runAction(vx::ScaleTo::create(Bullet::kExplodeTime, Bullet::kExplodeGrow));
        twin->runAction(vx::FadeTo::create(Bullet::kExplodeTime, 0));
        twin->runAction(vx::Sequence::create(
            {vx::DelayTime::create(Bullet::kExplodeDie),
             vx::CallFuncN::create([](vx::Node* node) { static_cast<Bullet*>(node)->onExplodeFinished(); })}));
        ASSERT_EQ(exploding->getScaleX(), twin->getScaleX());
        for (int frame = 1; frame < 60 && twin->getParent(); ++frame) {
            // The frame length goes straight to the director, because this test varies it. The
            // comparisons are exact, so even a different order of float operations in the single
            // action would show.
            vx::Director::shared().drawFrame(dt);
            SCOPED_TRACE(frame);
            EXPECT_EQ(exploding->getScaleX(), twin->getScaleX());
            EXPECT_EQ(exploding->getScaleY(), twin->getScaleY());
            EXPECT_EQ(exploding->getOpacity(), twin->getOpacity());
            // Once one of the two has left and the other has not, further comparison means
            // nothing, so this check ends the test. The loop itself stops when the twin leaves, or
            // after 59 frames if it does not.
            ASSERT_EQ(exploding->getParent() == nullptr, twin->getParent() == nullptr);
        }
        EXPECT_EQ(exploding->getState(), BulletStates::Dead);
        EXPECT_EQ(exploding->numberOfRunningActions(), 0u);
    }
}

TEST_F(BulletFixture, DyingTwiceIsReportedAndHandsTheBulletBackAgain)
{
    Bullet* b = fire(makeModel(), {100, 100}, 90);
    fire(makeModel(), {200, 100}, 90); // two taken: the free stack has room for both returns
    BulletPool* pool = BulletPool::shared();
    // The stack holds at most 64. From a full one the two shots leave 62, and both returns fit, up
    // to 64. With only one shot it would stand at 63, and the second return would not be counted.
    const int freeBefore = pool->getFreeCount();
    b->die();
    EXPECT_EQ(pool->getFreeCount(), freeBefore + 1);
    vxtest::LogCapture log;
    b->die();
    EXPECT_TRUE(log.contains("Assert failed: error")) << ::testing::PrintToString(log.texts());
    EXPECT_EQ(pool->getFreeCount(), freeBefore + 2);
}

TEST_F(BulletFixture, AReusedBulletCarriesNoActionFromItsLastFlightAndStillUpdates)
{
    BulletModel* appearing = makeModel();
    appearing->setBulletAppearEffect(true);
    Bullet* b = fire(appearing, {100, 100}, 90);
    // Two frames are well inside the fade and the shrink, so both are still running when clear()
    // ends the flight. Left on the bullet, they would go on changing opacity and scale in the next
    // one.
    step(2);
    ASSERT_GT(b->numberOfRunningActions(), 0u);
    BulletPool::shared()->clear();
    ASSERT_EQ(b->getParent(), nullptr);

    Bullet* again = fire(makeModel(60), {100, 100}, 90);
    ASSERT_EQ(again, b) << "the last freed bullet comes back first";
    EXPECT_EQ(again->numberOfRunningActions(), 0u);
    // Thirty frames at 1 point each lead from 100 down to 70. Full opacity and scale 1 show that
    // the old effect is gone, and the distance shows that removing the actions did not stop the
    // bullet's own stepping.
    step(30);
    EXPECT_EQ(again->getOpacity(), 255);
    EXPECT_FLOAT_EQ(again->getScale(), 1);
    EXPECT_NEAR(again->getPositionY(), 100 - 30 * 60 * kDt, kTolerance) << "the per-frame update still runs";

    // An explosion cut short by clear() does not end the next flight.
    again->explode();
    BulletPool::shared()->clear();
    vxtest::LogCapture log;
    Bullet* third = fire(makeModel(60), {100, 300}, 90);
    ASSERT_EQ(third, b);
    // Twenty frames are more than twice the 0.15 s of an explosion, so a death left over from the
    // last flight would have come by now. The log is captured after clear(), so a failed assert in
    // it would belong to this flight.
    step(20);
    EXPECT_EQ(third->getState(), BulletStates::Flying);
    EXPECT_FALSE(log.containsSubstring("Assert failed")) << ::testing::PrintToString(log.texts());
}

TEST_F(BulletFixture, AShotStartsFromAClearState)
{
    // The first shot uses values that differ from the defaults, among them acceleration, spin, a
    // fixed face, a base angle and the weave. Anything that the next shot did not reset would then
    // be seen in the getters below.
    BulletModel* first = makeModel(60);
    first->setBulletAcceleration(100);
    first->setBulletAccelerationDirectionType(1);
    first->setBulletAngular(90);
    first->setBulletFaceDirectionType(-1);
    first->setBulletFaceDirection(45);
    first->setBulletTextureBaseAngle(30);
    Bullet* b = fire(first, {100, 100}, 90, Bullet::kKindWeave);
    step(10);
    b->die();

    Bullet* again = fire(makeModel(60), {100, 100}, 0);
    ASSERT_EQ(again, b);
    EXPECT_FALSE(again->getDied());
    EXPECT_EQ(again->getState(), BulletStates::Flying);
    // Zeros are compared exactly, since they are set by the shot and not the result of a sum. The
    // acceleration direction was 90, along the first shot, and returns to 0, which is what type 0
    // gives.
    EXPECT_EQ(again->getElapsed(), 0);
    EXPECT_EQ(again->getAcceleration(), 0);
    EXPECT_EQ(again->getAccelerationDirection(), 0);
    EXPECT_EQ(again->getAngular(), 0);
    EXPECT_EQ(again->getTextureBaseAngle(), 0);
    EXPECT_EQ(again->getRotation(), 0);
    // A rate left over from the weave would bend the path of this plain shot.
    EXPECT_EQ(again->getWeaveRate(), 0);
    EXPECT_FLOAT_EQ(again->getFollowAngleSpeed(), 180);
    EXPECT_TRUE(again->isVisible());
    // Six frames at 1 point each end at x = 106 with y unchanged. That covers in one go what the
    // getters cannot show: no old acceleration or weave still acts on the path.
    step(6);
    EXPECT_NEAR(again->getPositionX(), 106, kTolerance);
    EXPECT_NEAR(again->getPositionY(), 100, kTolerance);
}

} // namespace
