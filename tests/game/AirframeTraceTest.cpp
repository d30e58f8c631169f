// Flying a trace: legs at the enemy's speed with their eases, fades, scales,
// turns, attack marks and waits, then the AI behaviour. Frames at 1/60 s.
#include <cmath>

#include "support/AirframeFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

// Sends an enemy along a small registered path and checks its place, heading and look at exact
// frames. The fixture keeps one trace under a fixed group and name; a test appends nodes to it,
// adjusts them and then launches an enemy whose data refers to that trace by name. Nodes must be
// set up before the launch, since the first leg starts at once. At 60 points a second a leg of 60
// points takes 60 frames, which makes most expected positions easy to work out. Once the path
// ends, or cannot be found, control passes to the behaviour named in the data.
constexpr vx::Point kStart{100, 600};
constexpr float kSpeed = 60; // one point a frame

class TraceFlight : public AirframeFixture {
protected:
    void SetUp() override
    {
        AirframeFixture::SetUp();
        addModel();
        // The trace is registered empty, and tests add nodes to this same object afterwards.
        m_trace = Trace::create();
        m_trace->setPosition(kStart);
        TraceGroup* group = TraceGroup::create();
        group->getTraces()["t"] = m_trace;
        TraceGroup::m_pGroups["g"] = group;
    }
    void TearDown() override
    {
        // The test's own reference is given up before the base fixture cleans up.
        m_trace = nullptr;
        AirframeFixture::TearDown();
    }
    // Nodes are flown in the order they are added, and the returned pointer lets a test change one
    // between flights.
    TraceNode* addNode(vx::Point at)
    {
        TraceNode* node = TraceNode::create();
        node->setPosition(at);
        node->setDelayType(-1); // no wait unless a test asks
        m_trace->addChild(node);
        return node;
    }
    Airframe* fly(const std::string& ai = "Static", float speed = kSpeed)
    {
        // The data's position is away from kStart, so an enemy that failed to jump to the start of
        // the trace would be noticed.
        AirframeData* data = makeData(0, {400, 400}, ai, speed);
        data->setTraceGroupName("g");
        data->setTraceName("t");
        return addEnemy(data);
    }

    vx::RefPtr<Trace> m_trace;
};

} // namespace

// Position after 15 frames of a 60-frame leg of 60 points.
TEST_F(TraceFlight, LegsEaseByTheirSmoothFlags)
{
    // A quarter of the way in time is 15 points when linear, about 4.6 with a smooth start, 23.0
    // with a smooth end and 8.8 with both.
    const struct {
        bool in;
        bool out;
        float travelled;
    } cases[] = {
        {false, false, 15},
        {true, false, 60 * (1 - std::cos(vx::kPi / 8))},
        {false, true, 60 * std::sin(vx::kPi / 8)},
        {true, true, 60 * (1 - std::cos(vx::kPi / 4)) / 2},
    };
    TraceNode* node = addNode({60, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.in) + std::to_string(c.out));
        node->setSmoothStart(c.in);
        node->setSmoothEnd(c.out);
        Airframe* enemy = fly();
        // The enemy is on the start of the trace before any frame has passed.
        EXPECT_EQ(enemy->getPosition(), kStart);
        step(15);
        EXPECT_NEAR(enemy->getPositionX() - kStart.x, c.travelled, 1e-3);
        EXPECT_FLOAT_EQ(enemy->getSpeedDirection(), 0);
        // The ease changes only the pace within the leg: in each case the whole 60 points are done
        // after 60 frames.
        step(45);
        EXPECT_NEAR(enemy->getPositionX(), kStart.x + 60, 1e-3);
        enemy->removeFromParentAndCleanup(true);
    }
}

TEST_F(TraceFlight, NodesAreOffsetsFromTheStartFlownOneAfterAnother)
{
    addNode({60, 0});
    addNode({60, -30}); // straight down: direction 90
    // An offset of (0, 0) leads back to the start of the trace, not to the node before it.
    addNode({0, 0});
    Airframe* enemy = fly();
    step(60);
    // The next leg begins in the very frame in which the last one ends, so the index and the
    // direction have already moved on.
    EXPECT_EQ(enemy->getCurrentNodeIndex(), 1);
    EXPECT_NEAR(enemy->getPositionX(), 160, 1e-3);
    EXPECT_FLOAT_EQ(enemy->getSpeedDirection(), 90);
    // The second leg is only 30 points long and so takes 30 frames, from y 600 to 570.
    step(30);
    EXPECT_NEAR(enemy->getPositionY(), 570, 1e-3);
    EXPECT_EQ(enemy->getCurrentNodeIndex(), 2);
    // The last leg goes 60 left and 30 up. Directions count clockwise, so the usual angle of about
    // 153.4 is taken from 360, giving 206.6.
    EXPECT_NEAR(std::fmod(enemy->getSpeedDirection() + 360, 360), 360 - std::atan2(30, -60) * 180 / vx::kPi, 1e-3);
}

