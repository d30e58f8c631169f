#include "ObjectLayer.hpp"

#include "Airframe.hpp"

ObjectLayer* ObjectLayer::create() { return vx::createAutoreleased<ObjectLayer>(); }

// The list is marked before and after each change: the children's enter
// and exit run in between and may ask for it.
void ObjectLayer::addChild(vx::Node* child, int zOrder, int tag)
{
    childrenChanged();
    vx::Layer::addChild(child, zOrder, tag);
    childrenChanged();
}

void ObjectLayer::removeChild(vx::Node* child, bool cleanup)
{
    childrenChanged();
    vx::Layer::removeChild(child, cleanup);
    childrenChanged();
}

void ObjectLayer::removeAllChildrenWithCleanup(bool cleanup)
{
    childrenChanged();
    vx::Layer::removeAllChildrenWithCleanup(cleanup);
    childrenChanged();
}

void ObjectLayer::reorderChild(vx::Node* child, int zOrder)
{
    childrenChanged();
    vx::Layer::reorderChild(child, zOrder);
    childrenChanged();
}

const std::vector<Airframe*>& ObjectLayer::getEnemies() const
{
    if (!m_stale)
        return m_enemies;
    m_stale = false;
    m_enemies.clear();
    for (const auto& child : getChildren())
        if (auto* enemy = dynamic_cast<Airframe*>(child.get()))
            m_enemies.push_back(enemy);
    return m_enemies;
}

void ObjectLayer::refreshGrid()
{
    // This layer's chain may have changed since the enemies were last
    // watched (a new parent), theirs only with the list.
    watchTransform();
    m_grid.refresh(getEnemies(), m_version, nodeToWorldTransform());
}

Airframe* ObjectLayer::walkHurtAt(Bullet* bullet, const vx::Point& world)
{
    for (Airframe* enemy : getEnemies())
        if (enemy->isHurt(bullet, world))
            return enemy;
    return nullptr;
}
