/*
 * Writes small particle definitions to disk, loads them as systems and steps the scene to check
 * emission, expiry, motion, caching and the handling of bad files. The helpers build the
 * definition text, and the fixture's add() writes it, empties the cache and puts the new system in
 * the scene. Counts depend on stepped time, with 60 frames to the second, and on a random seed set
 * before each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Random.hpp"
#include "engine/particles/ParticleCache.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/platform/FileUtils.hpp"
#include "support/AllocationCounter.hpp"
#include "support/LogCapture.hpp"
#include "support/NodesSupport.hpp"

using namespace vx;
using namespace vxtest;

namespace {

// The keys go in as they are, so callers pass finished key and value elements.
std::string particlePlist(const std::string& keys)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + keys + "</dict></plist>";
}

// The value is text and not a number, which lets a test write one that does not parse, such as
// "fast".
std::string real(const std::string& key, const std::string& value)
{
    return "<key>" + key + "</key><real>" + value + "</real>";
}

// 25 particles a second, each living 0.25 s, at most 20, flying up at 100/s.
std::string flame(const std::string& extra = "")
{
    // The extra keys come last, and tests rely on a repeated key overriding the earlier one:
    // flame(real("speed", "0")) gives particles that stand still.
    return particlePlist(real("maxParticles", "20") + real("duration", "-1") + real("emissionRate", "25") +
                         real("particleLifespan", "0.25") + real("speed", "100") + real("angle", "90") +
                         real("startParticleSize", "8") + real("finishParticleSize", "2") + real("startColorRed", "1") +
                         real("startColorGreen", "0.5") + real("startColorAlpha", "1") + real("finishColorAlpha", "0") +
                         real("blendFuncSource", "770") + real("blendFuncDestination", "1") +
                         "<key>textureFileName</key><string>fire.png</string>" + extra);
}

} // namespace

class ParticleTest : public NodesTest {
protected:
    void SetUp() override
    {
        NodesTest::SetUp();
        // The picture has to exist before any definition naming it is loaded.
        writePicture("particle/fire.png", 4, 4);
        seedRandom(1234);
    }
    void TearDown() override
    {
        // Emptied while the base fixture is still set up, so no definition carries over into the
        // next test.
        ParticleCache::shared().removeAll();
        NodesTest::TearDown();
    }
    // A file written anew is read anew: what the cache kept of it goes.
    ParticleSystem* add(const std::string& text)
    {
        writeText("particle/p.plist", text);
        ParticleCache::shared().removeAll();
        ParticleSystem* p = ParticleSystem::create("particle/p.plist");
        // The scene owns the system from here on; the returned pointer is good only while the
        // system stays in the scene.
        scene->addChild(p);
        return p;
    }
};

TEST_F(ParticleTest, EmitsAtItsRateAndParticlesExpire)
{
    ParticleSystem* p = add(flame());
    ASSERT_FALSE(p->isEmpty());
    // The definition says just "fire.png"; the name is looked up beside the definition, which
    // gives the key "particle/fire.png".
    EXPECT_EQ(p->getTexture(), TextureCache::shared().textureForKey("particle/fire.png"));
    // Additive: source alpha becomes one because colours come premultiplied.
    EXPECT_EQ(p->getBlendFunc(), BlendFunc::add());
    step(6); // 0.1 s: 2 emitted (one per 0.04 s), none expired
    EXPECT_EQ(p->getParticleCount(), 2u);
    step(54); // 1 s in: steady state = rate × life = 6.25
    const size_t steady = p->getParticleCount();
    EXPECT_GE(steady, 6u);
    EXPECT_LE(steady, 7u);
    // Stopping ends emission only. Live particles run out their 0.25 s, which 16 frames (about
    // 0.27 s) cover.
    p->stopSystem();
    step(16); // past the last one's life
    EXPECT_EQ(p->getParticleCount(), 0u);
}

TEST_F(ParticleTest, DerivedRateDurationCapAndAutoRemove)
{
    // No emissionRate: maxParticles / particleLifespan = 40 a second; the cap of 20 holds.
    ParticleSystem* p =
        add(particlePlist(real("maxParticles", "20") + real("particleLifespan", "2") + real("duration", "0.5") +
                          "<key>textureFileName</key><string>fire.png</string>"));
    // 20 particles over a life of 2 s give 10 a second.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 10);
    p->setAutoRemoveOnFinish(true);
    // Half a second at 10 a second makes about 5 particles; the lower bound of 4 leaves room for
    // rounding at the edges.
    step(30);
    EXPECT_LE(p->getParticleCount(), 20u);
    EXPECT_GE(p->getParticleCount(), 4u);
    step(2);
    EXPECT_FALSE(p->isActive());
    // No longer emitting, yet still in the scene, because its particles live on for up to 2 s.
    EXPECT_EQ(p->getParent(), scene);
    // 125 frames is just over 2 s, so the last particle is gone and the system has removed itself.
    // The test asks the scene from here on, as the system may no longer exist.
    step(125);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleTest, SameSeedSameParticlesAndNoAllocationWhileEmitting)
{
    auto run = [&] {
        // Reseeded on each run so both draw the same random numbers; the variances below make the
        // positions depend on them.
        seedRandom(99);
        ParticleSystem* p = add(
            flame(real("speedVariance", "50") + real("angleVariance", "30") + real("particleLifespanVariance", "0.1")));
        p->setPosition(240, 100);
        step(20);
        RecordingRenderer r;
        scene->visit(r, {});
        std::vector<float> xs;
        for (const Quad& q : r.quadCalls.at(0).quads)
            xs.push_back(q.bl.x);
        // Taken out so that the first quad call of the next run belongs to that run's own system.
        p->removeFromParent();
        return xs;
    };
    const auto first = run();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(run(), first);

    ParticleSystem* p = add(flame());
    // Runs two frames before the counter is armed, which keeps the loading and first steps out of
    // the count.
    step(2);
    NullRenderer r;
    armAllocationCount();
    for (int i = 0; i < 30; ++i) {
        p->update(kFrame);
        p->visit(r, {});
    }
    EXPECT_EQ(allocationCount(), 0u);
}

TEST_F(ParticleTest, FreeParticlesStayBehindWhenTheEmitterMoves)
{
    // With no speed the particle stays where it was born, so any shift in its quad comes from the
    // emitter's move.
    ParticleSystem* p = add(flame(real("speed", "0")));
    p->setPosition(100, 100);
    step(3); // 0.05 s: one particle
    ASSERT_EQ(p->getParticleCount(), 1u);
    p->setPosition(300, 100);
    const auto& quads = p->buildQuads(p->nodeToWorldTransform());
    ASSERT_EQ(quads.size(), 1u);
    // The middle of two opposite corners is the particle's centre, whatever its size.
    EXPECT_NEAR((quads[0].bl.x + quads[0].tr.x) / 2, 100, 1e-3);

    // The same live particle now follows the emitter: its centre goes from 100 to 300 without a
    // new emission.
    p->setPositionType(ParticleSystem::PositionType::Grouped);
    const Quad grouped = p->buildQuads(p->nodeToWorldTransform())[0];
    EXPECT_NEAR((grouped.bl.x + grouped.tr.x) / 2, 300, 1e-3);
}

TEST_F(ParticleTest, RadialAndTangentialAccelerationBendTheFlight)
{
    // One particle flying up at 100/s from the emitter: pulled outwards it
    // climbs faster, pushed sideways it drifts off its line; with neither
    // it flies straight.
    const struct {
        const char* name;
        std::string extra;
        bool faster, drifts;
    } cases[] = {{"neither", "", false, false},
                 {"radial", real("radialAcceleration", "1000"), true, false},
                 {"tangential", real("tangentialAcceleration", "1000"), false, true}};
    for (const auto& c : cases) {
        ParticleSystem* p = add(flame(real("maxParticles", "1") + c.extra));
        p->setPosition(100, 100);
        // 12 frames are 0.2 s. The particle is born at about 0.04 s, so it has flown some 0.16 s:
        // about 16 up without a pull, and about 13 more with 1000 outwards. The limit of 20 lies
        // between the two, and the particle is still within its 0.25 s life.
        step(12);
        ASSERT_EQ(p->getParticleCount(), 1u) << c.name;
        const Quad q = p->buildQuads(p->nodeToWorldTransform())[0];
        const float x = (q.bl.x + q.tr.x) / 2 - 100, y = (q.bl.y + q.tr.y) / 2 - 100;
        EXPECT_GT(y, 10) << c.name;
        EXPECT_EQ(y > 20, c.faster) << c.name << " y " << y;
        EXPECT_EQ(std::fabs(x) > 1, c.drifts) << c.name << " x " << x;
        p->removeFromParent();
    }
}

TEST_F(ParticleTest, MissingOrMalformedFileGivesOneLineAndAnEmptySystem)
{
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not a number", flame(real("speedVariance", "fast"))},
        {"no particles",
         particlePlist(real("maxParticles", "0") + "<key>textureFileName</key><string>fire.png</string>")},
        {"too many",
         particlePlist(real("maxParticles", "1e9") + "<key>textureFileName</key><string>fire.png</string>")},
        {"radius mode", flame(real("emitterType", "1"))},
        {"bad blend", flame(real("blendFuncSource", "12345"))},
        {"bad position type", flame(real("positionType", "7"))},
        {"no texture name", particlePlist(real("maxParticles", "5"))},
        {"array root", "<plist><array/></plist>"},
        {"not xml", "garbage"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so the single line expected is that case's own.
        LogCapture log;
        ParticleSystem* p = add(c.text);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_TRUE(p->isEmpty()) << c.name;
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_TRUE(log.containsSubstring("particle/p.plist")) << c.name << ": " << log.lines[0].text;
        // An empty system must also stand being stepped in the scene.
        step(5);
        EXPECT_EQ(p->getParticleCount(), 0u) << c.name;
    }
    LogCapture log;
    ParticleSystem* missing = ParticleSystem::create("particle/none.plist");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->isEmpty());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(ParticleTest, AFileIsReadOnceUntilTheCacheIsEmptied)
{
    ParticleSystem* first = add(flame());
    // Taken after the first load, so any file opened for the second system would show.
    const unsigned long before = FileUtils::getFilesOpened();
    ParticleSystem* second = ParticleSystem::create("particle/p.plist");
    EXPECT_EQ(FileUtils::getFilesOpened(), before) << "the second system reads no file";
    EXPECT_EQ(second->getTotalParticles(), first->getTotalParticles());
    EXPECT_EQ(second->getTexture(), first->getTexture());
    // A system's own change stays its own.
    second->setGravity({0, -50});
    // A new system still has zero gravity, so the change to the second one did not reach the kept
    // definition.
    EXPECT_EQ(ParticleSystem::create("particle/p.plist")->getGravity(), Point{});

    // Rewritten: the kept definition holds until the cache is emptied.
    writeText("particle/p.plist",
              particlePlist(real("maxParticles", "5") + "<key>textureFileName</key><string>fire.png</string>"));
    // Still the 20 of the old text, although the file now says 5.
    EXPECT_EQ(ParticleSystem::create("particle/p.plist")->getTotalParticles(), 20);
    ParticleCache::shared().removeAll();
    EXPECT_EQ(ParticleSystem::create("particle/p.plist")->getTotalParticles(), 5);

    // A failure is not kept: the file put right is read on the next call.
    LogCapture log;
    writeText("particle/q.plist", "garbage");
    EXPECT_TRUE(ParticleSystem::create("particle/q.plist")->isEmpty());
    writeText("particle/q.plist", flame());
    EXPECT_FALSE(ParticleSystem::create("particle/q.plist")->isEmpty());
    // One line in all: the garbage was reported once and the corrected file loaded quietly,
    // without the cache being emptied in between.
    EXPECT_EQ(log.lines.size(), 1u);
}
