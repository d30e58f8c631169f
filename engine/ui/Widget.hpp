#pragma once
// The base of every UI widget: a node with a size, a touch switch, press and
// release handlers, and pictures ("renderers") drawn beneath its child widgets.
//
// Geometry: a widget's size is its touch rectangle and the area its pictures
// fill. Children of a plain widget (button, image, label atlas, widget) are
// placed relative to the parent's anchor point, so (0, -35) in a button is
// 35 below its centre when the anchor is (0.5, 0.5); children of a panel are
// placed relative to the panel's bottom-left corner, like any node. To get
// that, a non-panel widget keeps the node's own content size at zero and its
// size in the widget; use getSize()/getContentSize() on the widget type.
//
// Ownership: a widget retains its children (widgets and renderer nodes) like
// any node. Handlers are plain callables; a target given with a member
// pointer is NOT retained and must outlive the widget's handlers.
//
// Touch: widgets do not register with the touch dispatcher themselves; the
// UILayer that holds them finds the widget under a touch and drives it.
#include <functional>
#include <string>

#include "engine/base/Selector.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Node.hpp"

namespace vx::ui {

// Where a picture name is looked up.
enum class PictureType {
    Frame, // a name in the sprite-frame cache
    File,  // a picture file found through the file utilities
};

class Widget : public Node {
public:
    using TouchHandler = std::function<void(Widget* sender)>;

    static Widget* create();
    bool init() override;

    // ---- size and hit test ----
    Size getSize() const { return m_size; }
    // An explicit size: pictures are stretched to it from then on.
    virtual void setSize(Size size);
    // Back to taking the size of the picture (or text), where there is one.
    void setSizeFollowsContent(bool on);
    bool isSizeFollowingContent() const { return m_sizeFollowsContent; }
    void setContentSize(Size size) override { setSize(size); }
    // Hides the node's: a widget reports its size here.
    Size getContentSize() const { return m_size; }
    Rect getBoundingBox() const;
    void setAnchorPoint(Point anchor) override;

    // The widget's rectangle in its own node space.
    Rect getLocalRect() const;
    Point getWorldCentre() const;
    // True when the world point lies on the widget's rectangle.
    bool hitTest(Point world) const;

    // ---- touch ----
    void setTouchEnabled(bool on) { m_touchEnabled = on; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    // True while a touch that began on the widget is held over it.
    bool isHighlighted() const { return m_highlighted; }

    // Called when a touch goes down on the widget.
    void setPressHandler(TouchHandler handler) { m_onPress = std::move(handler); }
    // Called when a touch that began on the widget ends over it.
    void setReleaseHandler(TouchHandler handler) { m_onRelease = std::move(handler); }
    // Target and member function taking the sender (the target is not retained).
    void setPressHandler(Ref* target, ObjectSelector selector) { setPressHandler(bindSelector(target, selector)); }
    void setReleaseHandler(Ref* target, ObjectSelector selector) { setReleaseHandler(bindSelector(target, selector)); }
    template <class T, class Sender>
    void setPressHandler(T* target, void (T::*method)(Sender*))
    {
        setPressHandler(bind(target, method));
    }
    template <class T, class Sender>
    void setReleaseHandler(T* target, void (T::*method)(Sender*))
    {
        setReleaseHandler(bind(target, method));
    }

    // Driven by UILayer for the touch the widget claimed.
    void touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled(const Touch& touch);

    // ---- look ----
    // Bright off shows the widget's disabled look (buttons); touches are
    // governed by the touch switch alone.
    virtual void setBright(bool bright);
    bool isBright() const { return m_bright; }
    // Colour and opacity tint the widget's own pictures, not its child widgets.
    void setColor(Color3B color) override;
    void setOpacity(uint8_t opacity) override;

    // ---- renderer children: plain nodes drawn with the widget ----
    void addRenderer(Node* renderer, int zOrder = 0);
    void removeRenderer(Node* renderer, bool cleanup = true);

    // ---- lookup among descendant widgets ----
    Widget* getChildWidgetByName(const std::string& name) const;
    Widget* getChildWidgetByTag(int tag) const;

    // Panels place children from their corner instead of their anchor.
    virtual bool placesChildrenFromCorner() const { return false; }

protected:
    // Pictures sit below every child so that child widgets draw over them.
    static constexpr int kPictureZOrder = -1000000;

    // Hooks for subclasses that show pictures.
    virtual void onHighlightChanged() {}
    // The size the content asks for when the size follows it.
    virtual Size contentNaturalSize() const { return m_size; }
    // Sets the size without touching the follow switch, and re-fits pictures.
    void applySize(Size size);
    // Re-applies the natural size when following; call after a picture change.
    void refreshSize();
    // Puts a picture on the widget's rectangle: centred, and stretched to the
    // size unless the size follows the picture.
    void fitPicture(Node* picture) const;
    void tintPicture(Node* picture) const;
    // Replaces the child picture `old` by `picture` (either may be null);
    // the caller keeps its own handle to the new one.
    void replacePicture(Node* old, Node* picture);
    // The pictures this widget owns, for re-tinting and re-fitting.
    virtual void forEachPicture(const std::function<void(Node*)>& /*fn*/) const {}

    // When true the widget takes the size of its picture (or text).
    bool m_sizeFollowsContent = false;

private:
    template <class T, class Sender>
    static TouchHandler bind(T* target, void (T::*method)(Sender*))
    {
        if (!target || !method)
            return {};
        return [target, method](Widget* sender) { (target->*method)(sender); };
    }
    static TouchHandler bindSelector(Ref* target, ObjectSelector selector)
    {
        if (!target || !selector)
            return {};
        return [target, selector](Widget* sender) { invoke(target, selector, sender); };
    }
    void setHighlighted(bool on);
    bool canRelease(const Touch& touch) const;

    Size m_size;
    bool m_touchEnabled = false;
    bool m_highlighted = false;
    bool m_bright = true;
    TouchHandler m_onPress;
    TouchHandler m_onRelease;
};

// Depth-first search below `root` (root included) for a widget of that name
// or tag; null when there is none.
Widget* seekWidgetByName(Node* root, const std::string& name);
Widget* seekWidgetByTag(Node* root, int tag);

// True when the node and every ancestor are visible.
bool isVisibleInTree(const Node* node);

} // namespace vx::ui
