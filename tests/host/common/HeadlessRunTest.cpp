/*
 * Drives the demo application through headless runs and checks the frame count, exit status,
 * failure text and scene name that come back in a HeadlessResult. The fixture resets the shared
 * director before and after a test and compares counts of live objects, so a leak shows as a
 * difference at the end. Its run helper launches a new application and adds a ScriptPlayer when a
 * script is given. Two tests register an expect subject of their own, which lets a script line
 * call into the engine in the middle of a run.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Ref.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/StopRequest.hpp"
#include "host/common/DemoApp.hpp"
#include "host/common/HeadlessRun.hpp"
#include "host/common/SceneInspect.hpp"
#include "host/common/Script.hpp"
#include "host/common/ScriptHooks.hpp"

namespace {

using vxhost::HeadlessResult;
using vxhost::Options;

// Each test launches an application on a fresh director and must leave nothing alive.
class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the count, so a scene left by an earlier test is let go first and
        // does not enter the baseline.
        vx::Director::shared().reset();
        m_live = vx::Ref::liveObjects();
    }
    void TearDown() override
    {
        vx::Director::shared().reset();
        // Autoreleased objects live until their pool drains, so counting before this step would
        // report them as leaks.
        vx::AutoreleasePool::current().drain();
        EXPECT_EQ(vx::Ref::liveObjects(), m_live) << "objects leaked";
    }

    HeadlessResult run(Options options, const char* script = nullptr)
    {
        vxhost::DemoApplication app;
        if (!script)
            return vxhost::runHeadless(options, app, nullptr, nullptr);
        auto parsed = vxhost::parseScript(script, "t.vxs");
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which does not
        // compile in a function that returns a result.
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        vxhost::ScriptPlayer player(parsed.script);
        return vxhost::runHeadless(options, app, &player, nullptr);
    }

private:
    long m_live = 0;
};

TEST_F(HeadlessRunTest, RunLengthComesFromFramesThenTheScriptThenTheDefault)
{
    Options frames;
    frames.frames = 120;
    // A tap costs a frame of its own, so 30 waited frames and a tap make 31. An expect costs none:
    // the last script ends at 200, which wins over the 120 asked for because the longer of the two
    // counts.
    const struct {
        Options options;
        const char* script;
        unsigned long frames;
    } cases[] = {
        {{}, nullptr, Options::kDefaultFrames},
        {frames, nullptr, 120},
        {{}, "wait 30\ntap 240 150\n", 31},
        {frames, "wait 30\n", 120},                     // --frames asks for more
        {frames, "wait 200\nexpect frames 200\n", 200}, // the script still runs to its end
    };
    for (const auto& c : cases) {
        vx::Director::shared().reset(); // frame counts start at 0, as in a fresh process
        const HeadlessResult result = run(c.options, c.script);
        EXPECT_EQ(result.status, vxhost::kExitOk) << result.failure;
        EXPECT_EQ(result.frames, c.frames) << (c.script ? c.script : "no script");
        EXPECT_EQ(vxhost::summaryLine(result), "frames=" + std::to_string(c.frames) + " scene=DemoScene");
    }
    // runHeadless ends the director itself, so a test that wants to look at the scene afterwards
    // has to run its frames another way.
    EXPECT_TRUE(vx::Director::shared().isEnded());
}

TEST_F(HeadlessRunTest, TheDemoShipFollowsADrag)
{
    // Launches by hand and calls runFrames, which leaves the scene running so that the ship can
    // still be found after the last frame.
    vxhost::DemoApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto parsed = vxhost::parseScript("wait 5\nexpect node ship visible\ndrag 240 100 300 160 6\n", "t.vxs");
    vxhost::ScriptPlayer player(parsed.script);
    const HeadlessResult result = vxhost::runFrames({}, &player);
    ASSERT_EQ(result.status, vxhost::kExitOk) << result.failure;
    const vx::Node* ship = vxhost::findNodeByName(vx::Director::shared().getRunningScene(), "ship");
    ASSERT_NE(ship, nullptr);
    // The drag goes from (240,100) to (300,160), a move of 60 on both axes. The ship starts at
    // (220,140) and moves by that difference; it does not jump to the finger.
    EXPECT_EQ(ship->getPosition(), (vx::Point{220 + 60, 140 + 60}));
}

TEST_F(HeadlessRunTest, ScreenshotsNeedPixelsAndAFrameWithinTheRun)
{
    Options options;
    options.frames = 10;
    options.screenshots = {{5, "/tmp/never-written.png"}};
    const HeadlessResult noPixels = run(options);
    EXPECT_EQ(noPixels.status, vxhost::kExitFailed);
    EXPECT_EQ(noPixels.failure,
              "--screenshot 5:/tmp/never-written.png: no pixels are available (this renderer does not draw)");
    // The run stops at the frame of the failed screenshot and does not play out its 10 frames.
    EXPECT_EQ(noPixels.frames, 5u);

    // Frame 11 never comes in a run of 10, so the missing pixels are not what is reported: the
    // request is found unmet once the run is over.
    options.screenshots = {{11, "late.png"}};
    const HeadlessResult late = run(options);
    EXPECT_EQ(late.failure, "--screenshot 11:late.png: the run ended at frame 10");
    EXPECT_EQ(late.frames, 10u);
}

TEST_F(HeadlessRunTest, WhatTheGamesEndLeavesOfTheScriptFailsTheRun)
{
    // As a --stage run does at its result: the game asks the run to stop.
    vxhost::ExpectSubject stop;
    stop.usage = "expect stop";
    // An empty string means that the expectation holds, so the script line passes and its side
    // effect is all that matters.
    stop.check = [](const std::vector<std::string>&) {
        vx::requestStop();
        return std::string{};
    };
    vxhost::registerExpectSubject("stop", stop);
    const struct {
        const char* script;
        std::string failure; // empty: the run passes
    } cases[] = {
        {"wait 10\nexpect stop\nwait 5\nexpect frames 999\n", "t.vxs:4: not run: the run ended at frame 11"},
        {"wait 10\nexpect stop\ntap 1 1\n", "t.vxs:3: not run: the run ended at frame 11"},
        {"wait 10\nexpect stop\nwait 500\n", ""}, // a wait cut short checks nothing
        {"wait 10\nexpect stop\n", ""},
    };
    for (const auto& c : cases) {
        vx::Director::shared().reset();
        Options options;
        const HeadlessResult result = run(options, c.script);
        EXPECT_EQ(result.failure, c.failure) << c.script;
        EXPECT_EQ(result.status, c.failure.empty() ? vxhost::kExitOk : vxhost::kExitFailed) << c.script;
    }
    // Subjects are registered outside the fixture, which does not remove them, so the test takes
    // its own out again.
    vxhost::unregisterExpectSubject("stop");
}

// An application that cannot finish its work as it ends (a --state-out it
// cannot write) fails the run; it used to be logged and exit 0.
TEST_F(HeadlessRunTest, AFailureAsTheApplicationEndsFailsTheRun)
{
    // Launches the real demo, so that the run itself succeeds and the text from endFailure is the
    // one thing that can fail it.
    class EndsBadly final : public vx::Application {
    public:
        bool applicationDidFinishLaunching() override { return m_demo.applicationDidFinishLaunching(); }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
        std::string endFailure() const override { return "--state-out s.json: cannot rename: No space left on device"; }

    private:
        vxhost::DemoApplication m_demo;
    } app;
    Options options;
    options.frames = 3;
    const HeadlessResult result = vxhost::runHeadless(options, app, nullptr, nullptr);
    EXPECT_EQ(result.status, vxhost::kExitFailed);
    EXPECT_EQ(result.failure, "--state-out s.json: cannot rename: No space left on device");
}

TEST_F(HeadlessRunTest, TheLoopStopsWhenTheGameEndsTheDirector)
{
    // As the game's shut-down does: the director ends between two frames.
    vxhost::ExpectSubject quit;
    quit.usage = "expect quit";
    quit.check = [](const std::vector<std::string>&) {
        vx::Director::shared().end();
        return std::string{};
    };
    vxhost::registerExpectSubject("quit", quit);
    Options options;
    options.frames = 100;
    const HeadlessResult result = run(options, "wait 10\nexpect quit\n");
    vxhost::unregisterExpectSubject("quit");
    EXPECT_EQ(result.status, vxhost::kExitOk) << result.failure;
    // Ending the director after ten frames keeps the eleventh from running, whereas a stop request
    // at the same point in a script still lets it finish.
    EXPECT_EQ(result.frames, 10u);
    EXPECT_EQ(result.scene, "none");
}

TEST_F(HeadlessRunTest, ClassNamesDropTheirNamespace)
{
    EXPECT_EQ(vxhost::classNameOf(nullptr), "none");
    // Held as a plain Node pointer on purpose: the name has to come from the object's own class
    // and not from the type of the pointer.
    const vx::RefPtr<vx::Node> demo = vxhost::DemoScene::create();
    EXPECT_EQ(vxhost::classNameOf(demo.get()), "DemoScene");
    const vx::RefPtr<vx::Node> node = vx::Node::create();
    EXPECT_EQ(vxhost::classNameOf(node.get()), "Node");
}

} // namespace
