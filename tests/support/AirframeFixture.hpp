/*
 * Puts a stage over a motionless level into the running scene and gives tests the parts to
 * populate it. A test usually registers a model and a pattern, describes an enemy with makeData
 * using the model's ID, and places it with addEnemy. The outcome is then read from the bullet pool
 * and the recorded audio calls. Models and patterns live in static registries, which the base
 * fixture empties, while the references held here are dropped first.
 */
#pragma once
// A running stage with the fighter at its start, the game's sprite sheets and
// registries that each test fills in code (models, patterns, traces) and that
// are emptied afterwards, so the leak check holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Airframe.hpp"
#include "AirframeData.hpp"
#include "AirframeModel.hpp"
#include "Bullet.hpp"
#include "BulletPool.hpp"
#include "CollideRect.hpp"
#include "Danmaku.hpp"
#include "ShootPoint.hpp"
#include "StageScene.hpp"
#include "TalvorLevel.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "support/GameFixture.hpp"

class AirframeFixture : public vxtest::GameTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the scene that the stage is added to
        // below.
        GameTest::SetUp();
        useGameResources("airframe-tests");
        auto& frames = vx::SpriteFrameCache::shared();
        frames.addSpriteFramesWithFile("bullet/bullet.plist");
        frames.addSpriteFramesWithFile("ui_res/gameData.plist");
        frames.addSpriteFramesWithFile("pic/explode.plist");
        frames.addSpriteFramesWithFile("pic/dropitems.plist");
        level = stillLevel(3200);
        stage = StageScene::createStage(level, "");
        ASSERT_NE(stage, nullptr);
        scene->addChild(stage);
        // Sounds recorded during set-up are dropped, so effectsPlayed() starts from zero in each
        // test.
        vx::AudioEngine::shared().clearRecordedCalls();
    }
    void TearDown() override
    {
        // The fixture object outlives TearDown, so its references must be released by hand before
        // the base class counts the live objects.
        held.clear();
        stage = nullptr;
        level = nullptr;
        // This has to precede the base tear-down, which sets the scene pointer to null.
        scene->removeAllChildren();
        GameTest::TearDown();
    }

    // Registers a model with the given guns (editor axes) and one 40 x 40 hit
    // rectangle centred on the picture; returns its model ID.
    int addModel(std::vector<vx::Point> guns = {{0, 0}}, float baseAngle = 0, int dieEffect = 0, int addScore = 0,
                 int dropMoney = 0)
    {
        AirframeModel* model = AirframeModel::create();
        // The size is read before the model is added, so the number in the name equals the
        // returned ID: the first model is "model0" with ID 0.
        model->setName("model" + std::to_string(AirframeModel::Models.size()));
        model->setTextureBaseAngle(baseAngle);
        for (const vx::Point& g : guns) {
            ShootPoint* p = ShootPoint::create();
            p->setX(static_cast<int>(g.x));
            p->setY(static_cast<int>(g.y));
            model->getShootPoints().emplace_back(p);
        }
        CollideRect* rect = CollideRect::create();
        // The rectangle starts at -20 and is 40 wide and high, so it reaches from -20 to 20 around
        // the centre.
        rect->setX(-20);
        rect->setY(-20);
        rect->setWidth(40);
        rect->setHeight(40);
        model->getCollideRects().emplace_back(rect);
        auto& props = model->getProperty().asDict();
        // Properties are stored as text, so a score of 100 is written as "100".
        props["die_effect"] = vx::PlistValue::makeString(std::to_string(dieEffect));
        props["add_score"] = vx::PlistValue::makeString(std::to_string(addScore));
        props["drop_money"] = vx::PlistValue::makeString(std::to_string(dropMoney));
        AirframeModel::Models.emplace_back(model);
        // The ID is the model's index in the registry, so it holds only while no earlier model is
        // removed.
        return static_cast<int>(AirframeModel::Models.size()) - 1;
    }

    // Registers a pattern of `models` still, single-bullet volleys: every shot
    // of a gun puts exactly one bullet on the stage.
    void addPattern(const std::string& name, int models = 1)
    {
        Danmaku* pattern = Danmaku::create();
        pattern->setName(name);
        for (int i = 0; i < models; ++i) {
            BulletModel* m = BulletModel::create();
            m->setBulletTextureName("bullet_01.png");
            // Speed 0 keeps each bullet where it was shot, and the life of 60 seconds leaves it
            // there long enough to be counted.
            m->setBulletSpeed(0);
            m->setBulletLifeDuration(60);
            m->setBulletScale(1);
            m->setBulletOpacity(255);
            m->setEmitterStripCount(1);
            m->setEmitterInterval(10);
            m->setKeepDuration(0.05f);
            m->setEmitterDirectionType(-1);
            m->setEmitterDirection(90);
            pattern->getBulletModels().emplace_back(m);
        }
        Danmaku::m_pDanmakus.emplace_back(pattern);
    }

    AirframeData* makeData(int modelID, vx::Point at, const std::string& ai = "Static", float speed = 60)
    {
        AirframeData* data = AirframeData::create();
        data->setName("enemy");
        data->setModelID(modelID);
        data->setPosition(at);
        data->setAiName(ai);
        data->setSpeed(speed);
        // The enemy refers to its pattern by this fixed name, so a test that wants it to shoot
        // registers one with addPattern("pattern").
        data->setBulletName("pattern");
        return data;
    }

    // An enemy placed in the object layer at `at` and activated there.
    Airframe* addEnemy(AirframeData* data, bool activate = true)
    {
        Airframe* enemy = Airframe::create(data);
        // The extra reference keeps the enemy valid until tear-down, so a test can still inspect
        // it after the stage has removed it.
        held.emplace_back(enemy);
        stage->getObjectLayer()->addChild(enemy);
        if (activate)
            enemy->activate();
        return enemy;
    }

    int bulletsOnStage() const
    {
        int n = 0;
        // The pool also lists bullets that are not in flight. Those have no parent and are
        // skipped, as are bullets that do not hit the player. The cast relies on the pool holding
        // nothing but bullets.
        for (const auto& object : BulletPool::shared()->getArray())
            if (auto* b = static_cast<Bullet*>(object.get()); b->getParent() && b->getHitsPlayer())
                ++n;
        return n;
    }

    static int effectsPlayed()
    {
        int n = 0;
        for (const vx::AudioCall& call : vx::AudioEngine::shared().recordedCalls())
            if (call.op == "playEffect")
                ++n;
        return n;
    }

    vx::RefPtr<TalvorLevel> level;
    vx::RefPtr<StageScene> stage;
    std::vector<vx::RefPtr<Airframe>> held;
};
