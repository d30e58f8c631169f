// Entering and leaving the running scene: what pauses, what resumes, what a
// clean-up stops, and tree changes made from inside callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Touch.hpp"
#include "engine/scene/Action.hpp"
#include "engine/scene/Scene.hpp"
#include "support/EngineFixture.hpp"

namespace {

// A layer that counts what reaches it: updates, a timer, an action, touches.
class Probe : public vx::Layer {
public:
    static Probe* create() { return vx::createAutoreleased<Probe>(); }
    // All four sources are armed here, while the probe has no parent, so a zero count outside the
    // running scene comes from the pause and not from a missing registration. Since init() runs
    // once, nothing arms them again after a clean-up.
    bool init() override
    {
        vx::Layer::init();
        setTouchEnabled(true);
        scheduleUpdate();
        schedule("tick", [this](float) { ++ticks; });
        // The sequence takes no time, and the tests count on it finishing once a frame and not
        // looping within one.
        runAction(vx::RepeatForever::create(
            vx::Sequence::create({vx::DelayTime::create(0), vx::CallFunc::create([this] { ++actionSteps; })})));
        return true;
    }
    void update(float) override
    {
        // Counted before the callback, so onUpdate sees updates == 1 during the first update.
        ++updates;
        if (onUpdate)
            onUpdate();
    }
    bool onTouchBegan(const vx::Touch&) override
    {
        ++touches;
        // Refusing the touch lets it pass on to the other probes in the scene, so one touch can be
        // counted by several of them.
        return false;
    }
    void onEnter() override
    {
        // Logged before the base call because that call enters the children; logging after it
        // would put "enter b" ahead of "enter a". onExit() keeps the same order.
        log->push_back("enter " + getName());
        vx::Layer::onEnter();
    }
    void onExit() override
    {
        log->push_back("exit " + getName());
        vx::Layer::onExit();
    }

