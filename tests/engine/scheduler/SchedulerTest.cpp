// The scheduler on its own (a private instance ticked at 1/60 s) and through
// nodes in a running scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.hpp"
#include "engine/scheduler/Scheduler.hpp"
#include "support/EngineFixture.hpp"

namespace {

// Drives timers and per-frame updates with a fixed step and compares the exact frames in which
// callbacks fire. The first group ticks a scheduler by hand and uses the addresses of plain
// integers as targets, so no node takes part. Callbacks record the fixture's frame number, which
// has to be set before the tick it belongs to. The last group goes through nodes in the running
// scene and steps whole frames, which also covers the lifetime of a node that leaves during its
// own update.
constexpr float kDt = 1.0f / 60;
constexpr unsigned kForever = vx::Scheduler::kRepeatForever;

class SchedulerTimers : public ::testing::Test {
protected:
    // Ticks n frames; returns the frames (1-based) in which `fired` grew.
    std::vector<unsigned> run(unsigned n, const std::vector<unsigned>& fired)
    {
        // The frame number starts at 1 again on each call, while the scheduler keeps its state
        // from earlier calls. A test that runs twice must read its numbers relative to the second
        // run.
        std::vector<unsigned> frames;
        size_t seen = fired.size();
        for (unsigned f = 1; f <= n; ++f) {
            // Set before the tick, because the callbacks read it while the tick is running.
            frame = f;
            sched.update(kDt);
            if (fired.size() != seen)
                frames.push_back(f);
            seen = fired.size();
        }
        return frames;
    }
    // Lists the expected frames with the last one included: first 30, period 30, last 600 gives
    // 30, 60 and so on up to 600.
    static std::vector<unsigned> every(unsigned first, unsigned period, unsigned last)
    {
        std::vector<unsigned> out;
        for (unsigned f = first; f <= last; f += period)
            out.push_back(f);
        return out;
    }

