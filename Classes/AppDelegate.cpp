#include "AppDelegate.hpp"

#include "GameWorld.hpp"
#include "PlayerDatas.hpp"
#include "StageScene.hpp"
#include "UILoading.hpp"
#include "engine/director/Director.hpp"

void AppDelegate::prepareDirector()
{
    vx::Director& director = vx::Director::shared();
    director.setDisplayStats(false);
    director.setAnimationInterval(kFrameInterval);
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, vx::ResolutionPolicy::ExactFit);
}

bool AppDelegate::applicationDidFinishLaunching()
{
    // The design space first: the loading screen lays itself out in it.
    prepareDirector();
    vx::Scene* loading = GameWorld::shared()->makeScene(UILoading::create());
    if (!loading) {
        // No loading screen could be made: load at once, so that the game still starts.
        GameWorld::shared()->loadingData();
        GameWorld::shared()->autoChangeToMainMenu();
        return true;
    }
    vx::Director::shared().runWithScene(loading);
    return true;
}

bool AppDelegate::startInStage(const StageChoice& choice)
{
    prepareDirector();
    GameWorld* world = GameWorld::shared();
    world->loadingData();
    PlayerDatas::shared()->setStageChoice(choice);
    vx::Scene* scene = world->makeScene(world->createGaming());
    if (!scene)
        return false;
    vx::Director::shared().runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() { vx::Director::shared().stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { vx::Director::shared().startAnimation(); }

void AppDelegate::applicationDidChangeFocus(bool focused) { GameWorld::shared()->onFocusChanged(focused); }

void AppDelegate::applicationWillTerminate()
{
    // Once only: destroyGame ends the world it runs on.
    if (GameWorld::exists())
        GameWorld::shared()->destroyGame();
}
