#pragma once

// One emitter of a bullet pattern and the bullets it fires: when and how it
// fires, what the bullets look like and how they move, and the two scripts.
// Loaded models belong to their Danmaku (and so to the registry) and are never
// changed after loading; the player's weapons also build models in code.

#include <cstddef>
#include <string>
#include <vector>

#include "BulletEvent.hpp"
#include "EmitterEvent.hpp"
#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/math/Types.hpp"
#include "engine/sprites/SpriteFrame.hpp"

class BulletModel;

// How much room a model's bullet needs for its scripts: one shell an
// event, and at most so many commands running at once (worked out from the
// events: one that does not loop starts its commands once; one that loops
// starts them at most once every loopIncrement, "before T" every frame,
// each running its duration). The project file's reader refuses a pattern
// whose bullets need more than kMaxShells or kMaxCommands, so a bullet
// never runs out during play (BulletScriptRoom gives it the room).
struct BulletScriptNeeds {
    size_t shells = 0;
    size_t commands = 0;
    // Some command could run for ever while its event keeps starting more
    // (a looping event whose command never ends): no count bounds it.
    bool unbounded = false;
    bool fits() const;
    // What a refusal says: the counts against the bounds.
    std::string describe() const;
};

namespace bullet_script {

// Sane bounds: a bullet with 64 events, or 256 commands running at once,
// is a mistake in the pattern, not a design (the shipped patterns need at most 5 and 11).
constexpr size_t kMaxShells = 64;
constexpr size_t kMaxCommands = 256;

BulletScriptNeeds needsOf(const BulletModel& model);

} // namespace bullet_script

// Reference counted, so one model can serve several emitters at once. A setter called on a shared
// model affects all who read it later; an emitter's scripts avoid this by changing the emitter's
// own copies.
class BulletModel : public vx::Ref {
public:
    static BulletModel* create();
    virtual bool init();

