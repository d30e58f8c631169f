// Bullets on a running stage: the batch they fly in, the two-sample hit test
// against the fighter and the enemies, homing, missiles and streaks locking
// on, and lasers on their shooter. Frames at 1/60 s.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Fighter.hpp"
#include "engine/math/Types.hpp"
#include "extension/advance/Blade.hpp"
#include "support/AirframeFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

// Seconds in one frame, the same step that firstFrame adds up. The tolerance below serves points,
// degrees and speeds alike.
constexpr float kDt = vxtest::kFrame;
constexpr float kTolerance = 1e-3f;
using vx::kPi;
constexpr const char* kEnemyFrame = "bullet_01.png";

// The stage of the enemy tests with the fighter's own fire held back, so the
// only bullets are the test's.
class BulletStageFixture : public AirframeFixture {
protected:
    // A failed ASSERT in the base set-up only leaves that function, so the fatal-failure check is
    // what keeps this one from using a stage that was not built. The delayed action is stopped
    // before the fire is ceased, because an open-fire still pending could start the guns again
    // later. Ten HP leave room for the two hits of the hit test, which end at 8.
    void SetUp() override
    {
        AirframeFixture::SetUp();
        if (HasFatalFailure())
            return;
        stage->stopAllActions(); // the delayed open-fire
        stage->ceaseHeroFire();
        PlayerDatas::shared()->setRemainHp(10);
    }

    // Sixty seconds of life is far more than the tests here run, so a bullet that ends has hit
    // something, left the screen or been killed by hand.
    static BulletModel* makeModel(float speed, float power = 1)
    {
        BulletModel* model = BulletModel::create();
        model->setBulletTextureName(kEnemyFrame);
        model->setBulletSpeed(speed);
        model->setBulletLifeDuration(60);
        model->setBulletPower(power);
        return model;
    }
    // The bullet comes from the shared pool, so it may be one that an earlier shot in the same
    // test has used. The shooter matters to the laser test, which passes one; the other tests
    // leave it null.
    static Bullet* fire(BulletModel* model, vx::Point at, float direction, bool hitsPlayer, int kind,
                        vx::Node* shooter = nullptr)
    {
        Bullet* bullet = BulletPool::shared()->getBullet();
        bullet->shoot(shooter, model, at, direction, hitsPlayer, kind);
        return bullet;
    }
    // A still enemy with a 40 x 40 hit rectangle round `at`.
    Airframe* addStillEnemy(vx::Point at, int hp = 10)
    {
        // The first enemy of a test registers an airframe model and later ones share index 0, so
        // two still enemies differ in their data and not in their model. The HP goes into the data
        // before the enemy is made from it.
        const int model = AirframeModel::Models.empty() ? addModel() : 0;
        AirframeData* data = makeData(model, at, "Static", 0);
        data->setHP(hp);
        return addEnemy(data, false);
    }
};

// The frame (from 1) in which seconds summed frame by frame, as the runtime
// sums them, first satisfy `holds`.
template <class Pred>
int firstFrame(Pred holds)
{
    // Repeated float additions round, so the frame is counted the way the game reaches it and not
    // worked out by division. For a limit of 0.03 s with a strict comparison, frame 1 gives 0.0167
    // and frame 2 gives 0.0333, so the answer is 2.
    float elapsed = 0;
    for (int frame = 1; frame < 100000; ++frame) {
        elapsed += kDt;
        if (holds(elapsed))
            return frame;
    }
    // Reached only when the condition does not hold within 99,999 frames, which keeps a wrong
    // predicate from looping for ever.
    return -1;
}

// Clockwise screen degrees from one point to another.
float directionFromTo(vx::Point from, vx::Point to)
{
    // World y grows upwards, so the angle is negated to count clockwise. A target up and to the
    // right by equal amounts gives atan2 = 45, then -45, then 315; one straight below gives 90.
    // The result lies in [0, 360), the form in which a homing bullet's heading is compared with
    // it.
    float d = -std::atan2(to.y - from.y, to.x - from.x) * 180 / kPi;
    return d < 0 ? d + 360 : d;
}

