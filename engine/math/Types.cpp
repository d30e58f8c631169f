/*
 * Finds the upright box that encloses a rectangle after a transform.
 */
#include "engine/math/Types.hpp"

#include <algorithm>

namespace vx {

Rect AffineTransform::applyToRect(const Rect& r) const
{
    // All four corners are mapped because a turn or skew can make a different corner the extreme
    // on each side.
    const Point p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                        apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace vx
