/*
 * Places a layer in the middle of a widget, moves nodes about in it at random and removes bullets
 * that leave it. attachTo() sets the position and the bounds, and until it has run update() does
 * nothing. wander() keeps itself going by starting again at the end of each move.
 */
#include "PreviewBox.hpp"

#include "Bullet.hpp"
#include "BulletPool.hpp"
#include "engine/base/Random.hpp"
#include "engine/scene/Action.hpp"
#include "engine/ui/Widget.hpp"

PreviewBox* PreviewBox::create(float centre, float half, float speed)
{
    return vx::createAutoreleased<PreviewBox>(centre, half, speed);
}

bool PreviewBox::init(float centre, float half, float speed)
{
    if (!vx::Layer::init())
        return false;
    m_centre = centre;
    m_half = half;
    // wander() divides by the speed, so zero or less becomes 1.
    m_speed = speed > 0 ? speed : 1;
    scheduleUpdate();
    return true;
}

PreviewBox::~PreviewBox() { giveBackBulletLayer(); }

void PreviewBox::attachTo(vx::ui::Widget* area)
{
    if (!area)
        return;
    const vx::Size box = area->getSize();
    // Puts the point (centre, centre) in the middle of the area: a 200 by 100 area with centre 30
    // gives origin (70, 20), and bounds that start at (-70, -20).
    const vx::Point origin{box.width / 2 - m_centre, box.height / 2 - m_centre};
    setPosition(origin);
    m_bounds = {-origin.x, -origin.y, box.width, box.height};
    m_bounded = true;
    area->addRenderer(this);
}

void PreviewBox::lendBulletLayer() { Bullet::setShowLayer(this); }

void PreviewBox::giveBackBulletLayer()
{
    // Another box may have lent itself since, and its loan must stand.
    if (Bullet::getShowLayer() == this)
        Bullet::setShowLayer(nullptr);
}

void PreviewBox::empty()
{
    BulletPool::shared()->clear();
    removeAllChildrenWithCleanup(true);
}

void PreviewBox::add(vx::Node* node, int zOrder)
{
    if (node)
        addChild(node, zOrder);
}

void PreviewBox::wander(vx::Node* node)
{
    if (!node)
        return;
    // The preview's own draw, from the clock like every wander of the game.
    vx::seedRandomFromClock();
    const float x = m_centre - m_half + static_cast<float>(vx::random01()) * 2 * m_half;
    const float y = m_centre - m_half + static_cast<float>(vx::random01()) * 2 * m_half;
    const vx::Point target{x, y};
    const float seconds = node->getPosition().distance(target) / m_speed;
    // The callback holds a bare `this`, so the node's wander must not outlast the box.
    node->runAction(vx::Sequence::create(
        {vx::MoveTo::create(seconds, target), vx::CallFuncN::create([this](vx::Node* n) { wander(n); })}));
}

void PreviewBox::update(float)
{
    if (!m_bounded)
        return;
    m_gone.clear();
    forEachChild([&](vx::Node* child) {
        auto* bullet = dynamic_cast<Bullet*>(child);
        if (bullet && !m_bounds.containsPoint(bullet->getPosition()))
            m_gone.push_back(bullet);
    });
    // Dying takes a bullet out of this layer: not while walking it.
    for (Bullet* bullet : m_gone)
        bullet->die();
}
