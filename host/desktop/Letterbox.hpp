#pragma once
// The geometry of the desktop window: the largest rectangle of the design
// aspect that fits the drawable, centred (the rest is black bars), and the
// mapping of window pixels into design space through it.
#include "engine/math/Types.hpp"
#include "engine/render/GLRenderer.hpp"

namespace vxhost {

// GL viewport (origin bottom-left) of `design`'s aspect, centred in a
// drawable of width x height pixels. Empty for an empty drawable.
vx::Viewport letterbox(int width, int height, vx::Size design);

// A point in drawable pixels (origin top-left, y down) of a drawable
// `height` pixels high, to design space (origin bottom-left, y up).
vx::Point drawableToDesign(vx::Point pixel, int height, const vx::Viewport& viewport, vx::Size design);

bool viewportContains(const vx::Viewport& viewport, vx::Point pixel, int height);

} // namespace vxhost
