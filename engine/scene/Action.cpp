/*
 * Changes a node over time through timed and instant actions, which can be nested. An interval's
 * step() turns elapsed time into a fraction t of at most 1 and hands it to update(). Sequence,
 * Spawn and Repeat turn their own t back into seconds and drive children through update(), while
 * RepeatForever calls its child's step(). startWithTarget() must come first, because starting
 * values are read from the node there. stop() clears m_target, and a null m_target tells a running
 * update that a callback has ended it.
 */
#include "engine/scene/Action.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.hpp"

namespace vx {

namespace {
// Slack for comparing times, so that a part whose end is missed by a rounding error still counts
// as ended.
constexpr float kTimeEpsilon = ActionInterval::kTimeEpsilon;

// Does not clamp t: 10 to 20 at 0.25 gives 12.5, and a t above 1 would overshoot.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

template <class T, class... Args>
T* make(Args&&... args)
{
    return createAutoreleased<T>(std::forward<Args>(args)...);
}
} // namespace

// ---- base -------------------------------------------------------------------

void Action::startWithTarget(Node* target)
{
    m_target = target;
    // Kept through stop(), which clears only m_target.
    m_originalTarget = target;
}

void Action::stop() { m_target = nullptr; }

void ActionInstant::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    // Cleared so that the same action can run again, for example inside a repeat.
    m_done = false;
}

void ActionInstant::step(float)
{
    // Set before update(), so a callback already sees the action as done. A Sequence or Spawn
    // calls update() directly and leaves this flag alone.
    m_done = true;
    update(1);
}

bool ActionInterval::init(float duration)
{
    // A negative duration counts as 0, which step() finishes at once.
    m_duration = std::max(0.0f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_elapsed = 0;
    m_time = 0;
}

void ActionInterval::step(float dt)
{
    // The total is kept in m_time and m_elapsed is only a float copy, so the rounding to float
    // does not add up over many steps.
    m_time += dt;
    m_elapsed = static_cast<float>(m_time);
    float t = m_duration > 0 ? static_cast<float>(std::min(1.0, m_time / m_duration)) : 1.0f;
    // isDone() can be true while the quotient is still just under 1. Forcing t to 1 makes the last
    // update land on the end value.
    if (isDone())
        t = 1;
    update(t);
}

bool ActionInterval::isDone() const { return endedAt(m_time, m_duration); }

// ---- Sequence ---------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    // Null entries are allowed in the list; init() skips them.
    return make<Sequence>(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return make<Sequence>(actions); }

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions)
{
    float total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a)
            continue;
        m_actions.emplace_back(a);
        // Each part starts where the one before ends: durations 1, 2 and 0.5 give starts 0, 1 and
        // 3, and a total of 3.5.
        m_starts.push_back(total);
        total += a->getDuration();
    }
    return ActionInterval::init(total);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop()
{
    if (m_currentStarted && m_current < m_actions.size())
        m_actions[m_current]->stop();
    m_currentStarted = false;
    // Past the last part, so an update() after this finds nothing to run.
    m_current = m_actions.size();
    ActionInterval::stop();
}

// Finishes every part whose end has been reached, then gives the current one its share. With parts
// of 1 s and 2 s, t = 0.5 is 1.5 s: the first gets update(1) and stop(), the second starts and
// gets (1.5 - 1) / 2 = 0.25. A part of no length starts and finishes in the same pass.
void Sequence::update(float t)
{
    const float time = t * m_duration;
    while (m_current < m_actions.size() && m_target) {
        FiniteTimeAction* a = m_actions[m_current];
        const float start = m_starts[m_current];
        const float d = a->getDuration();
        if (!m_currentStarted) {
            // At t = 1 the start time is not checked, so rounding in the sums cannot leave a last
            // part unrun.
            if (t < 1 && time + kTimeEpsilon < start)
                break;
            a->startWithTarget(m_target);
            m_currentStarted = true;
        }
        if (t >= 1 || time + kTimeEpsilon >= start + d) {
            // Finished within this step: the rest of the step's time goes on
            // to the next part.
            a->update(1);
            // stop() has by then stopped this part and moved m_current to the end, so going on
            // would stop the part twice and push the index past the end.
            if (!m_target)
                return; // a callback stopped this sequence
            a->stop();
            m_currentStarted = false;
            ++m_current;
            continue;
        }
        a->update(d > 0 ? (time - start) / d : 1);
        break;
    }
}

