// The player's shots' broad phase: the hit grid answers every point as asking
// each enemy in child order would, while enemies move, turn, scale, join,
// leave and change order; and a stage played with and without it lands the
// same hits on the same enemies in the same frames.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <random>
#include <vector>

#include "AirframeGroup.hpp"
#include "AirframeGroupData.hpp"
#include "Fighter.hpp"
#include "ObjectLayer.hpp"
#include "engine/base/Random.hpp"
#include "engine/scene/Action.hpp"
#include "support/AirframeFixture.hpp"

namespace {

// Enemies and points reach past the screen on every side, into the grid's
// edge cells and beyond them.
constexpr float kLow = -250;
constexpr float kHighX = 730;
constexpr float kHighY = 1050;

class HitGridFixture : public AirframeFixture {
protected:
    void SetUp() override
    {
        AirframeFixture::SetUp();
        if (HasFatalFailure())
            return;
        stage->stopAllActions(); // the delayed open-fire: only the test's shots fly
        stage->ceaseHeroFire();
        layer = stage->getObjectLayer();
        model = addTwoRectModel();
    }

    // Two overlapping rectangles of different sizes, off the picture's centre.
    static int addTwoRectModel()
    {
        AirframeModel* m = AirframeModel::create();
        m->setName("two-rects");
        for (const auto& [x, y, w, h] : {std::array<int, 4>{-30, -10, 36, 20}, std::array<int, 4>{-4, -24, 24, 48}}) {
            CollideRect* rect = CollideRect::create();
            rect->setX(x);
            rect->setY(y);
            rect->setWidth(w);
            rect->setHeight(h);
            m->getCollideRects().emplace_back(rect);
        }
        AirframeModel::Models.emplace_back(m);
        return static_cast<int>(AirframeModel::Models.size()) - 1;
    }

    Airframe* addAt(vx::Point at, int hp = 1 << 20)
    {
        AirframeData* data = makeData(model, at, "Static", 0);
        data->setHP(hp);
        Airframe* enemy = addEnemy(data, false);
        enemy->setPosition(at);
        return enemy;
    }

    // The reference: every child of the layer, in order.
    Airframe* walk(const vx::Point& p) const
    {
        for (const auto& child : layer->getChildren())
            if (auto* enemy = dynamic_cast<Airframe*>(child.get()); enemy && enemy->isHurt(nullptr, p))
                return enemy;
        return nullptr;
    }

    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

    ObjectLayer* layer = nullptr;
    int model = 0;
    std::mt19937 rng{20261225};
};

TEST_F(HitGridFixture, AnswersEveryPointAsAskingEachEnemyInChildOrder)
{
    std::vector<Airframe*> enemies;
    for (int i = 0; i < 40; ++i)
        enemies.push_back(addAt({uniform(kLow, kHighX), uniform(kLow, kHighY)}));
    // What is not an enemy is passed over.
    AirframeGroupData* groupData = AirframeGroupData::create();
    layer->addChild(AirframeGroup::create(groupData));

    int hits = 0;
    auto check = [&] {
        // Random points, and points just inside and outside every corner.
        std::vector<vx::Point> points;
        for (int i = 0; i < 3000; ++i)
            points.push_back({uniform(kLow - 50, kHighX + 50), uniform(kLow - 50, kHighY + 50)});
        for (Airframe* enemy : enemies)
            for (const auto& rect : enemy->getHitRects()) {
                const vx::Size s = rect->getContentSize();
                for (const vx::Point c :
                     {vx::Point{0, 0}, vx::Point{s.width, 0}, vx::Point{0, s.height}, vx::Point{s.width, s.height}})
                    for (const float d : {-0.01f, 0.01f})
                        points.push_back(rect->convertToWorldSpace({c.x + d, c.y + d}));
            }
        for (const vx::Point& p : points) {
            Airframe* expected = walk(p);
            ASSERT_EQ(layer->enemyHurtAt(nullptr, p), expected) << "at (" << p.x << ", " << p.y << ")";
            hits += expected != nullptr;
        }
        // A shot's two samples: neighbours (the corners' pairs lie a step
        // apart), and each point with a sample that is not a number.
        constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const vx::Point& a = points[i];
            for (const vx::Point b : {points[i + 1], vx::Point{kNaN, a.y}, vx::Point{a.x, kNaN}}) {
                Airframe* first = walk(a);
                ASSERT_EQ(layer->enemyHurtAlong(nullptr, a, b), first ? first : walk(b))
                    << "along (" << a.x << ", " << a.y << ") (" << b.x << ", " << b.y << ")";
                ASSERT_EQ(layer->enemyHurtAlong(nullptr, b, a), walk(b) ? walk(b) : first);
            }
        }
    };
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        // The same enemies moving, turning and stretching (mirrored too).
        for (Airframe* enemy : enemies) {
            enemy->setPosition({uniform(kLow, kHighX), uniform(kLow, kHighY)});
            enemy->setRotation(uniform(-360, 360));
            enemy->setScaleX(uniform(-2, 2));
            enemy->setScaleY(uniform(0.25f, 3));
        }
        check();
        // Joining, leaving and reordering change who comes first.
        layer->reorderChild(enemies[static_cast<size_t>(round)], round % 2 == 0 ? -1 : 1);
        if (round == 3)
            layer->removeChild(enemies[10], true);
        if (round == 5)
            enemies.push_back(addAt({240, 400}));
        check();
    }
    EXPECT_GT(hits, 1000) << "the points must reach the enemies";
}

