/*
 * Builds a small moving scene out of coloured layers and drives it with scheduled callbacks,
 * repeating actions and touch. The application's launch fixes a 480 by 800 design space and runs
 * the scene, whose init() assembles the bands, enemies, ship and touch layer. Dragging reaches the
 * ship by name through the touch layer's parent, so the two must stay siblings and the name "ship"
 * must match in both places.
 */
#include "host/common/DemoApp.hpp"

#include <algorithm>
#include <string>

#include "engine/director/Director.hpp"
#include "engine/scene/Action.hpp"

namespace vxhost {

namespace {

constexpr float kDesignWidth = 480;
constexpr float kDesignHeight = 800;
constexpr double kFrameInterval = 1.0 / 60;

constexpr vx::Color4B kSky{12, 18, 48, 255};
constexpr vx::Color4B kBand{30, 44, 96, 255};
constexpr vx::Color4B kShip{90, 200, 255, 255};
constexpr vx::Color4B kEnemy{240, 90, 70, 255};

constexpr int kBandCount = 4;
constexpr float kBandHeight = 40;
constexpr float kBandScrollSeconds = 4;
constexpr float kShipSize = 40;
constexpr vx::Point kShipStart{220, 140};
constexpr int kEnemyCount = 3;
constexpr float kEnemySize = 36;
constexpr float kEnemySwing = 240;
constexpr float kEnemySwingSeconds = 2;
constexpr float kEnemySpinDegrees = 360;

// A band that scrolls down the screen and comes back in at the top.
vx::Node* makeBand(int index)
{
    vx::LayerColor* band = vx::LayerColor::create(kBand, kDesignWidth, kBandHeight);
    band->setName("band" + std::to_string(index));
    // The spacing divides the whole wrap distance, not just the screen height: (800 + 40) / 4 =
    // 210, so the bands start at 0, 210, 420 and 630. The gaps then stay equal when a band wraps.
    const float spacing = (kDesignHeight + kBandHeight) / kBandCount;
    band->setPosition(0, spacing * static_cast<float>(index));
    constexpr float kSpeed = (kDesignHeight + kBandHeight) / kBandScrollSeconds;
    band->schedule("scroll", [band](float dt) {
        float y = band->getPositionY() - kSpeed * dt;
        // Adding the full 840 keeps the overshoot of a long frame: a band at -43 comes back at
        // 797, not at exactly 800, and so keeps its distance from the others.
        if (y < -kBandHeight)
            y += kDesignHeight + kBandHeight;
        band->setPositionY(y);
    });
    return band;
}

vx::Node* makeEnemy(int index)
{
    vx::LayerColor* enemy = vx::LayerColor::create(kEnemy, kEnemySize, kEnemySize);
    enemy->setName("enemy" + std::to_string(index));
    enemy->setTag(index);
    constexpr float kTop = 620;
    constexpr float kRowGap = 110;
    // Even rows start on the left and swing right, odd rows the other way.
    const float direction = index % 2 == 0 ? 1.0f : -1.0f;
    constexpr float kMargin = 80;
    // Even rows start at x 80 and reach 320, odd rows start at 480 - 80 - 36 = 364 and reach 124,
    // so the swing of 240 stays inside the width.
    const float startX = direction > 0 ? kMargin : kDesignWidth - kMargin - kEnemySize;
    enemy->setPosition(startX, kTop - kRowGap * static_cast<float>(index));
    // The two moves cancel out, so the endless repeat returns to the start every 4 seconds and
    // does not drift.
    auto swing = vx::Sequence::create({vx::MoveBy::create(kEnemySwingSeconds, {kEnemySwing * direction, 0}),
                                       vx::MoveBy::create(kEnemySwingSeconds, {-kEnemySwing * direction, 0})});
    enemy->runAction(vx::RepeatForever::create(swing));
    enemy->runAction(vx::RepeatForever::create(vx::RotateBy::create(kEnemySwingSeconds, kEnemySpinDegrees)));
    return enemy;
}

} // namespace

DemoScene* DemoScene::create() { return vx::createAutoreleased<DemoScene>(); }

bool DemoScene::init()
{
    if (!vx::Scene::init())
        return false;
    vx::LayerColor* sky = vx::LayerColor::create(kSky);
    sky->setName("background");
    addChild(sky, -1);
    // The bands are children of the sky, so they lie in the background at z -1, behind the enemies
    // at 1 and the ship at 2.
    for (int i = 0; i < kBandCount; ++i)
        sky->addChild(makeBand(i));
    for (int i = 0; i < kEnemyCount; ++i)
        addChild(makeEnemy(i), 1);
    vx::LayerColor* ship = vx::LayerColor::create(kShip, kShipSize, kShipSize);
    ship->setName("ship");
    ship->setPosition(kShipStart);
    addChild(ship, 2);
    addChild(DemoTouchLayer::create(), 3);
    return true;
}

DemoTouchLayer* DemoTouchLayer::create() { return vx::createAutoreleased<DemoTouchLayer>(); }

bool DemoTouchLayer::init()
{
    if (!vx::Layer::init())
        return false;
    setName("touchpad");
    setTouchEnabled(true);
    return true;
}

bool DemoTouchLayer::onTouchBegan(const vx::Touch&) { return true; }

void DemoTouchLayer::onTouchMoved(const vx::Touch& touch)
{
    vx::Node* ship = getParent() ? getParent()->getChildByName("ship") : nullptr;
    if (!ship)
        return;
    // The ship moves by the finger's delta and does not jump to the finger. Its position is its
    // lower left corner, so the limits leave out its size: x 430 with a delta of 25 gives 455,
    // held at 440.
    const vx::Point p = ship->getPosition() + touch.getDelta();
    const float maxX = kDesignWidth - kShipSize;
    const float maxY = kDesignHeight - kShipSize;
    ship->setPosition(std::clamp(p.x, 0.0f, maxX), std::clamp(p.y, 0.0f, maxY));
}

bool DemoApplication::applicationDidFinishLaunching()
{
    vx::Director& director = vx::Director::shared();
    director.setDisplayStats(false);
    director.setAnimationInterval(kFrameInterval);
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, vx::ResolutionPolicy::ExactFit);
    director.runWithScene(DemoScene::create());
    return true;
}

void DemoApplication::applicationDidEnterBackground() { vx::Director::shared().stopAnimation(); }

void DemoApplication::applicationWillEnterForeground() { vx::Director::shared().startAnimation(); }

} // namespace vxhost
