/*
 * Plays short scripts through the headless frame loop against a small scene and checks which
 * events arrived, how many frames ran and which failure text came back. play() parses the text,
 * gives the steps to a ScriptPlayer and lets runFrames drive it; touches and keys come out at the
 * Recorder, stamped with the frames since set-up. Recorded events and the engine's frame total
 * carry on from one play() to the next within a test, while result.frames counts a single run.
 * Steps that take no frame run back to back, so an expected stamp is the sum of the frames waited
 * before it.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/director/Director.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/Application.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scheduler/Scheduler.hpp"
#include "host/common/HeadlessRun.hpp"
#include "host/common/Script.hpp"
#include "host/common/ScriptHooks.hpp"
#include "support/EngineFixture.hpp"

namespace {

namespace fs = std::filesystem;

// The defaulted comparison lets a whole list of events be checked in one assertion, order
// included.
struct Event {
    std::string what;
    unsigned long frame; // frames since the script started
    // Keys have no position and leave this at the default point.
    vx::Point at;
    bool operator==(const Event&) const = default;
};

// GoogleTest finds this through the argument's namespace and prints a mismatch as, for example,
// down@0(10,20) instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Event& e)
{
    return os << e.what << "@" << e.frame << "(" << e.at.x << "," << e.at.y << ")";
}

// Records touches and keys with the frame they arrive at; a scheduled update
// records which frames ran so that "before the frame's update" is visible.
class Recorder : public vx::TouchDelegate, public vx::KeyboardDelegate {
public:
    // start is the engine's frame total when the recorder is made, so a script's first step is
    // stamped 0 although frames have been drawn before it.
    explicit Recorder(unsigned long start) : m_start(start) {}
    bool onTouchBegan(const vx::Touch& t) override { return record("down", t.getLocation()); }
    void onTouchMoved(const vx::Touch& t) override { record("move", t.getLocation()); }
    void onTouchEnded(const vx::Touch& t) override { record("up", t.getLocation()); }
    void onKeyDown(const std::string& key) override { record("down " + key, {}); }
    void onKeyUp(const std::string& key) override { record("up " + key, {}); }

    std::vector<Event> events;

private:
    // The constant true is meant for onTouchBegan, which hands it on as its own answer; the other
    // callbacks drop it.
    bool record(const std::string& what, vx::Point at)
    {
        // The total is read at the moment of delivery. With one frame drawn during set-up and two
        // waited by the script, 3 - 1 stamps the event 2.
        events.push_back({what, vx::Director::shared().getTotalFrames() - m_start, at});
        return true;
    }
    unsigned long m_start;
};

class ScriptPlayerTest : public vxtest::EngineTest {
protected:
    void SetUp() override
    {
        // The base goes first: the frame total taken for the recorder below must already include
        // what this draws, or every stamp would be shifted by it.
        EngineTest::SetUp();
        recorder = std::make_unique<Recorder>(vx::Director::shared().getTotalFrames());
        vx::TouchDispatcher::shared().addTargetedDelegate(recorder.get(), 0, true);
        vx::KeyboardDispatcher::shared().addDelegate(recorder.get());
        // The process id keeps test processes running side by side out of each other's folder;
        // tests in one process can share the name because tear-down removes the folder.
        dir = fs::temp_directory_path() / ("vexaris-runner-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // The keyboard dispatcher was given a raw pointer to the recorder, so it is emptied before
        // the recorder is destroyed.
        vx::KeyboardDispatcher::shared().reset();
        recorder.reset();
        fs::remove_all(dir);
        EngineTest::TearDown();
    }

    // Plays the script through the runner's own loop.
    vxhost::HeadlessResult play(const std::string& text, vxhost::Options options = {})
    {
        auto parsed = vxhost::parseScript(text, "t.vxs");
        // A fatal ASSERT cannot be used in a function that returns a value. After a parse error
        // the run goes on with an empty script, and the error is still reported here.
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        vxhost::ScriptPlayer player(parsed.script);
        // The player is passed by pointer and lives on this stack frame, as does the parsed
        // script, so both last until the loop has returned.
        return vxhost::runFrames(options, &player);
    }

    // The size matters to a tap by name, which aims at the middle of the node: position {100, 200}
    // with size {40, 20} is tapped at {120, 210}.
    vx::Node* addNode(const std::string& name, vx::Point at, vx::Size size = {})
    {
        vx::Node* node = vx::Node::create();
        node->setName(name);
        node->setPosition(at);
        node->setContentSize(size);
        scene->addChild(node);
        return node;
    }

    std::unique_ptr<Recorder> recorder;
    fs::path dir;
};

TEST_F(ScriptPlayerTest, TouchesArriveBeforeTheFrameTheyAreScriptedAt)
{
    // The waits alone make up the run's 2 + 1 = 3 frames. The release is scripted after the last
    // of them, so it is stamped 3 and must be delivered although no frame follows.
    const auto result = play("touch-down 10 20\nwait 2\ntouch-move 30 40\nwait 1\ntouch-up 35 45\n");
    EXPECT_EQ(result.status, vxhost::kExitOk) << result.failure;
    EXPECT_EQ(result.frames, 3u);
    const std::vector<Event> expected{{"down", 0, {10, 20}}, {"move", 2, {30, 40}}, {"up", 3, {35, 45}}};
    EXPECT_EQ(recorder->events, expected);
}

TEST_F(ScriptPlayerTest, DragInterpolatesOneMovePerFrameAndTapLastsOneFrame)
{
    // The drag presses at its start, then moves a quarter of the way each frame: x is 25, 50, 75
    // and 100. Its release shares frame 4 with the last move, and the tap presses in that same
    // frame since nothing waits between them. Four frames of drag and one of tap make 5.
    const auto result = play("drag 0 0 100 200 4\ntap 7 8\n");
    EXPECT_EQ(result.status, vxhost::kExitOk) << result.failure;
    const std::vector<Event> expected{
        {"down", 0, {0, 0}},     {"move", 1, {25, 50}}, {"move", 2, {50, 100}}, {"move", 3, {75, 150}},
        {"move", 4, {100, 200}}, {"up", 4, {100, 200}}, {"down", 4, {7, 8}},    {"up", 5, {7, 8}},
    };
    EXPECT_EQ(recorder->events, expected);
    EXPECT_EQ(result.frames, 5u);
}

TEST_F(ScriptPlayerTest, KeysGoDownForOneFrame)
{
    // Nothing waits between the two steps, so space goes up and pad-a goes down on the same frame,
    // in that order.
    const auto result = play("key space\nkey pad-a\n");
    EXPECT_EQ(result.status, vxhost::kExitOk) << result.failure;
    const std::vector<Event> expected{
        {"down space", 0, {}}, {"up space", 1, {}}, {"down pad-a", 1, {}}, {"up pad-a", 2, {}}};
    EXPECT_EQ(recorder->events, expected);
}

// The application's calls a window makes, by their names in a replay file.
class WindowCalls : public vx::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.emplace_back("background"); }
    void applicationWillEnterForeground() override { calls.emplace_back("foreground"); }
    void applicationDidChangeFocus(bool focused) override
    {
        calls.emplace_back(focused ? "focus-gained" : "focus-lost");
    }
    // One list serves all the callbacks, so their order among each other can be checked too.
    std::vector<std::string> calls;
};

TEST_F(ScriptPlayerTest, WindowStepsTellTheApplicationAsTheWindowWouldAndEndATouch)
{
    WindowCalls app;
    // The first minimise adds no call because the lost focus has already sent the game to the
    // background, and restore adds none because the focus is still away. The first focus-gained
    // brings the foreground and then the focus. The last minimise and restore happen with the
    // focus held, so each gives one call.
    const auto parsed = vxhost::parseScript("touch-down 10 20\nwait 1\nfocus-lost\nminimise\nwait 1\nrestore\n"
                                            "focus-gained\nfocus-gained\nminimise\nrestore\n",
                                            "t.vxs");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // play() builds its player without an application, so this test puts the run together itself.
    vxhost::ScriptPlayer player(parsed.script, &app);
    const auto result = vxhost::runFrames({}, &player);
    EXPECT_EQ(result.status, vxhost::kExitOk) << result.failure;
    // In the background until both the focus is back and the window restored; a repeated focus tells nothing.
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "focus-lost", "foreground", "focus-gained",
                                                   "background", "foreground"}));
    const std::vector<Event> expected{{"down", 0, {10, 20}}, {"up", 1, {10, 20}}}; // cancelled with the focus
    EXPECT_EQ(recorder->events, expected);

    // The script parses without an application; the window step fails only when it is run.
    const auto alone = play("focus-lost\n");
    EXPECT_EQ(alone.failure, "t.vxs:1: there is no window: no application runs");
}

TEST_F(ScriptPlayerTest, TapByNameAsksTheFindersThenTheShownNodes)
{
    addNode("start", {100, 200}, {40, 20});
    // The finder answers for "options" alone, a name no node has. Its nullopt for "start" is what
    // lets the search go on to the scene's nodes.
    vxhost::registerNameFinder("test", [](const std::string& name) -> std::optional<vx::Point> {
        if (name == "options")
            return vx::Point{300, 400};
        return std::nullopt;
    });
    const auto result = play("tap options\ntap start\n");
    // The registry is not part of the fixture, so a finder left in it would go on answering in
    // later tests.
    vxhost::unregisterNameFinder("test");
    EXPECT_EQ(result.status, vxhost::kExitOk) << result.failure;
    const std::vector<Event> expected{
        {"down", 0, {300, 400}}, {"up", 1, {300, 400}}, {"down", 1, {120, 210}}, {"up", 2, {120, 210}}};
    EXPECT_EQ(recorder->events, expected);
}

TEST_F(ScriptPlayerTest, TapOnAnUnknownOrHiddenNameFailsTheRun)
{
    addNode("hidden", {0, 0}, {10, 10})->setVisible(false);
    EXPECT_EQ(play("wait 1\ntap nowhere\n").failure, "t.vxs:2: no visible widget named 'nowhere'");
    EXPECT_EQ(play("tap hidden\n").failure, "t.vxs:1: no visible widget named 'hidden'");
    // The lookup fails before a press is sent, so no touch is left half done.
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(ScriptPlayerTest, ExpectationsHoldOrFailWithWhatWasFound)
{
    vx::Node* box = addNode("box", {1, 2});
    vx::Node* inner = vx::Node::create();
    inner->setName("inner");
    box->addChild(inner);

    // The fixture has drawn one frame before the script starts.
    const auto passing = play("expect scene Scene\nexpect node box visible\nexpect node inner exists\n"
                              "expect node ghost missing\nwait 3\nexpect frames 4\n");
    EXPECT_EQ(passing.status, vxhost::kExitOk) << passing.failure;

    box->setVisible(false); // hides the child as well
    // No script in the table below waits, so the total stays put and this text still fits when the
    // last row runs. The subject "frames" looks at the engine's total, not at the run: above, one
    // frame from the fixture and three waited made 4.
    const std::string framesNow = std::to_string(vx::Director::shared().getTotalFrames());
    // A hidden node still exists, so "missing" fails on it with "is hidden". The node "inner"
    // counts as hidden through its parent, although its own flag was not touched.
    const struct {
        std::string line;
        std::string failure;
    } failures[] = {
        {"expect scene StageScene", "expect scene StageScene failed: the running scene is Scene"},
        {"expect node inner visible", "expect node inner visible failed: node 'inner' is hidden"},
        {"expect node box missing", "expect node box missing failed: node 'box' is hidden"},
        {"expect node ghost exists", "expect node ghost exists failed: node 'ghost' is missing"},
        {"expect frames 0", "expect frames 0 failed: " + framesNow + " frames have run"},
    };
    for (const auto& f : failures) {
        const auto result = play(f.line);
        EXPECT_EQ(result.status, vxhost::kExitFailed) << f.line;
        EXPECT_EQ(result.failure, "t.vxs:1: " + f.failure);
    }
}

TEST_F(ScriptPlayerTest, AFailedExpectationStopsTheRunAtItsFrame)
{
    // The check runs after the two waited frames and before a third, so none of the last 50 is
    // played.
    const auto result = play("wait 2\nexpect node ghost visible\nwait 50\n");
    EXPECT_EQ(result.status, vxhost::kExitFailed);
    EXPECT_EQ(result.frames, 2u);
}

TEST_F(ScriptPlayerTest, RegisteredExpectSubjectRunsItsCheck)
{
    int lives = 3;
    vxhost::ExpectSubject subject;
    subject.usage = "expect lives N";
    subject.minArgs = subject.maxArgs = 1;
    // args holds the words after the subject, and minArgs guarantees that args[0] is there. An
    // empty result means the expectation holds; other text becomes the end of the failure.
    // Capturing lives by reference lets the second run see the changed value.
    subject.check = [&lives](const std::vector<std::string>& args) {
        return std::to_string(lives) == args[0] ? std::string{} : "lives are " + std::to_string(lives);
    };
    vxhost::registerExpectSubject("lives", subject);
    EXPECT_EQ(play("expect lives 3").status, vxhost::kExitOk);
    lives = 2;
    EXPECT_EQ(play("expect lives 3").failure, "t.vxs:1: expect lives 3 failed: lives are 2");
    // The check refers to a local variable, so it must be out of the registry before the test
    // returns.
    vxhost::unregisterExpectSubject("lives");
}

TEST_F(ScriptPlayerTest, WaitForRetriesEachFrameUntilItsCheckHoldsOrItsFramesRunOut)
{
    // The node appears during the 6th frame's update; the script goes on
    // before the next frame, the first that can see it.
    const unsigned long start = vx::Director::shared().getTotalFrames();
    unsigned long updates = 0;
    vx::Scheduler::shared().scheduleUpdate(this, 0, false, [this, &updates](float) {
        // Testing for equality adds the node once, however many updates follow.
        if (++updates == 6)
            addNode("late", {0, 0});
    });
    auto result = play("wait-for 20 node late exists\n");
    EXPECT_EQ(result.status, vxhost::kExitOk) << result.failure;
    // Only 6 of the 20 frames allowed are used: the step ends as soon as its check holds.
    EXPECT_EQ(vx::Director::shared().getTotalFrames() - start, 6u);

    // The retries use up their 3 frames and the failure ends the run, so the wait of 10 adds
    // nothing. The text of the last failed check is kept behind "still after 3 frames".
    result = play("wait-for 3 node ghost exists\nwait 10\n");
    EXPECT_EQ(result.status, vxhost::kExitFailed);
    EXPECT_EQ(result.frames, 3u);
    EXPECT_EQ(result.failure,
              "t.vxs:1: still after 3 frames: expect node ghost exists failed: node 'ghost' is missing");
    // The callback holds a reference to the local counter and must not run after this test.
    vx::Scheduler::shared().unscheduleUpdate(this);
}

TEST_F(ScriptPlayerTest, DumpWritesTheSceneTree)
{
    // A float holds 240.5 exactly, so it equals the double expected below; a float 0.1 widened to
    // double would not equal 0.1.
    vx::Node* ship = addNode("ship", {240.5f, 100});
    ship->setTag(7);
    vx::Node* gun = vx::Node::create();
    gun->setVisible(false);
    ship->addChild(gun);
    const fs::path path = dir / "tree.json";
    // Fatal, because the rest of the test reads the file this run writes.
    ASSERT_EQ(play("wait 2\ndump " + path.string() + "\n").status, vxhost::kExitOk);

    std::ifstream in(path);
    const nlohmann::json dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["scene"], "Scene");
    EXPECT_EQ(dump["frame"], 3); // the fixture's frame and the two waited
    const nlohmann::json& root = dump["root"];
    EXPECT_EQ(root["class"], "Scene");
    ASSERT_EQ(root["children"].size(), 1u);
    // The JSON library turns a braced list into an object if each element is a pair starting with
    // a string, and otherwise into an array, as with the positions. The empty list of children has
    // to be spelled json::array(), since empty braces would give null.
    const nlohmann::json expectedShip = {
        {"class", "Node"},
        {"name", "ship"},
        {"tag", 7},
        {"position", {240.5, 100.0}},
        {"visible", true},
        {"children",
         {{{"class", "Node"},
           {"name", ""},
           {"tag", -1},
           {"position", {0.0, 0.0}},
           {"visible", false},
           {"children", nlohmann::json::array()}}}},
    };
    EXPECT_EQ(root["children"][0], expectedShip);
}

TEST_F(ScriptPlayerTest, FilesThatCannotBeWrittenFailTheStep)
{
    EXPECT_EQ(play("screenshot " + (dir / "a.png").string()).failure,
              "t.vxs:1: screenshot: no pixels are available (this renderer does not draw)");
    // The parent folder does not exist, so the file cannot be opened. The step has to fail the run
    // and name the path instead of going on without a dump.
    EXPECT_EQ(play("dump /nonexistent/dir/a.json").failure,
              "t.vxs:1: cannot write the dump to '/nonexistent/dir/a.json'");
}

} // namespace
