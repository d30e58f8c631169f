// Frame-by-frame timing of the actions at the fixed 1/60 s step. An action
// run between frames takes its first step in the next frame (frame 1 below).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Action.hpp"
#include "engine/scene/Node.hpp"
#include "support/EngineFixture.hpp"

namespace {

using vxtest::EngineTest;

// Gives each test a fresh node in the running scene plus a log of callback marks. The base SetUp
// has to come first, because it provides the scene that the node is added to.
class Actions : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        node = vx::Node::create();
        // The scene is the node's only lasting owner, as node is a raw pointer. Once a test
        // removes the node from its parent, that pointer may no longer be used.
        scene->addChild(node);
    }
    // Steps frame by frame and records f() after each, from frame 1 to n.
    template <class F>
    std::vector<float> record(unsigned n, F f)
    {
        // Entry i holds the value after frame i + 1, so tests look up frame n as out[n - 1].
        std::vector<float> out;
        for (unsigned i = 0; i < n; ++i) {
            step();
            out.push_back(f());
        }
        return out;
    }
    vx::CallFunc* mark(const std::string& name)
    {
        // The name is captured by value because the callback outlives this call. The frame number
        // is read when the callback fires, so mark("middle") fired in the 30th frame leaves
        // "middle@30".
        return vx::CallFunc::create([this, name] { marks.push_back(name + "@" + std::to_string(frame())); });
    }
    // The frame being run: the director counts a frame once it is drawn.
    unsigned long frame() const { return vx::Director::shared().getTotalFrames() - m_frame0 + 1; }
    // Must run before the first step of interest. During that step the director's total still
    // equals m_frame0, so frame() gives 0 + 1 = 1. Without this call the marks would count from a
    // total of 0 instead of from the test's own start.
    void startClock() { m_frame0 = vx::Director::shared().getTotalFrames(); }

    vx::Node* node = nullptr;
    std::vector<std::string> marks;

private:
    unsigned long m_frame0 = 0;
};

// A node that is also a percentage target. It stores whatever it is given without clamping, and
// value is public so that a test can set the starting point and read the result directly.
class Percent : public vx::Node, public vx::PercentageTarget {
public:
    static Percent* create() { return vx::createAutoreleased<Percent>(); }
    void setPercentage(float p) override { value = p; }
    float getPercentage() const override { return value; }
    float value = 0;
};

TEST_F(Actions, OneSecondMoveStepsFromTheNextFrameAndEndsOnStepSixty)
{
    // 60 units in 60 frames is one unit a frame, so x equals the frame number until the move ends.
    node->runAction(vx::MoveBy::create(1.0f, {60, 0}));
    EXPECT_EQ(node->getPositionX(), 0) << "nothing happens before the next frame";
    // One frame more than the move lasts, to show that x stays at 60 afterwards.
    const auto x = record(61, [&] { return node->getPositionX(); });
    const struct {
        unsigned frame;
        float x;
    } table[] = {{1, 1}, {2, 2}, {30, 30}, {59, 59}, {60, 60}, {61, 60}};
    for (const auto& row : table)
        EXPECT_NEAR(x[row.frame - 1], row.x, 1e-3) << "frame " << row.frame;
}

TEST_F(Actions, ActionsEndOnTheirLastFrameEvenAfterLongRuns)
{
    // Float sums of 1/60 drift; a 20 s action must still end on frame 1200.
    const struct {
        float duration;
        unsigned endFrame;
    } table[] = {{1.0f / 60, 1}, {0.5f, 30}, {1.0f, 60}, {2.5f, 150}, {10.0f, 600}, {20.0f, 1200}};
    for (const auto& row : table) {
        vx::RefPtr<vx::Node> n = vx::Node::create();
        scene->addChild(n);
        n->runAction(vx::DelayTime::create(row.duration));
        // Stops one frame short of the end. The 2.5 s row runs 149 frames here and must still be
        // active, then has to finish in the single step below. A drift of one frame in either
        // direction fails one of the two checks.
        step(row.endFrame - 1);
        EXPECT_EQ(n->numberOfRunningActions(), 1u) << row.duration << " s ended early";
        step();
        EXPECT_EQ(n->numberOfRunningActions(), 0u) << row.duration << " s did not end on frame " << row.endFrame;
        n->removeFromParent();
    }
}