    int updates = 0, ticks = 0, actionSteps = 0, touches = 0;
    std::vector<std::string> ownLog;
    std::vector<std::string>* log = &ownLog; // tests may share one
    std::function<void()> onUpdate;
};

class Lifecycle : public vxtest::EngineTest {
protected:
    // One frame plus one touch; returns how much of each reached the probe.
    std::string activity(Probe* p)
    {
        // Differences from a snapshot, so earlier frames do not matter. The digits are updates,
        // ticks, action steps and touches: "0001" means that only the touch arrived.
        const int u = p->updates, t = p->ticks, a = p->actionSteps, h = p->touches;
        step();
        vx::TouchDispatcher::shared().touchBegan(1, {10, 10});
        vx::TouchDispatcher::shared().touchEnded(1, {10, 10});
        return std::to_string(p->updates - u) + std::to_string(p->ticks - t) + std::to_string(p->actionSteps - a) +
               std::to_string(p->touches - h);
    }
};

TEST_F(Lifecycle, ANodeOutsideTheRunningSceneIsPausedAndResumesWhenItEnters)
{
    // The test keeps its own reference, since the probe spends whole frames without a parent to
    // hold it.
    vx::RefPtr<Probe> p = Probe::create();
    EXPECT_EQ(activity(p), "0000") << "not yet in the scene";
    scene->addChild(p);
    EXPECT_TRUE(p->isRunning());
    EXPECT_EQ(activity(p), "1111");
    p->removeFromParentAndCleanup(false);
    EXPECT_FALSE(p->isRunning());
    EXPECT_EQ(activity(p), "0000");
    scene->addChild(p);
    EXPECT_EQ(activity(p), "1111") << "removal without clean-up keeps everything";
    p->removeFromParent();
    scene->addChild(p);
    EXPECT_EQ(activity(p), "0001") << "clean-up stopped actions and schedules; touch comes with entering";
    EXPECT_EQ(p->numberOfRunningActions(), 0u);
    EXPECT_FALSE(p->isScheduled("tick"));
}

TEST_F(Lifecycle, CallingOnExitAndOnEnterOnASubtreePausesAndResumesAllBelow)
{
    // How the game pauses play: its gaming layer performs its exit.
    Probe* gaming = Probe::create();
    gaming->setName("gaming");
    scene->addChild(gaming);
    vx::Node* mid = vx::Node::create();
    gaming->addChild(mid);
    Probe* deep = Probe::create();
    deep->setName("deep");
    mid->addChild(deep);
    Probe* hud = Probe::create();
    scene->addChild(hud);

    EXPECT_EQ(activity(deep), "1111");
    // Called directly, without a removal: gaming keeps its parent and its children, yet everything
    // below it stops running.
    gaming->onExit();
    EXPECT_EQ(activity(deep), "0000");
    EXPECT_EQ(activity(gaming), "0000");
    EXPECT_EQ(activity(hud), "1111") << "a sibling keeps running";
    // Still a child of the running scene, and added children wait too.
    Probe* added = Probe::create();
    // mid is attached but not running, so the new child does not enter yet; gaming->onEnter()
    // later reaches it through mid.
    mid->addChild(added);
    EXPECT_EQ(activity(added), "0000");
    gaming->onEnter();
    EXPECT_EQ(activity(deep), "1111");
    EXPECT_EQ(activity(added), "1111");
    // The first entry comes from mid->addChild(deep), as mid was already running; the other two
    // come from the calls on gaming.
    EXPECT_EQ(*deep->log, (std::vector<std::string>{"enter deep", "exit deep", "enter deep"}));
}

TEST_F(Lifecycle, ParentsEnterBeforeTheirChildrenAndExitBeforeThemToo)
{
    Probe* a = Probe::create();
    a->setName("a");
    Probe* b = Probe::create();
    b->setName("b");
    a->addChild(b);
    std::vector<std::string> order;
    // Set before a joins the scene. b was attached while a was outside it, so nothing has been
    // logged so far.
    a->log = b->log = &order;
    scene->addChild(a);
    scene->removeChild(a);
    EXPECT_EQ(order, (std::vector<std::string>{"enter a", "enter b", "exit a", "exit b"}));
}

TEST_F(Lifecycle, UpdatesMayAddAndRemoveNodesAndRunActions)
{
    Probe* p = Probe::create();
    scene->addChild(p);
    std::vector<vx::Node*> made;
    p->onUpdate = [&] {
        if (p->updates == 1) {
            for (int i = 0; i < 50; ++i) {
                Probe* q = Probe::create();
                scene->addChild(q);
                q->runAction(vx::MoveBy::create(1.0f, {60, 0}));
                made.push_back(q);
            }
        }
        // The probe and the 50 made nodes lose their parent while the probe's own update is still
        // on the stack.
        if (p->updates == 3)
            scene->removeAllChildren(); // including the probe itself
    };
    step(2);
    ASSERT_EQ(made.size(), 50u);
    // The pointers in made own nothing, so they are read here, in frame 2, before the removal in
    // frame 3.
    EXPECT_EQ(static_cast<Probe*>(made[0])->updates, 1) << "a node scheduled during a frame updates from the next";
    // 60 points in one second is 1 point per 1/60 s frame, so the move has advanced by one frame
    // as well.
    EXPECT_NEAR(made[0]->getPositionX(), 1, 1e-4);
    // Frame 3 does the removal; frames 4 and 5 then run without the removed nodes.
    step(3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Lifecycle, CleanupIsRecursiveAndDestructionUnschedules)
{
    Probe* p = Probe::create();
    Probe* kid = Probe::create();
    p->addChild(kid);
    scene->addChild(p);
    step();
    // Called on the parent while both stay in the scene: the kid loses its timers and action but
    // goes on running, so touches still reach it.
    p->cleanup();
    EXPECT_EQ(activity(kid), "0001");
    EXPECT_EQ(kid->numberOfRunningActions(), 0u);
    const long live = vx::Ref::liveObjects();
    scene->removeChild(p);
    // No frame passes between the two counts, so the removal itself must free something.
    EXPECT_LT(vx::Ref::liveObjects(), live);
    step(2); // nothing left that calls into freed nodes
}

} // namespace
