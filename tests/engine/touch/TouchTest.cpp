// Touch dispatch: priorities, claiming, swallowing, changes during dispatch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Touch.hpp"

namespace {

// One log for all handlers, so the order between delegates can be compared, not just what each
// received.
std::vector<std::string> g_log;

class Handler : public vx::TouchDelegate {
public:
    // The handler's answer to a began touch is fixed by claims, whatever the touch is.
    Handler(std::string name, bool claims) : m_name(std::move(name)), m_claims(claims) {}
    bool onTouchBegan(const vx::Touch& t) override
    {
        g_log.push_back(m_name + " began");
        last = t;
        // Runs in the middle of a dispatch, which lets a test change the delegate list at that
        // moment.
        if (onBegan)
            onBegan();
        return m_claims;
    }
    void onTouchMoved(const vx::Touch& t) override
    {
        g_log.push_back(m_name + " moved");
        last = t;
    }
    // Ends and cancels leave last alone, so it still holds the latest began or moved touch.
    void onTouchEnded(const vx::Touch&) override { g_log.push_back(m_name + " ended"); }
    void onTouchCancelled(const vx::Touch&) override { g_log.push_back(m_name + " cancelled"); }

    vx::Touch last;
    std::function<void()> onBegan;

private:
    std::string m_name;
    bool m_claims;
};

class TouchTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    // The dispatcher is shared by the whole process: a delegate or a disabled state left behind
    // would carry over into the next test.
    void TearDown() override
    {
        d().removeAllDelegates();
        d().setDispatchEvents(true);
    }
    static vx::TouchDispatcher& d() { return vx::TouchDispatcher::shared(); }
};

TEST_F(TouchTest, LowerPrioritiesFirstThenRegistrationOrder)
{
    // Nobody claims, so although all are registered as swallowing, the touch travels the whole
    // list.
    Handler a("a", false), b("b", false), c("c", false), e("e", false);
    d().addTargetedDelegate(&a, 5, true);
    d().addTargetedDelegate(&b, -3, true);
    d().addTargetedDelegate(&c, 5, true);
    d().addTargetedDelegate(&e, 0, true);
    // The priorities 5, -3, 5, 0 sort to b, e, then a and c, which tie at 5 and keep their
    // registration order.
    d().touchBegan(1, {10, 20});
    EXPECT_EQ(g_log, (std::vector<std::string>{"b began", "e began", "a began", "c began"}));
}

TEST_F(TouchTest, ASwallowingClaimerHidesTheTouchFromLaterDelegates)
{
    // Hiding the touch takes both a claim and the swallow flag. In the last row first would
    // swallow but refuses, so second gets the touch, and first is not told of its end.
    const struct {
        bool firstClaims, firstSwallows;
        std::vector<std::string> expected;
    } table[] = {
        {true, true, {"first began", "first ended"}},
        {true, false, {"first began", "second began", "first ended", "second ended"}},
        {false, true, {"first began", "second began", "second ended"}},
    };
    for (const auto& row : table) {
        g_log.clear();
        Handler first("first", row.firstClaims), second("second", true);
        d().addTargetedDelegate(&first, 0, row.firstSwallows);
        d().addTargetedDelegate(&second, 1, true);
        d().touchBegan(1, {0, 0});
        d().touchEnded(1, {0, 0});
        EXPECT_EQ(g_log, row.expected) << "claims " << row.firstClaims << " swallows " << row.firstSwallows;
        // Empties the list while this row's handlers still exist, so the next row starts with its
        // own two alone.
        d().removeAllDelegates();
    }
}

