#pragma once
// The layer that holds a screen's widgets and gives them touches.
//
// Ownership: the layer owns a full-screen root panel (touches off, no
// background) and, through it, every widget added. It keeps the widget that
// claimed the current touch until that touch ends.
//
// Touch: the layer registers at its own priority (kDefaultTouchPriority
// unless set) and swallows what it claims. A touch is claimed when it lands
// on a visible, touch-enabled widget (every ancestor visible too); the
// topmost such widget, in drawing order, gets it. UILayers that share a
// priority in one scene act as one: the topmost widget of all of them wins,
// so a dialog added over a screen takes the touch whichever registered
// first. Moved and ended go to the claiming widget. One touch at a time.
#include <string>

#include "engine/scene/Scene.hpp"
#include "engine/ui/Panel.hpp"

namespace vx::ui {

class UILayer : public Layer {
public:
    // Ahead of plain layers at priority 0 (such as a steering layer), so a
    // button over the play field gets its touch first.
    static constexpr int kDefaultTouchPriority = -10;

    static UILayer* create();
    bool init() override;

    void addWidget(Widget* widget);
    void removeWidget(Widget* widget);
    void clear();
    Panel* getRootWidget() const { return m_root.get(); }

    // Recursive lookups below the root; null when missing.
    Widget* getWidgetByName(const std::string& name) const;
    Widget* getWidgetByTag(int tag) const;

    // The topmost visible, touch-enabled widget of this layer under the world
    // point; null when there is none.
    Widget* widgetAt(Point world) const;

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    void onExit() override;

private:
    RefPtr<Panel> m_root;
    RefPtr<Widget> m_touched;
    int m_touchId = 0;
};

// Walks `root` (such as the running scene) for UILayers and finds, topmost
// first, a widget of that name that is visible with all its ancestors; gives
// its rectangle's centre in world space. False when there is none. A name
// "a/b" is the widget "b" inside a widget "a" (at any depth), for names that
// several panels share.
bool findVisibleWidgetCentre(Node* root, const std::string& name, Point& worldCentre);

} // namespace vx::ui
