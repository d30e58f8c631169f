/*
 * Feeds touches, keys and stick positions to the steering layers through the shared dispatchers
 * and checks which moves reach the steered target. A test puts a layer on the scene, sends it
 * input and then compares what RecordingTarget noted. Touch results are read straight after the
 * dispatcher call, while keys and the stick are judged after step() has run some frames. The
 * dispatchers outlive a test, so the fixture resets the keyboard before and after each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TC_FollowFinger.hpp"
#include "TC_FollowFingerVector.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/input/Touch.hpp"
#include "support/GameFixture.hpp"

namespace {

constexpr float kTolerance = 1e-3f;

// Records what the steering asks of its target.
class RecordingTarget : public Control_Protocol {
public:
    void moveTo(const vx::Point& p) override { moveTos.push_back(p); }
    void moveBy(const vx::Point& d) override
    {
        moveBys.push_back(d);
        travelled += d;
    }
    std::vector<vx::Point> moveTos;
    std::vector<vx::Point> moveBys;
    vx::Point travelled;
};

// Claims every touch after the steering, to see what the steering swallows.
class LowerDelegate : public vx::TouchDelegate {
public:
    bool onTouchBegan(const vx::Touch&) override
    {
        ++began;
        return true;
    }
    int began = 0;
};

class SteeringFixture : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        vxtest::GameTest::SetUp();
        vx::KeyboardDispatcher::shared().reset();
    }
    void TearDown() override
    {
        vx::KeyboardDispatcher::shared().reset();
        // The layers were handed the address of target, a member of this fixture, so they leave
        // the scene while it still exists.
        scene->removeAllChildren();
        vxtest::GameTest::TearDown();
    }
    template <class T>
    T* addSteering()
    {
        T* layer = T::create();
        layer->setControlTarget(&target);
        scene->addChild(layer);
        return layer;
    }

    RecordingTarget target;
    vx::TouchDispatcher& touches = vx::TouchDispatcher::shared();
    vx::KeyboardDispatcher& keys = vx::KeyboardDispatcher::shared();
};

TEST_F(SteeringFixture, VectorSteeringMovesByTheFingersDisplacementNeverToTheFinger)
{
    addSteering<TC_FollowFingerVector>();
    // From 100,100 to 130,90 gives 30,-10, and on to 130,150 gives 0,60. Touch 2 starts far off: a
    // last point kept from touch 1 would add a jump of 270,550. Touch 3 makes the same check after
    // a cancel.
    touches.touchBegan(1, {100, 100});
    EXPECT_TRUE(target.moveBys.empty()) << "the first point only records the finger";
    touches.touchMoved(1, {130, 90});
    touches.touchMoved(1, {130, 150});
    touches.touchEnded(1, {130, 150});
    touches.touchBegan(2, {400, 700});
    touches.touchMoved(2, {395, 700});
    touches.touchCancelled(2, {395, 700});
    touches.touchBegan(3, {10, 10});

    const std::vector<vx::Point> expected = {{30, -10}, {0, 60}, {-5, 0}};
    EXPECT_EQ(target.moveBys, expected);
    EXPECT_TRUE(target.moveTos.empty());
}

TEST_F(SteeringFixture, PlainSteeringSendsTheTargetToTheFinger)
{
    TC_FollowFinger* layer = addSteering<TC_FollowFinger>();
    touches.touchBegan(1, {100, 100});
    EXPECT_TRUE(layer->isTracking());
    touches.touchMoved(1, {120, 80});
    touches.touchEnded(1, {120, 80});
    EXPECT_FALSE(layer->isTracking());
    touches.touchMoved(1, {300, 300}); // after the end: nobody's touch

    const std::vector<vx::Point> expected = {{100, 100}, {120, 80}};
    EXPECT_EQ(target.moveTos, expected);
}

TEST_F(SteeringFixture, ClaimsTouchesInsideItselfAtPriority3AndSwallowsThem)
{
    TC_FollowFingerVector* layer = addSteering<TC_FollowFingerVector>();
    EXPECT_EQ(layer->getTouchPriority(), TC_FollowFinger::kTouchPriority);
    LowerDelegate lower;
    // One more than the layer's priority number, so this delegate is asked after the layer.
    touches.addTargetedDelegate(&lower, TC_FollowFinger::kTouchPriority + 1, true);
    touches.touchBegan(1, {240, 400});
    touches.touchEnded(1, {240, 400});
    EXPECT_EQ(lower.began, 0) << "swallowed";

    // The same point, 240,400, now lies outside the 100 by 100 layer.
    layer->setContentSize({100, 100});
    touches.touchBegan(2, {240, 400});
    touches.touchEnded(2, {240, 400});
    EXPECT_EQ(lower.began, 1) << "outside the layer: left to others";
    // The delegate is a local, so the shared dispatcher must not keep its address past this scope.
    touches.removeDelegate(&lower);
}

TEST_F(SteeringFixture, NoTargetNoSteeringAndNoCrash)
{
    TC_FollowFingerVector* layer = TC_FollowFingerVector::create();
    scene->addChild(layer);
    touches.touchBegan(1, {100, 100});
    touches.touchMoved(1, {150, 100});
    touches.touchEnded(1, {150, 100});
    keys.keyDown("right");
    step(10);
    EXPECT_EQ(layer->getLastPoint(), TC_FollowFingerVector::kNoPoint);
}

TEST_F(SteeringFixture, KeysPadAndStickSteerAtTheirSpeed)
{
    const float v = TC_FollowFinger::kKeySteerSpeed;
    // Each axis gets v divided by the root of 2, so a diagonal is no faster than a straight run.
    const float diag = v / std::sqrt(2.0f);
    struct Case {
        std::vector<std::string> down;
        vx::Point stick;
        vx::Point perSecond;
    };
    // Opposite keys cancel, and two keys for one direction count once. A held key overrides the
    // stick: right with the stick at -1 still gives +v. Stick length scales the speed up to 1, so
    // 3,4 (length 5) becomes 0.6,0.8, while 0.1,0.1 (length about 0.14) is too small to steer.
    const Case cases[] = {
        {{"right"}, {}, {v, 0}},
        {{"left"}, {}, {-v, 0}},
        {{"up"}, {}, {0, v}},
        {{"down"}, {}, {0, -v}},
        {{"w"}, {}, {0, v}},
        {{"a"}, {}, {-v, 0}},
        {{"s"}, {}, {0, -v}},
        {{"d"}, {}, {v, 0}},
        {{"pad-left"}, {}, {-v, 0}},
        {{"up", "d"}, {}, {diag, diag}},
        {{"left", "right"}, {}, {0, 0}},
        {{"left", "a"}, {}, {-v, 0}},
        {{"right"}, {-1, 0}, {v, 0}},
        {{}, {0.5f, 0}, {v * 0.5f, 0}},
        {{}, {0, -1}, {0, -v}},
        {{}, {3, 4}, {v * 0.6f, v * 0.8f}},
        {{}, {0.1f, 0.1f}, {0, 0}},
    };
    addSteering<TC_FollowFingerVector>();
    for (const Case& c : cases) {
        // Keys stay down between cases: without this, right from the first case would cancel left
        // in the second.
        keys.reset();
        for (const std::string& k : c.down)
            keys.keyDown(k);
        keys.setStick(c.stick);
        target.travelled = {};
        // Sixty steps make one second, so the distance travelled equals the speed.
        step(60);
        const std::string what = (c.down.empty() ? std::string("stick") : c.down[0]) + " " + std::to_string(c.stick.x) +
                                 "," + std::to_string(c.stick.y);
        EXPECT_NEAR(target.travelled.x, c.perSecond.x, 0.01f) << what;
        EXPECT_NEAR(target.travelled.y, c.perSecond.y, 0.01f) << what;
    }
}

TEST_F(SteeringFixture, KeySteeringStopsWhileTheLayerIsPaused)
{
    TC_FollowFingerVector* layer = addSteering<TC_FollowFingerVector>();
    keys.keyDown("right");
    layer->onExit();
    step(30);
    EXPECT_TRUE(target.moveBys.empty());
    // The key is still held, so steering resumes without a new press, and 30 steps cover half of
    // one second's distance.
    layer->onEnter();
    step(30);
    EXPECT_NEAR(target.travelled.x, TC_FollowFinger::kKeySteerSpeed * 0.5f, kTolerance);
}

} // namespace
