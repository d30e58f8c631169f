/*
 * Runs a particle emitter from its file to its quads. init() takes a definition that the cache had
 * parsed by parseDefinition() and sizes a fixed pool; update() then emits, ages and moves
 * particles, and draw() turns the live ones into quads. The first m_count slots of the pool are
 * the live particles, in no lasting order, and emission, removal and drawing rely on that.
 * Positions stay relative to the system, and startPos serves at drawing time to cancel the
 * system's own movement.
 */
#include "engine/particles/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/particles/ParticleCache.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/plist/PropertyList.hpp"
#include "engine/sprites/AtlasText.hpp"
#include "engine/sprites/VertexColor.hpp"
#include "engine/textures/TextureCache.hpp"

namespace vx {

namespace {

// finishParticleSize of -1: particles keep their start size.
constexpr float kEndSizeEqualsStart = -1;
constexpr int kGravityEmitter = 0;

// Uniform in [-1, 1).
float randomMinus1To1() { return static_cast<float>(random01() * 2.0 - 1.0); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Checked before the cast to BlendFactor, so that a number between 1 and SrcColor cannot become an
// enum value with no name.
bool isBlendFactor(int v)
{
    return v == 0 || v == 1 ||
           (v >= static_cast<int>(BlendFactor::SrcColor) && v <= static_cast<int>(BlendFactor::OneMinusDstColor));
}

// Keeps the slash so a file name can be appended directly: "fx/flame.plist" gives "fx/", and a
// name without a folder gives an empty string.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads the numeric keys of one dict, remembering the first bad one.
class Reader {
public:
    explicit Reader(const PlistValue& dict) : m_dict(dict) {}

    // A missing key quietly takes the fallback, while text that is not a number also records its
    // key. Reading carries on either way, so the caller checks badKey() once at the end.
    float number(const std::string& key, float fallback = 0)
    {
        const PlistValue* v = m_dict.find(key);
        if (!v)
            return fallback;
        const auto n = parseNumberText(v->asString());
        if (!n) {
            if (m_bad.empty())
                m_bad = key;
            return fallback;
        }
        return *n;
    }
    // A missing channel becomes 0, not the 1 that Color4F defaults to, so a variance left out of
    // the file means no variation.
    Color4F color(const std::string& prefix)
    {
        return {number(prefix + "Red"), number(prefix + "Green"), number(prefix + "Blue"), number(prefix + "Alpha")};
    }
    const std::string& badKey() const { return m_bad; }

private:
    // Held by reference, so the dict must outlive the reader.
    const PlistValue& m_dict;
    std::string m_bad;
};

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    return createAutoreleased<ParticleSystem>(plistFile);
}

bool ParticleSystem::init(const std::string& plistFile)
{
    if (!Node::init())
        return false;
    prepareWorldTransform(); // free particles start at the emitter's world position
    const Definition* def = ParticleCache::shared().definition(plistFile);
    if (!def)
        return true; // empty system; the cache logged why
    // A copy, so the setters change this system and leave the cached definition as it was for
    // others.
    m_def = *def;
    m_texture = TextureCache::shared().addImage(m_def.texture);
    // Slots are created up front and m_count alone says how many are live, so emitting never moves
    // the array.
    m_particles.resize(static_cast<size_t>(m_def.maxParticles));
    m_quads.reserve(static_cast<size_t>(m_def.maxParticles));
    m_active = true;
    scheduleUpdate();
    return true;
}

// Fills a local definition and moves it to `out` as the last step, so a refused file leaves `out`
// untouched.
bool ParticleSystem::parseDefinition(const PlistValue& dict, const std::string& file, Definition& out,
                                     std::string& error)
{
    if (!dict.isDict()) {
        error = "root is not a dict";
        return false;
    }
    Definition d;
    Reader r(dict);
    const float maxParticles = r.number("maxParticles");
    const float emitterType = r.number("emitterType", kGravityEmitter);
    d.duration = r.number("duration", kDurationInfinity);
    d.life = {r.number("particleLifespan"), r.number("particleLifespanVariance")};
    d.speed = {r.number("speed"), r.number("speedVariance")};
    d.angle = {r.number("angle"), r.number("angleVariance")};
    d.gravity = {r.number("gravityx"), r.number("gravityy")};
    d.radialAccel = r.number("radialAcceleration");
    d.radialAccelVar = r.number("radialAccelVariance");
    d.tangentialAccel = r.number("tangentialAcceleration");
    d.tangentialAccelVar = r.number("tangentialAccelVariance");
    d.startColor = r.color("startColor");
    d.startColorVar = r.color("startColorVariance");
    d.endColor = r.color("finishColor");
    d.endColorVar = r.color("finishColorVariance");
    d.startSize = {r.number("startParticleSize"), r.number("startParticleSizeVariance")};
    d.endSize = {r.number("finishParticleSize", kEndSizeEqualsStart), r.number("finishParticleSizeVariance")};
    d.startSpin = {r.number("rotationStart"), r.number("rotationStartVariance")};
    d.endSpin = {r.number("rotationEnd"), r.number("rotationEndVariance")};
    d.posVar = {r.number("sourcePositionVariancex"), r.number("sourcePositionVariancey")};
    const float positionType = r.number("positionType", static_cast<float>(PositionType::Free));
    const float blendSrc = r.number("blendFuncSource", static_cast<float>(BlendFactor::One));
    const float blendDst = r.number("blendFuncDestination", static_cast<float>(BlendFactor::OneMinusSrcAlpha));
    const float rate = r.number("emissionRate");

    // Comes before the range checks, since a bad key left its fallback behind and would otherwise
    // be reported as the wrong problem.
    if (!r.badKey().empty()) {
        error = "\"" + r.badKey() + "\" is not a number";
        return false;
    }
    if (maxParticles < 1 || maxParticles > kMaxParticlesLimit) {
        error = "maxParticles must be 1.." + std::to_string(kMaxParticlesLimit);
        return false;
    }
    if (static_cast<int>(emitterType) != kGravityEmitter) {
        error = "only the gravity emitter (emitterType 0) is supported";
        return false;
    }
    if (positionType < 0 || positionType > static_cast<float>(PositionType::Grouped)) {
        error = "positionType must be 0, 1 or 2";
        return false;
    }
    if (!isBlendFactor(static_cast<int>(blendSrc)) || !isBlendFactor(static_cast<int>(blendDst))) {
        error = "blendFuncSource/Destination is not a blend factor";
        return false;
    }
    const std::string textureName = dict.stringForKey("textureFileName");
    if (textureName.empty()) {
        error = "no textureFileName";
        return false;
    }

    d.maxParticles = static_cast<int>(maxParticles);
    // Without a positive rate in the file, the pool is spread over one average life: 100 particles
    // living 2 seconds give 50 a second. With no positive life either, the rate is 0 and update()
    // emits nothing.
    d.emissionRate = rate > 0 ? rate : (d.life.value > 0 ? maxParticles / d.life.value : 0);
    d.positionType = static_cast<PositionType>(static_cast<int>(positionType));
    // Colours and textures are premultiplied, so "source alpha" is already applied: use one.
    BlendFactor src = static_cast<BlendFactor>(static_cast<int>(blendSrc));
    if (src == BlendFactor::SrcAlpha)
        src = BlendFactor::One;
    d.blend = {src, static_cast<BlendFactor>(static_cast<int>(blendDst))};

    // For "fx/flame.plist" and "spark.png" this tries "fx/spark.png" first and falls back to plain
    // "spark.png" for the texture cache to resolve.
    const std::string besidePlist = folderOf(file) + textureName;
    const bool beside = !folderOf(file).empty() && FileUtils::shared().isFileExist(besidePlist);
    d.texture = beside ? besidePlist : textureName;
    out = std::move(d);
    return true;
}

// Leaves m_count alone: update() goes on ageing the live particles when m_active is false.
void ParticleSystem::stopSystem()
{
    m_active = false;
    m_elapsed = m_def.duration;
    m_emitCounter = 0;
}

// Drops the live particles at once. Their slots need no clearing because emitOne() writes each
// field of the slot it takes.
void ParticleSystem::resetSystem()
{
    if (isEmpty())
        return;
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_count = 0;
}

// The caller must make sure that m_count is below the pool size, as update() does; there is no
// check here.
void ParticleSystem::emitOne()
{
    Particle& p = m_particles[m_count++];
    // A value of 1 with a variance of 0.5 gives lives from 0.5 up to 1.5 seconds; anything below
    // zero is raised to zero.
    p.timeToLive = std::max(0.0f, m_def.life.value + m_def.life.variance * randomMinus1To1());
    p.pos = {m_sourcePosition.x + m_def.posVar.x * randomMinus1To1(),
             m_sourcePosition.y + m_def.posVar.y * randomMinus1To1()};

    auto pick = [](const Color4F& base, const Color4F& var) {
        return Color4F{clamp01(base.r + var.r * randomMinus1To1()), clamp01(base.g + var.g * randomMinus1To1()),
                       clamp01(base.b + var.b * randomMinus1To1()), clamp01(base.a + var.a * randomMinus1To1())};
    };
    const Color4F start = pick(m_def.startColor, m_def.startColorVar);
    const Color4F end = pick(m_def.endColor, m_def.endColorVar);
    // Turns a whole-life change into a change per second: red going from 0 to 1 over 2 seconds
    // gets a delta of 0.5. A zero life uses 0 to avoid the division.
    const float inv = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;
    p.color = start;
    p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv, (end.a - start.a) * inv};

