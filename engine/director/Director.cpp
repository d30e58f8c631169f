/*
 * Runs the frame loop and moves between scenes. A request to change scene only fills the
 * next-scene slot; the frame picks it up after the scheduler's update, makes the exit and enter
 * calls, and then draws. A fade is itself a running scene that holds the outgoing and the incoming
 * one, so the switch has to work out which of them has entered already and which must still exit.
 * After end(), frames do nothing until runWithScene() or reset().
 */
#include "engine/director/Director.hpp"

#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Log.hpp"
#include "engine/director/TransitionFade.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/ActionManager.hpp"
#include "engine/scheduler/Scheduler.hpp"

namespace vx {

namespace {
// Puts the action manager on the scheduler, so that actions, those of a fade among them, advance
// in the update step of drawFrame.
void scheduleActionManager()
{
    Scheduler::shared().scheduleUpdate(&ActionManager::shared(), Scheduler::kPrioritySystem, false,
                                       [](float dt) { ActionManager::shared().update(dt); });
}
} // namespace

Director::Director()
{
    m_nullRenderer = std::make_unique<NullRenderer>();
    m_renderer = m_nullRenderer.get();
    scheduleActionManager();
}

void Director::setFrameSize(Size pixels) { m_frameSize = pixels; }

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy)
{
    // A zero size would make the scale getters divide by zero, so the former size stays in force.
    if (width <= 0 || height <= 0)
        return;
    setDesignSize({width, height});
}

Point Director::convertToGL(Point p) const
{
    const Size design = designSize();
    if (m_frameSize.width <= 0 || m_frameSize.height <= 0 || design.width <= 0 || design.height <= 0)
        return p;
    // With a 960x640 frame over a 480x320 design both scales are 2, so pixel (100, 40) becomes
    // (50, 300).
    return {p.x / getScaleX(), (m_frameSize.height - p.y) / getScaleY()};
}

void Director::runWithScene(Scene* scene)
{
    VX_ASSERT(scene != nullptr,
              "This command can only be used to start the CCDirector. There is already a scene present.");
    VX_ASSERT(m_runningScene == nullptr, "m_pRunningScene should be null");
    if (!scene || m_runningScene)
        return;
    // Lets frames run again after end(). The scene is only queued here: getRunningScene() stays
    // null until the next drawFrame.
    m_ended = false;
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (!scene)
        return;
    // A second request before the switch overwrites the first; only the latest scene is switched
    // to.
    m_nextScene = scene;
}

void Director::replaceSceneWithFade(Scene* scene, float duration)
{
    if (!scene)
        return;
    Scene* from = m_nextScene ? m_nextScene.get() : m_runningScene.get();
    // Fades do not nest: during a fade from A to B, a fade to C starts from B.
    if (TransitionFade* t = dynamic_cast<TransitionFade*>(from))
        from = t->getInScene();
    if (!from || duration <= 0) {
        replaceScene(scene);
        return;
    }
    replaceScene(TransitionFade::create(duration, scene, from));
}

Scene* Director::getTargetScene() const
{
    Scene* s = m_nextScene ? m_nextScene.get() : m_runningScene.get();
    if (auto* t = dynamic_cast<TransitionFade*>(s))
        return t->getInScene();
    return s;
}

// Looks at the running scene only, so a fade that is still queued does not count yet.
bool Director::isInTransition() const { return dynamic_cast<TransitionFade*>(m_runningScene.get()) != nullptr; }

void Director::setNextScene()
{
    // The slot is emptied before the callbacks below, so a replaceScene made in one of them stays
    // queued for the next frame.
    RefPtr<Scene> next = std::move(m_nextScene);
    m_nextScene = nullptr;
    auto* runningFade = dynamic_cast<TransitionFade*>(m_runningScene.get());
    auto* nextFade = dynamic_cast<TransitionFade*>(next.get());
    const bool runningIsTransition = runningFade != nullptr;
    // A transition takes the outgoing scene over and exits it when it ends.
    // A running transition that is replaced exits its scenes now, except the
    // one the next scene goes on from.
    if (runningFade)
        exitScene(runningFade, nextFade ? nextFade->getOutScene() : next.get());
    else if (m_runningScene && !nextFade)
        exitScene(m_runningScene, nullptr);
    RefPtr<Scene> old = m_runningScene; // released only after the switch
    m_runningScene = next;
    // The scene a transition leads to has already entered.
    const bool alreadyEntered =
        runningIsTransition && old && static_cast<TransitionFade*>(old.get())->getInScene() == next.get();
    if (!alreadyEntered) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::drawFrame(float dt)
{
    if (m_ended)
        return;
    // Updates come first because they may queue a scene, as the last action of a fade does. The
    // switch then happens outside the update, and the new scene is drawn in this same frame.
    Scheduler::shared().update(dt);
    if (m_nextScene)
        setNextScene();
    if (m_renderer) {
        m_renderer->beginFrame(m_clearColor);
        if (m_runningScene)
            m_runningScene->visit(*m_renderer, AffineTransform::identity());
        m_renderer->endFrame();
    }
    ++m_totalFrames;
    AutoreleasePool::current().drain();
}

void Director::mainLoop()
{
    if (m_animating)
        drawFrame(static_cast<float>(m_interval));
}

void Director::stepFrames(unsigned n)
{
    for (unsigned i = 0; i < n && !m_ended; ++i)
        drawFrame(static_cast<float>(m_interval));
}

void Director::exitScene(Scene* scene, Scene* keep)
{
    scene->onExitTransitionDidStart();
    scene->onExit();
    scene->cleanup();
    // A transition exits its outgoing scene itself; the incoming one has
    // entered and must leave too unless it goes on running.
    auto* fade = dynamic_cast<TransitionFade*>(scene);
    Scene* in = fade ? fade->getInScene() : nullptr;
    if (!in || in == keep || !in->isRunning())
        return;
    in->onExitTransitionDidStart();
    in->onExit();
    in->cleanup();
}

void Director::end()
{
    if (m_runningScene)
        exitScene(m_runningScene, nullptr);
    m_runningScene = nullptr;
    m_nextScene = nullptr;
    TouchDispatcher::shared().removeAllDelegates();
    TouchDispatcher::shared().setDispatchEvents(true);
    // drawFrame returns at once when ended and would not drain the pool, so it is drained here.
    AutoreleasePool::current().drain();
    m_ended = true;
}

void Director::reset()
{
    end();
    // end() leaves the flag set, which would make later frames return at once.
    m_ended = false;
    m_animating = true;
    m_totalFrames = 0;
    m_interval = 1.0 / 60;
    setDesignSize({});
    m_frameSize = {};
    m_renderer = m_nullRenderer.get();
}

} // namespace vx
