/*
 * Gives screens their shared plumbing: keyboard registration, layout loading, widget lookup and
 * small widget helpers. Key listening follows two conditions, the screen's wish (m_keysEnabled)
 * and its being in the running scene; onEnter, onExit and setKeysEnabled all pass through
 * listenToKeys, which keeps the dispatcher in step. Lookups work on the layer that
 * loadWidgetLayout fills, so that call comes first.
 */
#include "UIBLayer.hpp"

#include <cstdio>

#include "GameWorld.hpp"
#include "engine/base/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/ui/LabelAtlasWidget.hpp"
#include "engine/ui/LayoutReader.hpp"

bool UIBLayer::m_bIsDebug = true;

bool UIBLayer::init()
{
    if (!vx::Layer::init())
        return false;
    m_windowSize = vx::Director::shared().getVisibleSize();
    return true;
}

UIBLayer::~UIBLayer() { listenToKeys(false); }

void UIBLayer::onEnter()
{
    vx::Layer::onEnter();
    listenToKeys(m_keysEnabled);
}

void UIBLayer::onExit()
{
    // Only the registration ends here; m_keysEnabled stays, so the next onEnter listens again.
    listenToKeys(false);
    vx::Layer::onExit();
}

void UIBLayer::setKeysEnabled(bool on, bool modal)
{
    m_keysEnabled = on;
    m_keysModal = modal;
    // Before the screen runs this only stores the wish, which onEnter then carries out.
    listenToKeys(on && isRunning());
}

void UIBLayer::listenToKeys(bool on)
{
    // m_keysRegistered mirrors the dispatcher, so repeated calls, such as onExit followed by the
    // destructor, add or remove the delegate once.
    if (on == m_keysRegistered)
        return;
    m_keysRegistered = on;
    if (on && m_keysModal)
        vx::KeyboardDispatcher::shared().addModalDelegate(this);
    else if (on)
        vx::KeyboardDispatcher::shared().addDelegate(this);
    else
        vx::KeyboardDispatcher::shared().removeDelegate(this);
}

void UIBLayer::layerLog(const char* msg) const
{
    if (m_bIsDebug && msg)
        VX_LOG_DEBUG("%s", msg);
}

void UIBLayer::replaceScene(vx::Layer* layer)
{
    GameWorld* world = GameWorld::shared();
    world->replaceToScene(world->makeScene(layer));
}

bool UIBLayer::isSceneChanging()
{
    const vx::Director& director = vx::Director::shared();
    return director.isInTransition() || director.getTargetScene() != director.getRunningScene();
}

bool UIBLayer::loadWidgetLayout(const char* layoutFile)
{
    m_layoutFile = layoutFile ? layoutFile : "";
    // A second load reuses the layer and adds its root beside the earlier one.
    if (!m_widgetLayer) {
        m_widgetLayer = vx::ui::UILayer::create();
        if (!m_widgetLayer)
            return false;
        addChild(m_widgetLayer);
    }
    vx::ui::Widget* root = vx::ui::loadLayout(m_layoutFile);
    if (!root)
        return false;
    m_widgetLayer->addWidget(root);
    return true;
}

vx::ui::Widget* UIBLayer::widgetNamed(const char* name) const
{
    return m_widgetLayer ? m_widgetLayer->getWidgetByName(name) : nullptr;
}

vx::ui::Widget* UIBLayer::requireWidget(const char* name) const
{
    vx::ui::Widget* widget = widgetNamed(name);
    if (!widget)
        reportMissingWidget(name);
    return widget;
}

void UIBLayer::reportMissingWidget(const char* name) const
{
    // Screens look their widgets up again on every refresh: one line is enough.
    if (!m_reported.insert(name).second)
        return;
    VX_LOG_WARN("UI layout \"%s\": no widget \"%s\" of the kind the screen needs", m_layoutFile.c_str(), name);
}

void UIBLayer::showNumber(vx::ui::Widget* atlas, int value)
{
    // The cast gives null both for a null widget and for one of another kind.
    auto* label = dynamic_cast<vx::ui::LabelAtlasWidget*>(atlas);
    if (!label)
        return;
    // The longest int text, "-2147483648", needs 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    label->setStringValue(text);
}

void UIBLayer::setButtonUsable(vx::ui::Widget* button, bool on, vx::Color3B off)
{
    if (!button)
        return;
    button->setTouchEnabled(on);
    button->setColor(on ? vx::Color3B::white() : off);
}