    const float startSize = std::max(0.0f, m_def.startSize.value + m_def.startSize.variance * randomMinus1To1());
    float endSize = startSize;
    // When the finish size equals the marker, its variance is ignored too and deltaSize becomes 0.
    if (m_def.endSize.value != kEndSizeEqualsStart)
        endSize = std::max(0.0f, m_def.endSize.value + m_def.endSize.variance * randomMinus1To1());
    p.size = startSize;
    p.deltaSize = (endSize - startSize) * inv;

    const float startSpin = m_def.startSpin.value + m_def.startSpin.variance * randomMinus1To1();
    const float endSpin = m_def.endSpin.value + m_def.endSpin.variance * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * inv;

    // Records the emitter's place in the space that buildQuads() compares it with later. Grouped
    // particles need none, as they move with the system.
    switch (m_def.positionType) {
    case PositionType::Free: p.startPos = convertToWorldSpace({}); break;
    case PositionType::Relative: p.startPos = m_position; break;
    case PositionType::Grouped: p.startPos = {}; break;
    }

    // Angles count counter-clockwise from +x: 90 emits upwards.
    const float angle = degreesToRadians(m_def.angle.value + m_def.angle.variance * randomMinus1To1());
    // A variance larger than the value can make the speed negative, which sends the particle the
    // opposite way.
    const float speed = m_def.speed.value + m_def.speed.variance * randomMinus1To1();
    p.dir = Point{std::cos(angle), std::sin(angle)} * speed;
    p.radialAccel = m_def.radialAccel + m_def.radialAccelVar * randomMinus1To1();
    p.tangentialAccel = m_def.tangentialAccel + m_def.tangentialAccelVar * randomMinus1To1();
}

void ParticleSystem::advance(Particle& p, float dt) const
{
    Point accel = m_def.gravity;
    // Most systems (the engines' flames) pull neither way: their particles
    // skip the normalisation, a square root and a division each frame.
    if (p.radialAccel != 0 || p.tangentialAccel != 0) {
        // The pull is measured from the system's origin, not from m_sourcePosition. A particle
        // exactly on the origin has no direction, and normalized() returns zero, so only gravity
        // acts on it.
        const Point radial = p.pos.normalized();
        // A quarter turn counter-clockwise from the radial direction: at (1, 0) a positive value
        // pushes towards (0, 1).
        const Point tangential = Point{-radial.y, radial.x} * p.tangentialAccel;
        accel = radial * p.radialAccel + tangential + m_def.gravity;
    }
    // Velocity changes first and the move uses the new velocity; swapping the two lines would
    // alter every path under acceleration.
    p.dir += accel * dt;
    p.pos += p.dir * dt;
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
               p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt)
{
    if (isEmpty())
        return;
    if (m_active && m_def.emissionRate > 0) {
        // Seconds per particle. At 50 a second this is 0.02, so a step of 0.05 from an empty
        // counter emits two and carries 0.01 over to the next step.
        const float rate = 1.0f / m_def.emissionRate;
        const size_t max = m_particles.size();
        // A full pool does not save up time, which would otherwise come out as a burst as soon as
        // slots became free.
        if (m_count < max)
            m_emitCounter += dt;
        while (m_count < max && m_emitCounter > rate) {
            emitOne();
            m_emitCounter -= rate;
        }
        m_elapsed += dt;
        if (m_def.duration != kDurationInfinity && m_def.duration < m_elapsed)
            stopSystem();
    }
    // Runs after emission, so new particles are aged and moved by the same step. The index stays
    // put after a removal because the slot now holds a particle not yet aged in this pass.
    for (size_t i = 0; i < m_count;) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            advance(p, dt);
            ++i;
            continue;
        }
        p = m_particles[--m_count]; // the last live particle takes the dead one's slot
    }
    // Reached after stopSystem() by hand as well as after the duration. Removal is the last step:
    // if the parent held the last reference, no member may be touched afterwards.
    if (!m_active && m_count == 0 && m_autoRemove && getParent()) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

