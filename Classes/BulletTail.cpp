#include "BulletTail.hpp"

#include "engine/actions/Action.hpp"
#include "engine/base/Log.hpp"
#include "engine/sprites/SpriteFrame.hpp"

BulletTail* BulletTail::create() { return vx::createAutoreleased<BulletTail>(); }

bool BulletTail::init()
{
    if (!vx::Sprite::init())
        return false;
    if (vx::SpriteFrame* frame = vx::SpriteFrameCache::shared().spriteFrameByName(kFrameName))
        setDisplayFrame(frame);
    setAnchorPoint({0.5f, kAnchorY});
    runAction(vx::RepeatForever::create(vx::Sequence::create(
        {vx::ScaleTo::create(kFlickerStep, kShrinkScale), vx::ScaleTo::create(kFlickerStep, kGrowScale)})));
    return true;
}

void BulletTail::over()
{
    if (m_over)
        VX_ASSERT(false, "error");
    onOver();
    m_over = true;
}

void BulletTail::onOver()
{
    stopAllActions();
    removeFromParentAndCleanup(true);
}
