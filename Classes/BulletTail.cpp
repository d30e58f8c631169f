/*
 * Builds a flickering sprite and reuses it through one shared list. The flicker action is created
 * once in init() and the tail keeps a reference to it, so it outlives stopAllActions() and
 * obtain() can run the same object again. A tail goes through obtain(), then over(), which
 * detaches it, then recycle(), which ignores a tail that still has a parent.
 */
#include "BulletTail.hpp"

#include <vector>

#include "engine/actions/Action.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/RecycleList.hpp"
#include "engine/sprites/SpriteFrame.hpp"

BulletTail* BulletTail::create() { return vx::createAutoreleased<BulletTail>(); }

bool BulletTail::init()
{
    if (!vx::Sprite::init())
        return false;
    if (vx::SpriteFrame* frame = vx::SpriteFrameCache::shared().spriteFrameByName(kFrameName))
        setDisplayFrame(frame);
    setAnchorPoint({0.5f, kAnchorY});
    auto* flicker = vx::RepeatForever::create(vx::Sequence::create(
        {vx::ScaleTo::create(kFlickerStep, kShrinkScale), vx::ScaleTo::create(kFlickerStep, kGrowScale)}));
    m_flicker = flicker;
    runAction(flicker);
    return true;
}

namespace {
vx::RecycleList<vx::RefPtr<BulletTail>>& freeList()
{
    static vx::RecycleList<vx::RefPtr<BulletTail>> list;
    return list;
}
} // namespace

vx::RefPtr<BulletTail> BulletTail::obtain()
{
    vx::RefPtr<BulletTail> tail = freeList().take([] {
        // Made for the list: stopped until taken, like a recycled tail.
        vx::RefPtr<BulletTail> made(create());
        if (made)
            made->stopAllActions();
        return made;
    });
    if (!tail)
        return tail;
    // over() leaves the flag set, and a stopped flicker can leave the scale anywhere from 0.8 to
    // 1.2, so both are reset before the action restarts.
    tail->m_over = false;
    tail->setScale(1);
    tail->runAction(static_cast<vx::Action*>(tail->m_flicker.get()));
    return tail;
}

void BulletTail::recycle(BulletTail* tail)
{
    if (!tail || tail->getParent())
        return;
    tail->stopAllActions();
    freeList().give(vx::RefPtr<BulletTail>(tail));
}

void BulletTail::purgeFreeList() { freeList().purge(); }

size_t BulletTail::freeListSize() { return freeList().size(); }

void BulletTail::over()
{
    if (m_over)
        VX_ASSERT(false, "error");
    // On the first call isOver() still reads false inside onOver().
    onOver();
    m_over = true;
}

void BulletTail::onOver()
{
    stopAllActions();
    removeFromParentAndCleanup(true);
}
