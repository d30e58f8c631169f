/*
 * Drops a cloud from the top edge at a random x whenever the spawn timer runs out. Each cloud is a
 * sprite with its own reusable flight, and having no parent is what marks it as free to fly again.
 * Without the picture there is no batch, and the timer runs on without spawning.
 */
#include "CloudLayer.hpp"

#include "RemoveSelfAndClean.hpp"
#include "engine/base/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/scene/Action.hpp"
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
    m_clouds.reserve(kBatchCapacity);
    if (m_batch) {
        m_batch->setBlendFunc(vx::BlendFunc::add());
        addChild(m_batch);
    }
    return true;
}

void CloudLayer::update(float dt)
{
    m_elapsed += dt;
    // The timer starts at zero, so the first update spawns. At most one cloud comes per update and
    // the overshoot is dropped: steps of 0.03 s spawn on every fourth, 0.12 s apart.
    m_timer -= dt;
    if (m_timer > 0)
        return;
    spawnCloud();
    m_timer = kSpawnInterval;
}

CloudLayer::Cloud* CloudLayer::freeCloud()
{
    for (Cloud& cloud : m_clouds)
        if (!cloud.sprite->getParent())
            return &cloud;
    vx::Sprite* sprite = vx::Sprite::createWithSpriteFrame(m_frame);
    vx::MoveTo* move = vx::MoveTo::create(m_size.height / kPointsPerSecond, {0, kEndY});
    vx::Action* flight = move ? vx::Sequence::create({move, RemoveSelfAndClean::create()}) : nullptr;
    if (!sprite || !flight)
        return nullptr;
    sprite->setAnchorPoint({0.5f, 0});
    sprite->setOpacity(kOpacity);
    sprite->setColor(kColor);
    m_clouds.push_back({sprite, move, flight});
    // Valid only until the next cloud is pushed, which may move the vector's storage.
    return &m_clouds.back();
}

void CloudLayer::spawnCloud()
{
    if (!m_batch || !m_frame)
        return;
    Cloud* cloud = freeCloud();
    if (!cloud)
        return;
    const float x = static_cast<float>(vx::random01()) * m_size.width;
    // Each flight gets a new x, the same for start and target, so the cloud falls straight down.
    cloud->move->init(m_size.height / kPointsPerSecond, {x, kEndY});
    cloud->sprite->setPosition(x, m_size.height);
    m_batch->addChild(cloud->sprite);
    cloud->sprite->runAction(cloud->flight.get());
}
