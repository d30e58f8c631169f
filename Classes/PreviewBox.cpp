#include "PreviewBox.hpp"

#include "Bullet.hpp"
#include "BulletPool.hpp"
#include "engine/actions/Action.hpp"
#include "engine/base/Random.hpp"
#include "engine/ui/Widget.hpp"

PreviewBox::~PreviewBox() { release(); }

void PreviewBox::attachTo(vx::ui::Widget* area)
{
    m_layer = vx::Layer::create();
    if (!area || !m_layer)
        return;
    const vx::Size box = area->getSize();
    m_layer->setPosition(box.width / 2 - m_centre, box.height / 2 - m_centre);
    area->addRenderer(m_layer);
}

void PreviewBox::lendBulletLayer() { Bullet::setShowLayer(m_layer); }

void PreviewBox::release()
{
    if (m_layer && Bullet::getShowLayer() == m_layer.get())
        Bullet::setShowLayer(nullptr);
}

void PreviewBox::empty()
{
    BulletPool::shared()->clear();
    if (m_layer)
        m_layer->removeAllChildrenWithCleanup(true);
}

void PreviewBox::add(vx::Node* node, int zOrder)
{
    if (m_layer && node)
        m_layer->addChild(node, zOrder);
}

void PreviewBox::wander(vx::Node* node) const
{
    if (!node)
        return;
    // The preview's own draw, from the clock like every wander of the game.
    vx::seedRandomFromClock();
    const float x = m_centre - m_half + static_cast<float>(vx::random01()) * 2 * m_half;
    const float y = m_centre - m_half + static_cast<float>(vx::random01()) * 2 * m_half;
    const vx::Point target{x, y};
    const float seconds = node->getPosition().distance(target) / m_speed;
    node->runAction(vx::Sequence::create(
        {vx::MoveTo::create(seconds, target), vx::CallFuncN::create([this](vx::Node* n) { wander(n); })}));
}