// ---- Spawn ------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return make<Spawn>(std::vector<FiniteTimeAction*>(actions));
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions)
{
    // The children run side by side, so the longest one sets the duration.
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a)
            continue;
        m_actions.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    m_done.assign(m_actions.size(), false);
    return ActionInterval::init(longest);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    std::fill(m_done.begin(), m_done.end(), false);
    for (auto& a : m_actions)
        a->startWithTarget(target);
}

void Spawn::stop()
{
    for (size_t i = 0; i < m_actions.size(); ++i) {
        // Children that finished early were stopped by update() and must not be stopped again.
        if (!m_done[i])
            m_actions[i]->stop();
        m_done[i] = true;
    }
    ActionInterval::stop();
}

// Each child gets the same time measured against its own duration: with children of 1 s and 2 s, t
// = 0.5 is 1 s, so the first ends and is stopped while the second gets 0.5.
void Spawn::update(float t)
{
    const float time = t * m_duration;
    for (size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_done[i])
            continue;
        const float d = m_actions[i]->getDuration();
        float local = d > 0 ? std::min(1.0f, time / d) : 1.0f;
        if (t >= 1 || time + kTimeEpsilon >= d)
            local = 1;
        m_actions[i]->update(local);
        // If the child's callback stopped the spawn, stop() has already dealt with this child.
        if (local >= 1 && m_target) {
            m_done[i] = true;
            m_actions[i]->stop();
        }
    }
}

