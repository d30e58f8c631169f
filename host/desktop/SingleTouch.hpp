#pragma once
// The one touch of a window host (the desktop window, the web page): the
// mouse and the first finger down, in drawable pixels, through the letterbox
// into the touch dispatcher as touch 0. A touch starts only inside the
// viewport; further fingers are ignored while one is down.
#include <SDL.h>

#include "engine/math/Types.hpp"
#include "engine/render/GLRenderer.hpp"

namespace vxhost {

class SingleTouch {
public:
    // The viewport and the drawable's height, whenever they change.
    void setGeometry(const vx::Viewport& viewport, int drawableHeight);

    vx::Point toDesign(vx::Point drawable) const;
    // The pointer's latest place, where a cancelled touch is said to end.
    void note(vx::Point drawable) { m_last = toDesign(drawable); }

    void down(vx::Point drawable);
    void move(vx::Point drawable);
    void up(vx::Point drawable);
    void cancel();
    // A finger event, with the drawable's size its coordinates are fractions of.
    void finger(const SDL_TouchFingerEvent& f, int drawableWidth, int drawableHeight);

    bool touching() const { return m_touching; }

private:
    vx::Viewport m_viewport;
    int m_drawableHeight = 0;
    bool m_touching = false;
    SDL_FingerID m_finger = 0;
    vx::Point m_last;
};

} // namespace vxhost
