#include "engine/ui/UILayer.hpp"

#include <string_view>

#include "engine/director/Director.hpp"

namespace vx::ui {

namespace {
// Visits the visible nodes below `node` topmost first (the reverse of drawing
// order: children at z >= 0 from last to first, the node, then the children
// below z 0); stops at the first node for which `fn` returns true.
template <class Fn>
bool visitTopmostFirst(Node* node, const Fn& fn)
{
    if (!node->isVisible())
        return false;
    const auto& children = node->getChildren();
    size_t i = children.size();
    for (; i > 0 && children[i - 1]->getZOrder() >= 0; --i)
        if (visitTopmostFirst(children[i - 1].get(), fn))
            return true;
    if (fn(node))
        return true;
    for (; i > 0; --i)
        if (visitTopmostFirst(children[i - 1].get(), fn))
            return true;
    return false;
}

UILayer* owningLayer(const Node* node)
{
    for (Node* n = node->getParent(); n; n = n->getParent())
        if (auto* layer = dynamic_cast<UILayer*>(n))
            return layer;
    return nullptr;
}

Node* treeRoot(Node* node)
{
    while (node->getParent())
        node = node->getParent();
    return node;
}

bool takesTouches(const Widget& widget, Point world) { return widget.isTouchEnabled() && widget.hitTest(world); }
} // namespace

UILayer* UILayer::create() { return createAutoreleased<UILayer>(); }

bool UILayer::init()
{
    if (!Layer::init())
        return false;
    m_root = Panel::create();
    if (!m_root)
        return false;
    m_root->setSize(Director::shared().getWinSize());
    addChild(m_root);
    setTouchPriority(kDefaultTouchPriority);
    setTouchEnabled(true);
    return true;
}

void UILayer::addWidget(Widget* widget)
{
    if (widget)
        m_root->addChild(widget);
}

void UILayer::removeWidget(Widget* widget)
{
    if (widget)
        m_root->removeChild(widget, true);
}

void UILayer::clear() { m_root->removeAllChildrenWithCleanup(true); }

Widget* UILayer::getWidgetByName(const std::string& name) const { return m_root->getChildWidgetByName(name); }

Widget* UILayer::getWidgetByTag(int tag) const { return m_root->getChildWidgetByTag(tag); }

Widget* UILayer::widgetAt(Point world) const
{
    Widget* found = nullptr;
    visitTopmostFirst(m_root.get(), [&](Node* node) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (!widget || !takesTouches(*widget, world))
            return false;
        found = widget;
        return true;
    });
    return found;
}

bool UILayer::onTouchBegan(const Touch& touch)
{
    if (m_touched || !isVisibleInTree(this))
        return false;
    // The topmost widget among every UILayer of this priority in the tree:
    // only its own layer claims the touch.
    Widget* hit = nullptr;
    visitTopmostFirst(treeRoot(this), [&](Node* node) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (!widget || !takesTouches(*widget, touch.location))
            return false;
        const UILayer* layer = owningLayer(widget);
        if (!layer || !layer->isRunning() || !layer->isTouchEnabled() ||
            layer->getTouchPriority() != getTouchPriority())
            return false;
        hit = layer == this ? widget : nullptr;
        return true;
    });
    if (!hit)
        return false;
    // A press handler may remove this layer too.
    const RefPtr<UILayer> keepAlive(this);
    m_touched = hit;
    m_touchId = touch.id;
    hit->touchBegan(touch);
    return true;
}

void UILayer::onTouchMoved(const Touch& touch)
{
    if (m_touched && touch.id == m_touchId)
        m_touched->touchMoved(touch);
}

void UILayer::onTouchEnded(const Touch& touch)
{
    if (!m_touched || touch.id != m_touchId)
        return;
    // A release handler may remove this layer (a dialog closing itself).
    const RefPtr<UILayer> keepAlive(this);
    const RefPtr<Widget> widget = std::move(m_touched);
    m_touched = nullptr;
    widget->touchEnded(touch);
}

void UILayer::onTouchCancelled(const Touch& touch)
{
    if (!m_touched || touch.id != m_touchId)
        return;
    const RefPtr<UILayer> keepAlive(this);
    const RefPtr<Widget> widget = std::move(m_touched);
    m_touched = nullptr;
    widget->touchCancelled(touch);
}

void UILayer::onExit()
{
    // The dispatcher forgets our claim when we leave; let the widget go too.
    if (m_touched) {
        const RefPtr<Widget> widget = std::move(m_touched);
        m_touched = nullptr;
        widget->touchCancelled(Touch{m_touchId, {}, {}, {}});
    }
    Layer::onExit();
}

namespace {

// "a/b/c": c's name is the last part; a and b are names of its ancestors, outermost first.
bool matchesPath(const Widget& widget, std::string_view path)
{
    size_t cut = path.rfind('/');
    if (widget.getName() != path.substr(cut == std::string_view::npos ? 0 : cut + 1))
        return false;
    const Node* ancestor = widget.getParent();
    while (cut != std::string_view::npos) {
        path = path.substr(0, cut);
        cut = path.rfind('/');
        const std::string_view part = path.substr(cut == std::string_view::npos ? 0 : cut + 1);
        while (ancestor && ancestor->getName() != part)
            ancestor = ancestor->getParent();
        if (!ancestor)
            return false;
        ancestor = ancestor->getParent();
    }
    return true;
}

} // namespace

bool findVisibleWidgetCentre(Node* root, const std::string& name, Point& worldCentre)
{
    if (!root || !isVisibleInTree(root))
        return false;
    const Widget* found = nullptr;
    visitTopmostFirst(root, [&](Node* node) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (!widget || !matchesPath(*widget, name) || !owningLayer(widget))
            return false;
        found = widget;
        return true;
    });
    if (!found)
        return false;
    worldCentre = found->getWorldCentre();
    return true;
}

} // namespace vx::ui
