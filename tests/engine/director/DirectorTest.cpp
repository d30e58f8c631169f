// The director: scene switching (plain and faded), resolution mapping, frame
// interval and the frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Action.hpp"
#include "engine/scene/Scene.hpp"
#include "support/EngineFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

using vx::Director;

// A scene that notes its lifecycle calls and each frame it is drawn.
class Marked : public vx::Scene {
public:
    // The scene comes back autoreleased, so a test that reads it after the director has let it go
    // must hold it in a RefPtr. When a counter is passed for destroyed, it has to outlive the
    // scene, because the destructor writes to it.
    static Marked* create(const std::string& name, std::vector<std::string>* journal, int* destroyed = nullptr)
    {
        return vx::createAutoreleased<Marked>(name, journal, destroyed);
    }
    using vx::Scene::init; // the plain init stays reachable beside this one
    // The journal must not be null: note() writes through the pointer without a check, and the
    // lifecycle hooks all call it.
    bool init(const std::string& name, std::vector<std::string>* journal, int* destroyed)
    {
        setName(name);
        m_journal = journal;
        m_destroyed = destroyed;
        return vx::Scene::init();
    }
    // Counts the real end of the object, which lets a test tell a scene that has merely exited
    // from one that has been freed.
    ~Marked() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }
    // Like the other hooks below, this one notes its line before it calls the base class, so the
    // journal keeps the order in which the director made the calls.
    void onEnter() override
    {
        note("enter");
        vx::Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        note("entered");
        vx::Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override
    {
        note("leaving");
        vx::Scene::onExitTransitionDidStart();
    }
    void onExit() override
    {
        note("exit");
        vx::Scene::onExit();
    }
    // Draws nothing and only counts; frame() compares the counts around a step to learn which
    // scenes were on screen.
    void draw(vx::Renderer&, const vx::AffineTransform&) override { ++draws; }
    int draws = 0;

private:
    void note(const std::string& what) { m_journal->push_back(getName() + " " + what); }
    std::vector<std::string>* m_journal = nullptr;
    int* m_destroyed = nullptr;
};

// Counts the touches that reach it. Returning true claims the touch, and a count that stays put
// after touchBegan means input was blocked.
class Delegate : public vx::TouchDelegate {
public:
    bool onTouchBegan(const vx::Touch&) override
    {
        ++began;
        return true;
    }
    int began = 0;
};

// Starts each test from a reset director and checks at the end that the number of live engine
// objects is back where it began.
class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the count, so that what an earlier test left in the director is
        // not part of the baseline.
        Director::shared().reset();
        m_live = vx::Ref::liveObjects();
    }
    void TearDown() override
    {
        // Resetting lets go of the running scene, which has to happen before the comparison. That
        // scene may still write its exit lines, which is why the journal is a fixture member and
        // not a local of the test.
        Director::shared().reset();
        EXPECT_EQ(vx::Ref::liveObjects(), m_live) << "objects leaked";
    }
    // Steps one frame; returns which of the scenes were drawn in it.
    std::string frame(const std::vector<Marked*>& scenes)
    {
        std::vector<int> before;
        // The scenes are read again after the step, so a caller may pass only scenes that survive
        // it. The names are joined in the order given: two drawn scenes give "AB", none gives an
        // empty string.
        for (Marked* s : scenes)
            before.push_back(s->draws);
        Director::shared().stepFrames(1);
        std::string out;
        for (size_t i = 0; i < scenes.size(); ++i)
            if (scenes[i]->draws != before[i])
                out += scenes[i]->getName();
        return out;
    }

    std::vector<std::string> journal;

private:
    long m_live = 0;
};

TEST_F(DirectorTest, RunWithSceneAndReplaceSceneTakeEffectAtTheNextFrame)
{
    // Held by a RefPtr because A is still asked about after B has replaced it.
    vx::RefPtr<Marked> a = Marked::create("A", &journal);
    Director::shared().runWithScene(a);
    EXPECT_EQ(Director::shared().getRunningScene(), nullptr);
    EXPECT_EQ(frame({a}), "A");
    EXPECT_EQ(Director::shared().getRunningScene(), a.get());
    vx::RefPtr<Marked> b = Marked::create("B", &journal);
    Director::shared().replaceScene(b);
    EXPECT_EQ(Director::shared().getRunningScene(), a.get());
    EXPECT_EQ(Director::shared().getTargetScene(), b.get());
    EXPECT_EQ(frame({a, b}), "B");
    // In a plain switch the old scene has left completely before the new one enters; the two are
    // never entered together.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A enter", "A entered", "A leaving", "A exit", "B enter", "B entered"}));
    EXPECT_FALSE(a->isRunning());
}

