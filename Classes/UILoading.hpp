#pragma once
// The first scene: a white screen with the loading picture in its centre,
// shown while the game world loads every shared resource, then the main menu.
#include "engine/scene/Scene.hpp"

class UILoading : public vx::Layer {
public:
    static constexpr const char* kPicture = "zi_jiazai.png";
    // Lets the engine draw the picture once before loading blocks the thread.
    static constexpr float kLoadingDelay = 0.05f;

    static UILoading* create();
    bool init() override;

    void beginLoading();
    void endLoading();
};
