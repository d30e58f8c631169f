#pragma once
// A gravity-mode particle emitter read from a property list (keys in
// docs/particles.md), each file read once (ParticleCache). Particles live in an array allocated once for
// maxParticles, so emitting allocates nothing; the system advances in its
// scheduled update (the fixed frame step) and draws every live particle as
// one quad in one drawQuads call. Random draws go through vx::random01().
//
// Ownership: the system retains its texture. A missing or malformed file
// gives an empty system (no particles, draws nothing) and one log line.
#include <string>
#include <vector>

#include "engine/base/RefPtr.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Node.hpp"
#include "engine/textures/Texture2D.hpp"

namespace vx {

class PlistValue;

class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1;
    // A file asking for more is refused as malformed.
    static constexpr int kMaxParticlesLimit = 10000;

    // free: particles stay where they were emitted in the world; relative:
    // they follow the system's parent; grouped: they follow the system.
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

    struct Range {
        float value = 0, variance = 0;
    };
    // What a particle file says, parsed once and kept by ParticleCache; each
    // system starts from a copy, which its setters then change.
    struct Definition {
        int maxParticles = 0;
        float duration = kDurationInfinity;
        float emissionRate = 0;
        Range life, speed, angle, startSize, endSize, startSpin, endSpin;
        Point gravity, posVar;
        float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
        Color4F startColor, startColorVar, endColor, endColorVar;
        PositionType positionType = PositionType::Free;
        BlendFunc blend = BlendFunc::alphaPremultiplied();
        std::string texture; // the picture's name as the texture cache takes it
    };
    // The definition in a file's dict; false with the reason in `error`.
    static bool parseDefinition(const PlistValue& dict, const std::string& file, Definition& out, std::string& error);

    static ParticleSystem* create(const std::string& plistFile);
    using Node::init; // the plain init stays reachable beside this one
    bool init(const std::string& plistFile);

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // Stops emitting; live particles run out their lives.
    void stopSystem();
    void resetSystem();
    bool isActive() const { return m_active; }
    bool isEmpty() const { return m_def.maxParticles == 0; }
    size_t getParticleCount() const { return m_count; }
    int getTotalParticles() const { return m_def.maxParticles; }
    float getEmissionRate() const { return m_def.emissionRate; }
    float getDuration() const { return m_def.duration; }
    // When set, the system removes itself from its parent once it has
    // stopped and its last particle has died.
    void setAutoRemoveOnFinish(bool on) { m_autoRemove = on; }

    PositionType getPositionType() const { return m_def.positionType; }
    void setPositionType(PositionType type) { m_def.positionType = type; }
    Texture2D* getTexture() const { return m_texture.get(); }
    void setTexture(Texture2D* texture) { m_texture = texture; }
    BlendFunc getBlendFunc() const { return m_def.blend; }
    void setBlendFunc(BlendFunc blend) { m_def.blend = blend; }
    Point getGravity() const { return m_def.gravity; }
    void setGravity(Point g) { m_def.gravity = g; }
    Point getSourcePosition() const { return m_sourcePosition; }
    void setSourcePosition(Point p) { m_sourcePosition = p; }

    // The geometry draw() sends, in world space.
    const std::vector<Quad>& buildQuads(const AffineTransform& nodeToWorld);

private:
    struct Particle {
        Point pos;      // relative to the emitter, in the system's space
        Point startPos; // where the emitter was (world for free, parent space for relative)
        Point dir;      // velocity
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        float radialAccel = 0, tangentialAccel = 0;
    };
    void emitOne();
    void advance(Particle& p, float dt) const;

    // configuration
    Definition m_def;
    Point m_sourcePosition;
    RefPtr<Texture2D> m_texture;

    // state
    std::vector<Particle> m_particles; // sized once to maxParticles
    size_t m_count = 0;
    bool m_active = false;
    bool m_autoRemove = false;
    float m_elapsed = 0;
    float m_emitCounter = 0;
    std::vector<Quad> m_quads; // reserved once to maxParticles
};

} // namespace vx
