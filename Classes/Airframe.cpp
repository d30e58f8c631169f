#include "Airframe.hpp"

#include "StageScene.hpp"
#include "engine/actions/Action.hpp"
#include "engine/base/Log.hpp"

Airframe* Airframe::create(AirframeData* data) { return vx::createAutoreleased<Airframe>(data); }

bool Airframe::init()
{
    if (!vx::Sprite::init())
        return false;
    scheduleUpdate();
    return true;
}

bool Airframe::initWithData(AirframeData* data)
{
    if (!data)
        return false;
    m_data = data;
    m_name = data->getName();
    setTag(data->getTag());
    setPosition(data->getPosition());
    m_speed = data->getSpeed();
    m_HP = data->getHP();
    const int id = data->getModelID();
    if (id >= 0 && id < static_cast<int>(AirframeModel::Models.size()))
        m_model = AirframeModel::Models[static_cast<size_t>(id)];
    m_boss = data->getProperty().intForKey("boss") > 0;
    if (m_model)
        if (vx::SpriteFrame* frame = vx::SpriteFrameCache::shared().spriteFrameByName(m_model->getTextureName()))
            setDisplayFrame(frame);
    setScaleX(data->getScaleX());
    setScaleY(data->getScaleY());
    setOpacity(static_cast<uint8_t>(data->getOpacity()));
    setRotation(data->getRotate());
    setVisible(false);
    return true;
}

bool Airframe::activateDecision(int cameraPosition)
{
    if (m_data->getLinked() || m_data->getDontUsed())
        return false;
    return static_cast<float>(cameraPosition) > getPositionY() - kActivateLead;
}

void Airframe::onActivate()
{
    const float delay = m_data->getActivateDelay();
    if (delay <= 0) {
        activateHandle();
        return;
    }
    runAction(vx::Sequence::create({vx::DelayTime::create(delay), vx::CallFunc::create([this] { activateHandle(); })}));
}

void Airframe::activateHandle()
{
    setVisible(true);
    m_flying = true;
}

void Airframe::onClose() { cleanup(); }

void Airframe::destroy() { m_flying = false; }

void Airframe::update(float dt)
{
    if (isReleased())
        return;
    // Until paths and behaviours fly it, an active enemy drifts down the screen.
    if (m_flying)
        setPositionY(getPositionY() - m_speed * dt);
    const vx::Point p = getPosition();
    if (p.x < kReleaseMin || p.x > kReleaseMax || p.y < kReleaseMin || p.y > kReleaseMax)
        if (StageScene* stage = StageScene::current())
            stage->releaseObject(this);
}