TEST_F(DirectorTest, RunWithSceneTwiceAsserts)
{
    vxtest::LogCapture log;
    Director::shared().runWithScene(Marked::create("A", &journal));
    Director::shared().stepFrames(1);
    // The second call is refused with a logged assertion and A keeps running. B never enters, and
    // the leak check in TearDown also covers it.
    Director::shared().runWithScene(Marked::create("B", &journal));
    Director::shared().stepFrames(1);
    EXPECT_EQ(Director::shared().getRunningScene()->getName(), "A");
    EXPECT_TRUE(log.contains("Assert failed: m_pRunningScene should be null"));
}

TEST_F(DirectorTest, AHalfSecondFadeShowsTheOldSceneThenTheNewAndBlocksInput)
{
    int destroyed = 0;
    // A is kept as a raw pointer on purpose: a RefPtr here would hold it alive and the destroyed
    // count could not reach 1.
    Marked* a = Marked::create("A", &journal, &destroyed);
    Director::shared().runWithScene(a);
    Director::shared().stepFrames(1);
    vx::RefPtr<Marked> b = Marked::create("B", &journal);
    Delegate touch;
    vx::TouchDispatcher::shared().addTargetedDelegate(&touch, 0, true);

    // Drops the lines from A's own start, so the journal compared below holds the fade alone.
    journal.clear();
    Director::shared().replaceSceneWithFade(b, 0.5f);
    std::string shown;
    std::vector<bool> blocked;
    for (int f = 1; f <= 32; ++f) {
        // A is freed in frame 31: look at it only before.
        shown += f <= 30 ? frame({a, b}) : frame({b});
        // Probes input once after each stepped frame. The frame number serves as the touch id, and
        // every touch is ended at once, so none is left open for the next probe. The result for
        // frame f lands in blocked[f - 1].
        const int before = touch.began;
        vx::TouchDispatcher::shared().touchBegan(f, {1, 1});
        vx::TouchDispatcher::shared().touchEnded(f, {1, 1});
        blocked.push_back(touch.began == before);
        if (f == 30) {
            EXPECT_TRUE(Director::shared().isInTransition()) << "still fading on frame 30";
        }
    }
    // Frames 1..15 show A under the darkening cover, 16..32 show B.
    EXPECT_EQ(shown, std::string(15, 'A') + std::string(17, 'B'));
    EXPECT_FALSE(Director::shared().isInTransition());
    EXPECT_EQ(Director::shared().getRunningScene(), b.get());
    for (int f = 1; f <= 30; ++f)
        EXPECT_TRUE(blocked[static_cast<size_t>(f - 1)]) << "input open on frame " << f;
    // Index 31 is frame 32. Frame 31, in which the fade finishes, is not checked either way.
    EXPECT_FALSE(blocked[31]) << "input back after the fade";
    // Unlike a plain switch, the scenes overlap: B enters while A is still entered, and B hears
    // that the transition is over only after A has exited.
    EXPECT_EQ(journal, (std::vector<std::string>{"A leaving", "B enter", "A exit", "B entered"}));
    EXPECT_EQ(destroyed, 1) << "the old scene is freed once the fade is over";
    vx::TouchDispatcher::shared().removeDelegate(&touch);
}

TEST_F(DirectorTest, AFadeDuringAFadeExitsEveryScene)
{
    Marked* a = Marked::create("A", &journal);
    Director::shared().runWithScene(a);
    Director::shared().stepFrames(1);
    Marked* b = Marked::create("B", &journal);
    Director::shared().replaceSceneWithFade(b, 0.5f);
    // Ten frames into a fade of 30, A is still the scene on show when the second fade starts.
    Director::shared().stepFrames(10);
    vx::RefPtr<Marked> c = Marked::create("C", &journal);
    Director::shared().replaceSceneWithFade(c, 0.5f);
    // Forty frames outlast the 30 of the second fade, so all its exits have been made by the time
    // the journal is counted.
    Director::shared().stepFrames(40);
    EXPECT_EQ(Director::shared().getRunningScene(), c.get());
    EXPECT_TRUE(vx::TouchDispatcher::shared().isDispatchEvents());
    // Each scene that entered has exited, except the one now running.
    const auto count = [&](const std::string& line) { return std::count(journal.begin(), journal.end(), line); };
    // Enters are compared with exits instead of fixed numbers, so the check holds whether or not B
    // had entered when it was displaced.
    EXPECT_EQ(count("A enter"), count("A exit"));
    EXPECT_EQ(count("B enter"), count("B exit"));
    EXPECT_EQ(count("C enter"), 1);
    EXPECT_EQ(count("C exit"), 0);
}

