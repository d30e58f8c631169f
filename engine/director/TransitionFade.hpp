#pragma once
// The scene shown while one scene replaces another: the outgoing scene fades
// to a colour over the first half, the incoming one fades in over the second.
// Input is blocked for the whole transition.
#include "engine/scene/Scene.hpp"

namespace vx {

class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* in, Scene* out, Color3B color = Color3B::black());
    using Scene::init; // the plain init stays reachable beside this one
    bool init(float duration, Scene* in, Scene* out, Color3B color);

    Scene* getInScene() const { return m_in.get(); }
    Scene* getOutScene() const { return m_out.get(); }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    void hideOutShowIn();
    void finish();

    RefPtr<Scene> m_in;
    RefPtr<Scene> m_out;
    RefPtr<LayerColor> m_cover;
    float m_duration = 0.5f;
    bool m_showingIn = false;
};

} // namespace vx
