/*
 * Measures directions counter-clockwise in radians, then mirrors them into the engine's clockwise
 * degrees.
 */
#include "MathHelper.hpp"

#include <cmath>

#include "StageScene.hpp"
#include "engine/math/Types.hpp"

namespace {

using vx::kPi;
constexpr float kRadToDeg = 180.0f / kPi;
constexpr float kFullTurn = 360;

} // namespace

float MathHelper::getAngle(const vx::Point& a, const vx::Point& b) { return std::atan2(a.y - b.y, a.x - b.x); }

float MathHelper::Degrees_CW2CCW(float degrees)
{
    const float m = std::fmod(degrees, kFullTurn);
    // fmod keeps the sign of its input: 90 gives 270, -90 gives 90.
    return m > 0 ? kFullTurn - m : -m;
}

float MathHelper::Degrees_CCW2CW(float degrees) { return Degrees_CW2CCW(degrees); }

float MathHelper::directionToPlayer(const vx::Point& from)
{
    StageScene* stage = StageScene::current();
    const vx::Point player = stage ? stage->getPlayerPosition() : StageScene::kHeroStart;
    // A player straight below gives -90 counter-clockwise, which becomes 90; with no stage the
    // hero's start position is aimed at.
    return Degrees_CCW2CW(getAngle(player, from) * kRadToDeg);
}
