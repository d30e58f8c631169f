#include "AppDelegate.hpp"

#include "GameWorld.hpp"
#include "UILoading.hpp"
#include "engine/director/Director.hpp"

bool AppDelegate::applicationDidFinishLaunching()
{
    vx::Director& director = vx::Director::shared();
    director.setDisplayStats(false);
    director.setAnimationInterval(kFrameInterval);
    GameWorld* world = GameWorld::shared();
    vx::Scene* loading = world->makeScene(UILoading::create());
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, vx::ResolutionPolicy::ExactFit);
    if (!loading)
        return true; // the loading picture is missing: nothing to show, nothing to load
    director.runWithScene(loading);
    return true;
}

void AppDelegate::applicationDidEnterBackground() { vx::Director::shared().stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { vx::Director::shared().startAnimation(); }
