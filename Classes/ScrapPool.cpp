/*
 * Throws a burst of pooled pieces out from a point, each with its own direction and speed. A piece
 * carries its own end: its last action calls onFinished(), which takes it off the parent and so
 * makes it free again.
 */
#include "ScrapPool.hpp"

#include <cmath>

#include "engine/base/Random.hpp"
#include "engine/scene/Action.hpp"
#include "engine/scene/Node.hpp"

namespace {

constexpr float kFullTurn = 360;

vx::Action* tagged(vx::Action* action)
{
    action->setTag(Scrap::kBurstTag);
    return action;
}

} // namespace

void ScrapPool::purgeData() { destroyShared<Scrap>(stopAndRemove<Scrap>); }

void ScrapPool::generateScraps(vx::Point point, vx::Node* parent)
{
    if (!parent)
        return;
    for (int i = 0; i < kBurstPieces; ++i) {
        Scrap* scrap = getScrap();
        // Must come before the new actions, as it stops whatever carries the burst tag.
        scrap->reset();
        scrap->setPosition(point);
        const float r = static_cast<float>(vx::random01()) * kFullTurn;
        scrap->setRotation(r);
        const float speed = kMinSpeed + kSpeedSpread * static_cast<float>(vx::random01());
        const float rad = vx::degreesToRadians(r);
        // The distance is fixed and the speed sets the time: speeds of 100 to 200 take 10 to 5
        // seconds.
        scrap->runAction(
            tagged(vx::MoveBy::create(kFlight / speed, vx::Point{std::cos(rad), std::sin(rad)} * kFlight)));
        // The delay of 1 and the fade of 0.5 end together with the shrink at 1.5 seconds, so the
        // flight is cut short there.
        scrap->runAction(
            tagged(vx::Sequence::create({vx::DelayTime::create(kFadeDelay), vx::FadeTo::create(kFadeTime, 0),
                                         vx::CallFunc::create([scrap] { scrap->onFinished(); })})));
        scrap->runAction(tagged(vx::ScaleTo::create(kShrinkTime, 0)));
        parent->addChild(scrap, kZ);
    }
}

vx::Ref* ScrapPool::createNewObject(int index)
{
    Scrap* scrap = Scrap::create();
    scrap->setIndex(index);
    return scrap;
}

bool ScrapPool::isObjectFree(vx::Ref* object) { return static_cast<Scrap*>(object)->getParent() == nullptr; }

int ScrapPool::indexOfObject(vx::Ref* object) { return static_cast<Scrap*>(object)->getIndex(); }
