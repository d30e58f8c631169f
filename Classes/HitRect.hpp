#pragma once
// An enemy's hit rectangle as the player's shots test it: the inverse of the
// rectangle node's world transform and its size, copied out of the node so
// that a test reads 32 dense bytes. A world point is taken into the
// rectangle's space by the same arithmetic as vx::Node::convertToNodeSpace,
// so the answer is the node's own, to the last bit.
#include <optional>

#include "engine/math/Types.hpp"
#include "engine/scene/Node.hpp"

struct HitRect {
    vx::AffineTransform toLocal;
    vx::Size size;

    // Of the node as it stands now; none when the node is squashed flat (a
    // scale of 0): it covers no area, so it hurts nowhere.
    static std::optional<HitRect> of(const vx::Node& node)
    {
        const vx::AffineTransform w = node.nodeToWorldTransform();
        if (w.a * w.d - w.b * w.c == 0) // the test AffineTransform::inverse gives up on
            return std::nullopt;
        return HitRect{node.worldToNodeTransform(), node.getContentSize()};
    }

    // Strictly inside.
    bool contains(const vx::Point& world) const
    {
        const vx::Point p = toLocal.apply(world);
        return p.x > 0 && p.x < size.width && p.y > 0 && p.y < size.height;
    }
};