    vx::Scheduler sched;
    unsigned frame = 0;
    int a = 0, b = 0, c = 0; // addresses used as targets
};

TEST_F(SchedulerTimers, AnIntervalOfKFramesFiresOnFrameKThenEveryKFrames)
{
    const struct {
        unsigned k;
    } table[] = {{1}, {2}, {5}, {30}, {60}};
    for (const auto& row : table) {
        // A fresh scheduler per row, so that no timer of an earlier row is still running.
        vx::Scheduler s;
        std::vector<unsigned> fired;
        std::vector<float> passed;
        s.schedule(
            &a, "t",
            [&](float dt) {
                // The value is not used; growth of the vector is what marks the frame as fired.
                fired.push_back(0);
                passed.push_back(dt);
            },
            row.k * kDt, kForever, 0, false);
        std::vector<unsigned> frames;
        for (unsigned f = 1; f <= 600; ++f) {
            const size_t before = fired.size();
            s.update(kDt);
            if (fired.size() != before)
                frames.push_back(f);
        }
        EXPECT_EQ(frames, every(row.k, row.k, 600)) << "k = " << row.k;
        ASSERT_FALSE(passed.empty());
        // For k = 30 the first call is passed about 0.5 s, the whole wait and not the length of
        // one frame.
        EXPECT_NEAR(passed.front(), row.k * kDt, 1e-4) << "the callback gets the time since the last call";
    }
}

TEST_F(SchedulerTimers, LongRunsDoNotDrift)
{
    std::vector<unsigned> fired;
    sched.schedule(
        &a, "t", [&](float) { fired.push_back(frame); }, 0.5f, kForever, 0, false);
    // That is 60000 frames, or 1000 s of play. Rounding errors that added up over this time would
    // shift a call to a neighbouring frame and change the last entry.
    run(30 * 2000, fired);
    ASSERT_EQ(fired.size(), 2000u);
    EXPECT_EQ(fired.back(), 30u * 2000);
}

TEST_F(SchedulerTimers, IntervalZeroFiresEveryFrameAndShortIntervalsAtMostOncePerFrame)
{
    std::vector<unsigned> zero, tiny;
    sched.schedule(
        &a, "zero", [&](float) { zero.push_back(frame); }, 0, kForever, 0, false);
    // Far shorter than a frame of about 0.0167 s. The many intervals that pass within one tick
    // must give one call and not a burst.
    sched.schedule(
        &a, "tiny", [&](float) { tiny.push_back(frame); }, 0.0001f, kForever, 0, false);
    run(10, zero);
    EXPECT_EQ(zero, every(1, 1, 10));
    EXPECT_EQ(tiny, every(1, 1, 10));
}

TEST_F(SchedulerTimers, FractionalIntervalsCarryTheRemainder)
{
    // 0.025 s is 1.5 frames: two calls every three frames.
    std::vector<unsigned> fired;
    sched.schedule(
        &a, "t", [&](float) { fired.push_back(frame); }, 0.025f, kForever, 0, false);
    run(12, fired);
    // Calls are due at 1.5, 3, 4.5 and 6 frames and fire on the first whole frame that reaches
    // them: 2, 3, 5, 6. Dropping the remainder would give every second frame instead.
    EXPECT_EQ(fired, (std::vector<unsigned>{2, 3, 5, 6, 8, 9, 11, 12}));
}

TEST_F(SchedulerTimers, DelayAndTimes)
{
    // With a delay the first call comes when the delay ends: 0.5 s is frame 30, then one every 15
    // frames. Without one the first call waits a full interval, frame 15. The number of times is
    // the total of calls, the first included.
    const struct {
        float delay;
        float interval;
        unsigned times;
        std::vector<unsigned> frames;
    } table[] = {
        {0.5f, 0.25f, kForever, {30, 45, 60, 75, 90}},
        {0.5f, 0.25f, 2, {30, 45}},
        {0, 0.25f, 3, {15, 30, 45}},
        {0.1f, 0, 1, {6}}, // scheduleOnce
    };
    for (const auto& row : table) {
        vx::Scheduler s;
        std::vector<unsigned> fired;
        // The scheduler takes interval, times and delay in that order, which differs from the
        // order of the table's columns.
        s.schedule(
            &a, "t", [&](float) { fired.push_back(frame); }, row.interval, row.times, row.delay, false);
        // Counts with the fixture's own frame member, since that is what the callback records.
        for (frame = 1; frame <= 90; ++frame)
            s.update(kDt);
        EXPECT_EQ(fired, row.frames) << "delay " << row.delay << " interval " << row.interval << " times " << row.times;
        if (row.times != kForever) {
            EXPECT_FALSE(s.isScheduled(&a, "t")) << "gone after its last call";
        }
    }
}

TEST_F(SchedulerTimers, SchedulingTheSameKeyAgainReplacesItAndRestartsItsTiming)
{
    std::vector<unsigned> first, second;
    sched.schedule(
        &a, "t", [&](float) { first.push_back(frame); }, 10 * kDt, kForever, 0, false);
    run(5, first);
    sched.schedule(
        &a, "t", [&](float) { second.push_back(frame); }, 10 * kDt, kForever, 0, false);
    // Frames count from 1 again here. Had the replacement kept the five frames already waited, it
    // would fire at 5 and 15 and not at 10 and 20.
    run(20, first);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<unsigned>{10, 20}));
}

