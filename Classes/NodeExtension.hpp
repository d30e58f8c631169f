#pragma once
// Facing and direction of motion of a flying node, in clockwise degrees on
// screen (0 right, 90 down, -90 up). A mix-in interface: it owns nothing and
// is not reference-counted; the node that implements it stores the values.
class NodeExtension {
public:
    virtual ~NodeExtension() = default;

    virtual void setFaceRotate(float rotate) = 0;
    virtual float getFaceRotate() = 0;
    virtual void setSpeedDirection(float direction) = 0;
    virtual float getSpeedDirection() = 0;
};
