#include "UIBLayer.hpp"

#include "GameWorld.hpp"
#include "engine/base/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/ui/LayoutReader.hpp"

bool UIBLayer::m_bIsDebug = true;

bool UIBLayer::init()
{
    if (!vx::Layer::init())
        return false;
    m_windowSize = vx::Director::shared().getVisibleSize();
    return true;
}

void UIBLayer::onEnter() { vx::Layer::onEnter(); }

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

bool UIBLayer::loadWidgetLayout(const char* layoutFile)
{
    if (!m_widgetLayer) {
        m_widgetLayer = vx::ui::UILayer::create();
        if (!m_widgetLayer)
            return false;
        addChild(m_widgetLayer);
    }
    vx::ui::Widget* root = vx::ui::loadLayout(layoutFile);
    if (!root)
        return false;
    m_widgetLayer->addWidget(root);
    return true;
}

vx::ui::Widget* UIBLayer::widgetNamed(const char* name) const
{
    return m_widgetLayer ? m_widgetLayer->getWidgetByName(name) : nullptr;
}
