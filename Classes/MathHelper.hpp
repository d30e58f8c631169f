#pragma once
// Angle helpers shared by bullets, emitters and enemies: conversions between
// the engine's clockwise degrees and counter-clockwise ones, and the
// direction to the player.
#include "engine/math/Types.hpp"

class MathHelper {
public:
    // atan2(a.y - b.y, a.x - b.x): the counter-clockwise direction from b to a, radians.
    static float getAngle(const vx::Point& a, const vx::Point& b);
    // Mirror about the x axis; the result lies in [0, 360).
    static float Degrees_CW2CCW(float degrees);
    static float Degrees_CCW2CW(float degrees);
    // Clockwise degrees from `from` to the player's position on the current stage.
    static float directionToPlayer(const vx::Point& from);
};
