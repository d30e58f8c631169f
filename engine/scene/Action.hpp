#pragma once
// Actions: timed changes of a node, run by the ActionManager once per frame.
//
// Timing (see docs/actions.md): every step adds the frame's dt before the
// action updates, so an action of duration d at 1/60 s completes on step
// round(d * 60); an action started during a frame takes its first step in the
// next frame. Instant actions do their work on their first step.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/math/Types.hpp"

namespace vx {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped; the target is then unset.
    virtual void stop();
    virtual void step(float dt) = 0;
    // Progress in [0, 1].
    virtual void update(float /*t*/) {}
    virtual bool isDone() const { return true; }

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // ActionManager bookkeeping: the first tick this action may step in.
    unsigned long firstTick() const { return m_firstTick; }
    void setFirstTick(unsigned long tick) { m_firstTick = tick; }

protected:
    Action() = default;

    // Weak: the target owns its running actions, never the reverse.
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;

private:
    unsigned long m_firstTick = 0;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }

protected:
    float m_duration = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;

protected:
    bool m_done = false;
};

class ActionInterval : public FiniteTimeAction {
public:
    // Sums of 1/60 s steps are off by a few ulps; an action of k frames must
    // end on the k-th step, not the (k+1)-th.
    static constexpr float kTimeEpsilon = 1e-5f;
    // Whether an action of `duration` is done after `time`, and the progress
    // (0 to 1) it hands its update then: for actions that do the work of
    // several interval actions at once and must end in the same frames.
    static bool endedAt(double time, float duration) { return time + kTimeEpsilon >= duration; }
    static float progressAt(double time, float duration)
    {
        if (endedAt(time, duration))
            return 1;
        return duration > 0 ? static_cast<float>(std::min(1.0, time / duration)) : 1.0f;
    }

    bool init(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return m_elapsed; }

protected:
    float m_elapsed = 0;

private:
    // The running sum in double: float sums of 1/60 drift by a frame within
    // some twenty seconds; m_elapsed mirrors it.
    double m_time = 0;
};

// ---- composition ----------------------------------------------------------

class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<float> m_starts;
    size_t m_current = 0;
    bool m_currentStarted = false;
};

class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<bool> m_done;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times = 0;
    unsigned m_completed = 0;
    bool m_innerRunning = false;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    RefPtr<ActionInterval> m_inner;
};

// ---- easing ----------------------------------------------------------------

class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> m_inner;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* inner);

protected:
    float ease(float t) const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* inner);

protected:
    float ease(float t) const override;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* inner);

protected:
    float ease(float t) const override;
};

// ---- interval actions on a node -------------------------------------------

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Point position);
    bool init(float duration, Point position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point m_start, m_delta, m_end;
};

class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, Point delta);
    bool init(float duration, Point delta);
    void startWithTarget(Node* target) override;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_startX = 1, m_startY = 1, m_endX = 1, m_endY = 1;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;

private:
    float m_byX = 1, m_byY = 1;
};

// Turns by the shorter way to the target angle (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    bool init(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_dest = 0, m_start = 0, m_diff = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float delta);
    bool init(float duration, float delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_delta = 0, m_start = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t m_to = 255, m_from = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, Color3B to);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B m_to, m_from;
};

// Toggles visibility `times` times over the duration; when it ends or is
// stopped the node gets back the visibility it had when the blink started.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);
    bool init(float duration, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    unsigned m_times = 1;
    bool m_originalVisible = true;
};

// Anything a ProgressTo can drive (the progress timer).
class PercentageTarget {
public:
    virtual ~PercentageTarget() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool init(float duration, float from, float to, bool fromCurrent);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_from = 0, m_to = 100;
    bool m_fromCurrent = true;
};

class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float duration, float from, float to);
};

// ---- instant actions ------------------------------------------------------

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    void update(float t) override;

private:
    std::function<void()> m_fn;
};

class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    bool init(std::function<void(Node*)> fn);
    void update(float t) override;

private:
    std::function<void(Node*)> m_fn;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(Point position);
    bool init(Point position);
    void update(float t) override;

private:
    Point m_position;
};

} // namespace vx