TEST_F(Actions, ZeroDurationIntervalCompletesOnTheFirstStep)
{
    // With no duration there is no elapsed/duration ratio to compute, so the action has to go
    // straight to its end value and be dropped in the same step.
    node->runAction(vx::MoveTo::create(0, {5, 7}));
    step();
    EXPECT_EQ(node->getPosition(), vx::Point(5, 7));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, SequenceSplitsTimeAndCarriesTheOvershootIntoTheNextPart)
{
    // 0.125 s is 7.5 frames: frame 8 finishes the first move with half a
    // frame to spare, which the second move gets in the same step.
    node->runAction(vx::Sequence::create({vx::MoveBy::create(0.125f, {75, 0}), vx::MoveBy::create(0.125f, {0, 75})}));
    // Each part covers 75 units in 7.5 frames, 10 units a frame. Frame 7 is therefore at 70, and
    // frame 8 stops at 75 instead of running on to 80. The 16th frame lies one past the end of the
    // whole sequence.
    const auto x = record(16, [&] { return node->getPositionX(); });
    EXPECT_NEAR(x[6], 70, 1e-2);
    EXPECT_NEAR(x[7], 75, 1e-3);
    EXPECT_EQ(node->getPositionY(), 75);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // Re-run, look at y at frame 8: half a frame of the second part.
    node->setPosition(0, 0);
    // MoveBy is relative, so the position had to be reset for the same numbers to hold. The second
    // part gets half of frame 8, and half of 10 units is the 5 expected in y[7].
    node->runAction(vx::Sequence::create({vx::MoveBy::create(0.125f, {75, 0}), vx::MoveBy::create(0.125f, {0, 75})}));
    const auto y = record(15, [&] { return node->getPositionY(); });
    EXPECT_NEAR(y[6], 0, 1e-3);
    EXPECT_NEAR(y[7], 5, 1e-2) << "the overshoot of frame 8 goes to the second part";
    EXPECT_NEAR(y[14], 75, 1e-3) << "the whole 0.25 s ends on frame 15";
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, CallFuncInASequenceFiresExactlyOnceAtItsPlace)
{
    startClock();
    // Instants take no time, so "start" fires in frame 1 and the delay still covers frames 1 to
    // 30. "middle" then shares frame 30 with the end of the first delay.
    node->runAction(vx::Sequence::create(
        {mark("start"), vx::DelayTime::create(0.5f), mark("middle"), vx::DelayTime::create(0.5f), mark("end")}));
    // Twice the length of the sequence, so that a callback firing a second time would show up in
    // marks.
    step(120);
    EXPECT_EQ(marks, (std::vector<std::string>{"start@1", "middle@30", "end@60"}));
}