TEST_F(SchedulerTimers, UnscheduleOrRescheduleFromInsideTheCallback)
{
    std::vector<unsigned> once, again;
    sched.schedule(
        &a, "once",
        [&](float) {
            // The timer removes itself while its callback is running, and the callback must be
            // able to return normally.
            once.push_back(frame);
            sched.unschedule(&a, "once");
        },
        0, kForever, 0, false);
    sched.schedule(
        &b, "again",
        [&](float) {
            again.push_back(frame);
            // Replaces the timer whose callback is still running. The new one starts its timing in
            // frame 3, so it fires in frames 5 and 7 and logs 105 and 107, the 100 telling the two
            // apart.
            sched.schedule(
                &b, "again", [&](float) { again.push_back(100 + frame); }, 2 * kDt, kForever, 0, false);
        },
        3 * kDt, kForever, 0, false);
    run(7, once);
    EXPECT_EQ(once, (std::vector<unsigned>{1}));
    EXPECT_EQ(again, (std::vector<unsigned>{3, 105, 107}));
}

TEST_F(SchedulerTimers, UpdatesRunByPriorityThenSchedulingOrder)
{
    std::vector<std::string> order;
    sched.scheduleUpdate(&a, 5, false, [&](float) { order.push_back("a5"); });
    sched.scheduleUpdate(&b, -1, false, [&](float) { order.push_back("b-1"); });
    sched.scheduleUpdate(&c, 5, false, [&](float) { order.push_back("c5"); });
    int d = 0;
    sched.scheduleUpdate(&d, 0, false, [&](float) { order.push_back("d0"); });
    sched.update(kDt);
    // Lower numbers run first. a and c share priority 5 and run in the order in which they were
    // scheduled.
    EXPECT_EQ(order, (std::vector<std::string>{"b-1", "d0", "a5", "c5"}));
    // Rescheduling moves it to the back of its new priority.
    sched.scheduleUpdate(&b, 5, false, [&](float) { order.push_back("b5"); });
    order.clear();
    sched.update(kDt);
    EXPECT_EQ(order, (std::vector<std::string>{"d0", "a5", "c5", "b5"}));
    // b was moved and not added a second time, so there are four updates for four targets.
    EXPECT_EQ(sched.updateCount(), 4u);
}

TEST_F(SchedulerTimers, WhatIsScheduledDuringATickFirstRunsInTheNextOne)
{
    std::vector<std::string> log;
    sched.scheduleUpdate(&a, 0, false, [&](float) {
        log.push_back("a@" + std::to_string(frame));
        if (frame == 1) {
            // Priority -10 would put b ahead of a, but a's first tick is already under way, so b
            // starts in frame 2.
            sched.scheduleUpdate(&b, -10, false, [&](float) { log.push_back("b@" + std::to_string(frame)); });
            sched.schedule(
                &c, "t", [&](float) { log.push_back("t@" + std::to_string(frame)); }, 0, kForever, 0, false);
        }
        if (frame == 2)
            sched.unscheduleUpdate(&b);
    });
    std::vector<unsigned> unused;
    run(3, unused);
    // In frame 2 b has already run when a unschedules it, so it is missing only from frame 3. The
    // timer t comes after the updates within a frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@2", "a@2", "t@2", "a@3", "t@3"}));
}

TEST_F(SchedulerTimers, PauseAndResumeByTarget)
{
    std::vector<unsigned> upd, tim, other;
    sched.scheduleUpdate(&a, 0, false, [&](float) { upd.push_back(frame); });
    sched.schedule(
        &a, "t", [&](float) { tim.push_back(frame); }, 2 * kDt, kForever, 0, false);
    sched.scheduleUpdate(&b, 0, false, [&](float) { other.push_back(frame); });
    run(1, upd);
    sched.pauseTarget(&a);
    EXPECT_TRUE(sched.isTargetPaused(&a));
    // Ticks by hand because run() would start the frame numbers at 1 again.
    for (frame = 2; frame <= 5; ++frame)
        sched.update(kDt);
    sched.resumeTarget(&a);
    for (frame = 6; frame <= 7; ++frame)
        sched.update(kDt);
    EXPECT_EQ(upd, (std::vector<unsigned>{1, 6, 7}));
    // The timer had waited one of its two frames before the pause, so the first frame after the
    // resume completes the interval.
    EXPECT_EQ(tim, (std::vector<unsigned>{6})) << "a paused timer keeps the time it had";
    EXPECT_EQ(other.size(), 7u);
    // Scheduled while its target is paused: waits for the resume.
    std::vector<unsigned> late;
    // The last argument schedules the timer as paused; nothing was scheduled for this target
    // before.
    sched.schedule(
        &c, "late", [&](float) { late.push_back(frame); }, 0, kForever, 0, true);
    sched.update(kDt);
    EXPECT_TRUE(late.empty());
    sched.resumeTarget(&c);
    sched.update(kDt);
    EXPECT_EQ(late.size(), 1u);
}