// ---- where bullets fly ----------------------------------------------------------------

TEST_F(BulletStageFixture, EnemyBulletsDrawAbovePlayerBulletsInTheStagesBatch)
{
    Bullet* enemy = fire(makeModel(0), {60, 700}, 90, true, Bullet::kKindPattern);
    Bullet* player = fire(makeModel(0), {420, 700}, -90, false, Bullet::kKindPlain);
    EXPECT_EQ(enemy->getParent(), stage->getBulletBatch());
    EXPECT_EQ(player->getParent(), stage->getBulletBatch());
    EXPECT_EQ(enemy->getZOrder(), 1);
    EXPECT_EQ(player->getZOrder(), -1);
}

// The bullet hangs in the batch and its trail in the layer, so taking the bullet off its parent
// does not take the trail along.
TEST_F(BulletStageFixture, AStreaksTrailLivesInTheBulletLayerItself)
{
    Bullet* streak = fire(makeModel(300), {420, 100}, -90, false, Bullet::kKindStreak);
    ASSERT_NE(streak->getTrail(), nullptr);
    EXPECT_EQ(streak->getTrail()->getParent(), stage->getBulletLayer());
    EXPECT_EQ(streak->getParent(), stage->getBulletBatch());
}

// ---- the hit test -----------------------------------------------------------------------

