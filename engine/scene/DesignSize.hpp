#pragma once
// The design space that scenes and layers fill, in points. The director
// sets it (Director::setDesignResolutionSize) and answers with it
// (getWinSize); it is kept here so that the scene graph needs nothing of
// the director above it.
#include "engine/math/Types.hpp"

namespace vx {

Size designSize();
void setDesignSize(Size size);

} // namespace vx
