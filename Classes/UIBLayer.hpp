#pragma once
// The base of every screen outside the play field itself (menus, HUD, pause,
// result, dialogs): one place for the screen's widget layer, the window size,
// a debug log switch, a scene-replacing shortcut and two hooks.
//
// Ownership: the widget layer is retained from the subclass's init() (where
// it is created and added as a child) until the screen is destroyed.
// Lifetime: screens are autoreleased layers; their parent (a scene, the
// stage, or GameWorld's cache) keeps them.
#include "engine/base/RefPtr.hpp"
#include "engine/math/Types.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/UILayer.hpp"

class UIBLayer : public vx::Layer {
public:
    // Switches layerLog(); on by default.
    static bool m_bIsDebug;

    // Runs each time the screen is shown fresh data; nothing in the base.
    virtual void updateLayer() {}
    // Runs each time the screen is opened; nothing in the base.
    virtual void initLayer() {}

    bool init() override;
    void onEnter() override;

    void layerLog(const char* msg) const;
    // Wraps `layer` in a new scene and fades the running scene over to it.
    void replaceScene(vx::Layer* layer);

    vx::ui::UILayer* getWidgetLayer() const { return m_widgetLayer.get(); }
    vx::Size getWindowSize() const { return m_windowSize; }

protected:
    // Creates the widget layer, loads the layout into it and adds it as a
    // child. False (with the reader's log line) when the file cannot be used;
    // the widget layer then still exists, empty.
    bool loadWidgetLayout(const char* layoutFile);
    // Null when the layout has no widget of that name (or no layout loaded).
    vx::ui::Widget* widgetNamed(const char* name) const;

    vx::RefPtr<vx::ui::UILayer> m_widgetLayer;
    vx::Size m_windowSize;
};
