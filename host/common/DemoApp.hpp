#pragma once
// The stand-in application the hosts run until the game plugs its own in
// (host/common/GameApp.cpp): one scene of coloured layers, a few nodes moving
// by actions, and a square that follows the finger.
#include "engine/platform/Application.hpp"
#include "engine/scene/Scene.hpp"

namespace vxhost {

class DemoScene : public vx::Scene {
public:
    static DemoScene* create();
    bool init() override;
};

// The finger pad: moves the node called "ship" by every touch's delta.
class DemoTouchLayer : public vx::Layer {
public:
    static DemoTouchLayer* create();
    bool init() override;
    bool onTouchBegan(const vx::Touch& touch) override;
    void onTouchMoved(const vx::Touch& touch) override;
};

class DemoApplication final : public vx::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

} // namespace vxhost
