/*
 * Flies fighters frame by frame at 1/60 s and checks where they are, whether a bullet would hit
 * them, what they fire, and how they die and come back. FighterFixture puts them on a plain layer,
 * with ProbeFighter taking the place of the stage when a death has played out; FighterStageFixture
 * runs them in a real stage, with touches and spare lives. Levels, hp, keys and recorded sounds
 * live in shared singletons, so set-up and tear-down reset them and a test stores the values it
 * needs before the step that reads them. Weapon levels in particular are stored before the fighter
 * is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BaoHuZhaoSkill.hpp"
#include "Bullet.hpp"
#include "Fighter.hpp"
#include "FighterDatas.hpp"
#include "GameWorld.hpp"
#include "PlayerDatas.hpp"
#include "StageDatas.hpp"
#include "StageScene.hpp"
#include "TC_FollowFingerVector.hpp"
#include "TalvorLevel.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/input/Touch.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "support/GameFixture.hpp"
#include "support/StillStageFixture.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kTolerance = 1e-3f;
constexpr const char* kGameSheet = "ui_res/gameData.plist";
constexpr const char* kBulletSheet = "bullet/bullet.plist";
constexpr const char* kHurtSound = "sfx/warning.ogg";

// A fighter that notes when its death has played out instead of asking a stage.
class ProbeFighter : public Fighter {
public:
    // Hides Fighter's own createWithName, so that addFighter<ProbeFighter> builds this type
    // through T::createWithName. A name that initWithName refuses gives null.
    static ProbeFighter* createWithName(const std::string& name)
    {
        ProbeFighter* f = vx::createAutoreleased<ProbeFighter>();
        return f && f->initWithName(name) ? f : nullptr;
    }
    void handleDie() override { ++handled; }
    int handled = 0;
};

class FighterFixture : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        vxtest::GameTest::SetUp();
        useGameResources("fighter-tests");
        FighterDatas::purgeShareData();
        // Every fighter owned at its first level (a new record owns only the first).
        for (int i = 0; i < FighterDatas::kFighterCount; ++i)
            PlayerDatas::shared()->setAirframeLevel(i, 0, true);
        vx::SpriteFrameCache::shared().addSpriteFramesWithFile(kGameSheet);
        vx::SpriteFrameCache::shared().addSpriteFramesWithFile(kBulletSheet);
        vx::KeyboardDispatcher::shared().reset();
        vx::AudioEngine::shared().clearRecordedCalls();
        layer = vx::Layer::create();
        scene->addChild(layer);
    }
    // The layer reference is let go first, then the scene's children, and the base is torn down
    // last. The keyboard reset matters because the key tests end with a key held or the stick
    // pushed, which could otherwise steer the next test's fighter.
    void TearDown() override
    {
        layer = nullptr;
        scene->removeAllChildren();
        vx::KeyboardDispatcher::shared().reset();
        vx::AudioEngine::shared().clearRecordedCalls();
        vxtest::GameTest::TearDown();
    }

    // The layer keeps the fighter alive, so the returned pointer is good until the fighter is
    // removed from it. A name that cannot be built is noted as a failure and returned as null.
    template <class T = Fighter>
    T* addFighter(vx::Point at = {240, 200}, const char* name = "hero1")
    {
        T* f = T::createWithName(name);
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        f->setPosition(at);
        layer->addChild(f);
        return f;
    }
    int hurtSounds() const
    {
        int n = 0;
        for (const vx::AudioCall& call : vx::AudioEngine::shared().recordedCalls())
            n += call.op == "playEffect" && call.path == kHurtSound;
        return n;
    }
    size_t layerChildren() const { return layer->getChildrenCount(); }

    vx::RefPtr<vx::Layer> layer;
};

void expectAt(const Fighter* f, vx::Point p, const std::string& what)
{
    EXPECT_NEAR(f->getPositionX(), p.x, kTolerance) << what;
    EXPECT_NEAR(f->getPositionY(), p.y, kTolerance) << what;
}

// ---- building -------------------------------------------------------------------

TEST_F(FighterFixture, BuildsFromTheCatalogueWithFlamesMarkerAndBulletLayer)
{
    Fighter* f = addFighter();
    ASSERT_NE(f, nullptr);
    const vx::Size size = f->getContentSize();
    EXPECT_GT(size.width, 0) << "the catalogue frame is displayed";
    EXPECT_TRUE(f->isFiring());
    ASSERT_NE(f->getBulletLayer(), nullptr);
    EXPECT_EQ(f->getBulletLayer()->getParent(), f);
    EXPECT_EQ(f->getBulletLayer()->getZOrder(), Fighter::kBulletLayerZ);

    std::vector<vx::Point> flames;
    // The bullet layer is a child as well, so the flames are picked out by type. They hang at a
    // third and two thirds of the frame's width, on its bottom edge.
    for (const auto& child : f->getChildren())
        if (auto* flame = dynamic_cast<vx::ParticleSystem*>(child.get())) {
            EXPECT_FLOAT_EQ(flame->getScale(), Fighter::kFlameScale);
            flames.push_back(flame->getPosition());
        }
    ASSERT_EQ(flames.size(), 2u);
    EXPECT_NEAR(flames[0].x, size.width / 3, kTolerance);
    EXPECT_NEAR(flames[1].x, size.width * 2 / 3, kTolerance);
    EXPECT_EQ(flames[0].y, 0);

    EXPECT_EQ(Fighter::createWithName("hero9"), nullptr);
}

// ---- steering -------------------------------------------------------------------

TEST_F(FighterFixture, SteeringFollowsDragsAtMost5000PerSecondAndStopsAtTheEdges)
{
    // 5000 / 60 = 83.3 units, the longest move in one frame.
    const float full = Fighter::kSpeed * kDt;
    struct Case {
        const char* what;
        vx::Point start;
        std::vector<vx::Point> drags; // all in one frame
        unsigned frames;
        vx::Point expected;
        bool stillMoving;
    };
    // The long drag is 500 units in the direction (0.6, 0.8), so its first frame ends at (150,
    // 166.7). Six full steps make 500; the seventh frame leaves room for rounding. A drag past an
    // edge ends there with isMoving false, so the rest of the way is dropped: 460 + 100 stops at
    // 480.
    const Case cases[] = {
        {"short drag is covered in one frame", {240, 200}, {{30, 40}}, 1, {270, 240}, false},
        {"two drags in one frame add up", {240, 200}, {{30, 0}, {0, 40}}, 1, {270, 240}, false},
        {"long drag: one full step per frame",
         {100, 100},
         {{300, 400}},
         1,
         {100 + full * 0.6f, 100 + full * 0.8f},
         true},
        {"long drag arrives", {100, 100}, {{300, 400}}, 7, {400, 500}, false},
        {"past the right edge stops at it", {460, 200}, {{100, 0}}, 1, {480, 200}, false},
        {"past the bottom-left corner", {10, 10}, {{-50, -50}}, 1, {0, 0}, false},
        {"past the top edge", {240, 790}, {{0, 60}}, 3, {240, 800}, false},
        {"a zero drag does nothing", {240, 200}, {{0, 0}}, 1, {240, 200}, false},
    };
    for (const Case& c : cases) {
        Fighter* f = addFighter(c.start);
        for (const vx::Point d : c.drags)
            f->moveBy(d);
        step(c.frames);
        expectAt(f, c.expected, c.what);
        EXPECT_EQ(f->isMoving(), c.stillMoving) << c.what;
        f->removeFromParent();
    }
}

TEST_F(FighterFixture, AfterStoppingAtTheEdgeTheNextDragStartsFromThere)
{
    Fighter* f = addFighter({460, 200});
    f->moveBy({100, 0});
    step();
    // Had the target stayed at 560, this drag would aim at 550 and the fighter would remain at
    // 480. It has to count from the edge to reach 470.
    f->moveBy({-10, 0});
    step();
    expectAt(f, {470, 200}, "drag back from the edge");
}

TEST_F(FighterFixture, MoveToHeadsForThePointAndTheSpriteLeansWhileMovingSideways)
{
    Fighter* f = addFighter({240, 200});
    // The 160 units take two frames: 83.3, then the remaining 76.7. The lean follows the sideways
    // move of the frame, with negative skew to the right, and falls back to 0 in the third frame,
    // which has nothing left to cover.
    f->moveTo({400, 200});
    step();
    EXPECT_FLOAT_EQ(f->getSkewY(), -Fighter::kLeanSkew) << "leans right";
    step();
    expectAt(f, {400, 200}, "moveTo arrives");
    EXPECT_FLOAT_EQ(f->getSkewY(), -Fighter::kLeanSkew) << "a move of 76.7 still leans";
    step();
    EXPECT_FLOAT_EQ(f->getSkewY(), 0) << "upright at rest";
    f->moveBy({-50, 0});
    step();
    EXPECT_FLOAT_EQ(f->getSkewY(), Fighter::kLeanSkew) << "leans left";
    // This frame moves 5 sideways, too little to change the lean, so the skew from the move before
    // stays.
    f->moveBy({5, 30});
    step();
    EXPECT_FLOAT_EQ(f->getSkewY(), Fighter::kLeanSkew) << "a small sideways move keeps the lean";
}

TEST_F(FighterFixture, SteeringIsLockedForTheFirst1Point2SecondsOfARevival)
{
    Fighter* f = addFighter({240, -100});
    f->revive();
    const int lockFrames = static_cast<int>(Fighter::kReviveLock * 60); // 72
    // Both ways of steering are tried in each frame. Frames 71 to 74 are run but not checked, as
    // rounding in the summed frame times may end the lock a frame early or late.
    for (int frame = 1; frame <= lockFrames + 2; ++frame) {
        const float x = f->getPositionX();
        f->moveBy({10, 0});
        f->moveTo({x + 20, f->getPositionY()});
        step();
        if (frame < lockFrames - 1) {
            EXPECT_FLOAT_EQ(f->getPositionX(), x) << "frame " << frame;
        }
    }
    // x is taken anew because the last frames may already have steered the fighter. Their 20 units
    // fit in one step, so no old move is pending when the last drag adds its 10.
    const float x = f->getPositionX();
    f->moveBy({10, 0});
    step();
    EXPECT_NEAR(f->getPositionX(), x + 10, kTolerance) << "steerable again";
}

// ---- hits -----------------------------------------------------------------------

TEST_F(FighterFixture, HitRadiusIs12And64InGodMode)
{
    struct Case {
        float distance;
        bool god;
        bool hits;
    };
    // The radius itself is outside: 11.9 hits and 12 misses, 63.9 hits and 64 misses. God mode
    // widens the area although the hit then costs nothing, as the next test shows.
    const Case cases[] = {
        {0, false, true},    {11.9f, false, true}, {12, false, false}, {30, false, false},
        {11.9f, true, true}, {63.9f, true, true},  {64, true, false},
    };
    Fighter* f = addFighter({240, 200});
    for (const Case& c : cases) {
        f->enableGodMode(c.god);
        EXPECT_EQ(f->isHurt(nullptr, {240 + c.distance, 200}), c.hits) << c.distance << " god " << c.god;
        EXPECT_EQ(f->isHurt(nullptr, {240, 200 - c.distance}), c.hits) << c.distance << " below, god " << c.god;
    }
}

TEST_F(FighterFixture, GodModeAbsorbsTheHit)
{
    Fighter* f = addFighter();
    PlayerDatas::shared()->setRemainHp(3);
    f->enableGodMode(true);
    f->hurtByBullet(nullptr);
    EXPECT_EQ(PlayerDatas::shared()->getRemainHp(), 3);
    EXPECT_EQ(f->getInvincibleTime(), 0);
}

TEST_F(FighterFixture, AHitCostsOneHpAndGivesThreeSecondsOfBlinkingInvincibility)
{
    GameWorld::shared()->setSoundOn(true);
    Fighter* f = addFighter({240, 200});
    PlayerDatas::shared()->setRemainHp(5);
    const size_t before = layerChildren();
    f->hurtByBullet(nullptr);
    EXPECT_EQ(PlayerDatas::shared()->getRemainHp(), 4);
    EXPECT_FALSE(f->isDead());
    EXPECT_EQ(layerChildren(), before + 1) << "the burst sits beside the fighter";

    // frame -> bullets pass, hurt sounds so far
    struct Row {
        int frame;
        bool untouchable;
        int sounds;
    };
    // The sound comes with the hit and again after about 0.5 s and 1 s, then stops. The rows stand
    // two frames either side of frames 30, 60 and 180, so rounding in the summed frame times does
    // not decide them.
    const Row rows[] = {{1, true, 1},  {28, true, 1},  {32, true, 2},  {58, true, 2},
                        {62, true, 3}, {120, true, 3}, {178, true, 3}, {182, false, 3}};
    int frame = 0;
    bool blinked = false;
    for (const Row& r : rows) {
        while (frame < r.frame) {
            step();
            ++frame;
            blinked |= !f->isVisible();
        }
        // The point asked about is the fighter's own position, distance 0, so a miss here comes
        // from invincibility and not from the radius.
        EXPECT_EQ(!f->isHurt(nullptr, f->getPosition()), r.untouchable) << "frame " << r.frame;
        EXPECT_EQ(hurtSounds(), r.sounds) << "frame " << r.frame;
        if (frame == 32) {
            EXPECT_EQ(layerChildren(), before) << "the burst removed itself after 0.5 s";
        }
    }
    EXPECT_TRUE(blinked);
    EXPECT_TRUE(f->isVisible()) << "shown again once invincibility ends";
}

// An invincible fighter blinks, yet is there in at least half the frames
// (two in three), wherever in the blink a frame falls.
TEST_F(FighterFixture, AnInvincibleFighterIsShownAtLeastHalfTheTime)
{
    const struct {
        const char* what;
        float seconds;
    } cases[] = {{"hit", Fighter::kHurtInvincible}, {"revived", Fighter::kReviveInvincible}};
    for (const auto& c : cases) {
        Fighter* f = addFighter({240, 200});
        PlayerDatas::shared()->setRemainHp(5);
        if (c.seconds == Fighter::kHurtInvincible)
            f->hurtByBullet(nullptr);
        else
            f->revive();
        const int frames = static_cast<int>(c.seconds * 60);
        int shown = 0;
        int longestGap = 0;
        int gap = 0;
        for (int i = 0; i < frames; ++i) {
            step();
            shown += f->isVisible() ? 1 : 0;
            gap = f->isVisible() ? 0 : gap + 1;
            longestGap = std::max(longestGap, gap);
        }
        // Doubling the count keeps the check in whole numbers: the 180 frames after a hit need at
        // least 90 shown.
        EXPECT_GE(shown * 2, frames) << c.what << ": shown in " << shown << " of " << frames << " frames";
        EXPECT_LT(shown, frames) << c.what << ": it blinks";
        EXPECT_LE(longestGap, 4) << c.what << ": never gone for long";
        step(2);
        EXPECT_TRUE(f->isVisible()) << c.what;
    }
}

TEST_F(FighterFixture, NoHurtSoundWhileSoundIsOff)
{
    GameWorld::shared()->setSoundOn(false);
    Fighter* f = addFighter();
    f->hurtByBullet(nullptr);
    step(90);
    EXPECT_EQ(hurtSounds(), 0);
}

// ---- death and revival ----------------------------------------------------------

TEST_F(FighterFixture, TheLastHpKillsAndTheBurstHandsOverAfterHalfASecond)
{
    ProbeFighter* f = addFighter<ProbeFighter>({200, 300});
    PlayerDatas::shared()->setRemainHp(1);
    const size_t before = layerChildren();
    f->hurtByBullet(nullptr);
    EXPECT_TRUE(f->isDead());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(PlayerDatas::shared()->getRemainHp(), Fighter::kFullHp) << "full again for the next life";
    EXPECT_FALSE(f->isHurt(nullptr, f->getPosition())) << "the dead are not hit";
    EXPECT_EQ(layerChildren(), before + 1);

    // The burst lasts 30 frames. 29 are too few, and 31 in all are enough even if rounding costs a
    // frame; the count of 1 also rules out a second call.
    step(29);
    EXPECT_EQ(f->handled, 0);
    step(2);
    EXPECT_EQ(f->handled, 1) << "handleDie after the 0.5 s burst";
    EXPECT_EQ(layerChildren(), before);

    f->moveBy({50, 0});
    step(10);
    expectAt(f, {200, 300}, "the dead do not move");
}

TEST_F(FighterFixture, RevivalFliesInFromBelowBlinksAndFiresAgain)
{
    Fighter* f = addFighter({240, -100});
    PlayerDatas::shared()->setRemainHp(1);
    f->revive();
    EXPECT_EQ(PlayerDatas::shared()->getRemainHp(), Fighter::kFullHp);
    EXPECT_FALSE(f->isFiring());

    struct Row {
        int frame;
        float y; // < -1000: not checked
        bool firing;
        bool untouchable;
    };
    // The rise takes the first second, from -100 through 100 to kReviveRiseY, and the settling
    // brings it to kReviveSettleY by frame 72, the end of the 1.2 s lock, when firing is on again.
    // Invincibility lasts longer, 5 s, so the last two rows stand either side of frame 300.
    const Row rows[] = {
        {30, 100, false, true},
        {60, Fighter::kReviveRiseY, false, true},
        {72, Fighter::kReviveSettleY, true, true},
        {180, Fighter::kReviveSettleY, true, true},
        {298, -2000, true, true},
        {302, -2000, true, false},
    };
    int frame = 0;
    bool blinked = false;
    for (const Row& r : rows) {
        while (frame < r.frame) {
            step();
            ++frame;
            blinked |= !f->isVisible();
        }
        if (r.y > -1000) {
            EXPECT_NEAR(f->getPositionY(), r.y, 0.5f) << "frame " << r.frame;
        }
        EXPECT_EQ(f->isFiring(), r.firing) << "frame " << r.frame;
        EXPECT_EQ(!f->isHurt(nullptr, f->getPosition()), r.untouchable) << "frame " << r.frame;
    }
    EXPECT_FLOAT_EQ(f->getPositionX(), 240);
    EXPECT_TRUE(blinked);
    EXPECT_TRUE(f->isVisible());
}

// ---- firing ---------------------------------------------------------------------

TEST_F(FighterFixture, EveryMainWeaponFiresAtItsLevelsInterval)
{
    constexpr unsigned kFrames = 600;
    struct Weapon {
        const char* fighter;
        const char* weapon;
        int type;
    };
    const Weapon weapons[] = {{"hero1", "mw1", 0}, {"hero2", "mw2", 1}, {"hero3", "mw3", 2}};
    for (const Weapon& w : weapons) {
        for (int level = 0; level < FighterDatas::kLevelCount; ++level) {
            // The weapon's type doubles as the index of the airframe that carries it. The level is
            // stored before addFighter, since the fighter's level, interval and bullet model are
            // checked straight after it is built.
            PlayerDatas::shared()->setAirframeLevel(w.type, level, true);
            const vx::PlistValue* data = FighterDatas::shared()->getMainWeaponData(w.weapon, level);
            ASSERT_NE(data, nullptr);
            const float interval = data->floatForKey("attack-interval");
            Fighter* f = addFighter({240, 200}, w.fighter);
            ASSERT_NE(f->getBulletModel(), nullptr);
            EXPECT_EQ(f->getWeaponLevel(), level);
            EXPECT_FLOAT_EQ(f->getAttackInterval(), interval);
            EXPECT_FLOAT_EQ(f->getBulletModel()->getBulletSpeed(), data->floatForKey("bullet-speed"));
            EXPECT_FLOAT_EQ(f->getBulletModel()->getBulletPower(), data->floatForKey("bullet-power"));
            EXPECT_EQ(f->getBulletModel()->getBulletTextureName(), data->stringForKey("texture-name"));
            step(kFrames);
            // Ten seconds divided by the interval: 0.25 s, for example, would give 40. The
            // tolerance of one volley covers an interval cut off at the end.
            const float expected = kFrames * kDt / interval;
            EXPECT_NEAR(f->getVolleyCount(), expected, 1.0) << w.weapon << " level " << level;
            f->removeFromParent();
        }
    }
}

TEST_F(FighterFixture, CeasingFireKeepsTheGapSoReopeningDoesNotBurst)
{
    Fighter* f = addFighter();
    f->ceasefire();
    step(120);
    EXPECT_EQ(f->getVolleyCount(), 0);
    f->openFire();
    // Had the 2 s of silence been saved up, this frame would fire at once.
    step(1);
    EXPECT_EQ(f->getVolleyCount(), 0) << "the interval starts over, no catch-up volley";
    // Rounded up, this many frames cover a whole interval: 0.25 s would give 15, 0.11 s would give
    // 7. With the frame already run, that reaches one volley but not a second, as long as the
    // interval spans more than a few frames.
    const int framesPerShot = static_cast<int>(std::ceil(f->getAttackInterval() * 60));
    step(framesPerShot);
    EXPECT_EQ(f->getVolleyCount(), 1);
}

std::vector<float> directions(const Fighter* f)
{
    std::vector<float> out;
    for (const Fighter::Shot& s : f->getLastVolley())
        out.push_back(s.direction);
    return out;
}

TEST_F(FighterFixture, SpreadFansItsStripsAroundStraightUp)
{
    PlayerDatas::shared()->setAirframeLevel(Fighter::kWeaponSpread, 0, true);
    Fighter* f = addFighter({240, 200}, "hero1");
    ASSERT_EQ(f->getStripCount(), 3);
    ASSERT_FLOAT_EQ(f->getStripAngle(), 20);
    step(30);
    ASSERT_GE(f->getVolleyCount(), 1);
    const std::vector<float> d = directions(f);
    ASSERT_EQ(d.size(), 3u);
    // The 20 degrees are split into three shares of 6.67 and each strip heads through the middle
    // of its share: -96.67, -90 and -83.33, not the edges at -100 and -80.
    EXPECT_NEAR(d[0], -90 - 10 + 20.0f / 6, kTolerance);
    EXPECT_NEAR(d[1], -90, kTolerance);
    EXPECT_NEAR(d[2], -90 + 10 - 20.0f / 6, kTolerance);
    for (const Fighter::Shot& s : f->getLastVolley())
        EXPECT_EQ(s.position, f->getPosition());
}

TEST_F(FighterFixture, SpreadShotsKeepTheirUprightPictureAlongTheirSlantedPaths)
{
    vx::RefPtr<vx::Layer> shots = vx::Layer::create();
    scene->addChild(shots);
    // Bullets find their layer through this static setting, so it is set before the fighter fires
    // and put back to null at the end, before the local layer is released.
    Bullet::setShowLayer(shots.get());
    Fighter* f = addFighter({240, 200}, "hero1");
    EXPECT_EQ(f->getBulletModel()->getBulletFaceDirectionType(), 0);
    EXPECT_FLOAT_EQ(f->getBulletModel()->getBulletFaceDirection(), Fighter::kBulletFaceDirection);
    step(30);
    ASSERT_GE(f->getVolleyCount(), 1);
    size_t seen = 0;
    for (vx::Node* child : shots->getChildren())
        if (auto* b = dynamic_cast<Bullet*>(child)) {
            ++seen;
            // The headings lie 6.67 degrees apart, so a picture turned with its path would fail
            // here for the outer strips.
            EXPECT_NEAR(b->getRotation(), 0, kTolerance) << "heading " << b->getSpeedDirection();
        }
    EXPECT_GE(seen, 3u);
    Bullet::setShowLayer(nullptr);
    if (BulletPool::exists())
        BulletPool::shared()->clear();
}

TEST_F(FighterFixture, LaserFiresOneBigBeamAboveTheNose)
{
    Fighter* f = addFighter({240, 200}, "hero2");
    ASSERT_TRUE(f->getBulletModel()->getLaser());
    step(60);
    ASSERT_EQ(f->getLastVolley().size(), 1u);
    EXPECT_EQ(f->getLastVolley()[0].position, (vx::Point{240, 200 + Fighter::kLaserOffsetY}));
    EXPECT_FLOAT_EQ(f->getLastVolley()[0].direction, Fighter::kUp);
    EXPECT_FLOAT_EQ(f->getBulletModel()->getBulletScale(), Fighter::kLaserScale);
    EXPECT_GT(f->getBulletLayer()->getChildrenCount(), 0u) << "the beam hangs from the fighter";
}

TEST_F(FighterFixture, ThirdWeaponAddsGunsByLevel)
{
    using Guns = std::vector<vx::Point>;
    // Seen from the fighter at (240, 200): one gun in the middle, then a pair 16 to each side,
    // then one 30 ahead with the pair 30 behind. The top two levels share their guns. The vectors
    // are compared element by element, so the order of the shots counts too.
    const Guns byLevel[] = {
        {{240, 200}},
        {{224, 200}, {256, 200}},
        {{240, 230}, {224, 170}, {256, 170}},
        {{240, 230}, {224, 170}, {256, 170}},
    };
    for (int level = 0; level < 4; ++level) {
        PlayerDatas::shared()->setAirframeLevel(Fighter::kWeaponLevel, level, true);
        Fighter* f = addFighter({240, 200}, "hero3");
        step(40);
        ASSERT_GE(f->getVolleyCount(), 1) << "level " << level;
        Guns got;
        for (const Fighter::Shot& s : f->getLastVolley()) {
            got.push_back(s.position);
            EXPECT_FLOAT_EQ(s.direction, Fighter::kUp);
        }
        EXPECT_EQ(got, byLevel[level]) << "level " << level;
        f->removeFromParent();
    }
}

// ---- keys and stick on the real fighter -----------------------------------------

TEST_F(FighterFixture, KeysSteerTheFighterAt360PerSecondUpToTheEdge)
{
    Fighter* f = addFighter({240, 200});
    TC_FollowFingerVector* steering = TC_FollowFingerVector::create();
    steering->setControlTarget(f);
    layer->addChild(steering);
    auto& keys = vx::KeyboardDispatcher::shared();

    // 360 per second for 30 frames is 180, so x reaches 420; the next 60 frames would add 360 and
    // are cut off at 480.
    keys.keyDown("right");
    step(30);
    EXPECT_NEAR(f->getPositionX(), 240 + TC_FollowFinger::kKeySteerSpeed * 0.5f, 0.01f);
    step(60);
    EXPECT_FLOAT_EQ(f->getPositionX(), 480) << "stops at the edge";
    keys.keyUp("right");

    // The a key steers left. 480 - 180 = 300 holds only if no movement beyond the edge was saved
    // up while the right key was held.
    keys.keyDown("a");
    step(30);
    EXPECT_NEAR(f->getPositionX(), 480 - TC_FollowFinger::kKeySteerSpeed * 0.5f, 0.01f) << "back from the edge at once";
    keys.keyUp("a");

    keys.setStick({0, -1});
    // The stick has 360 units to give in this second and needs 200 to reach the bottom, so the
    // edge stops it.
    step(60);
    EXPECT_FLOAT_EQ(f->getPositionY(), 0) << "the stick meets the bottom edge";
}

TEST_F(FighterFixture, KeysRespectTheRevivalLock)
{
    Fighter* f = addFighter({240, -100});
    TC_FollowFingerVector* steering = TC_FollowFingerVector::create();
    steering->setControlTarget(f);
    layer->addChild(steering);
    f->revive();
    // The key goes down once, during the lock, and stays down. After 60 frames (1 s) the lock
    // still holds; 90 frames leave 0.3 s of steering, without a new press.
    vx::KeyboardDispatcher::shared().keyDown("left");
    step(60);
    EXPECT_FLOAT_EQ(f->getPositionX(), 240) << "locked";
    step(30);
    EXPECT_LT(f->getPositionX(), 240) << "free after 1.2 s";
}

// ---- in the stage ---------------------------------------------------------------

class FighterStageFixture : public vxtest::StillStageFixture<FighterFixture> {
protected:
    void SetUp() override
    {
        StillStageFixture::SetUp();
        StageDatas::purgeData();
    }
};

TEST_F(FighterStageFixture, TheStageFliesTheRecordsFighterAndSteersItByFinger)
{
    // The index counts from 0, so 2 is hero3. It is stored before start(), which puts the record's
    // fighter into the stage.
    PlayerDatas::shared()->setAirframeIndex(2);
    start();
    Fighter* f = stage->getPlayer();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getParent(), stage->getGamingLayer());
    EXPECT_EQ(f->getMainWeaponType(), Fighter::kWeaponLevel) << "hero3 flies mw3";
    expectAt(f, StageScene::kHeroStart, "start");
    EXPECT_FALSE(f->isFiring()) << "fire waits for the start";
    step(61);
    EXPECT_TRUE(f->isFiring());
    step(30);
    ASSERT_NE(stage->getBulletBatch(), nullptr);
    EXPECT_GT(stage->getBulletBatch()->getChildrenCount(), 0u) << "the shots fly in the stage's bullet batch";

    auto& touches = vx::TouchDispatcher::shared();
    touches.touchBegan(1, {300, 400});
    step();
    expectAt(f, StageScene::kHeroStart, "touching does not pull the fighter to the finger");
    touches.touchMoved(1, {270, 440});
    step();
    expectAt(f, StageScene::kHeroStart + vx::Point{-30, 40}, "moved by the finger's displacement");
    touches.touchEnded(1, {270, 440});
    // This touch begins, moves and ends before the next frame, and its 10 units to the right still
    // arrive. The jump from the old finger position to (200, 300) is not counted.
    touches.touchBegan(2, {200, 300});
    touches.touchMoved(2, {210, 300});
    touches.touchEnded(2, {210, 300});
    step();
    expectAt(f, StageScene::kHeroStart + vx::Point{-20, 40}, "a new touch starts afresh");
}

// The shield's glow is drawn over what lies under it: the fighter flies above it.
TEST_F(FighterStageFixture, TheFighterIsDrawnAboveTheShieldsGlow)
{
    start();
    ASSERT_NE(stage->getPlayer(), nullptr);
    ASSERT_NE(stage->getShieldSkill(), nullptr);
    // Z orders settle the drawing order among children of one parent, so the shared parent is
    // checked first.
    EXPECT_EQ(stage->getPlayer()->getParent(), stage->getShieldSkill()->getParent());
    EXPECT_GT(stage->getPlayer()->getZOrder(), stage->getShieldSkill()->getZOrder());
}

TEST_F(FighterStageFixture, DeathWithALifeLeftRevivesFromBelowTheScreen)
{
    PlayerDatas::shared()->setItemCount(PlayerDatas::kItemLife, 2, true);
    start();
    Fighter* f = stage->getPlayer();
    ASSERT_NE(f, nullptr);
    // One hp left makes the next hit fatal. The 31 frames below then outlast the 0.5 s burst,
    // after which a spare life is spent and the fighter revived.
    PlayerDatas::shared()->setRemainHp(1);
    f->hurtByBullet(nullptr);
    step(31);
    EXPECT_EQ(PlayerDatas::shared()->getItemCount(PlayerDatas::kItemLife), 1);
    EXPECT_FALSE(f->isDead());
    EXPECT_TRUE(f->getLockTime() > 0);
    EXPECT_LT(f->getPositionY(), 0) << "flies in from below";
    // Rising and settling take 72 frames, so 80 more are enough for the fighter to be in place and
    // firing.
    step(80);
    EXPECT_NEAR(f->getPositionY(), Fighter::kReviveSettleY, 0.5f);
    EXPECT_TRUE(f->isFiring());
    EXPECT_FALSE(stage->isGameOver());
}

TEST_F(FighterStageFixture, DeathWithNoLivesLeftEndsTheGame)
{
    PlayerDatas::shared()->setItemCount(PlayerDatas::kItemLife, 0, true);
    start();
    Fighter* f = stage->getPlayer();
    ASSERT_NE(f, nullptr);
    PlayerDatas::shared()->setRemainHp(1);
    f->hurtByBullet(nullptr);
    step(31);
    EXPECT_TRUE(stage->isGameOver());
    EXPECT_TRUE(f->isDead());
}

} // namespace
