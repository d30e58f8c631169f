#pragma once
// A bot that plays a stage the way a finger would: every frame it moves the
// fighter by a small displacement through Control_Protocol::moveBy, chosen
// among a fixed set of candidate moves by how far each keeps the fighter from
// the enemy bullets over the next half second (their current velocities and
// accelerations carried forward), then by how close it brings the fighter to
// its goal: the nearest star while it is safe, else a spot low on the screen
// under the weakest enemy within reach of its fire. When every candidate is hit within a few frames and
// a skill button would accept a touch, it presses the bomb (else the shield)
// the way the HUD does. Deterministic: no randomness at all. docs/autopilot.md
// describes it and its use for soak runs.
//
// Ownership: a plain node in the stage's gaming layer (which retains it), so
// pausing, the bomb's freeze and the stage's end stop it with play. It keeps
// no reference to the stage's objects between frames; its buffers are
// reserved once and only grow past their reserve.
#include <array>
#include <vector>

#include "engine/math/Types.hpp"
#include "engine/scene/Node.hpp"

class Fighter;
class StageScene;
class UIGaming;

class Autopilot : public vx::Node {
public:
    static constexpr const char* kNodeName = "autopilot";
    // Before the fighter's own update, so a move lands in the same frame.
    static constexpr int kUpdatePriority = -1;

    // Steering: displacement per frame, about what a quick finger drag gives.
    static constexpr float kMaxStep = 9;
    static constexpr int kDirections = 16;
    static constexpr int kHalfStepDirections = 8;
    static constexpr int kCandidateCount = 1 + kDirections + kHalfStepDirections;
    // Stay off the screen's edges and out of its upper part.
    static constexpr float kEdgeMargin = 24;
    static constexpr float kCeiling = 560;
    static constexpr float kHomeY = 150;

    // Look-ahead: samples every other frame over about half a second.
    static constexpr int kSamples = 15;
    static constexpr int kFramesPerSample = 2;
    static constexpr float kFrame = 1.0f / 60.0f;
    // Near misses later in the look-ahead matter less: units per second of slack.
    static constexpr float kTimeSlack = 60;
    // Clearance beyond this counts as safe; below it safety outweighs the goal.
    static constexpr float kSafeClearance = 48;
    static constexpr float kSafetyWeight = 4;
    // A bullet this close is a hit (the fighter's radius plus a margin).
    static constexpr float kHitMargin = 4;
    // A hit this soon on every candidate is unavoidable: time for a skill.
    static constexpr float kImminentTime = 0.2f;
    static constexpr size_t kReservedThreats = 512;

    static constexpr int kSkillBomb = 1;
    static constexpr int kSkillShield = 2;

    static Autopilot* create();
    // Adds an autopilot to the stage's gaming layer unless one is there;
    // returns the stage's autopilot (null without a stage or gaming layer).
    static Autopilot* attachTo(StageScene* stage);
    // The HUD's own test for a skill button (1 bomb, 2 shield): it takes a
    // touch only while the HUD runs and the button is enabled and visible.
    static bool skillButtonAccepts(const UIGaming* hud, int skill);

    bool init() override;
    void update(float dt) override;

    // ---- what it did, for tests and soak reports ----
    int getFramesSteered() const { return m_framesSteered; }
    int getHits() const { return m_hits; }
    int getDeaths() const { return m_deaths; }
    int getBombsUsed() const { return m_bombsUsed; }
    int getShieldsUsed() const { return m_shieldsUsed; }
    // The chosen move's clearance in the last steered frame (capped at the safe value).
    float getLastClearance() const { return m_lastClearance; }
    // True when the last steered frame found every candidate hit imminently.
    bool wasCornered() const { return m_cornered; }

    Autopilot() = default;

protected:
    ~Autopilot() override = default;

private:
    struct Threat {
        vx::Point position;
        vx::Point velocity;
        vx::Point acceleration;
        vx::Point at(float t) const { return position + velocity * t + acceleration * (0.5f * t * t); }
    };
    struct Outcome {
        float clearance = 0; // time-discounted, capped at kSafeClearance
        bool imminentHit = false;
    };

    void noteHits(const Fighter& fighter);
    void gatherThreats(const StageScene& stage, const Fighter& fighter);
    vx::Point chooseGoal(const StageScene& stage, vx::Point from) const;
    Outcome evaluate(vx::Point from, vx::Point step) const;
    vx::Point boundedStep(vx::Point from, vx::Point move) const;
    vx::Point clampToPlayfield(vx::Point p) const;
    bool useSkill(StageScene& stage, const Fighter& fighter);

    std::array<vx::Point, kCandidateCount> m_candidates{};
    // Where each gathered bullet will be at each sample time, bullet by
    // bullet (kSamples entries each): the same for every candidate move.
    std::vector<vx::Point> m_futures;
    size_t m_threatCount = 0;
    vx::Size m_window;

    int m_framesSteered = 0;
    int m_hits = 0;
    int m_deaths = 0;
    int m_bombsUsed = 0;
    int m_shieldsUsed = 0;
    float m_lastClearance = kSafeClearance;
    bool m_cornered = false;
    bool m_wasDead = false;
    float m_lastInvincible = 0;
};
