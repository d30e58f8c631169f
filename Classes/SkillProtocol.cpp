#include "SkillProtocol.hpp"

#include <vector>

#include "Bullet.hpp"
#include "StageScene.hpp"
#include "engine/base/RefPtr.hpp"

namespace {
// Kept between uses so a warm stage gathers without allocating.
constexpr size_t kGatherReserve = 256;
} // namespace

int SkillProtocol::killEnemyBullets()
{
    StageScene* stage = StageScene::current();
    vx::Layer* layer = stage ? stage->getBulletLayer() : nullptr;
    vx::Node* batch = layer ? layer->getChildByTag(StageScene::kBulletBatchTag) : nullptr;
    if (!batch)
        return 0;
    // Gathered first: each death takes the bullet out of the batch we walk.
    static std::vector<vx::RefPtr<Bullet>> doomed;
    doomed.reserve(kGatherReserve);
    for (const auto& child : batch->getChildren()) {
        auto* bullet = dynamic_cast<Bullet*>(child.get());
        if (bullet && child->getZOrder() >= kEnemyBulletMinZ && !bullet->getDied())
            doomed.emplace_back(bullet);
    }
    const int count = static_cast<int>(doomed.size());
    for (auto& bullet : doomed)
        bullet->die();
    doomed.clear();
    return count;
}