TEST_F(TraceFlight, RelativeTracesStartWhereTheEnemyIs)
{
    addNode({60, 0});
    AirframeData* data = makeData(0, {400, 400}, "Static", kSpeed);
    data->setTraceGroupName("g");
    data->setTraceName("t");
    // The trace's own start at (100, 600) is now ignored, and the offset of 60 is added to the
    // enemy's x of 400.
    data->setRunTraceWithRelative(true);
    Airframe* enemy = addEnemy(data);
    step(60);
    EXPECT_NEAR(enemy->getPositionX(), 460, 1e-3);
    EXPECT_NEAR(enemy->getPositionY(), 400, 1e-3);
}

TEST_F(TraceFlight, FadesAndScalesRunOverTheLeg)
{
    // Fade type 0 keeps the opacity, 1 goes to full and 2 to nothing. Scale types 1 to 4 end at 0,
    // 0.5, 2 and 1.5, while 0 and the unknown 7 leave the size alone.
    const struct {
        int fadeType;
        int scaleType;
        int opacity;
        float scale;
    } cases[] = {{0, 0, 128, 1}, {1, 1, 255, 0}, {2, 2, 0, 0.5f}, {0, 3, 128, 2}, {0, 4, 128, 1.5f}, {0, 7, 128, 1}};
    TraceNode* node = addNode({60, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE("fade " + std::to_string(c.fadeType) + " scale " + std::to_string(c.scaleType));
        node->setFadeType(c.fadeType);
        node->setScaleType(c.scaleType);
        AirframeData* data = makeData(0, {400, 400}, "Static", kSpeed);
        data->setTraceGroupName("g");
        data->setTraceName("t");
        // Starting half transparent makes a fade in, a fade out and no fade end at three different
        // values.
        data->setOpacity(128);
        Airframe* enemy = addEnemy(data);
        step(60);
        EXPECT_EQ(enemy->getOpacity(), c.opacity);
        EXPECT_FLOAT_EQ(enemy->getScale(), c.scale);
        enemy->removeFromParentAndCleanup(true);
    }
}

// Base angle 0: the rotation is the facing.
TEST_F(TraceFlight, TurnsFaceDownTheWayOfTravelOrThePlayer)
{
    TraceNode* node = addNode({0, 60}); // straight up: direction -90
    // Type 0 does not turn, 1 turns down to 90 and 3 turns to the direction of travel, here -90.
    // Type 2 follows the player through the repeating face action.
    const struct {
        int type;
        float rotation;
        bool facesPlayer;
    } cases[] = {{0, 0, false}, {1, 90, false}, {3, -90, false}, {2, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        node->setDirectionType(c.type);
        Airframe* enemy = fly();
        EXPECT_EQ(enemy->getActionByTag(Airframe::kTagFace) != nullptr, c.facesPlayer);
        // When following the player the angle depends on where both are, so only the presence of
        // the action is checked.
        if (!c.facesPlayer) {
            step(60);
            EXPECT_NEAR(enemy->getRotation(), c.rotation, 1e-3);
        }
        enemy->removeFromParentAndCleanup(true);
    }
}

TEST_F(TraceFlight, AnAttackMarkShootsAfterTheLegAndItsAttackDelay)
{
    addPattern("pattern");
    addPattern("special");
    TraceNode* node = addNode({60, 0});
    node->setAttackMark(true);
    node->setAttackDelay(0.5f);
    node->setDelayType(2); // 3 s wait keeps the enemy on its path
    for (const char* special : {"", "special"}) {
        SCOPED_TRACE(special);
        BulletPool::shared()->clear();
        node->setSpecialDanmakuName(special);
        Airframe* enemy = fly();
        // A special pattern replaces the enemy's own name as soon as the leg starts, long before
        // the shot.
        EXPECT_EQ(enemy->getDanmakuName(), *special ? "special" : "pattern");
        // The leg takes 60 frames and the attack delay of 0.5 s another 30, so the shot belongs to
        // frame 90 and not to 89.
        step(89);
        EXPECT_EQ(bulletsOnStage(), 0);
        step();
        EXPECT_EQ(bulletsOnStage(), 1);
        enemy->removeFromParentAndCleanup(true);
    }
}

TEST_F(TraceFlight, NodesWaitByTheirDelayTypeBeforeTheNextLeg)
{
    // Type 0 waits for the node's special delay, here 0.5 s or 30 frames; types 1, 2 and 3 wait 1,
    // 3 and 5 s. The unknown type 9 does not wait at all.
    const struct {
        int type;
        float special;
        int waitFrames;
    } cases[] = {{0, 0.5f, 30}, {1, 0, 60}, {2, 0, 180}, {3, 0, 300}, {9, 0, 0}};
    TraceNode* first = addNode({60, 0});
    addNode({120, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        first->setDelayType(c.type);
        first->setSpecialDelay(c.special);
        Airframe* enemy = fly();
        step(60 + c.waitFrames);
        EXPECT_NEAR(enemy->getPositionX(), 160, 1e-3);
        // In the frame the wait ends the next leg is current, but the enemy still stands on the
        // node; it moves one frame later.
        EXPECT_EQ(enemy->getCurrentNodeIndex(), 1) << "the next leg has started";
        step();
        EXPECT_GT(enemy->getPositionX(), 160);
        enemy->removeFromParentAndCleanup(true);
    }
}

TEST_F(TraceFlight, AtTheEndOfThePathTheBehaviourTakesOver)
{
    addNode({60, 0});
    Airframe* enemy = fly("Rightwards_OutScene");
    // While the path lasts the behaviour has no code yet, although its name is already in the
    // data.
    EXPECT_EQ(enemy->getAICode(), Airframe::kAIUnknown);
    step(60);
    EXPECT_EQ(enemy->getCurrentTrace(), nullptr);
    EXPECT_EQ(enemy->getAICode(), Airframe::kAIRightwardsOut);
    // The behaviour takes the end of the path, (100 + 60, 600), as its home, not the position in
    // the data.
    EXPECT_EQ(enemy->getHomePosition(), (vx::Point{160, 600}));
    step(10);
    EXPECT_GT(enemy->getPositionX(), 160);
}

TEST_F(TraceFlight, AnEmptyTraceEndsAtOnce)
{
    // Without nodes the path is over before the launch returns, so no step is needed here.
    Airframe* enemy = fly("Upwards_Out");
    EXPECT_EQ(enemy->getCurrentTrace(), nullptr);
    EXPECT_EQ(enemy->getAICode(), Airframe::kAIUpwardsOut);
}

TEST_F(TraceFlight, AnUnknownTraceFallsBackToTheBehaviour)
{
    AirframeData* data = makeData(0, {400, 400}, "Leftwards_OutScene", kSpeed);
    data->setTraceGroupName("g");
    data->setTraceName("missing");
    // The message is logged while the enemy is being added, so the capture has to be in place
    // first.
    vxtest::LogCapture log;
    Airframe* enemy = addEnemy(data);
    EXPECT_TRUE(log.containsSubstring("trace g/missing is not registered"));
    EXPECT_EQ(enemy->getAICode(), Airframe::kAILeftwardsOut);
    // With no trace to start from, the enemy stays where its data put it.
    EXPECT_EQ(enemy->getPosition(), (vx::Point{400, 400}));
}

TEST_F(TraceFlight, AtSpeedZeroTheEnemyStaysOnItsNode)
{
    addNode({60, 0});
    Airframe* enemy = fly("Swing", 0);
    // Ten seconds without a move: a leg at speed 0 neither jumps to its node nor finishes.
    step(600);
    EXPECT_EQ(enemy->getPosition(), kStart);
    EXPECT_EQ(enemy->getCurrentNodeIndex(), 0);
    // The path would never end by itself at this speed, so its end is called by hand to start the
    // swing.
    enemy->onTraceFinished(); // a swing at speed 0 stays still too
    step(600);
    EXPECT_EQ(enemy->getPosition(), kStart);
}

TEST_F(TraceFlight, FlyingWithoutATraceIsReportedAndFallsBack)
{
    Airframe* enemy = addEnemy(makeData(0, {400, 400}, "Downwards_OutScene"), false);
    vxtest::LogCapture log;
    // Both calls log their failed assertion and carry on; after them the enemy must have the
    // behaviour from its data.
    enemy->excuteTraceNode(nullptr, 0);
    EXPECT_TRUE(log.contains("Assert failed: trace is null!"));
    enemy->onTraceNodeOver();
    EXPECT_TRUE(log.contains("Assert failed: current trace is null!"));
    EXPECT_EQ(enemy->getAICode(), Airframe::kAIDownwardsOut);
}