    // Refers to the string inside the model: copy it if it has to outlive the model or a later
    // setName.
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getDesc() const { return m_desc; }
    void setDesc(const std::string& desc) { m_desc = desc; }
    // Delay, counted from BulletEmitter::shoot, before the first volley.
    float getStartTime() const { return m_startTime; }
    void setStartTime(float startTime) { m_startTime = startTime; }
    // Length of the firing window after the start time. Start 1 and duration 2 allow volleys from
    // 1 up to, but not including, 3. The default of 0 leaves an empty window, so nothing is fired.
    float getKeepDuration() const { return m_keepDuration; }
    void setKeepDuration(float keepDuration) { m_keepDuration = keepDuration; }
    bool getDontUse() const { return m_dontUse; }
    void setDontUse(bool dontUse) { m_dontUse = dontUse; }
    int getEmitXType() const { return m_emitXType; }
    void setEmitXType(int emitXType) { m_emitXType = emitXType; }
    int getEmitYType() const { return m_emitYType; }
    void setEmitYType(int emitYType) { m_emitYType = emitYType; }
    const vx::Point& getPosition() const { return m_position; }
    void setPosition(const vx::Point& position) { m_position = position; }
    // Used by the emitter only when the direction type is -1; the other known types compute the
    // direction.
    float getEmitterDirection() const { return m_emitterDirection; }
    void setEmitterDirection(float emitterDirection) { m_emitterDirection = emitterDirection; }
    // Selects the middle of the fan when shooting starts: -1 takes the stored direction, 0 the
    // owner's facing, 1 the owner's heading, 2 the direction from the owner to the player. The
    // default is 0, so setting a direction alone has no effect until the type becomes -1.
    int getEmitterDirectionType() const { return m_emitterDirectionType; }
    void setEmitterDirectionType(int emitterDirectionType) { m_emitterDirectionType = emitterDirectionType; }
    // Full angle of the fan in degrees. 0 sends all strips along the same heading.
    float getEmitterRange() const { return m_emitterRange; }
    void setEmitterRange(float emitterRange) { m_emitterRange = emitterRange; }
    // Least time between two volleys. At 0 the emitter fires on every update inside the window.
    float getEmitterInterval() const { return m_emitterInterval; }
    void setEmitterInterval(float emitterInterval) { m_emitterInterval = emitterInterval; }
    // Distance from the emitter at which bullets start, each along its own heading; 0 starts them
    // all at the emitter.
    float getEmitterRadius() const { return m_emitterRadius; }
    void setEmitterRadius(float emitterRadius) { m_emitterRadius = emitterRadius; }
    // Bullets per volley. Zero, the default, or a negative count makes the emitter skip the
    // volley.
    int getEmitterStripCount() const { return m_emitterStripCount; }
    void setEmitterStripCount(int emitterStripCount) { m_emitterStripCount = emitterStripCount; }
    const std::string& getBulletTextureName() const { return m_bulletTexture.name(); }
    // Goes through setName so that the name and the frame looked up for it stay together in one
    // object.
    void setBulletTextureName(const std::string& bulletTextureName) { m_bulletTexture.setName(bulletTextureName); }
    // The picture of that name, found once while the frame cache keeps it.
    vx::SpriteFrame* getBulletFrame() const { return m_bulletTexture.get(); }
    float getBulletTextureBaseAngle() const { return m_bulletTextureBaseAngle; }
    void setBulletTextureBaseAngle(float bulletTextureBaseAngle) { m_bulletTextureBaseAngle = bulletTextureBaseAngle; }
    float getBulletLifeDuration() const { return m_bulletLifeDuration; }
    void setBulletLifeDuration(float bulletLifeDuration) { m_bulletLifeDuration = bulletLifeDuration; }
    float getBulletSpeed() const { return m_bulletSpeed; }
    void setBulletSpeed(float bulletSpeed) { m_bulletSpeed = bulletSpeed; }
    float getBulletFaceDirection() const { return m_bulletFaceDirection; }
    void setBulletFaceDirection(float bulletFaceDirection) { m_bulletFaceDirection = bulletFaceDirection; }
    // Separate from the emitter's direction type: BulletEmitter::shoot does not interpret this
    // number, it only travels with the model to the bullet.
    int getBulletFaceDirectionType() const { return m_bulletFaceDirectionType; }
    void setBulletFaceDirectionType(int bulletFaceDirectionType)
    {
        m_bulletFaceDirectionType = bulletFaceDirectionType;
    }
    // A bullet without acceleration keeps its speed, which lets its flight state reuse a steady
    // direction from step to step.
    float getBulletAcceleration() const { return m_bulletAcceleration; }
    void setBulletAcceleration(float bulletAcceleration) { m_bulletAcceleration = bulletAcceleration; }
    float getBulletAccelerationDirection() const { return m_bulletAccelerationDirection; }
    void setBulletAccelerationDirection(float bulletAccelerationDirection)
    {
        m_bulletAccelerationDirection = bulletAccelerationDirection;
    }
    // Like the face direction type, left uninterpreted by the emitter.
    int getBulletAccelerationDirectionType() const { return m_bulletAccelerationDirectionType; }
    void setBulletAccelerationDirectionType(int bulletAccelerationDirectionType)
    {
        m_bulletAccelerationDirectionType = bulletAccelerationDirectionType;
    }
    const vx::Color3B& getBulletColor() const { return m_bulletColor; }
    void setBulletColor(const vx::Color3B& bulletColor) { m_bulletColor = bulletColor; }
    float getBulletScale() const { return m_bulletScale; }
    void setBulletScale(float bulletScale) { m_bulletScale = bulletScale; }
    int getBulletOpacity() const { return m_bulletOpacity; }
    void setBulletOpacity(int bulletOpacity) { m_bulletOpacity = bulletOpacity; }
    float getBulletAngular() const { return m_bulletAngular; }
    void setBulletAngular(float bulletAngular) { m_bulletAngular = bulletAngular; }
    // Matters even when the angular speed is 0: BulletFlight counts a bullet as spinning if either
    // the speed or its growth is not 0.
    float getBulletAngularAcceleration() const { return m_bulletAngularAcceleration; }
    void setBulletAngularAcceleration(float bulletAngularAcceleration)
    {
        m_bulletAngularAcceleration = bulletAngularAcceleration;
    }
    float getBulletPower() const { return m_bulletPower; }
    void setBulletPower(float bulletPower) { m_bulletPower = bulletPower; }
    bool getBulletBlending() const { return m_bulletBlending; }
    void setBulletBlending(bool bulletBlending) { m_bulletBlending = bulletBlending; }
    bool getBulletAppearEffect() const { return m_bulletAppearEffect; }
    void setBulletAppearEffect(bool bulletAppearEffect) { m_bulletAppearEffect = bulletAppearEffect; }
    bool getBulletDisappearEffect() const { return m_bulletDisappearEffect; }
    void setBulletDisappearEffect(bool bulletDisappearEffect) { m_bulletDisappearEffect = bulletDisappearEffect; }
    bool getBulletTailing() const { return m_bulletTailing; }
    void setBulletTailing(bool bulletTailing) { m_bulletTailing = bulletTailing; }
    bool getBulletExplodeMoney() const { return m_bulletExplodeMoney; }
    void setBulletExplodeMoney(bool bulletExplodeMoney) { m_bulletExplodeMoney = bulletExplodeMoney; }
    bool getBulletOutScreenToDie() const { return m_bulletOutScreenToDie; }
    void setBulletOutScreenToDie(bool bulletOutScreenToDie) { m_bulletOutScreenToDie = bulletOutScreenToDie; }
    bool getBulletFaceToSpeed() const { return m_bulletFaceToSpeed; }
    void setBulletFaceToSpeed(bool bulletFaceToSpeed) { m_bulletFaceToSpeed = bulletFaceToSpeed; }
    bool getLaser() const { return m_laser; }
    void setLaser(bool laser) { m_laser = laser; }
    int getLaserType() const { return m_laserType; }
    void setLaserType(int laserType) { m_laserType = laserType; }
    // BulletEmitter::initEvents walks this list once to build its shells, so an event added later
    // is not seen until shells are built again.
    const std::vector<vx::RefPtr<EmitterEvent>>& getEmitterEvents() const { return m_emitterEvents; }
    // Mutable access lets a builder append events in place. Do not append while something iterates
    // the list, since growth may move its elements.
    std::vector<vx::RefPtr<EmitterEvent>>& getEmitterEvents() { return m_emitterEvents; }
    // Copies the references, not the events: both lists then share the same event objects, and
    // each keeps them alive.
    void setEmitterEvents(const std::vector<vx::RefPtr<EmitterEvent>>& emitterEvents)
    {
        m_emitterEvents = emitterEvents;
    }
    // Script of the fired bullets, kept apart from the emitter's script, which
    // BulletEmitter::initEvents reads.
    const std::vector<vx::RefPtr<BulletEvent>>& getBulletEvents() const { return m_bulletEvents; }
    std::vector<vx::RefPtr<BulletEvent>>& getBulletEvents() { return m_bulletEvents; }
    // Shares the event objects with the source list, as setEmitterEvents does.
    void setBulletEvents(const std::vector<vx::RefPtr<BulletEvent>>& bulletEvents) { m_bulletEvents = bulletEvents; }

