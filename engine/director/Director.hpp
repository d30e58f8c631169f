#pragma once
// The director: the running scene, scene replacement (optionally through a
// fade), the design resolution and its mapping to the frame, the frame
// interval, and the frame loop. Hosts call mainLoop() once per frame; tests
// and the headless runner call stepFrames() to run at the fixed step.
#include <memory>

#include "engine/base/RefPtr.hpp"
#include "engine/math/Types.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/DesignSize.hpp"
#include "engine/scene/Scene.hpp"

namespace vx {

enum class ResolutionPolicy {
    ExactFit, // the design area is stretched over the whole frame, each axis on its own
};

class Director {
public:
    // Inline: bullets read the window size and frame count every frame.
    static Director& shared()
    {
        static Director director;
        return director;
    }

    // ---- resolution ----
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getWinSize() const { return designSize(); }
    Size getVisibleSize() const { return designSize(); }
    Point getVisibleOrigin() const { return {}; }
    // Frame pixels (origin top-left, y down) to design space (origin bottom-left).
    Point convertToGL(Point framePoint) const;
    float getScaleX() const { return m_frameSize.width / designSize().width; }
    float getScaleY() const { return m_frameSize.height / designSize().height; }

    // ---- timing ----
    void setAnimationInterval(double seconds) { m_interval = seconds; }
    double getAnimationInterval() const { return m_interval; }
    void startAnimation() { m_animating = true; }
    void stopAnimation() { m_animating = false; }
    bool isAnimating() const { return m_animating; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    bool isDisplayStats() const { return m_displayStats; }
    unsigned long getTotalFrames() const { return m_totalFrames; }

    // ---- scenes ----
    void runWithScene(Scene* scene);
    // Takes effect at the next frame, after the updates of the current one.
    void replaceScene(Scene* scene);
    // Fades to black and back over `duration` seconds; input is blocked meanwhile.
    void replaceSceneWithFade(Scene* scene, float duration);
    Scene* getRunningScene() const { return m_runningScene.get(); }
    // The scene that the current transition (if any) leads to.
    Scene* getTargetScene() const;
    bool isInTransition() const;

    // ---- rendering ----
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* getRenderer() const { return m_renderer; }
    void setClearColor(Color4F color) { m_clearColor = color; }

    // ---- the loop ----
    // One frame at the animation interval, when animating.
    void mainLoop();
    // One frame of `dt` seconds: updates, scene switch, drawing, pool drain.
    void drawFrame(float dt);
    // Runs n frames at the animation interval, whether or not animating.
    void stepFrames(unsigned n);

    // Ends the director: the running scene exits and is released.
    void end();
    bool isEnded() const { return m_ended; }
    // Back to the state of a fresh process (tests).
    void reset();

private:
    Director();
    void setNextScene();
    // Exits and cleans up a scene; for a transition, also its incoming scene
    // unless that is `keep`.
    void exitScene(Scene* scene, Scene* keep);

    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    Size m_frameSize;
    double m_interval = 1.0 / 60;
    bool m_animating = true;
    bool m_displayStats = false;
    bool m_ended = false;
    unsigned long m_totalFrames = 0;
    Renderer* m_renderer = nullptr;
    std::unique_ptr<NullRenderer> m_nullRenderer;
    Color4F m_clearColor{0, 0, 0, 1};
};

} // namespace vx