TEST_F(DirectorTest, APlainReplaceDuringAFadeExitsBothFadingScenes)
{
    Director::shared().runWithScene(Marked::create("A", &journal));
    Director::shared().stepFrames(1);
    Director::shared().replaceSceneWithFade(Marked::create("B", &journal), 0.5f);
    // Twenty frames is past the middle of the fade at frame 15: B is on show, but A has not exited
    // yet, so the replace has two scenes to take down.
    Director::shared().stepFrames(20);
    Director::shared().replaceScene(Marked::create("C", &journal));
    Director::shared().stepFrames(20);
    const auto count = [&](const std::string& line) { return std::count(journal.begin(), journal.end(), line); };
    EXPECT_EQ(count("A exit"), 1);
    EXPECT_EQ(count("B exit"), 1);
    EXPECT_EQ(Director::shared().getRunningScene()->getName(), "C");
    // The fade shut off input and was cut short, so the replace has to open it again.
    EXPECT_TRUE(vx::TouchDispatcher::shared().isDispatchEvents());
}

// Each axis is scaled on its own and y is flipped. With a 720 x 1280 frame, pixel (360, 320) gives
// x = 360 * 480 / 720 = 240 and y = 800 - 320 * 800 / 1280 = 600.
TEST_F(DirectorTest, ExactFitMapsFramePixelsToTheDesignSpace)
{
    Director::shared().setDesignResolutionSize(480, 800, vx::ResolutionPolicy::ExactFit);
    const struct {
        float w, h;
    } frames[] = {{480, 800}, {960, 1600}, {720, 1280}, {1080, 1920}, {600, 800}};
    for (const auto& f : frames) {
        Director::shared().setFrameSize({f.w, f.h});
        const struct {
            vx::Point pixel, design;
        } table[] = {
            {{0, 0}, {0, 800}},
            {{f.w, f.h}, {480, 0}},
            {{f.w / 2, f.h / 4}, {240, 600}},
            {{f.w / 4, f.h}, {120, 0}},
        };
        for (const auto& row : table) {
            const vx::Point got = Director::shared().convertToGL(row.pixel);
            EXPECT_NEAR(got.x, row.design.x, 1e-3) << f.w << "x" << f.h;
            EXPECT_NEAR(got.y, row.design.y, 1e-3) << f.w << "x" << f.h;
        }
        // The design size stays the same whatever the frame size; only the mapping changes.
        EXPECT_EQ(Director::shared().getWinSize(), vx::Size(480, 800));
    }
}

TEST_F(DirectorTest, FrameIntervalAnimationSwitchAndEnd)
{
    Marked* a = Marked::create("A", &journal);
    Director::shared().runWithScene(a);
    Director::shared().stepFrames(1);
    Director::shared().setAnimationInterval(1.0 / 30);
    a->runAction(vx::MoveBy::create(1.0f, {30, 0}));
    Director::shared().stepFrames(30);
    EXPECT_NEAR(a->getPositionX(), 30, 1e-3) << "a second is 30 frames at 1/30 s";

    const unsigned long frames = Director::shared().getTotalFrames();
    Director::shared().stopAnimation();
    Director::shared().mainLoop();
    EXPECT_EQ(Director::shared().getTotalFrames(), frames) << "a stopped loop does nothing";
    Director::shared().startAnimation();
    Director::shared().mainLoop();
    EXPECT_EQ(Director::shared().getTotalFrames(), frames + 1);

    // Ending takes effect at once: the scene has exited without another frame, and the steps asked
    // for afterwards no longer raise the frame total.
    Director::shared().end();
    EXPECT_TRUE(Director::shared().isEnded());
    EXPECT_EQ(Director::shared().getRunningScene(), nullptr);
    EXPECT_EQ(journal.back(), "A exit");
    Director::shared().stepFrames(5);
    EXPECT_EQ(Director::shared().getTotalFrames(), frames + 1);
}

} // namespace
