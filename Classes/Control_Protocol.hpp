#pragma once
// Anything a finger (or a key, or a stick) can steer. A mix-in interface: it
// owns nothing and is not reference-counted; steering nodes keep a weak
// pointer to their target.
#include "engine/math/Types.hpp"

class Control_Protocol {
public:
    virtual ~Control_Protocol() = default;

    // Heads for a point in the target's parent space.
    virtual void moveTo(const vx::Point& point) = 0;
    // Heads further by a displacement, added to where it is already heading.
    virtual void moveBy(const vx::Point& delta) = 0;
};
