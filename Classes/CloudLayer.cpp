#include "CloudLayer.hpp"

#include "RemoveSelfAndClean.hpp"
#include "engine/actions/Action.hpp"
#include "engine/base/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/sprites/Sprite.hpp"
#include "engine/textures/TextureCache.hpp"

namespace {
// The clouds cross the 800-point screen in 0.8 s.
constexpr float kPointsPerSecond = 1000;
} // namespace

CloudLayer* CloudLayer::create() { return vx::createAutoreleased<CloudLayer>(); }

bool CloudLayer::init()
{
    if (!vx::Layer::init())
        return false;
    scheduleUpdate();
    m_size = vx::Director::shared().getWinSize();
    vx::Texture2D* texture = vx::TextureCache::shared().addImage(kCloudPicture);
    if (!texture)
        return true; // no picture, no clouds: the stage plays on
    const vx::Size s = texture->getContentSize();
    m_frame = vx::SpriteFrame::create(texture, {0, 0, s.width, s.height});
    m_batch = vx::SpriteBatchNode::createWithTexture(texture, kBatchCapacity);
    if (m_batch) {
        m_batch->setBlendFunc(vx::BlendFunc::add());
        addChild(m_batch);
    }
    return true;
}

void CloudLayer::update(float dt)
{
    m_elapsed += dt;
    m_timer -= dt;
    if (m_timer > 0)
        return;
    spawnCloud();
    m_timer = kSpawnInterval;
}

void CloudLayer::spawnCloud()
{
    if (!m_batch || !m_frame)
        return;
    vx::Sprite* cloud = vx::Sprite::createWithSpriteFrame(m_frame);
    if (!cloud)
        return;
    const float x = static_cast<float>(vx::random01()) * m_size.width;
    cloud->setAnchorPoint({0.5f, 0});
    cloud->setPosition(x, m_size.height);
    cloud->setOpacity(kOpacity);
    cloud->setColor(kColor);
    m_batch->addChild(cloud);
    cloud->runAction(vx::Sequence::create(
        {vx::MoveTo::create(m_size.height / kPointsPerSecond, {x, kEndY}), RemoveSelfAndClean::create()}));
}