// The returned array is rebuilt by the next call, so use it before then. Without a texture it is
// empty.
const std::vector<Quad>& ParticleSystem::buildQuads(const AffineTransform& nodeToWorld)
{
    m_quads.clear();
    if (!m_texture)
        return m_quads;
    const Point origin = nodeToWorld.apply({});
    // nodeToWorld is the node's own transform followed by its parent's, so undoing the node's part
    // first leaves the parent's alone.
    const AffineTransform parentToWorld = nodeToParentTransform().inverse().concat(nodeToWorld);
    const float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
    for (size_t i = 0; i < m_count; ++i) {
        const Particle& p = m_particles[i];
        // How far the particle's anchor has moved from the system's current place.
        Point shift;
        // A free particle emitted with the system at world x = 100 gets a shift of -30 once the
        // system is at 130, which keeps it around 100.
        if (m_def.positionType == PositionType::Free) {
            shift = p.startPos - origin;
        } else if (m_def.positionType == PositionType::Relative) {
            // This is a displacement, not a position, so only the linear part of the parent's
            // transform applies and tx and ty are left out.
            const Point d = p.startPos - m_position;
            shift = {parentToWorld.a * d.x + parentToWorld.c * d.y, parentToWorld.b * d.x + parentToWorld.d * d.y};
        }
        const float half = p.size * 0.5f;
        const float rad = degreesToRadians(p.rotation);
        const float c = std::cos(rad), s = std::sin(rad);
        const Color4B color = premultipliedColor(Color4F{p.color.r, p.color.g, p.color.b, p.color.a * opacity});
        auto corner = [&](float x, float y, float u, float v) {
            // Particle rotation turns clockwise, like nodes.
            const Point local{p.pos.x + x * c + y * s, p.pos.y - x * s + y * c};
            const Point w = nodeToWorld.apply(local) + shift;
            return Vertex{w.x, w.y, u, v, color};
        };
        // Corners go bottom left, bottom right, top left, top right, with v = 0 at the top edge.
        // Changing the order here would break the match between positions and texture coordinates.
        m_quads.push_back({corner(-half, -half, 0, 1), corner(half, -half, 1, 1), corner(-half, half, 0, 0),
                           corner(half, half, 1, 0)});
    }
    return m_quads;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const std::vector<Quad>& quads = buildQuads(nodeToWorld);
    // Quads exist only when there is a texture, so this check also keeps a null one from reaching
    // the renderer.
    if (!quads.empty())
        renderer.drawQuads(m_texture.get(), m_def.blend, quads.data(), quads.size());
}

} // namespace vx