// ---- Repeat -----------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return make<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times)
{
    if (!action)
        return false;
    m_inner = action;
    m_times = times;
    return ActionInterval::init(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_innerRunning = false;
}

void Repeat::stop()
{
    if (m_innerRunning)
        m_inner->stop();
    m_innerRunning = false;
    ActionInterval::stop();
}

// Works out how many runs should be over by now and catches up. An inner action of 0.5 s run 4
// times lasts 2 s; t = 0.6 is 1.2 s, so floor(2.4) = 2 runs are finished and the third gets (1.2 -
// 1.0) / 0.5 = 0.4.
void Repeat::update(float t)
{
    const float innerDuration = m_inner->getDuration();
    const float time = t * m_duration;
    // Stays at m_times when t is 1 or the inner action has no length, which also keeps the
    // divisions by innerDuration away from zero.
    unsigned finishedBy = m_times;
    if (innerDuration > 0 && t < 1)
        finishedBy = std::min(m_times, static_cast<unsigned>(std::floor((time + kTimeEpsilon) / innerDuration)));
    // A long step may cover several runs; each still gets its own start, final update and stop, so
    // no callback is lost.
    while (m_completed < finishedBy && m_target) {
        if (!m_innerRunning)
            m_inner->startWithTarget(m_target);
        m_innerRunning = true;
        m_inner->update(1);
        if (!m_target)
            return;
        m_inner->stop();
        m_innerRunning = false;
        ++m_completed;
    }
    if (m_completed >= m_times || !m_target)
        return;
    if (!m_innerRunning)
        m_inner->startWithTarget(m_target);
    m_innerRunning = true;
    m_inner->update((time - static_cast<float>(m_completed) * innerDuration) / innerDuration);
}

RepeatForever* RepeatForever::create(ActionInterval* action) { return make<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action)
{
    m_inner = action;
    return action != nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt)
{
    m_inner->step(dt);
    if (!m_target || !m_inner->isDone())
        return;
    const float over = m_inner->getElapsed() - m_inner->getDuration();
    m_inner->stop();
    m_inner->startWithTarget(m_target);
    // An inner action of no length runs once per step, with nothing to carry over.
    if (over > kTimeEpsilon && m_inner->getDuration() > 0)
        m_inner->step(over);
}

// ---- easing -----------------------------------------------------------------

bool ActionEase::init(ActionInterval* inner)
{
    if (!inner)
        return false;
    m_inner = inner;
    return ActionInterval::init(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop()
{
    m_inner->stop();
    ActionInterval::stop();
}

// Only the ease's own clock runs; the inner action gets the bent fraction and its step() is not
// called.
void ActionEase::update(float t) { m_inner->update(ease(t)); }

EaseSineIn* EaseSineIn::create(ActionInterval* inner) { return make<EaseSineIn>(inner); }
// Slow start: t = 0.5 gives about 0.29. The end is returned as exactly 1 because the cosine of a
// rounded kPi / 2 need not be exactly 0.
float EaseSineIn::ease(float t) const { return t >= 1 ? 1 : 1 - std::cos(t * kPi / 2); }

EaseSineOut* EaseSineOut::create(ActionInterval* inner) { return make<EaseSineOut>(inner); }
// Fast start: t = 0.5 gives about 0.71.
float EaseSineOut::ease(float t) const { return t >= 1 ? 1 : std::sin(t * kPi / 2); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* inner) { return make<EaseSineInOut>(inner); }
// Slow at both ends: 0.25 gives about 0.15, and 0.5 gives 0.5.
float EaseSineInOut::ease(float t) const { return t >= 1 ? 1 : -0.5f * (std::cos(kPi * t) - 1); }

// ---- node actions -----------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return make<DelayTime>(duration); }

MoveTo* MoveTo::create(float duration, Point position) { return make<MoveTo>(duration, position); }

bool MoveTo::init(float duration, Point position)
{
    m_end = position;
    return ActionInterval::init(duration);
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    // Worked out at start, so a second run sets off from wherever the node is then.
    m_delta = m_end - m_start;
}

void MoveTo::update(float t)
{
    if (m_target)
        m_target->setPosition(m_start + m_delta * t);
}

MoveBy* MoveBy::create(float duration, Point delta) { return make<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, Point delta)
{
    m_delta = delta;
    return ActionInterval::init(duration);
}

void MoveBy::startWithTarget(Node* target)
{
    // Skips MoveTo's version, which would overwrite the m_delta given to init() with m_end -
    // m_start.
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

ScaleTo* ScaleTo::create(float duration, float scale) { return make<ScaleTo>(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return make<ScaleTo>(duration, sx, sy); }

bool ScaleTo::init(float duration, float sx, float sy)
{
    m_endX = sx;
    m_endY = sy;
    return ActionInterval::init(duration);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (m_target) {
        m_target->setScaleX(lerp(m_startX, m_endX, t));
        m_target->setScaleY(lerp(m_startY, m_endY, t));
    }
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy)
{
    ScaleBy* a = make<ScaleBy>(duration, sx, sy);
    a->m_byX = sx;
    a->m_byY = sy;
    return a;
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Replaces the end set by init() with a multiple of the scale at start, so repeats build up:
    // by 1.5 from 2 gives 3, then 4.5.
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

RotateTo* RotateTo::create(float duration, float angle) { return make<RotateTo>(duration, angle); }

bool RotateTo::init(float duration, float angle)
{
    m_dest = angle;
    return ActionInterval::init(duration);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = std::fmod(target->getRotation(), 360.0f);
    // The turn is the difference brought into [-180, 180], whatever turns
    // the destination itself includes (720 is the same as 0).
    m_diff = std::fmod(m_dest - m_start, 360.0f);
    // From 350 to 10 the difference is -340, which becomes 20, so the node turns on to 370, the
    // same heading as 10. One correction is enough, since fmod leaves less than a full turn.
    if (m_diff > 180)
        m_diff -= 360;
    if (m_diff < -180)
        m_diff += 360;
}

void RotateTo::update(float t)
{
    if (m_target)
        m_target->setRotation(m_start + m_diff * t);
}

RotateBy* RotateBy::create(float duration, float delta) { return make<RotateBy>(duration, delta); }

bool RotateBy::init(float duration, float delta)
{
    m_delta = delta;
    return ActionInterval::init(duration);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Not reduced to one turn, and neither is m_delta, so 720 really turns twice.
    m_start = target->getRotation();
}

void RotateBy::update(float t)
{
    if (m_target)
        m_target->setRotation(m_start + m_delta * t);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return make<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity)
{
    m_to = opacity;
    return ActionInterval::init(duration);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t)
{
    // The cast cuts off the fraction: halfway from 0 to 255 is 127.
    if (m_target)
        m_target->setOpacity(static_cast<uint8_t>(lerp(m_from, m_to, t)));
}

FadeIn* FadeIn::create(float duration) { return make<FadeIn>(duration, uint8_t{255}); }
FadeOut* FadeOut::create(float duration) { return make<FadeOut>(duration, uint8_t{0}); }

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b)
{
    return make<TintTo>(duration, Color3B{r, g, b});
}

bool TintTo::init(float duration, Color3B to)
{
    m_to = to;
    return ActionInterval::init(duration);
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintTo::update(float t)
{
    if (!m_target)
        return;
    m_target->setColor({static_cast<uint8_t>(lerp(m_from.r, m_to.r, t)),
                        static_cast<uint8_t>(lerp(m_from.g, m_to.g, t)),
                        static_cast<uint8_t>(lerp(m_from.b, m_to.b, t))});
}

Blink* Blink::create(float duration, unsigned times) { return make<Blink>(duration, times); }

bool Blink::init(float duration, unsigned times)
{
    // At least one blink, since update() divides by m_times.
    m_times = std::max(1u, times);
    return ActionInterval::init(duration);
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::stop()
{
    // Must come before the base stop(), which clears m_target. The last update can leave the node
    // hidden, and this brings back the visibility it had at start.
    if (m_target)
        m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t)
{
    if (!m_target)
        return;
    // Each of the `times` slices is half hidden, half shown.
    const float slice = 1.0f / static_cast<float>(m_times);
    // With 2 blinks a slice is 0.5: t = 0.6 leaves 0.1 and hides the node, t = 0.8 leaves 0.3 and
    // shows it.
    const float m = std::fmod(t, slice);
    m_target->setVisible(m > slice / 2);
}

ProgressTo* ProgressTo::create(float duration, float percent)
{
    // The 0 is replaced at start by the target's own percentage, because the last argument is
    // true.
    return make<ProgressTo>(duration, 0.0f, percent, true);
}

bool ProgressTo::init(float duration, float from, float to, bool fromCurrent)
{
    m_from = from;
    m_to = to;
    m_fromCurrent = fromCurrent;
    return ActionInterval::init(duration);
}

void ProgressTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (m_fromCurrent)
        if (auto* p = dynamic_cast<PercentageTarget*>(target))
            m_from = p->getPercentage();
}

void ProgressTo::update(float t)
{
    // The cast gives null for a null target as well as for a node without a percentage, and either
    // way nothing happens.
    if (auto* p = dynamic_cast<PercentageTarget*>(m_target))
        p->setPercentage(lerp(m_from, m_to, t));
}

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to)
{
    return make<ProgressFromTo>(duration, from, to, false);
}

// ---- instants ---------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) { return make<CallFunc>(std::move(fn)); }

bool CallFunc::init(std::function<void()> fn)
{
    m_fn = std::move(fn);
    return true;
}

void CallFunc::update(float)
{
    // The function may stop the action that holds this one, which is why the groups look at
    // m_target again after each child's update.
    if (m_fn)
        m_fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return make<CallFuncN>(std::move(fn)); }

bool CallFuncN::init(std::function<void(Node*)> fn)
{
    m_fn = std::move(fn);
    return true;
}

void CallFuncN::update(float)
{
    if (m_fn)
        m_fn(m_target);
}

Show* Show::create() { return make<Show>(); }
void Show::update(float)
{
    if (m_target)
        m_target->setVisible(true);
}

Hide* Hide::create() { return make<Hide>(); }
void Hide::update(float)
{
    if (m_target)
        m_target->setVisible(false);
}

Place* Place::create(Point position) { return make<Place>(position); }

bool Place::init(Point position)
{
    m_position = position;
    return true;
}

void Place::update(float)
{
    // Jumps there whatever the fraction, and stopping does not move the node back.
    if (m_target)
        m_target->setPosition(m_position);
}

} // namespace vx
