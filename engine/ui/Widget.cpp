/*
 * Keeps a widget's rectangle, pictures and touch state in step. Changes of size, anchor or follow
 * switch end in fitPicture, and changes of colour or opacity in tintPicture; both are reached
 * through forEachPicture, which lists nothing until a subclass overrides it. Highlight and bright
 * changes set a flag and call onHighlightChanged, leaving the new look to the subclass. A touch
 * runs from touchBegan through touchMoved to touchEnded or touchCancelled, and the last two both
 * clear the highlight.
 */
#include "engine/ui/Widget.hpp"

namespace vx::ui {

Widget* Widget::create() { return createAutoreleased<Widget>(); }

bool Widget::init()
{
    Node::setAnchorPoint({0.5f, 0.5f});
    return true;
}

// ---- size ---------------------------------------------------------------------

void Widget::setSize(Size size)
{
    // Cleared before applySize, because fitPicture reads the switch to decide whether to stretch.
    m_sizeFollowsContent = false;
    applySize(size);
}

void Widget::setSizeFollowsContent(bool on)
{
    m_sizeFollowsContent = on;
    // Switching off keeps the current size, but the pictures are fitted again and may now be
    // stretched to it.
    refreshSize();
}

void Widget::applySize(Size size)
{
    // Set before the pictures are fitted, since getLocalRect works from m_size.
    m_size = size;
    // A panel's children hang from its corner, which is what the node's own
    // content size gives; other widgets keep it at zero so that children hang
    // from the anchor point.
    Node::setContentSize(placesChildrenFromCorner() ? size : Size{});
    forEachPicture([this](Node* picture) { fitPicture(picture); });
}

void Widget::refreshSize()
{
    if (m_sizeFollowsContent)
        applySize(contentNaturalSize());
    else
        applySize(m_size);
}

void Widget::setAnchorPoint(Point anchor)
{
    Node::setAnchorPoint(anchor);
    // Moving the anchor shifts the local rectangle of a non-panel widget, so its pictures must be
    // centred again.
    forEachPicture([this](Node* picture) { fitPicture(picture); });
}

Rect Widget::getLocalRect() const
{
    if (placesChildrenFromCorner())
        return {0, 0, m_size.width, m_size.height};
    // The anchor is the origin here: a 100 x 40 widget anchored at (0.5, 0.5) spans -50 to 50
    // across and -20 to 20 up.
    return {-m_anchorPoint.x * m_size.width, -m_anchorPoint.y * m_size.height, m_size.width, m_size.height};
}

Rect Widget::getBoundingBox() const { return nodeToParentTransform().applyToRect(getLocalRect()); }

Point Widget::getWorldCentre() const
{
    const Rect r = getLocalRect();
    return convertToWorldSpace({r.getMidX(), r.getMidY()});
}

bool Widget::hitTest(Point world) const { return getLocalRect().containsPoint(convertToNodeSpace(world)); }

// ---- pictures -----------------------------------------------------------------

void Widget::fitPicture(Node* picture) const
{
    if (!picture)
        return;
    const Rect r = getLocalRect();
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setPosition({r.getMidX(), r.getMidY()});
    const Size natural = picture->getContentSize();
    // A widget without a size shows its picture as it is.
    const bool sized = m_size.width > 0 && m_size.height > 0;
    // The natural size must be above zero because it is the divisor below. A 100 x 100 picture on
    // a 200 x 50 widget gets scales 2 and 0.5; without stretching both go back to 1.
    const bool stretch = !m_sizeFollowsContent && sized && natural.width > 0 && natural.height > 0;
    picture->setScaleX(stretch ? m_size.width / natural.width : 1.0f);
    picture->setScaleY(stretch ? m_size.height / natural.height : 1.0f);
}

void Widget::tintPicture(Node* picture) const
{
    if (!picture)
        return;
    picture->setColor(m_realColor);
    picture->setOpacity(m_realOpacity);
}

// The new picture is tinted but not fitted here, so call refreshSize afterwards. The old one may
// be freed by its removal.
void Widget::replacePicture(Node* old, Node* picture)
{
    // Otherwise the picture would be removed with cleanup, and perhaps destroyed, before being
    // added again.
    if (old == picture)
        return;
    if (old)
        Node::removeChild(old, true);
    if (!picture)
        return;
    tintPicture(picture);
    Node::addChild(picture, kPictureZOrder);
}

void Widget::setColor(Color3B color)
{
    Node::setColor(color);
    forEachPicture([this](Node* picture) { tintPicture(picture); });
}

void Widget::setOpacity(uint8_t opacity)
{
    Node::setOpacity(opacity);
    forEachPicture([this](Node* picture) { tintPicture(picture); });
}

void Widget::setBright(bool bright)
{
    if (m_bright == bright)
        return;
    m_bright = bright;
    // Shares the highlight hook, so an override has to weigh both flags.
    onHighlightChanged();
}

// ---- renderer children --------------------------------------------------------

void Widget::addRenderer(Node* renderer, int zOrder)
{
    if (renderer)
        Node::addChild(renderer, zOrder);
}

void Widget::removeRenderer(Node* renderer, bool cleanup)
{
    if (renderer)
        Node::removeChild(renderer, cleanup);
}

// ---- touch --------------------------------------------------------------------

void Widget::setHighlighted(bool on)
{
    if (m_highlighted == on)
        return;
    m_highlighted = on;
    onHighlightChanged();
}

bool Widget::canRelease(const Touch& touch) const
{
    // Checked afresh at the end of the touch, as the widget may have been disabled, hidden or
    // taken off the scene since the press.
    return m_touchEnabled && isRunning() && isVisibleInTree(this) && hitTest(touch.location);
}

void Widget::touchBegan(const Touch& /*touch*/)
{
    // The handler may drop the last outside reference to this widget.
    const RefPtr<Widget> keepAlive(this);
    setHighlighted(true);
    if (m_onPress)
        m_onPress(this);
}

// Sliding off drops the highlight and sliding back restores it; the hook runs only when the state
// changes.
void Widget::touchMoved(const Touch& touch) { setHighlighted(hitTest(touch.location)); }

void Widget::touchEnded(const Touch& touch)
{
    const RefPtr<Widget> keepAlive(this);
    // Cleared first, so the release handler sees the widget no longer highlighted.
    setHighlighted(false);
    if (m_onRelease && canRelease(touch))
        m_onRelease(this);
}

void Widget::touchCancelled(const Touch& /*touch*/) { setHighlighted(false); }

// ---- lookup -------------------------------------------------------------------

Widget* Widget::getChildWidgetByName(const std::string& name) const
{
    // Starts at the children, so the widget never finds itself.
    for (const auto& child : getChildren())
        if (Widget* found = seekWidgetByName(child, name))
            return found;
    return nullptr;
}

Widget* Widget::getChildWidgetByTag(int tag) const
{
    for (const auto& child : getChildren())
        if (Widget* found = seekWidgetByTag(child, tag))
            return found;
    return nullptr;
}

namespace {
template <class Match>
Widget* seekWidget(Node* root, const Match& match)
{
    if (!root)
        return nullptr;
    auto* widget = dynamic_cast<Widget*>(root);
    if (widget && match(*widget))
        return widget;
    // Plain nodes never match but are still searched through. A deep match under an earlier child
    // wins over a later direct child.
    for (const auto& child : root->getChildren())
        if (Widget* found = seekWidget(child.get(), match))
            return found;
    return nullptr;
}
} // namespace

Widget* seekWidgetByName(Node* root, const std::string& name)
{
    return seekWidget(root, [&](const Widget& w) { return w.getName() == name; });
}

Widget* seekWidgetByTag(Node* root, int tag)
{
    return seekWidget(root, [&](const Widget& w) { return w.getTag() == tag; });
}

bool isVisibleInTree(const Node* node)
{
    // A null node, or a detached one whose ancestors are all visible, counts as visible.
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    return true;
}

} // namespace vx::ui
