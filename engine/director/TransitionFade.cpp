/*
 * Acts as the running scene while it holds two others and a colour cover. None of them is added as
 * a child, so the lifecycle calls and the drawing are passed on by hand. The cover's actions drive
 * the fade: they swap the drawn scene at full cover and finally ask the director for the incoming
 * scene.
 */
#include "engine/director/TransitionFade.hpp"

#include "engine/director/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Action.hpp"

namespace vx {

TransitionFade* TransitionFade::create(float duration, Scene* in, Scene* out, Color3B color)
{
    return createAutoreleased<TransitionFade>(duration, in, out, color);
}

bool TransitionFade::init(float duration, Scene* in, Scene* out, Color3B color)
{
    if (!in || in == out)
        return false;
    Scene::init();
    m_duration = duration;
    m_in = in;
    m_out = out;
    m_cover = LayerColor::create(Color4B{color, 0});
    return m_cover != nullptr;
}

void TransitionFade::onEnter()
{
    Scene::onEnter();
    TouchDispatcher::shared().setDispatchEvents(false);
    if (m_out)
        m_out->onExitTransitionDidStart();
    m_in->onEnter();
    m_cover->onEnter();
    const float half = m_duration / 2;
    // With a duration of 1 the cover fills in over 0.5 s, the drawn scene changes behind it, and
    // it clears over another 0.5 s.
    m_cover->runAction(Sequence::create({FadeIn::create(half), CallFunc::create([this] { hideOutShowIn(); }),
                                         FadeOut::create(half), CallFunc::create([this] { finish(); })}));
}

void TransitionFade::onExit()
{
    Scene::onExit();
    m_cover->onExit();
    TouchDispatcher::shared().setDispatchEvents(true);
    if (m_out)
        m_out->onExit();
    // The incoming scene entered when the fade began; it hears only now that the transition is
    // over.
    m_in->onEnterTransitionDidFinish();
}

void TransitionFade::cleanup()
{
    Scene::cleanup();
    m_cover->cleanup();
    if (m_out)
        m_out->cleanup();
}

void TransitionFade::hideOutShowIn() { m_showingIn = true; }

// Only queues the scene: the director switches after the update, so the fade is not exited inside
// its own action.
void TransitionFade::finish() { Director::shared().replaceScene(m_in); }

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    Scene* shown = m_showingIn ? m_in.get() : m_out.get();
    if (shown)
        shown->visit(renderer, parentToWorld);
    m_cover->visit(renderer, parentToWorld);
}

} // namespace vx
