/*
 * Drives guarders, the two small guns that fly beside the fighter, one frame at a time and checks
 * where they stand, when they fire and what leaves them. The first fixture builds a bare scene: a
 * layer for the fighter and guarders, and a separate layer that receives the shots so tests can
 * count them. Results are read from the guarder's last volley and from the Bullet nodes
 * themselves. The weapon level comes from the shared PlayerDatas record, so it is set before a
 * guarder is created. The show layer, the bullet pool and the record outlive a single guarder, so
 * they are reset between cases or in TearDown. The second fixture repeats the checks inside a
 * running stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bullet.hpp"
#include "BulletPool.hpp"
#include "Fighter.hpp"
#include "FighterDatas.hpp"
#include "Guarder.hpp"
#include "PlayerDatas.hpp"
#include "StageScene.hpp"
#include "TalvorLevel.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"
#include "support/StillStageFixture.hpp"

namespace {

// For angles and positions that come out of float arithmetic; values expected to match almost to
// the bit use EXPECT_FLOAT_EQ instead.
constexpr float kTolerance = 1e-3f;
constexpr const char* kGameSheet = "ui_res/gameData.plist";
constexpr const char* kBulletSheet = "bullet/bullet.plist";
// With these numbers the left guarder stands at (176, 184) and the right one at (304, 184); the
// literal positions in the tests below follow from them and must change with them.
constexpr vx::Point kFighterAt{240, 200};
constexpr vx::Point kLeftOffset{-64, -16};
constexpr vx::Point kRightOffset{64, -16};

// Numbers go in as strings, so 0.2f is stored as "0.200000"; std::to_string keeps six decimals,
// and finer intervals would be lost.
vx::PlistValue weaponData(float interval, int waveCount, float waveInterval)
{
    return vx::PlistValue::makeDict({
        {"attack-interval", vx::PlistValue::makeString(std::to_string(interval))},
        {"bullet-speed", vx::PlistValue::makeString("100")},
        {"bullet-power", vx::PlistValue::makeString("2")},
        {"texture-name", vx::PlistValue::makeString("sw1_bullet.png")},
        {"wave-bullet-count", vx::PlistValue::makeString(std::to_string(waveCount))},
        {"wave-interval", vx::PlistValue::makeString(std::to_string(waveInterval))},
    });
}

// Frames (counted from 1) in which the guarder fired a volley.
std::vector<int> volleyFrames(const Guarder* g, int frames, const std::function<void()>& step)
{
    // The count at entry is the baseline, so volleys fired before the call are not reported.
    std::vector<int> out;
    int seen = g->getVolleyCount();
    for (int frame = 1; frame <= frames; ++frame) {
        step();
        // Compares counters rather than looking at bullets, so a frame with two volleys would be
        // listed once.
        if (g->getVolleyCount() != seen)
            out.push_back(frame);
        seen = g->getVolleyCount();
    }
    return out;
}

class GuarderFixture : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        vxtest::GameTest::SetUp();
        // Has to come before the sprite sheets and the fighter, which are loaded from these
        // resources.
        useGameResources("guarder-tests");
        FighterDatas::purgeShareData();
        // Every guarder owned at its first level (a new record owns only the first).
        for (int i = 0; i < FighterDatas::kGuarderCount; ++i)
            PlayerDatas::shared()->setWeaponLevel(i, 0, true);
        vx::SpriteFrameCache::shared().addSpriteFramesWithFile(kGameSheet);
        vx::SpriteFrameCache::shared().addSpriteFramesWithFile(kBulletSheet);
        layer = vx::Layer::create();
        scene->addChild(layer);
        // Bullets fly here, away from any stage, and never hit anything.
        shots = vx::Layer::create();
        scene->addChild(shots);
        // Bullet is given a plain pointer here, not a reference of its own through RefPtr, so
        // TearDown takes it back before letting go of the layer.
        Bullet::setShowLayer(shots.get());
        fighter = Fighter::createWithName("hero1");
        // A fatal failure here skips the test body, but TearDown still runs and so must cope with
        // a null fighter.
        ASSERT_NE(fighter, nullptr);
        // The fighter's own bullets would otherwise mix with the guarders' shots that the tests
        // count.
        fighter->ceasefire();
        fighter->setPosition(kFighterAt);
        layer->addChild(fighter);
    }
    void TearDown() override
    {
        // Undone first, while the layer is still alive, so that Bullet never points at a released
        // node.
        Bullet::setShowLayer(nullptr);
        // A test that fired nothing may have no pool, so it is asked for only when it exists.
        if (BulletPool::exists())
            BulletPool::shared()->clear();
        // The fixture's references go before the scene is emptied, and the scene is emptied before
        // the base class tears it down.
        fighter = nullptr;
        shots = nullptr;
        layer = nullptr;
        scene->removeAllChildren();
        vxtest::GameTest::TearDown();
    }

    // Set the weapon level in PlayerDatas before calling this, as the guarder takes it on
    // creation. The pointer returned is owned by the layer and is good until removeChild. Failure
    // is reported with EXPECT and a null return, because ASSERT cannot be used in a function that
    // returns a value; callers do the ASSERT.
    Guarder* addGuarder(const std::string& name, vx::Point offset)
    {
        Guarder* g = Guarder::createWithName(name);
        EXPECT_NE(g, nullptr) << name;
        if (!g)
            return nullptr;
        // Places the guarder at once, so it already stands at its offset before the first frame.
        g->setFollowTarget(fighter.get(), offset);
        layer->addChild(g);
        return g;
    }
    // The bullets in flight: in the show layer, or inside a guarder (lasers).
    std::vector<Bullet*> bulletsIn(vx::Node* parent) const
    {
        // Looks at direct children only and keeps their order, which the volley tests rely on when
        // they match bullet i to direction i.
        std::vector<Bullet*> out;
        for (vx::Node* child : parent->getChildren())
            if (auto* b = dynamic_cast<Bullet*>(child))
                out.push_back(b);
        return out;
    }
    // Lets the free function volleyFrames advance this fixture by one frame per call. It holds a
    // plain this, so it must not outlive the test.
    std::function<void()> stepper()
    {
        return [this] { step(); };
    }

    vx::RefPtr<vx::Layer> layer;
    vx::RefPtr<vx::Layer> shots;
    vx::RefPtr<Fighter> fighter;
};

// ---- building -------------------------------------------------------------------

TEST_F(GuarderFixture, EachKindShowsItsPictureFlameAndWeaponFromTheCatalogue)
{
    for (int i = 0; i < FighterDatas::kGuarderCount; ++i) {
        const std::string name = FighterDatas::getGuarderName(i);
        SCOPED_TRACE(name);
        Guarder* g = Guarder::createWithName(name);
        ASSERT_NE(g, nullptr);
        // The catalogue's order of names is also the numbering of weapon types, so index and type
        // must agree.
        EXPECT_EQ(g->getSecondaryWeaponType(), i);
        EXPECT_EQ(g->getWeaponLevel(), 0);
        EXPECT_TRUE(g->getAttack());
        EXPECT_GT(g->getContentSize().width, 0) << "the catalogue frame is shown";
        ASSERT_NE(g->getBulletModel(), nullptr);
        EXPECT_FLOAT_EQ(g->getBulletModel()->getBulletTextureBaseAngle(), -90);
        EXPECT_FLOAT_EQ(g->getBulletModel()->getBulletLifeDuration(), 10);
        EXPECT_EQ(g->getBulletModel()->getBulletFaceDirectionType(), 0) << "shots keep their upright picture";
        EXPECT_FLOAT_EQ(g->getBulletModel()->getBulletFaceDirection(), 1);

        vx::ParticleSystem* flame = nullptr;
        for (vx::Node* child : g->getChildren())
            if (auto* p = dynamic_cast<vx::ParticleSystem*>(child))
                flame = p;
        ASSERT_NE(flame, nullptr);
        EXPECT_FLOAT_EQ(flame->getScale(), 0.3f);
        // Half the width and zero height put the flame at the middle of the picture's bottom edge.
        EXPECT_FLOAT_EQ(flame->getPositionX(), g->getContentSize().width * 0.5f);
        EXPECT_FLOAT_EQ(flame->getPositionY(), 0);
    }
    // Names outside the catalogue give null from the factory and -1 from the type lookup, which
    // takes the weapon name ("sw7") rather than the guarder name.
    EXPECT_EQ(Guarder::createWithName("guarder7"), nullptr);
    EXPECT_EQ(Guarder::weaponTypeOf("sw7"), -1);
}

TEST_F(GuarderFixture, ANullTargetIsReportedAndTheGuarderStaysPut)
{
    Guarder* g = Guarder::createWithName("guarder3");
    ASSERT_NE(g, nullptr);
    g->setPosition({10, 20});
    layer->addChild(g);
    {
        // The capture lives only in this block, so the frames stepped afterwards are not part of
        // it.
        vxtest::LogCapture log;
        g->setFollowTarget(nullptr, kLeftOffset);
        EXPECT_TRUE(log.contains("Assert failed: target is null!")) << ::testing::PrintToString(log.texts());
        EXPECT_TRUE(log.containsSubstring("Classes/Guarder"));
    }
    // Without a target the offset must not be applied either: the guarder keeps the position set
    // above through five updates.
    step(5);
    EXPECT_FLOAT_EQ(g->getPositionX(), 10);
    EXPECT_FLOAT_EQ(g->getPositionY(), 20);
}

// ---- following ------------------------------------------------------------------

TEST_F(GuarderFixture, GuardersFollowTheFighterWithNoLagAndStandStillWhenHidden)
{
    Guarder* left = addGuarder("guarder3", kLeftOffset);
    Guarder* right = addGuarder("guarder3", kRightOffset);
    ASSERT_TRUE(left && right);
    EXPECT_FLOAT_EQ(left->getPositionX(), 176) << "placed at once by setFollowTarget";
    EXPECT_FLOAT_EQ(right->getPositionX(), 304);
    EXPECT_FLOAT_EQ(right->getPositionY(), 184);

    step(3);
    EXPECT_FALSE(left->isMoving()) << "a fighter standing still does not move them";

    // A jump to (300, 400) should give 300 - 64 = 236 and 400 - 16 = 384 on the left, and 300 + 64
    // = 364 on the right, all after a single frame.
    fighter->setPosition({300, 400});
    step();
    EXPECT_TRUE(left->isMoving());
    EXPECT_FLOAT_EQ(left->getPositionX(), 236) << "same frame";
    EXPECT_FLOAT_EQ(left->getPositionY(), 384);
    EXPECT_FLOAT_EQ(right->getPositionX(), 364);
    EXPECT_FLOAT_EQ(left->getTargetPoint().x, 236);
    // The moving flag describes the latest frame only, so one frame without a change clears it.
    step();
    EXPECT_FALSE(left->isMoving());

    // Steered by finger, the fighter moves in its own update; the guarders
    // keep up within that frame.
    fighter->moveBy({-20, 10});
    step();
    EXPECT_NEAR(left->getPositionX(), fighter->getPositionX() - 64, kTolerance);
    EXPECT_NEAR(left->getPositionY(), fighter->getPositionY() - 16, kTolerance);

    // Hidden: neither moves nor fires, and its clock stands still.
    left->setVisible(false);
    // Taken after hiding, so any advance of the clock or the count over the next 60 frames is a
    // failure.
    const float clock = left->getClock();
    const int volleys = left->getVolleyCount();
    fighter->setPosition({100, 100});
    step(60);
    EXPECT_FLOAT_EQ(left->getClock(), clock);
    EXPECT_EQ(left->getVolleyCount(), volleys);
    // Still the place from before it was hidden: the fighter was at 300 - 20 = 280, and 280 - 64 =
    // 216.
    EXPECT_NEAR(left->getPositionX(), 216, kTolerance);
    left->setVisible(true);
    // No frame is stepped here, so refreshPosition alone must catch up with the fighter: 100 - 64
    // = 36 and 100 - 16 = 84.
    left->refreshPosition();
    EXPECT_FLOAT_EQ(left->getPositionX(), 36);
    EXPECT_FLOAT_EQ(left->getPositionY(), 84);
}

// ---- firing timers --------------------------------------------------------------

TEST_F(GuarderFixture, WavesFireThreeVolleysThenPauseForTheWaveInterval)
{
    Guarder* g = addGuarder("guarder1", kRightOffset);
    ASSERT_NE(g, nullptr);
    // Replaces the catalogue data the guarder was created with, which makes the timing independent
    // of the game's tuning.
    g->initWeaponData(weaponData(0.2f, 3, 1.0f));
    // 0.2 s apart (12 frames), then 1.2 s (72 frames) after the third.
    const std::vector<int> expected{12, 24, 36, 108, 120, 132, 204, 216, 228};
    // Each later wave starts 72 frames after the last shot of the one before: 36 + 72 = 108, and
    // 132 + 72 = 204.
    EXPECT_EQ(volleyFrames(g, 230, stepper()), expected);
    // The third wave ended at frame 228, so the counter must return to zero with the last volley
    // and not wait until the next wave begins.
    EXPECT_EQ(g->getWaveCounter(), 0);
}

TEST_F(GuarderFixture, AttackOffFiresNothingAndResumesWithoutABurst)
{
    Guarder* g = addGuarder("guarder3", kRightOffset); // one bullet every 0.2 s
    ASSERT_NE(g, nullptr);
    step(6); // half an interval
    g->setAttack(false);
    EXPECT_FALSE(g->getAttack());
    // 120 frames are ten whole intervals. If the timer kept running while the attack is off, these
    // would come out together once it is turned on again.
    EXPECT_TRUE(volleyFrames(g, 120, stepper()).empty());
    EXPECT_TRUE(bulletsIn(shots.get()).empty());
    g->setAttack(true);
    // The half interval left when it stopped, then every 0.2 s.
    const std::vector<int> expected{6, 18, 30};
    EXPECT_EQ(volleyFrames(g, 30, stepper()), expected);
}

// ---- volleys ----------------------------------------------------------------------

struct VolleyCase {
    // The last digit selects the weapon: "guarder4" gives '4' - '1' = 3, which is the type, and 3
    // + 1 names the data "sw4".
    const char* guarder;
    int level;
    std::vector<float> directions; // of the right guarder
    int kind;
};

TEST_F(GuarderFixture, EachWeaponFiresItsVolleyByLevel)
{
    // Angles are in degrees with -90 up and 0 to the right, listed in firing order. Fans are
    // centred on -90: level 3 has four shots 9 apart, so they lie 4.5 and 13.5 to either side,
    // from -103.5 to -76.5. Streak level 3 is deliberately not sorted. The missile guarder is
    // absent because its directions vary from shot to shot; it has a test of its own.
    const std::vector<VolleyCase> cases{
        {"guarder3", 0, {-90}, Guarder::kKindPlain},
        {"guarder3", 3, {-90}, Guarder::kKindPlain},
        {"guarder4", 0, {-95, -85}, Guarder::kKindPlain},
        {"guarder4", 1, {-98, -90, -82}, Guarder::kKindPlain},
        {"guarder4", 2, {-100, -90, -80}, Guarder::kKindPlain},
        {"guarder4", 3, {-103.5f, -94.5f, -85.5f, -76.5f}, Guarder::kKindPlain},
        {"guarder5", 0, {-90}, Guarder::kKindPlain},
        {"guarder5", 3, {-90}, Guarder::kKindPlain},
        {"guarder6", 0, {0}, Guarder::kKindWeave},
        {"guarder6", 2, {0}, Guarder::kKindWeave},
        {"guarder2", 0, {45}, Guarder::kKindStreak},
        {"guarder2", 3, {60, 40, 50, 30}, Guarder::kKindStreak},
    };
    for (const VolleyCase& c : cases) {
        SCOPED_TRACE(std::string(c.guarder) + " level " + std::to_string(c.level));
        const int type = std::string(c.guarder).back() - '1';
        PlayerDatas::shared()->setWeaponLevel(type, c.level, true);
        Guarder* g = addGuarder(c.guarder, kRightOffset);
        ASSERT_NE(g, nullptr);
        // Confirms that the level written to the record reached the new guarder; otherwise the
        // expected directions would belong to another level.
        ASSERT_EQ(g->getWeaponLevel(), c.level);
        const vx::PlistValue* data =
            FighterDatas::shared()->getSecondaryWeaponData("sw" + std::to_string(type + 1), c.level);
        ASSERT_NE(data, nullptr);

        // Started before the shot, since a missing bullet picture would be reported while the
        // volley is built.
        vxtest::LogCapture log;
        g->shoot();
        const bool laser = type == Guarder::kWeaponLaser;
        // The cast gives both branches a common pointer type; without it a Guarder pointer and a
        // Layer pointer would not fit in one conditional expression.
        const std::vector<Bullet*> bullets = bulletsIn(laser ? static_cast<vx::Node*>(g) : shots.get());
        // Both sizes are fatal checks because the loop below indexes bullets, directions and the
        // last volley with the same i.
        ASSERT_EQ(bullets.size(), c.directions.size());
        ASSERT_EQ(g->getLastVolley().size(), c.directions.size());
        for (size_t i = 0; i < bullets.size(); ++i) {
            const Bullet* b = bullets[i];
            EXPECT_NEAR(b->getSpeedDirection(), c.directions[i], kTolerance) << i;
            // Only the streaks turn their picture along their heading.
            const float face = c.kind == Guarder::kKindStreak ? c.directions[i] : Guarder::kUp;
            EXPECT_NEAR(b->getFaceDirection(), face, kTolerance) << i;
            EXPECT_EQ(b->getShotKind(), c.kind);
            EXPECT_FALSE(b->getHitsPlayer());
            EXPECT_FLOAT_EQ(b->getSpeed(), data->floatForKey("bullet-speed"));
            EXPECT_FLOAT_EQ(b->getPower(), data->floatForKey("bullet-power"));
            EXPECT_EQ(b->getModel()->getBulletTextureName(), data->stringForKey("texture-name"));
            EXPECT_EQ(g->getLastVolley()[i].kind, c.kind);
        }
        EXPECT_FALSE(log.containsSubstring("frame cannot be null!")) << "every picture is in the bullet sheet";

        // Where the volley leaves from (stage space).
        const vx::Point muzzle = g->getLastVolley().front().position;
        // The right guarder stands at (304, 184), which is the default muzzle. A laser starts 25
        // higher, at y 209. A weave takes its x from the fighter and its y from the guarder,
        // giving (240, 184), and a streak takes both from the fighter.
        switch (type) {
        case Guarder::kWeaponStreak: EXPECT_EQ(muzzle, kFighterAt) << "streaks leave from the fighter"; break;
        case Guarder::kWeaponLaser:
            EXPECT_EQ(muzzle, (vx::Point{304, 209}));
            EXPECT_TRUE(g->getBulletModel()->getLaser());
            EXPECT_EQ(bullets.front()->getParent(), g) << "a laser hangs on its guarder";
            break;
        case Guarder::kWeaponWeave:
            EXPECT_EQ(muzzle, (vx::Point{240, 184})) << "on the fighter's x";
            EXPECT_FLOAT_EQ(g->getBulletModel()->getBulletScale(), 0.5f);
            EXPECT_FLOAT_EQ(g->getBulletModel()->getBulletAngular(), -720);
            break;
        default: EXPECT_EQ(muzzle, (vx::Point{304, 184})); break;
        }

        // The next case counts the children of the shot layer from zero, so this volley has to be
        // gone first.
        if (BulletPool::exists())
            BulletPool::shared()->clear();
        layer->removeChild(g, true);
        // Drops the levels set for this case; the next round writes its own before it creates a
        // guarder.
        PlayerDatas::purge();
    }
}

TEST_F(GuarderFixture, MissilesDriftDownwardAtAboutAHundredWithTails)
{
    Guarder* g = addGuarder("guarder1", kRightOffset);
    ASSERT_NE(g, nullptr);
    // Direction and speed differ between shots, so twenty are sampled against half-open ranges: 45
    // to 135 is 45 degrees to either side of straight down, and the speed stays within 10 of 100.
    for (int i = 0; i < 20; ++i) {
        g->shoot();
        // at() throws on an empty volley, which fails the test cleanly instead of reading past the
        // end.
        const Guarder::Shot& shot = g->getLastVolley().at(0);
        EXPECT_EQ(shot.kind, Guarder::kKindMissile);
        EXPECT_GE(shot.direction, 45);
        EXPECT_LT(shot.direction, 135);
        EXPECT_GE(shot.speed, 90);
        EXPECT_LT(shot.speed, 110);
    }
    EXPECT_TRUE(g->getBulletModel()->getBulletTailing());
    EXPECT_FLOAT_EQ(g->getBulletModel()->getBulletPower(), 2) << "level 0 power";
}

TEST_F(GuarderFixture, LeftGuardersMirrorStreaksAndWeaves)
{
    struct Case {
        const char* guarder;
        int level;
        std::vector<float> directions;
        vx::Point muzzle;
    };
    // A mirrored angle is 180 minus the right-hand one, so 45 becomes 135 and 0 becomes 180. The
    // firing order is not simply mirrored for streaks: level 3 on the right is 60, 40, 50, 30, and
    // on the left each shot is 90 more, giving 150, 130, 140, 120. The same set of angles results,
    // but in a different order.
    const std::vector<Case> cases{
        {"guarder2", 0, {135}, kFighterAt},           {"guarder2", 1, {145, 125}, kFighterAt},
        {"guarder2", 2, {145, 135, 125}, kFighterAt}, {"guarder2", 3, {150, 130, 140, 120}, kFighterAt},
        {"guarder6", 0, {180}, {240, 184}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.guarder) + " level " + std::to_string(c.level));
        PlayerDatas::shared()->setWeaponLevel(std::string(c.guarder).back() - '1', c.level, true);
        Guarder* g = addGuarder(c.guarder, kLeftOffset);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->isLeft());
        g->shoot();
        const std::vector<Guarder::Shot>& volley = g->getLastVolley();
        ASSERT_EQ(volley.size(), c.directions.size());
        for (size_t i = 0; i < volley.size(); ++i) {
            EXPECT_NEAR(volley[i].direction, c.directions[i], kTolerance) << i;
            EXPECT_EQ(volley[i].position, c.muzzle);
        }
        // The bullets may stay in the shot layer here, because this test reads the last volley and
        // never counts nodes.
        layer->removeChild(g, true);
        PlayerDatas::purge();
    }
    // The weave spins the other way on the left.
    PlayerDatas::shared()->setWeaponLevel(Guarder::kWeaponWeave, 0, true);
    Guarder* weave = addGuarder("guarder6", kLeftOffset);
    ASSERT_NE(weave, nullptr);
    weave->shoot();
    EXPECT_FLOAT_EQ(weave->getBulletModel()->getBulletAngular(), 720);
}

TEST_F(GuarderFixture, StreaksBeyondTheTopLevelFireNothing)
{
    PlayerDatas::shared()->setWeaponLevel(Guarder::kWeaponStreak, 3, true);
    Guarder* g = addGuarder("guarder2", kRightOffset);
    ASSERT_NE(g, nullptr);
    // Set on the guarder directly, past the record's level 3, the highest with a streak pattern in
    // these tests.
    g->setWeaponLevel(4);
    const int volleys = g->getVolleyCount();
    g->shoot();
    EXPECT_TRUE(g->getLastVolley().empty());
    // An empty volley must not be counted as one, or volleyFrames and the stage tests would see
    // shots that never left.
    EXPECT_EQ(g->getVolleyCount(), volleys);
    EXPECT_TRUE(bulletsIn(shots.get()).empty());
}

TEST_F(GuarderFixture, AOneStripFanFiresStraightUpWhateverItsAngle)
{
    Guarder* g = addGuarder("guarder4", kRightOffset);
    ASSERT_NE(g, nullptr);
    // A single strip has no neighbours to spread from, so the 77 degrees must have no effect and
    // the shot stays on the centre line of -90.
    g->initWeaponData(vx::PlistValue::makeDict({
        {"attack-interval", vx::PlistValue::makeString("0.3")},
        {"texture-name", vx::PlistValue::makeString("sw4_bullet.png")},
        {"strip-count", vx::PlistValue::makeString("1")},
        {"strip-angle", vx::PlistValue::makeString("77")},
    }));
    g->shoot();
    ASSERT_EQ(g->getLastVolley().size(), 1u);
    EXPECT_NEAR(g->getLastVolley()[0].direction, -90, kTolerance);
}

// ---- the shield's faster fire -------------------------------------------------

TEST_F(GuarderFixture, AFasterModelSpeedsUpTheNextVolleysAndRestoresExactly)
{
    Guarder* g = addGuarder("guarder3", kRightOffset);
    ASSERT_NE(g, nullptr);
    // The same model serves one volley after another, so a change made through this pointer
    // reaches the next shoot() without rebuilding the guarder.
    BulletModel* model = g->getBulletModel();
    const float before = model->getBulletSpeed();
    // What the shield does at its start and at its end.
    model->setBulletSpeed(model->getBulletSpeed() * 1.5f);
    g->shoot();
    // back() is the newest bullet, as children are kept in the order added; the earlier one is
    // still in the layer because no frame has passed.
    EXPECT_FLOAT_EQ(bulletsIn(shots.get()).back()->getSpeed(), before * 1.5f);
    // The speed is restored by division, not from a saved copy. Multiplying and dividing by 1.5
    // can differ in the last bit, which EXPECT_FLOAT_EQ tolerates.
    model->setBulletSpeed(model->getBulletSpeed() / 1.5f);
    g->shoot();
    EXPECT_FLOAT_EQ(bulletsIn(shots.get()).back()->getSpeed(), before);
    EXPECT_FLOAT_EQ(model->getBulletSpeed(), before);
}

// ---- in the stage ---------------------------------------------------------------

class GuarderStageFixture : public vxtest::StillStageFixture<GuarderFixture> {
protected:
    void SetUp() override
    {
        StillStageFixture::SetUp();
        // The base SetUp pointed bullets at the test's own layer. That is taken back after it has
        // run, so the stage's bullets are not sent there.
        Bullet::setShowLayer(nullptr);
    }
};

TEST_F(GuarderStageFixture, TheStageFliesTwoGuardersOfTheChosenKindAndHidesThemWhileTheFighterIsDead)
{
    // Chosen before start(), because the stage builds its two guarders from the record at that
    // point.
    PlayerDatas::shared()->setWeaponIndex(Guarder::kWeaponStraight);
    start();
    Guarder* g1 = stage->getGuarder1();
    Guarder* g2 = stage->getGuarder2();
    Fighter* f = stage->getPlayer();
    ASSERT_TRUE(g1 && g2 && f);
    EXPECT_EQ(g1->getSecondaryWeaponType(), Guarder::kWeaponStraight);
    EXPECT_EQ(g2->getSecondaryWeaponType(), Guarder::kWeaponStraight);
    EXPECT_EQ(g1->getParent(), stage->getGamingLayer());
    EXPECT_EQ(g1->getFollowTarget(), f);
    EXPECT_EQ(g1->getOffset(), kLeftOffset);
    EXPECT_EQ(g2->getOffset(), kRightOffset);
    EXPECT_EQ(g1->getPosition(), f->getPosition() + kLeftOffset);

    // Fire ceases until the opening second has passed.
    EXPECT_FALSE(g1->getAttack());
    // 30 frames are half a second, still inside the opening pause; the 60 that follow bring it to
    // 1.5 seconds, leaving time for a volley after fire opens.
    step(30);
    EXPECT_EQ(g1->getVolleyCount(), 0);
    step(60);
    EXPECT_TRUE(g1->getAttack());
    EXPECT_TRUE(g2->getAttack());
    EXPECT_GT(g2->getVolleyCount(), 0);
    stage->ceaseHeroFire();
    EXPECT_FALSE(g2->getAttack());

    // Calls the death handler directly, so no enemy or damage is needed to reach the hidden state.
    f->onDie();
    EXPECT_FALSE(g1->isVisible());
    EXPECT_FALSE(g2->isVisible());
    // Must both show the guarders and put them back beside the fighter, as no frame is stepped
    // before the position is checked.
    stage->resetGuard();
    EXPECT_TRUE(g1->isVisible());
    EXPECT_TRUE(g2->isVisible());
    EXPECT_EQ(g2->getPosition(), f->getPosition() + kRightOffset);
}

TEST_F(GuarderStageFixture, UnderTheShieldBothGuardersFireFasterAndAfterItAsBefore)
{
    PlayerDatas::shared()->setWeaponIndex(Guarder::kWeaponStraight);
    start();
    step(90); // fire is open
    Guarder* guarders[] = {stage->getGuarder1(), stage->getGuarder2()};
    ASSERT_TRUE(guarders[0] && guarders[1]);
    // Needs a volley to have been fired already. Fire opens after about 60 of the 90 frames, and
    // at 0.2 seconds per shot the remaining 30 hold at least one.
    const float before = guarders[0]->getLastVolley().at(0).speed;
    EXPECT_FLOAT_EQ(before, 900) << "sw3 level 0";

    stage->useSkill2(true);
    ASSERT_TRUE(stage->isShieldActive());
    // Longer than the 12-frame interval, so the last volley read below was fired under the shield,
    // at 900 * 1.5 = 1350.
    step(30);
    for (const Guarder* g : guarders)
        EXPECT_FLOAT_EQ(g->getLastVolley().at(0).speed, before * 1.5f);
    // The cap of 1000 frames, about 16.7 seconds, keeps a shield that never ends from hanging the
    // run; the ASSERT after the loop then reports it.
    for (int i = 0; i < 1000 && stage->isShieldActive(); ++i)
        step();
    ASSERT_FALSE(stage->isShieldActive());
    // Lets fresh volleys replace the last one fired under the shield before the speed is compared.
    step(30);
    for (const Guarder* g : guarders)
        EXPECT_FLOAT_EQ(g->getLastVolley().at(0).speed, before);
}

TEST_F(GuarderStageFixture, WeaponsNotOwnedHaveNoDataAndFireNothingEvenUnderTheShield)
{
    // The record's -1: a fighter and guarders the player has not bought.
    PlayerDatas* record = PlayerDatas::shared();
    // Level and index are both needed: the first marks this slot as not owned, the second makes
    // the stage fly it. The same pair follows for the guarders' weapon.
    record->setAirframeLevel(Fighter::kWeaponLevel, -1, true);
    record->setAirframeIndex(Fighter::kWeaponLevel);
    record->setWeaponLevel(Guarder::kWeaponFan, -1, true);
    record->setWeaponIndex(Guarder::kWeaponFan);
    start();
    Fighter* f = stage->getPlayer();
    Guarder* guarders[] = {stage->getGuarder1(), stage->getGuarder2()};
    ASSERT_TRUE(f && guarders[0] && guarders[1]);
    EXPECT_EQ(f->getWeaponLevel(), -1);
    // At level -1 there is no bullet model at all, so code that fires or changes the bullet speed
    // has to handle a null model.
    EXPECT_EQ(f->getBulletModel(), nullptr);
    for (const Guarder* g : guarders) {
        EXPECT_EQ(g->getWeaponLevel(), -1);
        EXPECT_EQ(g->getBulletModel(), nullptr);
    }
    step(90);
    // The shield speeds up fire through the bullet models, which are null here; turning it on must
    // neither crash nor start any gun.
    stage->useSkill2(true);
    step(120);
    EXPECT_EQ(f->getVolleyCount(), 0);
    for (const Guarder* g : guarders)
        EXPECT_EQ(g->getVolleyCount(), 0);
    // The batch may be missing or present with no children; both mean that nothing was fired.
    const vx::Node* batch = stage->getBulletBatch();
    EXPECT_TRUE(!batch || batch->getChildrenCount() == 0) << "no bullet left any gun";
}

} // namespace
