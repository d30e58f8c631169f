#pragma once
// Vertex colours are premultiplied by their alpha, matching the textures
// (which the PNG decoder premultiplies) and the default blend (one, one
// minus source alpha).
#include <cstdint>

#include "engine/math/Types.hpp"

namespace vx {

inline uint8_t mulByte(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

inline Color4B premultipliedColor(Color3B color, uint8_t opacity)
{
    return {mulByte(color.r, opacity), mulByte(color.g, opacity), mulByte(color.b, opacity), opacity};
}

// Float colour (0..1 channels) to premultiplied bytes, clamped.
inline Color4B premultipliedColor(Color4F c)
{
    auto clamp01 = [](float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); };
    const float a = clamp01(c.a);
    // v is clamped to 0..1, so adding a half and truncating rounds to nearest.
    auto toByte = [](float v) {
        return static_cast<uint8_t>(v * 255.0f + 0.5f); // NOLINT(bugprone-incorrect-roundings)
    };
    return {toByte(clamp01(c.r) * a), toByte(clamp01(c.g) * a), toByte(clamp01(c.b) * a), toByte(a)};
}

} // namespace vx
