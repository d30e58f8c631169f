/*
 * Routes touches to the delegates that claim them. touchBegan offers a touch to the handlers in
 * order and notes its id on the claimants; moves, ends and cancels then go only to handlers that
 * carry the id. Callbacks may add or remove delegates, so while m_dispatching is above zero the
 * handler list keeps its length: removals set a flag and additions wait in m_pending. The
 * outermost dispatch applies both when it finishes.
 */
#include "engine/input/Touch.hpp"
#include "engine/input/InputJournal.hpp"

#include <algorithm>

namespace vx {

// A delegate may be destroyed inside a callback: its handler is flagged, and the running loops
// skip it from then on.
TouchDelegate::~TouchDelegate() { TouchDispatcher::shared().removeDelegate(this); }

TouchDispatcher& TouchDispatcher::shared()
{
    static TouchDispatcher dispatcher;
    return dispatcher;
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows)
{
    // A handler flagged as removed does not count, so a delegate removed and added again within
    // one callback gets a new handler without the old claims.
    if (!delegate || hasDelegate(delegate))
        return;
    Handler h{delegate, priority, swallows, m_nextOrder++, {}};
    if (m_dispatching > 0) {
        m_pending.push_back(h);
        return;
    }
    // The upper bound puts a newcomer behind its equals: a new 0 among -1, 0, 0, 5 lands just
    // before the 5.
    auto pos = std::upper_bound(m_handlers.begin(), m_handlers.end(), h, [](const Handler& a, const Handler& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
    m_handlers.insert(pos, h);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate)
{
    for (Handler& h : m_handlers)
        if (h.delegate == delegate)
            h.removed = true;
    m_pending.erase(
        std::remove_if(m_pending.begin(), m_pending.end(), [&](const Handler& h) { return h.delegate == delegate; }),
        m_pending.end());
    if (m_dispatching == 0)
        purgeRemoved();
}

void TouchDispatcher::removeAllDelegates()
{
    for (Handler& h : m_handlers)
        h.removed = true;
    m_pending.clear();
    if (m_dispatching == 0)
        purgeRemoved();
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const
{
    auto match = [&](const Handler& h) { return h.delegate == delegate && !h.removed; };
    return std::any_of(m_handlers.begin(), m_handlers.end(), match) ||
           std::any_of(m_pending.begin(), m_pending.end(), match);
}

void TouchDispatcher::purgeRemoved()
{
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(), [](const Handler& h) { return h.removed; }),
                     m_handlers.end());
    // Swapped out first because addTargetedDelegate also looks in m_pending and would refuse each
    // entry as already registered.
    std::vector<Handler> pending;
    pending.swap(m_pending);
    for (Handler& h : pending)
        addTargetedDelegate(h.delegate, h.priority, h.swallows);
}

Touch* TouchDispatcher::findTouch(int id)
{
    for (Touch& t : m_touches)
        if (t.id == id)
            return &t;
    return nullptr;
}

void TouchDispatcher::touchBegan(int id, Point location)
{
    // Reported before the blocked check, so the listener also hears of touches that are then
    // dropped.
    reportInput({InputEvent::Kind::TouchBegan, id, location, {}});
    if (!m_enabled)
        return;
    // The same id again means its end was lost (hosts reuse id 0 for every
    // first finger): cancel the stale touch rather than ignore every later one.
    if (findTouch(id))
        dispatchClaimed(id, findTouch(id)->location, Phase::Cancelled);
    m_touches.push_back(Touch{id, location, location, location});
    const Touch touch = m_touches.back();
    ++m_dispatching;
    const size_t count = m_handlers.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_handlers[i].removed)
            continue;
        TouchDelegate* d = m_handlers[i].delegate;
        if (!d->onTouchBegan(touch))
            continue;
        // The callback may have removed its own delegate. The claim is then not kept, and the
        // touch goes on to the next handler even if this one swallows.
        if (i < m_handlers.size() && !m_handlers[i].removed) {
            m_handlers[i].claimed.push_back(id);
            if (m_handlers[i].swallows)
                break;
        }
    }
    --m_dispatching;
    if (m_dispatching == 0)
        purgeRemoved();
}

void TouchDispatcher::dispatchClaimed(int id, Point location, Phase phase)
{
    Touch* t = findTouch(id);
    if (!t)
        return;
    t->previousLocation = t->location;
    t->location = location;
    const Touch touch = *t;
    // Only a move keeps the touch. After the erase `t` no longer points at it, so the copy serves
    // the callbacks.
    if (phase != Phase::Moved)
        m_touches.erase(m_touches.begin() + (t - m_touches.data()));
    ++m_dispatching;
    const size_t count = m_handlers.size();
    for (size_t i = 0; i < count; ++i) {
        Handler& h = m_handlers[i];
        auto it = std::find(h.claimed.begin(), h.claimed.end(), id);
        if (it == h.claimed.end())
            continue;
        if (phase != Phase::Moved)
            h.claimed.erase(it);
        if (h.removed)
            continue;
        TouchDelegate* d = h.delegate;
        switch (phase) {
        case Phase::Moved: d->onTouchMoved(touch); break;
        case Phase::Ended: d->onTouchEnded(touch); break;
        case Phase::Cancelled: d->onTouchCancelled(touch); break;
        }
    }
    --m_dispatching;
    if (m_dispatching == 0)
        purgeRemoved();
}

void TouchDispatcher::touchMoved(int id, Point location)
{
    reportInput({InputEvent::Kind::TouchMoved, id, location, {}});
    dispatchClaimed(id, location, Phase::Moved);
}

void TouchDispatcher::touchEnded(int id, Point location)
{
    reportInput({InputEvent::Kind::TouchEnded, id, location, {}});
    // m_enabled is not tested here: a touch claimed before input was blocked still gets its end,
    // so its delegate is not left holding it.
    dispatchClaimed(id, location, Phase::Ended);
}

void TouchDispatcher::touchCancelled(int id, Point location)
{
    reportInput({InputEvent::Kind::TouchCancelled, id, location, {}});
    dispatchClaimed(id, location, Phase::Cancelled);
}

} // namespace vx
