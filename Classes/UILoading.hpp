#pragma once
// The first scene: a dark screen (the menus' night blue) with the loading
// picture in its centre, shown while the game world loads every shared
// resource, then the main menu.
#include "engine/scene/Scene.hpp"

class UILoading : public vx::Layer {
public:
    static constexpr const char* kPicture = "zi_jiazai.png";
    // The top of the menu backdrop's sky, so the menu follows without a flash.
    static constexpr vx::Color3B kBackdrop{5, 5, 26};
    // Lets the engine draw the picture once before loading blocks the thread.
    static constexpr float kLoadingDelay = 0.05f;

    static UILoading* create();
    bool init() override;

    void beginLoading();
    void endLoading();
};
