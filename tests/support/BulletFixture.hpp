#pragma once
// Bullets flying in a show layer (no stage), the way the bullet, emitter,
// pool, event and command tests need them: the game's bullet sheet loaded,
// the layer set as the bullets' show layer, and helpers for a plain model and
// a shot from the pool.
#include "Classes/Bullet.hpp"
#include "Classes/BulletModel.hpp"
#include "Classes/BulletPool.hpp"
#include "engine/scene/Node.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "support/GameFixture.hpp"

namespace vxtest {

class BulletShowTest : public GameTest {
protected:
    static constexpr const char* kFrameName = "bullet_01.png";
    static constexpr float kLongLife = 60;

    void SetUp() override
    {
        GameTest::SetUp();
        useGameResources();
        vx::SpriteFrameCache::shared().addSpriteFramesWithFile("bullet/bullet.plist");
        show = vx::Layer::create();
        scene->addChild(show);
        Bullet::setShowLayer(show);
    }
    void TearDown() override
    {
        Bullet::setShowLayer(nullptr);
        show = nullptr;
        scene->removeAllChildren();
        GameTest::TearDown();
    }

    // A model with the sheet's first frame, a speed and a life in seconds.
    static BulletModel* plainModel(float speed = 0, float life = kLongLife)
    {
        BulletModel* model = BulletModel::create();
        model->setBulletTextureName(kFrameName);
        model->setBulletSpeed(speed);
        model->setBulletLifeDuration(life);
        return model;
    }
    // A bullet from the pool, shot from `at` heading `direction` (no shooter).
    static Bullet* fire(BulletModel* model, vx::Point at, float direction, int kind = Bullet::kKindPattern,
                        bool hitsPlayer = true)
    {
        Bullet* bullet = BulletPool::shared()->getBullet();
        bullet->shoot(nullptr, model, at, direction, hitsPlayer, kind);
        return bullet;
    }

    vx::RefPtr<vx::Layer> show;
};

} // namespace vxtest
