#pragma once
// Scene (the root of what the director runs), layer (a full-screen node that
// can take touches) and colour layer (a layer filled with one colour, drawn
// with its own blend function).
#include "engine/input/Touch.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Node.hpp"

namespace vx {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

class Layer : public Node, public TouchDelegate {
public:
    static Layer* create();
    bool init() override;

    // A touch-enabled layer receives touches while it is in the running scene.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool swallows);

    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(const Touch&) override { return false; }

private:
    void registerTouch();
    void unregisterTouch();

    bool m_touchEnabled = false;
    int m_touchPriority = 0;
    bool m_swallows = true;
};

class LayerColor : public Layer {
public:
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool init() override;
    bool initWithColor(Color4B color, float width, float height);

    BlendFunc getBlendFunc() const { return m_blend; }
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    bool init(Color4B color) { return initWithColor(color, -1, -1); }
    bool init(Color4B color, float width, float height) { return initWithColor(color, width, height); }

private:
    BlendFunc m_blend = BlendFunc::alphaNonPremultiplied();
};

} // namespace vx