// A scale of 0 (a trace leg may shrink an enemy by 1 from 1) flattens the
// rectangles to no area: they hurt nowhere, rather than wherever the
// world's own first rectangle would be when their inverse fails.
TEST_F(HitGridFixture, AnEnemySquashedFlatIsHurtNowhere)
{
    Airframe* enemy = addAt({240, 400});
    const vx::Point middle{240, 400};
    ASSERT_EQ(layer->enemyHurtAt(nullptr, middle), enemy);
    const vx::Point flat[] = {{0, 0}, {0, 1}, {1, 0}};
    for (const vx::Point scale : flat) {
        enemy->setScaleX(scale.x);
        enemy->setScaleY(scale.y);
        for (const vx::Point p : {middle, vx::Point{10, 10}, vx::Point{1, 1}}) {
            EXPECT_FALSE(enemy->isHurt(nullptr, p)) << scale.x << " x " << scale.y << " at " << p.x << ", " << p.y;
            EXPECT_EQ(layer->enemyHurtAt(nullptr, p), nullptr) << scale.x << " x " << scale.y;
        }
    }
    enemy->setScale(1);
    EXPECT_EQ(layer->enemyHurtAt(nullptr, middle), enemy);
}

// A place, turn or stretch that is not a number (a trace leg gone wrong)
// leaves an enemy hurt nowhere, and its unknown bounds must not hide the
// enemies after it: the grid then asks everyone, in child order.
TEST_F(HitGridFixture, AnEnemyWhoseTransformIsNotANumberHidesNoOther)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::array<void (*)(Airframe*, float), 3> breakings = {[](Airframe* e, float v) {
                                                                     e->setPosition({v, 400});
                                                                 },
                                                                 [](Airframe* e, float v) { e->setScaleX(v); },
                                                                 [](Airframe* e, float v) { e->setRotation(v); }};
    for (size_t i = 0; i < breakings.size(); ++i) {
        SCOPED_TRACE(i);
        Airframe* broken = addAt({240, 400});
        Airframe* behind = addAt({240, 400});
        Airframe* aside = addAt({60, 700});
        breakings[i](broken, nan);
        for (const vx::Point p :
             {vx::Point{240, 400}, vx::Point{236, 410}, vx::Point{60, 700}, vx::Point{400, 100}, vx::Point{nan, 400}})
            EXPECT_EQ(layer->enemyHurtAt(nullptr, p), walk(p)) << p.x << ", " << p.y;
        EXPECT_EQ(layer->enemyHurtAt(nullptr, {240, 400}), behind);
        EXPECT_EQ(layer->enemyHurtAt(nullptr, {60, 700}), aside);
        for (Airframe* e : {broken, behind, aside})
            e->removeFromParent();
    }
}

