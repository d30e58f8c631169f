/*
 * Sets up scenes and layers that fill a shared design size, and draws colour layers as one
 * untextured quad. The design size is read when a node is initialised, so a later setDesignSize
 * leaves existing nodes as they are. A layer's touch settings are plain fields that reach the
 * touch dispatcher only while the layer runs, and entering the scene registers whatever they then
 * hold.
 */
#include "engine/scene/Scene.hpp"

#include "engine/scene/DesignSize.hpp"

namespace vx {

namespace {
// Empty until the game gives its own. Constant-initialised: read every
// frame, with no guard.
Size g_designSize;

void fillScreen(Node& node)
{
    // The position places the corner while scale and rotation still pivot on the centre: at width
    // 480, position 0 and scale 2, the left edge lands at 240 - 2 * 240 = -240.
    node.ignoreAnchorPointForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
    node.setContentSize(designSize());
}
} // namespace

Size designSize() { return g_designSize; }

void setDesignSize(Size size) { g_designSize = size; }

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init()
{
    fillScreen(*this);
    return true;
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init()
{
    fillScreen(*this);
    return true;
}

void Layer::setTouchEnabled(bool on)
{
    if (m_touchEnabled == on)
        return;
    m_touchEnabled = on;
    // Outside the running scene the flag is enough, as onEnter() reads it.
    if (!m_running)
        return;
    if (on)
        registerTouch();
    else
        unregisterTouch();
}

void Layer::setTouchPriority(int priority)
{
    if (m_touchPriority == priority)
        return;
    m_touchPriority = priority;
    // The dispatcher is given the priority at registration, so a new one takes effect by
    // registering again.
    if (m_touchEnabled && m_running) {
        unregisterTouch();
        registerTouch();
    }
}

void Layer::setSwallowsTouches(bool swallows)
{
    m_swallows = swallows;
    if (m_touchEnabled && m_running) {
        unregisterTouch();
        registerTouch();
    }
}

void Layer::registerTouch() { TouchDispatcher::shared().addTargetedDelegate(this, m_touchPriority, m_swallows); }

void Layer::unregisterTouch() { TouchDispatcher::shared().removeDelegate(this); }

void Layer::onEnter()
{
    if (m_touchEnabled)
        registerTouch();
    Node::onEnter();
}

void Layer::onExit()
{
    if (m_touchEnabled)
        unregisterTouch();
    Node::onExit();
}

LayerColor* LayerColor::create(Color4B color) { return createAutoreleased<LayerColor>(color); }

LayerColor* LayerColor::create(Color4B color, float width, float height)
{
    return createAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init() { return initWithColor({0, 0, 0, 0}, -1, -1); }

bool LayerColor::initWithColor(Color4B color, float width, float height)
{
    Layer::init();
    m_realColor = m_displayedColor = {color.r, color.g, color.b};
    m_realOpacity = m_displayedOpacity = color.a;
    // A negative width or height keeps the full design size for both; zero is accepted as a size.
    if (width >= 0 && height >= 0)
        setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& t)
{
    const Color4B c{m_displayedColor, m_displayedOpacity};
    const float w = m_contentSize.width, h = m_contentSize.height;
    // Corners are transformed here, so the quad goes out in world space.
    auto corner = [&](float x, float y) {
        const Point p = t.apply({x, y});
        return Vertex{p.x, p.y, 0, 0, c};
    };
    const Quad q{corner(0, 0), corner(w, 0), corner(0, h), corner(w, h)};
    renderer.drawQuads(nullptr, m_blend, &q, 1);
}

} // namespace vx