TEST_F(SchedulerTimers, UnscheduleAllForTargetLeavesOthers)
{
    std::vector<unsigned> mine, theirs;
    sched.scheduleUpdate(&a, 0, false, [&](float) { mine.push_back(frame); });
    sched.schedule(
        &a, "t", [&](float) { mine.push_back(frame); }, 0, kForever, 0, false);
    // Uses the same key as the timer of a, to show that timers are told apart by target and key
    // together.
    sched.schedule(
        &b, "t", [&](float) { theirs.push_back(frame); }, 0, kForever, 0, false);
    sched.unscheduleAllForTarget(&a);
    run(2, mine);
    EXPECT_TRUE(mine.empty());
    EXPECT_EQ(theirs.size(), 2u);
    EXPECT_FALSE(sched.isScheduled(&a, "t"));
    EXPECT_TRUE(sched.isScheduled(&b, "t"));
}

// ---- through nodes ---------------------------------------------------------

class Counter : public vx::Node {
public:
    static Counter* create() { return vx::createAutoreleased<Counter>(); }
    void update(float dt) override
    {
        // Counted before the hook, so the counters are already up to date if the hook removes the
        // node.
        ++updates;
        time += dt;
        if (onUpdate)
            onUpdate();
    }
    int updates = 0;
    float time = 0;
    std::function<void()> onUpdate;
};

using NodeScheduling = vxtest::EngineTest;

TEST_F(NodeScheduling, UpdatesAccumulateFrameTimeAndStopWhenUnscheduled)
{
    Counter* n = Counter::create();
    scene->addChild(n);
    n->scheduleUpdate();
    step(60);
    EXPECT_EQ(n->updates, 60);
    // 60 frames of 1/60 s add up to one second.
    EXPECT_NEAR(n->time, 1.0f, 1e-4);
    n->unscheduleUpdate();
    step(5);
    EXPECT_EQ(n->updates, 60);
}

TEST_F(NodeScheduling, ANodeThatRemovesItselfInItsUpdateSurvivesTheCall)
{
    // The scene holds the last reference; the update drops it.
    Counter* n = Counter::create();
    scene->addChild(n);
    n->scheduleUpdate();
    // The hook is a member of the node it removes, so both must stay alive until the call returns.
    n->onUpdate = [n] {
        n->removeFromParent();
        n->updates += 100; // touches the node after its last owner let go
    };
    const long live = vx::Ref::liveObjects();
    step();
    EXPECT_EQ(vx::Ref::liveObjects(), live - 1) << "freed once its update returned";
    // One more frame, to show that no update is still scheduled for the freed node.
    step();
}

TEST_F(NodeScheduling, ScheduleOnceAndIsScheduled)
{
    vx::Node* n = vx::Node::create();
    scene->addChild(n);
    int calls = 0;
    n->scheduleOnce(
        "once", [&](float) { ++calls; }, 0.5f);
    EXPECT_TRUE(n->isScheduled("once"));
    // 0.5 s is 30 frames: nothing may happen in the first 29, and the next single step must make
    // the call.
    step(29);
    EXPECT_EQ(calls, 0);
    step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(n->isScheduled("once"));
    // Long enough for two more intervals, so a timer that kept repeating would be noticed.
    step(60);
    EXPECT_EQ(calls, 1);
}

} // namespace
