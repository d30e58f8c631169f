// Prints what a change of screen costs once the game has loaded: the time of
// the factory and the scene switch, and the files opened, for the cached
// preparation screens and for the main menu (made anew on every visit, so
// its layout is read again). Each change is followed by its 0.5 s fade.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "AppDelegate.hpp"
#include "GameWorld.hpp"
#include "UILevelChoice.hpp"
#include "UIMainMenu.hpp"
#include "UIMaterialsSuply.hpp"
#include "UIPlaneChoice.hpp"
#include "UIWeaponChoice.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/platform/ScratchDir.hpp"

namespace {

constexpr int kRounds = 50;
constexpr unsigned kFadeFrames = 40;

struct Change {
    const char* name;
    std::function<vx::Layer*()> layer;
};

struct Figures {
    double microseconds = 0; // per change, factory and switch
    unsigned long filesOpened = 0;
    int changes = 0;
};

Figures measure(const Change& change)
{
    Figures figures;
    GameWorld* world = GameWorld::shared();
    for (int round = 0; round < kRounds; ++round) {
        const unsigned long filesBefore = vx::FileUtils::getFilesOpened();
        const auto start = std::chrono::steady_clock::now();
        vx::Layer* layer = change.layer();
        if (!layer)
            return figures;
        world->replaceToScene(world->makeScene(layer));
        const auto end = std::chrono::steady_clock::now();
        vx::Director::shared().stepFrames(kFadeFrames);
        figures.filesOpened += vx::FileUtils::getFilesOpened() - filesBefore;
        figures.microseconds += std::chrono::duration<double, std::micro>(end - start).count();
        ++figures.changes;
    }
    figures.microseconds /= figures.changes;
    return figures;
}

} // namespace

int main()
{
    vx::setLogSink([](vx::LogLevel level, const std::string& line) {
        if (level >= vx::LogLevel::Warning)
            std::fprintf(stderr, "%s\n", line.c_str());
    });
    // A fresh writable folder of this run's own (two runs never share a save); removed at exit.
    const vx::ScratchDir data("vexaris-bench-menus-");
    if (!data.ok()) {
        std::fprintf(stderr, "vexaris-bench-menus: %s\n", data.error().c_str());
        return 1;
    }
    vx::FileUtils::shared().setSearchPaths({std::string(VEXARIS_BINARY_DIR) + "/resources"});
    vx::FileUtils::shared().setWritablePath(data.path());
    vx::Director& director = vx::Director::shared();
    director.setDesignResolutionSize(AppDelegate::kDesignWidth, AppDelegate::kDesignHeight,
                                     vx::ResolutionPolicy::ExactFit);
    GameWorld* world = GameWorld::shared();
    const unsigned long filesBeforeLoading = vx::FileUtils::getFilesOpened();
    world->loadingData();
    std::printf("loading: %lu files opened\n", vx::FileUtils::getFilesOpened() - filesBeforeLoading);
    world->replaceToScene(world->makeScene(world->createMainMenu()));
    director.stepFrames(kFadeFrames);

    const Change changes[] = {
        {"level choice", [world] { return world->createLevelChoice(); }},
        {"plane choice", [world] { return world->createPlaneChoice(); }},
        {"weapon choice", [world] { return world->createWeaponChoice(); }},
        // As the flow opens them: with the preview's craft made anew.
        {"plane choice + preview",
         [world] {
             auto* screen = static_cast<UIPlaneChoice*>(world->createPlaneChoice());
             screen->setAirframeIndex(0);
             return screen;
         }},
        {"weapon choice + preview",
         [world] {
             auto* screen = static_cast<UIWeaponChoice*>(world->createWeaponChoice());
             screen->setWeaponIndex(0);
             screen->updateLayer();
             return screen;
         }},
        {"materials supply", [world] { return world->createMeterialSuply(); }},
        {"main menu (made anew)", [world] { return world->createMainMenu(); }},
    };
    std::printf("%-24s %14s %16s\n", "screen change", "us per change", "files per change");
    for (const Change& change : changes) {
        const Figures f = measure(change);
        if (f.changes == 0) {
            std::printf("%-24s %14s %16s\n", change.name, "(no screen)", "-");
            continue;
        }
        std::printf("%-24s %14.1f %16.2f\n", change.name, f.microseconds,
                    static_cast<double>(f.filesOpened) / f.changes);
    }
    std::printf("(a frame's update at 60 fps: 16667 us)\n");
    world->destroyGame();
    vx::AutoreleasePool::current().drain();
    return 0;
}
