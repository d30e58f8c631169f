#pragma once
// The base of every screen outside the play field itself (menus, HUD, pause,
// result, dialogs): one place for the screen's widget layer, the window size,
// a debug log switch, a scene-replacing shortcut and two hooks.
//
// Ownership: the widget layer is retained from the subclass's init() (where
// it is created and added as a child) until the screen is destroyed.
// Lifetime: screens are autoreleased layers; their parent (a scene, the
// stage, or GameWorld's cache) keeps them. A screen with keys on is a
// keyboard delegate while it runs.
#include <set>
#include <string>

#include "engine/base/RefPtr.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/math/Types.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/UILayer.hpp"

class UIBLayer : public vx::Layer, public vx::KeyboardDelegate {
public:
    // Switches layerLog(); on by default.
    static bool m_bIsDebug;

    // Runs each time the screen is shown fresh data; nothing in the base.
    virtual void updateLayer() {}
    // Runs each time the screen is opened; nothing in the base.
    virtual void initLayer() {}

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void layerLog(const char* msg) const;
    // Wraps `layer` in a new scene and fades the running scene over to it.
    void replaceScene(vx::Layer* layer);
    // True from a scene change's request to the end of its fade: a second
    // key press (or a second tap in the same frame) then asks for nothing.
    static bool isSceneChanging();

    vx::ui::UILayer* getWidgetLayer() const { return m_widgetLayer.get(); }
    vx::Size getWindowSize() const { return m_windowSize; }

protected:
    ~UIBLayer() override;

    // A screen that answers keys (onKeyDown) turns this on in its init: it
    // then hears the keyboard exactly while it is in the running scene. A
    // modal one (a dialog) hears key downs alone while it runs.
    void setKeysEnabled(bool on, bool modal = false);

    // Creates the widget layer, loads the layout into it and adds it as a
    // child. False (with the reader's log line) when the file cannot be used;
    // the widget layer then still exists, empty.
    bool loadWidgetLayout(const char* layoutFile);
    // Null when the layout has no widget of that name (or no layout loaded).
    vx::ui::Widget* widgetNamed(const char* name) const;
    // A widget the screen's code relies on: when the layout lacks it (or it
    // is of another kind), one warning (once per name) names the layout and
    // the widget, and null comes back, so that the screen still opens
    // without it.
    vx::ui::Widget* requireWidget(const char* name) const;
    template <class T>
    T* requireWidgetAs(const char* name) const
    {
        vx::ui::Widget* widget = widgetNamed(name);
        if (auto* typed = dynamic_cast<T*>(widget))
            return typed;
        reportMissingWidget(name);
        return nullptr;
    }
    // The same for a widget below `parent` (whose own absence was reported).
    template <class T = vx::ui::Widget>
    T* requireChildAs(vx::ui::Widget* parent, const char* name) const
    {
        if (!parent)
            return nullptr;
        if (auto* typed = dynamic_cast<T*>(parent->getChildWidgetByName(name)))
            return typed;
        reportMissingWidget(name);
        return nullptr;
    }
    void reportMissingWidget(const char* name) const;
    const std::string& getLayoutFile() const { return m_layoutFile; }

    // "%d" of value in a label atlas widget (null: nothing).
    static void showNumber(vx::ui::Widget* atlas, int value);
    // Takes touches and is drawn white when on, else refuses them and is
    // drawn `off` (null: nothing).
    static void setButtonUsable(vx::ui::Widget* button, bool on, vx::Color3B off);

    vx::RefPtr<vx::ui::UILayer> m_widgetLayer;
    vx::Size m_windowSize;
    std::string m_layoutFile;

private:
    void listenToKeys(bool on);

    bool m_keysEnabled = false;
    bool m_keysModal = false;
    bool m_keysRegistered = false;
    mutable std::set<std::string> m_reported; // missing widgets already named
};