    BulletModel() = default;

protected:
    // Protected so that a model cannot live on the stack or be deleted directly; its lifetime is
    // left to the reference count.
    ~BulletModel() override = default;

private:
    std::string m_name;
    std::string m_desc;
    float m_startTime = 0.0f;
    float m_keepDuration = 0.0f;
    bool m_dontUse = false;
    int m_emitXType = 0;
    int m_emitYType = 0;
    vx::Point m_position;
    float m_emitterDirection = 0.0f;
    int m_emitterDirectionType = 0;
    float m_emitterRange = 0.0f;
    float m_emitterInterval = 0.0f;
    float m_emitterRadius = 0.0f;
    int m_emitterStripCount = 0;
    vx::SpriteFrameByName m_bulletTexture;
    float m_bulletTextureBaseAngle = 0.0f;
    // Starts at 1, as scale and power do, where most numbers here start at 0.
    float m_bulletLifeDuration = 1.0f;
    float m_bulletSpeed = 0.0f;
    float m_bulletFaceDirection = 0.0f;
    int m_bulletFaceDirectionType = 0;
    float m_bulletAcceleration = 0.0f;
    float m_bulletAccelerationDirection = 0.0f;
    int m_bulletAccelerationDirectionType = 0;
    vx::Color3B m_bulletColor;
    float m_bulletScale = 1.0f;
    // Held as an int with no clamp to 0 to 255, so keeping it in range is up to the caller. 255 is
    // fully opaque.
    int m_bulletOpacity = 255;
    float m_bulletAngular = 0.0f;
    float m_bulletAngularAcceleration = 0.0f;
    float m_bulletPower = 1.0f;
    bool m_bulletBlending = false;
    bool m_bulletAppearEffect = false;
    bool m_bulletDisappearEffect = false;
    bool m_bulletTailing = false;
    bool m_bulletExplodeMoney = false;
    bool m_bulletOutScreenToDie = false;
    bool m_bulletFaceToSpeed = false;
    bool m_laser = false;
    int m_laserType = 0;
    // Retained references: the events live at least as long as the model does.
    std::vector<vx::RefPtr<EmitterEvent>> m_emitterEvents;
    std::vector<vx::RefPtr<BulletEvent>> m_bulletEvents;
};