TEST_F(TouchTest, MovedEndedAndCancelledGoOnlyToClaimers)
{
    Handler claimer("c", true), passer("p", false);
    // passer comes first and does not swallow, so it is asked about each new touch without keeping
    // it from claimer.
    d().addTargetedDelegate(&passer, 0, false);
    d().addTargetedDelegate(&claimer, 1, false);
    d().touchBegan(1, {10, 10});
    d().touchMoved(1, {15, 12});
    EXPECT_EQ(claimer.last.getLocation(), vx::Point(15, 12));
    // The previous location is that of the began touch, so the delta is (15 - 10, 12 - 10) = (5,
    // 2).
    EXPECT_EQ(claimer.last.getPreviousLocation(), vx::Point(10, 10));
    EXPECT_EQ(claimer.last.getDelta(), vx::Point(5, 2));
    d().touchEnded(1, {16, 12});
    d().touchMoved(1, {20, 20}); // after its end: nobody
    // A new touch asks everybody again: having refused touch 1 does not shut passer out of touch
    // 2.
    d().touchBegan(2, {0, 0});
    d().touchCancelled(2, {0, 0});
    EXPECT_EQ(g_log, (std::vector<std::string>{"p began", "c began", "c moved", "c ended", "p began", "c began",
                                               "c cancelled"}));
}

TEST_F(TouchTest, DelegatesRemovedOrAddedDuringDispatch)
{
    Handler a("a", false), b("b", false), late("late", true);
    // b is next in line when it is removed, and late, at -10, sorts ahead of a, which is being
    // called; neither change may disturb the running pass.
    a.onBegan = [&] {
        d().removeDelegate(&b);
        d().addTargetedDelegate(&late, -10, true);
    };
    d().addTargetedDelegate(&a, 0, true);
    d().addTargetedDelegate(&b, 1, true);
    d().touchBegan(1, {0, 0});
    EXPECT_EQ(g_log, (std::vector<std::string>{"a began"})) << "removed: skipped; added: waits for the next touch";
    EXPECT_FALSE(d().hasDelegate(&b));
    EXPECT_TRUE(d().hasDelegate(&late));
    a.onBegan = nullptr;
    g_log.clear();
    // late now comes first, claims and swallows, so a is not asked at all.
    d().touchBegan(2, {0, 0});
    EXPECT_EQ(g_log, (std::vector<std::string>{"late began"}));
}

TEST_F(TouchTest, AClaimerRemovedBeforeTheEndGetsNoMore)
{
    Handler a("a", true);
    d().addTargetedDelegate(&a, 0, true);
    d().touchBegan(1, {0, 0});
    // Removing the delegate drops its claim too, so the end of touch 1 finds nobody to tell.
    d().removeDelegate(&a);
    d().touchEnded(1, {0, 0});
    EXPECT_EQ(g_log, (std::vector<std::string>{"a began"}));
    {
        Handler gone("gone", true);
        d().addTargetedDelegate(&gone, 0, true);
        d().touchBegan(2, {0, 0});
    } // its destructor unregisters it
    d().touchEnded(2, {0, 0});
    // An end delivered to the handler would have been logged after its began, so looking at the
    // last entry is enough.
    EXPECT_EQ(g_log.back(), "gone began");
}

TEST_F(TouchTest, DisabledDispatchBlocksNewTouchesButEndsClaimedOnes)
{
    Handler a("a", true);
    d().addTargetedDelegate(&a, 0, true);
    d().touchBegan(1, {0, 0});
    d().setDispatchEvents(false);
    // Touch 2 leaves no trace, and switching dispatch on again does not replay it; the second "a
    // began" belongs to touch 3.
    d().touchBegan(2, {0, 0});
    d().touchEnded(1, {0, 0});
    d().setDispatchEvents(true);
    d().touchBegan(3, {0, 0});
    EXPECT_EQ(g_log, (std::vector<std::string>{"a began", "a ended", "a began"}));
}

} // namespace

namespace {

TEST_F(TouchTest, ABeganWithAnIdStillDownCancelsTheStaleTouchFirst)
{
    Handler a("a", true);
    d().addTargetedDelegate(&a, 0, true);
    // Touch ids are reused, and 0 is an ordinary one. The second began closes the first claim with
    // a cancel, so each of the two begans gets exactly one closing call.
    d().touchBegan(0, {0, 0});
    d().touchBegan(0, {5, 5}); // the end of the first was lost
    d().touchEnded(0, {5, 5});
    EXPECT_EQ(g_log, (std::vector<std::string>{"a began", "a cancelled", "a began", "a ended"}));
}

} // namespace