// The fighter sits at (240, 200) with a hit radius of 12. A bullet falls
// straight onto it; the test samples the middle and the end of each frame's
// move, so a fast bullet can pass between two samples.
TEST_F(BulletStageFixture, EnemyBulletsHitTheFighterAtTheMiddleOrEndOfAFramesMove)
{
    // The position is asserted first because the start heights below are chosen for a fighter at y
    // = 200. From 240 at 54 a frame the samples lie at 213 and 186, 13 and 14 points off and
    // outside the radius of 12. At 30 a frame they lie at 225 and 210, so the end is 10 off. From
    // 225 at 40 a frame they lie at 205 and 185, so only the middle is near enough.
    Fighter* fighter = stage->getPlayer();
    ASSERT_NE(fighter, nullptr);
    ASSERT_EQ(fighter->getPosition(), StageScene::kHeroStart);
    const struct {
        const char* what;
        float startY, perFrame;
        bool hits;
    } cases[] = {
        {"misses between the samples", 240, 54, false},
        {"the end sample hits", 240, 30, true},
        {"only the middle sample hits", 225, 40, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int hpBefore = PlayerDatas::shared()->getRemainHp();
        // Speed is in points per second, so the move per frame is multiplied by 60.
        Bullet* b = fire(makeModel(c.perFrame * 60), {240, c.startY}, 90, true, Bullet::kKindPattern);
        int frame = 0;
        // Three frames are enough to show a miss: after the first the bullet is below the fighter
        // and moving away. The loop ends at a hit so that the frame counter tells when it came.
        while (frame < 3 && b->getState() == BulletStates::Flying) {
            step();
            ++frame;
        }
        EXPECT_EQ(b->getState() == BulletStates::Exploding, c.hits);
        EXPECT_EQ(PlayerDatas::shared()->getRemainHp(), hpBefore - (c.hits ? 1 : 0));
        if (c.hits) {
            EXPECT_EQ(frame, 1) << "the first frame's move reaches the fighter";
            // Without this wait the fighter would still be invincible in the next case and its hit
            // would not count. The invincible time is turned into frames, with 30 more to spare.
            step(static_cast<unsigned>(Fighter::kHurtInvincible * 60) + 30); // past the hurt's invincibility
        } else {
            // A bullet that missed is still in flight and is killed here, so it does not run on
            // into the next case.
            b->die();
        }
    }
}

// Both enemies stand on the same spot, so the bullet touches both rectangles in the same frame and
// only the child order can decide. It moves 10 points a frame from y = 470 and the rectangles
// begin at 480, so two frames bring it inside. Its power of 3 takes the first enemy from 10 to 7,
// and having exploded it has nothing left for the second.
TEST_F(BulletStageFixture, PlayerBulletsHitOnlyTheFirstEnemyInChildOrder)
{
    Airframe* first = addStillEnemy({240, 500});
    Airframe* second = addStillEnemy({240, 500});
    Bullet* b = fire(makeModel(600, 3), {240, 470}, -90, false, Bullet::kKindPlain);
    step(2);
    EXPECT_EQ(b->getState(), BulletStates::Exploding);
    EXPECT_EQ(first->getHP(), 7);
    EXPECT_EQ(second->getHP(), 10);

    // The same path with the flag turned round: after two frames the bullet is at 490, well inside
    // both rectangles, and still flies. It heads up, away from the fighter it could hit.
    Bullet* enemyShot = fire(makeModel(600), {240, 470}, -90, true, Bullet::kKindPattern);
    step(2);
    EXPECT_EQ(enemyShot->getState(), BulletStates::Flying) << "enemy bullets pass through enemies";
    EXPECT_EQ(first->getHP(), 7);
}

TEST_F(BulletStageFixture, InAPreviewBulletsPassThroughEnemiesAndNeverLockOn)
{
    Airframe* enemy = addStillEnemy({240, 500});
    vx::RefPtr<vx::Layer> preview = vx::Layer::create();
    scene->addChild(preview);
    // With a show layer set, bullets go there and not into the stage's batch, although the stage
    // and its enemy are still present.
    Bullet::setShowLayer(preview);
    Bullet* b = fire(makeModel(600), {240, 470}, -90, false, Bullet::kKindPlain);
    Bullet* missile = fire(makeModel(100), {100, 100}, 0, false, Bullet::kKindMissile);
    // Forty frames serve both bullets. The plain one climbs 10 points a frame from 470, through
    // the enemy at 500, and is past the upper margin of 850 after 39. The missile is beyond its
    // half second, so a missing target is not just a lock that has yet to come.
    step(40);
    // The show layer is set on the class and not on one bullet, so it has to be taken back here or
    // it would hold for later shots as well.
    Bullet::setShowLayer(nullptr);
    EXPECT_EQ(b->getParent(), nullptr) << "flew on and off the screen";
    EXPECT_EQ(b->getState(), BulletStates::Dead);
    EXPECT_EQ(enemy->getHP(), 10);
    EXPECT_EQ(missile->getLockTarget(), nullptr);
    missile->die();
    preview->removeFromParent();
}

// ---- homing -----------------------------------------------------------------------------

// A slow bullet heading 350 towards an enemy in direction 10: without
// wrap-around it turns down through 270, 180 and 90, at 180°/s growing by
// 720°/s, and reaches 10 in the 46th frame (3n + 0.1n(n − 1) >= 340).
TEST_F(BulletStageFixture, HomingTurnsByPlainNumbersWithoutWrapAround)
{
    // The target is 1,000 points off and the bullet moves 1 point a second, so the wanted
    // direction hardly changes while it turns. The sine is subtracted because y grows upwards:
    // direction 10 points slightly down. The lock is set by hand, since a plain bullet is used.
    const vx::Point from{100, 400};
    const vx::Point target = from + vx::Point{std::cos(10 * kPi / 180), -std::sin(10 * kPi / 180)} * 1000;
    Airframe* enemy = addStillEnemy(target);
    Bullet* b = fire(makeModel(1), from, 350, false, Bullet::kKindPlain);
    b->setLockTarget(enemy);
    float previous = 350;
    int reached = 0;
    // Each turn is the rate before that frame's growth over 60: 3 degrees, then 3.2, then 3.4.
    // After 45 frames that makes 333 and after 46 it would make 345, past the 340 needed, so the
    // last turn is cut short to end at 10 and not at 5. The strict comparison inside shows that
    // the heading falls in every frame and does not take the short way up through 360.
    for (int frame = 1; frame <= 60 && !reached; ++frame) {
        step();
        const float heading = b->getSpeedDirection();
        EXPECT_LT(heading, previous) << "frame " << frame;
        EXPECT_NEAR(b->getFollowAngleSpeed(), 180 + 12 * frame, kTolerance);
        previous = heading;
        if (std::fabs(heading - directionFromTo(b->getPosition(), target)) < 0.1f)
            reached = frame;
    }
    EXPECT_EQ(reached, 46);
    EXPECT_NEAR(b->getSpeedDirection(), 10, 0.1f);
}

TEST_F(BulletStageFixture, ALostTargetSkipsAFrameThenMissilesClimbAndStreaksFlyOn)
{
    // Both limits are strict, so the lock comes in the first frame whose summed time is beyond the
    // start time, not equal to it.
    const int missileLock = firstFrame([](float t) { return t > Bullet::kMissileStart; });
    const int streakLock = firstFrame([](float t) { return t > Bullet::kStreakStart; });
    const struct {
        int kind;
        int lockFrame;
    } cases[] = {{Bullet::kKindMissile, missileLock}, {Bullet::kKindStreak, streakLock}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Airframe* enemy = addStillEnemy({400, 600});
        step(); // the stage lists it on screen
        Bullet* b = fire(makeModel(300), {100, 300}, 0, false, c.kind);
        // One frame beyond the lock, so the bullet has already homed once and its heading is no
        // longer the one it was fired with. Position and heading are noted after the enemy's death
        // and before the next step, to be compared with what follows.
        step(static_cast<unsigned>(c.lockFrame + 1));
        ASSERT_EQ(b->getLockTarget(), enemy);
        enemy->hurtByPower(100);
        ASSERT_TRUE(enemy->isDead());
        const vx::Point at = b->getPosition();
        const float heading = b->getSpeedDirection();
        step();
        EXPECT_EQ(b->getLockTarget(), nullptr);
        EXPECT_EQ(b->getPosition(), at) << "no move in the frame the target is lost";
        step();
        EXPECT_EQ(b->getLockTarget(), nullptr) << "no enemy left on screen";
        // With nothing to lock on to, a missile takes the speed and direction it has without a
        // target, 500 straight up. A streak keeps its own 300 and the heading it had when the
        // target was lost.
        if (c.kind == Bullet::kKindMissile) {
            EXPECT_FLOAT_EQ(b->getSpeed(), 500);
            EXPECT_FLOAT_EQ(b->getSpeedDirection(), -90);
        } else {
            EXPECT_NEAR(b->getSpeed(), 300, kTolerance);
            EXPECT_NEAR(b->getSpeedDirection(), heading, kTolerance) << "straight on";
        }
        b->die();
        // A dead enemy may still hang in the stage. It is removed and one frame is run, so that
        // the second case meets only its own enemy.
        if (enemy->getParent())
            enemy->removeFromParent();
        step();
    }
}

TEST_F(BulletStageFixture, MissilesLockOnAfterHalfASecondAndEachShotStartsAt180)
{
    Airframe* enemy = addStillEnemy({400, 600});
    step(); // the stage lists it on screen
    ASSERT_EQ(stage->getInScreenObjectTable().size(), 1u);
    Bullet* b = fire(makeModel(100), {100, 300}, 90, false, Bullet::kKindMissile);
    const int lock = firstFrame([](float t) { return t > Bullet::kMissileStart; });
    // One frame short of the lock, then a single step, which pins the lock to one exact frame.
    step(static_cast<unsigned>(lock - 1));
    EXPECT_EQ(b->getLockTarget(), nullptr) << "not before 0.5 s";
    step();
    ASSERT_EQ(b->getLockTarget(), enemy);
    EXPECT_GT(enemy->getLockCooldown(), 0) << "the enemy shows the lock marker";
    // The lock frame itself does not raise the turning rate. It grows by 12 in each frame after
    // it, to 240 after five.
    EXPECT_FLOAT_EQ(b->getFollowAngleSpeed(), 180);
    step(5);
    EXPECT_NEAR(b->getFollowAngleSpeed(), 180 + 5 * 12, kTolerance);
    // From straight up (-90) it turns by plain numbers towards the enemy up and to the right.
    const float towards = directionFromTo(b->getPosition(), enemy->getPosition());
    // The five turns are 3, 3.2, 3.4, 3.6 and 3.8 degrees, 17 in all, which puts the heading near
    // 287. The enemy lies at roughly 310, so the missile is on its way but not yet there.
    EXPECT_GT(b->getSpeedDirection(), 270);
    EXPECT_LT(b->getSpeedDirection(), towards);
    b->die();

    // The pool hands out the bullet freed last, so this is the same object with the rate of its
    // former flight behind it. A rate carried over would read more than 192 after one homing
    // frame.
    Bullet* again = fire(makeModel(100), {100, 300}, 90, false, Bullet::kKindMissile);
    ASSERT_EQ(again, b);
    EXPECT_EQ(again->getLockTarget(), nullptr);
    step(static_cast<unsigned>(lock));
    ASSERT_EQ(again->getLockTarget(), enemy);
    step();
    EXPECT_NEAR(again->getFollowAngleSpeed(), 192, kTolerance) << "homing starts afresh at 180°/s";
}

TEST_F(BulletStageFixture, AStreakLocksOnFromThreeHundredthsOfASecondWithoutTurningAtOnce)
{
    Airframe* enemy = addStillEnemy({400, 600});
    step();
    Bullet* b = fire(makeModel(300), {100, 100}, -90, false, Bullet::kKindStreak);
    // One frame is 0.0167 s and two are 0.0333 s, so the limit of 0.03 s is passed in the second.
    // That frame sets the target and leaves speed and heading alone; the third makes the first
    // turn. The shot at -90 reads as 270 by then, and turning right raises the number.
    step();
    EXPECT_EQ(b->getLockTarget(), nullptr);
    step();
    ASSERT_EQ(b->getLockTarget(), enemy);
    EXPECT_FLOAT_EQ(b->getSpeed(), 300);
    EXPECT_NEAR(b->getSpeedDirection(), 270, kTolerance);
    step();
    EXPECT_GT(b->getSpeedDirection(), 270) << "then homes towards the upper right";
}

// ---- lasers -------------------------------------------------------------------------------

TEST_F(BulletStageFixture, ALaserSitsOnTheFighterWithAMuzzleFlashForATenthOfASecond)
{
    Fighter* fighter = stage->getPlayer();
    ASSERT_NE(fighter, nullptr);
    // The fighter has children of its own, so they are noted before the shot and the flash is
    // found as the one child that was not there. The laser does not count among them, for it hangs
    // in the fighter's bullet layer.
    std::vector<vx::Node*> before;
    for (const auto& child : fighter->getChildren())
        before.push_back(child.get());
    BulletModel* model = makeModel(600);
    model->setLaser(true);
    Bullet* b = fire(model, {0, 0}, -90, false, Bullet::kKindPlain, fighter);
    EXPECT_EQ(b->getParent(), fighter->getBulletLayer());
    const vx::Size size = fighter->getContentSize();
    // The place is given in the fighter's own coordinates: the middle of its content, 25 points
    // higher.
    EXPECT_EQ(b->getPosition(), (vx::Point{size.width * 0.5f, size.height * 0.5f + 25}));
    EXPECT_EQ(b->getBlendFunc(), vx::BlendFunc::additive());
    ASSERT_EQ(fighter->getChildrenCount(), before.size() + 1);
    vx::Node* flash = nullptr;
    for (const auto& child : fighter->getChildren())
        if (std::find(before.begin(), before.end(), child.get()) == before.end())
            flash = child.get();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getZOrder(), -1);
    EXPECT_FLOAT_EQ(flash->getScale(), 0.8f);
    EXPECT_EQ(flash->getPosition(), b->getPosition());
    // Six frames are the 0.1 s that the flash lasts, after which the fighter is back to the
    // children it had.
    step(6);
    EXPECT_EQ(fighter->getChildrenCount(), before.size()) << "the flash is gone after 0.1 s";

    BulletModel* stray = makeModel(600);
    stray->setLaser(true);
    // The gaming layer is a valid node but not a shooter that can carry a laser, so the bullet
    // comes back from the shot without a parent.
    Bullet* orphan = fire(stray, {0, 0}, -90, false, Bullet::kKindPlain, stage->getGamingLayer());
    EXPECT_EQ(orphan->getParent(), nullptr) << "a laser of no fighter, guarder or enemy is shown nowhere";
}

} // namespace
