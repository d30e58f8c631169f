#pragma once
// What fires bullets and carries its lasers: a laser bullet attaches to its
// shooter's bullet layer and moves with it. A mix-in interface: it owns
// nothing and is not reference-counted.
namespace vx {
class Node;
}

class BulletShooter {
public:
    virtual ~BulletShooter() = default;

    // Where laser bullets attach (null: nowhere).
    virtual vx::Node* getBulletLayer() = 0;
};