TEST_F(Actions, InstantsAloneAndBackToBackAllFireOnTheFirstStep)
{
    startClock();
    node->runAction(mark("alone"));
    // Four instants in a row must all be worked through in one step; taking one per frame would
    // put "b" at frame 2.
    node->runAction(vx::Sequence::create({mark("a"), mark("b"), vx::Place::create({3, 4}), vx::Hide::create()}));
    step(3);
    EXPECT_EQ(marks, (std::vector<std::string>{"alone@1", "a@1", "b@1"}));
    EXPECT_EQ(node->getPosition(), vx::Point(3, 4));
    EXPECT_FALSE(node->isVisible());
    node->runAction(vx::Show::create());
    step();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(Actions, SpawnRunsPartsTogetherAndLastsAsLongAsTheLongest)
{
    startClock();
    // The spawn lasts 1 s, as its longest part does. The move is done at frame 30 and must hold x
    // at 30 for the other 30 frames, neither moving on nor starting again.
    node->runAction(
        vx::Spawn::create({vx::MoveBy::create(0.5f, {30, 0}),
                           vx::Sequence::create({vx::DelayTime::create(1.0f), mark("long")}), mark("now")}));
    const auto x = record(60, [&] { return node->getPositionX(); });
    EXPECT_NEAR(x[14], 15, 1e-3);
    EXPECT_NEAR(x[29], 30, 1e-3);
    EXPECT_NEAR(x[59], 30, 1e-3);
    EXPECT_EQ(marks, (std::vector<std::string>{"now@1", "long@60"}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatRunsItsInnerActionTheGivenNumberOfTimes)
{
    startClock();
    // One round is 15 frames, and "tick" closes each round. Running 100 frames leaves room for a
    // fourth tick at frame 60 if the count of 3 were not kept.
    node->runAction(vx::Repeat::create(vx::Sequence::create({vx::DelayTime::create(0.25f), mark("tick")}), 3));
    step(100);
    EXPECT_EQ(marks, (std::vector<std::string>{"tick@15", "tick@30", "tick@45"}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatForeverDoesNotDriftOverManyLoops)
{
    startClock();
    unsigned calls = 0;
    unsigned long lastFrame = 0;
    node->runAction(vx::RepeatForever::create(vx::Sequence::create({vx::CallFunc::create([&] {
                                                                        ++calls;
                                                                        lastFrame = frame();
                                                                    }),
                                                                    vx::DelayTime::create(0.5f)})));
    // The calls open the loops at frames 1, 31, 61 and so on. The 200th comes at 1 + 30 * 199 =
    // 5971, and its loop ends exactly on frame 6000, so a 201st call is not due until frame 6001.
    step(30 * 200);
    EXPECT_EQ(calls, 200u);
    EXPECT_EQ(lastFrame, 1u + 30 * 199) << "a call every 30 frames from frame 1";
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(Actions, RepeatForeverCarriesFractionsOfAFrame)
{
    // A 0.125 s loop is 7.5 frames: 8 loops take exactly 60 frames.
    unsigned loops = 0;
    node->runAction(vx::RepeatForever::create(
        vx::Sequence::create({vx::DelayTime::create(0.125f), vx::CallFunc::create([&] { ++loops; })})));
    // 3000 frames at 7.5 each make 400 loops. If the half frame left over were dropped at each
    // end, a loop would take 8 frames and only 375 would fit.
    step(60 * 50);
    EXPECT_EQ(loops, 8u * 50);
}

TEST_F(Actions, SineEasesAtStartMiddleAndEnd)
{
    // The curves at t = 0.5 are 1 - cos(pi/4), about 0.293, for "in" and sin(pi/4), about 0.707,
    // for "out".
    const float kHalfSqrt2 = std::sqrt(2.0f) / 2;
    const struct {
        const char* name;
        // A plain function pointer, which lambdas without captures convert to. Their return type
        // is spelled out because the conversion needs it to match exactly.
        vx::ActionInterval* (*make)(vx::ActionInterval*);
        float atHalf;
    } table[] = {
        {"in", [](vx::ActionInterval* a) -> vx::ActionInterval* { return vx::EaseSineIn::create(a); }, 1 - kHalfSqrt2},
        {"out", [](vx::ActionInterval* a) -> vx::ActionInterval* { return vx::EaseSineOut::create(a); }, kHalfSqrt2},
        {"inout", [](vx::ActionInterval* a) -> vx::ActionInterval* { return vx::EaseSineInOut::create(a); }, 0.5f},
    };
    for (const auto& row : table) {
        // Starting from 0 with a target of 100 makes x read as the eased progress in percent.
        node->setPosition(0, 0);
        node->runAction(row.make(vx::MoveTo::create(1.0f, {100, 0})));
        step(30);
        EXPECT_NEAR(node->getPositionX(), 100 * row.atHalf, 0.05) << row.name << " at t = 0.5";
        step(30);
        // Compared exactly: the ease must land on the target itself, with no rounding left from
        // the sine.
        EXPECT_EQ(node->getPositionX(), 100) << row.name << " at t = 1";
        EXPECT_EQ(node->numberOfRunningActions(), 0u) << row.name;
    }
    // t = 0: a one-frame step of 1/60 is still near the start for the in-eases.
    node->setPosition(0, 0);
    // After one step x is 100 * (1 - cos(pi/120)), about 0.034, where a linear move would already
    // be at 1.67.
    node->runAction(vx::EaseSineIn::create(vx::MoveTo::create(1.0f, {100, 0})));
    step();
    EXPECT_NEAR(node->getPositionX(), 100 * (1 - std::cos(vx::kPi / 120)), 1e-3);
}

TEST_F(Actions, BlinkTogglesAndRestoresTheVisibilityItStartedWith)
{
    // 2 blinks over 1 s: each 30-frame slice is hidden for its first half.
    node->runAction(vx::Blink::create(1.0f, 2));
    const auto v = record(60, [&] { return node->isVisible() ? 1.0f : 0.0f; });
    // Frames 15, 30 and 45 have no row: they fall right on a change of visibility, where rounding
    // decides. Frame 60 is the end, when the starting visibility is back.
    const struct {
        unsigned frame;
        bool visible;
    } table[] = {{1, false}, {14, false}, {16, true}, {29, true}, {31, false}, {46, true}, {59, true}, {60, true}};
    for (const auto& row : table)
        EXPECT_EQ(v[row.frame - 1] != 0, row.visible) << "frame " << row.frame;

    // Started hidden: ends hidden. Stopped midway: back to what it was.
    node->setVisible(false);
    node->runAction(vx::Blink::create(1.0f, 3));
    step(60);
    EXPECT_FALSE(node->isVisible());
    node->setVisible(true);
    vx::Action* blink = node->runAction(vx::Blink::create(1.0f, 2));
    // Five frames in, the blink is in its hidden half, so the check after stopAction can only pass
    // if stopping restores the visibility.
    step(5);
    EXPECT_FALSE(node->isVisible());
    node->stopAction(blink);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(Actions, BlinkThenHideInASequenceEndsHidden)
{
    // Both parts meet in frame 120. The blink has to restore the visible state before Hide runs;
    // the other order would leave the node shown.
    node->runAction(vx::Sequence::create({vx::Blink::create(2.0f, 5), vx::Hide::create()}));
    step(120);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, PropertyActionsReachTheirTargets)
{
    node->setRotation(350);
    node->runAction(vx::Spawn::create({vx::ScaleTo::create(0.5f, 2.0f), vx::RotateTo::create(0.5f, 10),
                                       vx::FadeTo::create(0.5f, 55), vx::TintTo::create(0.5f, 0, 128, 255)}));
    // Half of the 0.5 s: scale is midway between 1 and 2, and rotation has covered 10 of its 20
    // degrees.
    step(15);
    EXPECT_NEAR(node->getScaleX(), 1.5f, 1e-3);
    EXPECT_NEAR(node->getRotation(), 360, 1e-2) << "the shorter way: 350 -> 370";
    step(15);
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getScaleY(), 2.0f);
    // The node may hold 370 here rather than 10, hence the fmod.
    EXPECT_NEAR(std::fmod(node->getRotation(), 360.0f), 10, 1e-3);
    EXPECT_EQ(node->getOpacity(), 55);
    EXPECT_EQ(node->getColor(), (vx::Color3B{0, 128, 255}));

    node->setRotation(0);
    // RotateBy keeps the full 450 degrees, unlike RotateTo with its shorter way. ScaleBy
    // multiplies the current scale of 2, giving 2 * 0.5 = 1 and 2 * 2 = 4. FadeIn ends at 255, not
    // at the 55 from which the fade-out began.
    node->runAction(vx::Sequence::create({vx::RotateBy::create(0.5f, 450), vx::ScaleBy::create(0.5f, 0.5f, 2.0f),
                                          vx::FadeOut::create(0.25f), vx::FadeIn::create(0.25f)}));
    step(30);
    EXPECT_NEAR(node->getRotation(), 450, 1e-3);
    step(30);
    EXPECT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(node->getScaleY(), 4.0f);
    step(15);
    EXPECT_EQ(node->getOpacity(), 0);
    step(15);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(Actions, RotateToTakesTheShorterWayFromAnyStart)
{
    // mid is the start plus half of the shorter turn. For 350 to -90 the target equals 270, the
    // turn is -80, and mid is 310. A target of 720 equals the start of 0, so nothing turns.
    const struct {
        float from, to, mid;
    } table[] = {{0, 270, -45}, {0, 90, 45}, {350, -90, 310}, {-350, 0, -355}, {0, 720, 0}, {10, -160, -75}};
    for (const auto& row : table) {
        node->setRotation(row.from);
        node->runAction(vx::RotateTo::create(1.0f, row.to));
        step(30);
        const float mid = node->getRotation();
        step(30);
        // Compare on the circle: the engine may keep angles outside [0, 360).
        const auto same = [](float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)) < 1e-2f; };
        EXPECT_TRUE(same(mid, row.mid)) << row.from << " -> " << row.to << ": mid " << mid;
        EXPECT_TRUE(same(node->getRotation(), row.to)) << row.from << " -> " << row.to;
        // Catches what same() cannot: going from 0 to 720 by full turns would be at 360 midway,
        // which same() takes for 0.
        EXPECT_LE(std::fabs(mid - std::fmod(row.from, 360.0f)), 180.01f) << row.from << " -> " << row.to;
    }
}

TEST_F(Actions, ProgressToDrivesAPercentageTarget)
{
    Percent* p = Percent::create();
    scene->addChild(p);
    // ProgressTo starts from the target's current value, so halfway from 20 to 100 is 60.
    // ProgressFromTo below brings its own start.
    p->value = 20;
    p->runAction(vx::ProgressTo::create(1.0f, 100));
    step(30);
    EXPECT_NEAR(p->value, 60, 1e-3);
    step(30);
    EXPECT_EQ(p->value, 100);
    p->runAction(vx::ProgressFromTo::create(0.5f, 100, 0));
    step(15);
    EXPECT_NEAR(p->value, 50, 1e-3);
    step(15);
    EXPECT_EQ(p->value, 0);
    // On a node that is no percentage target it does nothing, harmlessly.
    node->runAction(vx::ProgressTo::create(0.1f, 50));
    step(6);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, CallFuncNHandsTheTarget)
{
    vx::Node* got = nullptr;
    node->runAction(
        vx::Sequence::create({vx::DelayTime::create(0.1f), vx::CallFuncN::create([&](vx::Node* n) { got = n; })}));
    step(6);
    EXPECT_EQ(got, node);
}

TEST_F(Actions, StopActionByTagStopsOnlyThatOne)
{
    vx::Action* a = vx::MoveBy::create(1.0f, {60, 0});
    a->setTag(7);
    node->runAction(a);
    vx::Action* b = vx::RotateBy::create(1.0f, 60);
    b->setTag(8);
    node->runAction(b);
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getActionByTag(8), b);
    // Ten frames move x to 10. Stopping must leave it there, while the untouched rotation goes on
    // to 20.
    step(10);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    step(10);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(node->getRotation(), 20, 1e-3);
}

TEST_F(Actions, ActionsOnANodeNotYetRunningWaitUntilItEnters)
{
    // No parent owns this node during the first ten frames, so the RefPtr keeps it alive.
    vx::RefPtr<vx::Node> later = vx::Node::create();
    later->runAction(vx::MoveBy::create(1.0f, {60, 0}));
    step(10);
    EXPECT_EQ(later->getPositionX(), 0);
    scene->addChild(later);
    // x must be 10 and not 20: the frames spent waiting do not count towards the move.
    step(10);
    EXPECT_NEAR(later->getPositionX(), 10, 1e-3);
}

TEST_F(Actions, AnActionStartedByACallbackFirstStepsInTheNextFrame)
{
    // Whatever the order of the targets: one before, the node itself, one after.
    vx::Node* before = vx::Node::create();
    scene->addChild(before);
    // The three delays start in the order before, node, after and last 600 frames, so each target
    // already has a running action when the callback adds a move to it.
    before->runAction(vx::DelayTime::create(10));
    node->runAction(vx::DelayTime::create(10));
    vx::Node* after = vx::Node::create();
    scene->addChild(after);
    after->runAction(vx::DelayTime::create(10));

    node->runAction(vx::CallFunc::create([&] {
        for (vx::Node* n : {before, node, after})
            n->runAction(vx::MoveBy::create(1.0f, {60, 0}));
    }));
    step();
    for (vx::Node* n : {before, node, after})
        EXPECT_EQ(n->getPositionX(), 0) << "stepped in the frame it was started";
    step();
    for (vx::Node* n : {before, node, after})
        EXPECT_NEAR(n->getPositionX(), 1, 1e-4);
}

TEST_F(Actions, StoppingTheRunningSequenceFromItsOwnCallbackIsSafe)
{
    // The callback takes out the very sequence that is being stepped. As instants take no time,
    // "never" would fire in the same step if the sequence carried on.
    node->runAction(vx::Sequence::create({vx::CallFunc::create([&] { node->stopAllActions(); }), mark("never")}));
    step(3);
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, ACallbackThatRemovesItsNodeAndItsLastOwnerIsSafe)
{
    // Counts live objects before the actions below are created. Releasing only those actions would
    // bring the count back to this number; to fall below it the node has to go too.
    int destroyedBefore = static_cast<int>(vx::Ref::liveObjects());
    node->runAction(vx::Sequence::create(
        {vx::DelayTime::create(0.1f), vx::CallFunc::create([&] { node->removeFromParent(); }), mark("never")}));
    node->runAction(vx::MoveBy::create(1.0f, {60, 0}));
    // Frame 6 destroys the node, so from here on the test looks only at marks and the global
    // count.
    step(6);
    EXPECT_TRUE(marks.empty());
    EXPECT_LT(vx::Ref::liveObjects(), destroyedBefore) << "the node and its actions are gone";
    step(3);
}

TEST_F(Actions, ACallbackThatPausesItsNodeStopsTheNodesOtherActionsThisFrame)
{
    // Calling onExit directly pauses the node while it stays in the scene. The sequence was
    // started first, so in frame 6 the pause comes before the move's turn, and x keeps the 5 units
    // of frames 1 to 5.
    node->runAction(vx::Sequence::create(
        {vx::DelayTime::create(0.1f), vx::CallFunc::create([&] { node->onExit(); }), vx::DelayTime::create(1.0f)}));
    node->runAction(vx::MoveBy::create(1.0f, {60, 0}));
    step(6);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3);
    step(6);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3);
    node->onEnter();
    // One frame after resuming adds one unit, so the paused frames are not made up for.
    step(1);
    EXPECT_NEAR(node->getPositionX(), 6, 1e-3);
}

} // namespace