// The grid's bounds are built from the layer's world transform: moving the
// layer or the stage above it, with no enemy added, moved or reordered,
// must move the answers with them.
TEST_F(HitGridFixture, MovingTheLayerOrTheStageMovesTheAnswers)
{
    Airframe* enemy = addAt({240, 400});
    ASSERT_EQ(layer->enemyHurtAt(nullptr, {240, 400}), enemy);
    for (vx::Node* moved : {static_cast<vx::Node*>(layer), static_cast<vx::Node*>(stage)}) {
        moved->setPosition(moved->getPosition() + vx::Point{150, -120});
        for (const vx::Point p : {vx::Point{240, 400}, vx::Point{390, 280}, vx::Point{540, 160}})
            EXPECT_EQ(layer->enemyHurtAt(nullptr, p), walk(p)) << p.x << ", " << p.y;
    }
    EXPECT_EQ(layer->enemyHurtAt(nullptr, {540, 160}), enemy);
}

TEST_F(HitGridFixture, TheEnemyListFollowsTheChildren)
{
    Airframe* a = addAt({100, 100});
    Airframe* b = addAt({200, 100});
    layer->addChild(AirframeGroup::create(AirframeGroupData::create()));
    EXPECT_EQ(layer->getEnemies(), (std::vector<Airframe*>{a, b}));
    layer->reorderChild(a, 1);
    EXPECT_EQ(layer->getEnemies(), (std::vector<Airframe*>{b, a}));
    b->removeFromParent();
    EXPECT_EQ(layer->getEnemies(), (std::vector<Airframe*>{a}));
    layer->removeAllChildrenWithCleanup(true);
    EXPECT_TRUE(layer->getEnemies().empty());
}

// Shots flying into moving, turning, swelling enemies for four seconds: the
// enemies' hit points frame by frame, and the shots still flying, are the
// same with the grid as with the walk over every enemy.
TEST_F(HitGridFixture, AStagePlaysTheSameHitsWithAndWithoutTheGrid)
{
    auto play = [this](bool grid) {
        layer->setBroadPhase(grid);
        vx::seedRandom(5);
        std::mt19937 shots(99);
        std::vector<Airframe*> enemies;
        for (int i = 0; i < 30; ++i) {
            Airframe* enemy =
                addAt({40.0f + 80.0f * static_cast<float>(i % 6), 760.0f - 60.0f * static_cast<float>(i / 6)});
            const float sway = i % 2 == 0 ? 60.0f : -60.0f;
            enemy->runAction(vx::RepeatForever::create(
                vx::Sequence::create({vx::MoveBy::create(0.7f, {sway, -20}), vx::MoveBy::create(0.7f, {-sway, 20})})));
            enemy->runAction(vx::RepeatForever::create(vx::RotateBy::create(1.3f, i % 3 == 0 ? 90.0f : -45.0f)));
            enemy->runAction(vx::RepeatForever::create(
                vx::Sequence::create({vx::ScaleTo::create(0.5f, 1.5f), vx::ScaleTo::create(0.5f, 0.75f)})));
            enemies.push_back(enemy);
        }
        BulletModel* shot = BulletModel::create();
        shot->setBulletTextureName("bullet_01.png");
        shot->setBulletSpeed(900);
        shot->setBulletLifeDuration(3);
        shot->setBulletPower(1);
        std::vector<int> log;
        for (int frame = 0; frame < 240; ++frame) {
            for (int i = 0; i < 12; ++i) {
                const float x = std::uniform_real_distribution<float>(20, 460)(shots);
                const int kind = i % 2 == 0 ? Bullet::kKindPlain : Bullet::kKindWeave;
                BulletPool::shared()->getBullet()->shoot(stage->getPlayer(), shot, {x, 100}, -90, false, kind);
            }
            step();
            for (Airframe* enemy : enemies)
                log.push_back(enemy->getHP());
            int flying = 0;
            for (const auto& object : BulletPool::shared()->getArray())
                if (auto* b = static_cast<Bullet*>(object.get());
                    b->getParent() && b->getState() == BulletStates::Flying)
                    ++flying;
            log.push_back(flying);
        }
        BulletPool::shared()->clear();
        for (Airframe* enemy : enemies)
            enemy->removeFromParent();
        return log;
    };
    const std::vector<int> walked = play(false);
    const std::vector<int> gridded = play(true);
    EXPECT_EQ(gridded, walked);
    int hits = 0;
    for (size_t i = 0; i < 30; ++i)
        hits += (1 << 20) - walked[walked.size() - 31 + i];
    EXPECT_GT(hits, 500) << "the shots must reach the enemies";
}

} // namespace
