/*
 * Supplies stars for a scatter and takes them back. dropGoods fetches each star, places it around
 * the point and adds it to the foreground layer. From then on its parent marks it as in use, both
 * for the reuse test and for the on-screen count. The base pool reaches stars through the three
 * overrides that make, test and index them.
 */
#include "DropGoodsPool.hpp"

#include <cmath>

#include "StageScene.hpp"
#include "engine/base/Random.hpp"

void DropGoodsPool::purgeData()
{
    destroyShared<DropGoods>([](DropGoods* star) {
        // Its update too: a star left in a layer would otherwise outlive the
        // pool and try to return to it.
        star->unscheduleUpdate();
        stopAndRemove(star);
    });
}

void DropGoodsPool::dropGoods(vx::Point point, int type, int count)
{
    if (count <= 0)
        return;
    StageScene* stage = StageScene::current();
    vx::Layer* layer = stage ? stage->getForegroundLayer() : nullptr;
    if (!layer)
        return;
    const char* frame = type == DropGoods::kTypeMoney ? kYellowFrame : kBlueFrame;
    for (int i = 0; i < count; ++i) {
        DropGoods* star = DropGoods::createFromPool(frame, type);
        // Ends the scatter early; stars already added stay in play.
        if (!star)
            return;
        // Two draws, x first: the order fixes where a seeded scatter lands.
        const float x = static_cast<float>(2 * vx::random01() - 1) * kScatterRadius;
        const float y = static_cast<float>(2 * vx::random01() - 1) * kScatterRadius;
        star->setPosition(point + vx::Point{x, y});
        // Points the burst away from the centre: an offset of (16, 16) gives 45 degrees.
        star->setAngle(vx::radiansToDegrees(std::atan2(y, x)));
        // Starts the appear actions again, since createFromPool stopped them.
        star->reset();
        layer->addChild(star);
    }
}

DropGoods* DropGoodsPool::getDropGoods() { return static_cast<DropGoods*>(get()); }

void DropGoodsPool::freeDropGoods(DropGoods* star) { free(star); }

void DropGoodsPool::addCaught(int score, int money)
{
    m_caughtScore += score;
    m_caughtMoney += money;
}

void DropGoodsPool::resetCaughtCounters()
{
    m_caughtScore = 0;
    m_caughtMoney = 0;
}

int DropGoodsPool::getStarsOnScreen() const
{
    int count = 0;
    for (const auto& object : getArray())
        count += object && static_cast<DropGoods*>(object.get())->getParent() ? 1 : 0;
    return count;
}

vx::Ref* DropGoodsPool::createNewObject(int index)
{
    DropGoods* star = DropGoods::create();
    if (star)
        star->setIndex(index);
    return star;
}

// A star just fetched still tests as free until it is added to a layer, so add it before fetching
// the next.
bool DropGoodsPool::isObjectFree(vx::Ref* object) { return static_cast<DropGoods*>(object)->getParent() == nullptr; }

int DropGoodsPool::indexOfObject(vx::Ref* object) { return static_cast<DropGoods*>(object)->getIndex(); }
