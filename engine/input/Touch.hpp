#pragma once
// Single-touch input: a touch and the delegates that receive it.
//
// Delegates register with a priority (lower runs first; equal priorities run
// in the order they registered). A delegate claims a touch by returning true
// from onTouchBegan; moved, ended and cancelled then go to the delegates that
// claimed it. A swallowing delegate that claims a touch hides it from every
// delegate after it.
#include <vector>

#include "engine/math/Types.hpp"

namespace vx {

struct Touch {
    int id = 0;
    Point location; // design space, origin bottom-left
    Point previousLocation;
    Point startLocation;

    Point getLocation() const { return location; }
    Point getPreviousLocation() const { return previousLocation; }
    Point getDelta() const { return location - previousLocation; }
};

class TouchDelegate {
public:
    virtual ~TouchDelegate();
    virtual bool onTouchBegan(const Touch& touch) = 0;
    virtual void onTouchMoved(const Touch& /*touch*/) {}
    virtual void onTouchEnded(const Touch& /*touch*/) {}
    virtual void onTouchCancelled(const Touch& touch) { onTouchEnded(touch); }
};

class TouchDispatcher {
public:
    static TouchDispatcher& shared();

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const TouchDelegate* delegate) const;

    // Input blocked: new touches reach nobody (scene transitions set this).
    void setDispatchEvents(bool on) { m_enabled = on; }
    bool isDispatchEvents() const { return m_enabled; }

    void touchBegan(int id, Point location);
    void touchMoved(int id, Point location);
    void touchEnded(int id, Point location);
    void touchCancelled(int id, Point location);

private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        unsigned long order;
        std::vector<int> claimed;
        bool removed = false;
    };
    enum class Phase { Moved, Ended, Cancelled };

    void dispatchClaimed(int id, Point location, Phase phase);
    void purgeRemoved();
    Touch* findTouch(int id);

    std::vector<Handler> m_handlers; // sorted by (priority, order)
    std::vector<Handler> m_pending;  // registered during a dispatch
    std::vector<Touch> m_touches;
    unsigned long m_nextOrder = 0;
    int m_dispatching = 0;
    bool m_enabled = true;
};

} // namespace vx
