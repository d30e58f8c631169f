#pragma once
// A bot that plays a stage the way a finger would: every frame it moves the
// fighter by a small displacement through Control_Protocol::moveBy, chosen
// among a fixed set of candidate moves by how far each keeps the fighter from
// the enemy bullets over the next half second (their current velocities and
// accelerations carried forward), then by how close it brings the fighter to
// its goal: the nearest star while it is safe, else a spot low on the screen
// under the weakest enemy within reach of its fire. When every candidate is hit within a few frames and
// a skill button would accept a touch, it presses the bomb (else the shield)
// the way the HUD does. That is the exact profile (the soak and CI player),
// deterministic without a random draw. The casual profile plays like a fair
// human: it sees the bullets as they were 200 ms ago (a bullet fired or
// turned since is not seen yet), steers at a slower finger's pace, aims with
// an error redrawn now and then from the game's generator, and bombs only
// when a hit is a moment away. docs/autopilot.md describes both and their use
// for soak runs.
//
// Ownership: a plain node in the stage's gaming layer (which retains it), so
// pausing, the bomb's freeze and the stage's end stop it with play. It keeps
// no reference to the stage's objects between frames; its buffers are
// reserved once and only grow past their reserve.
#include <array>
#include <string>
#include <vector>

#include "StageEvents.hpp"
#include "engine/math/Types.hpp"
#include "engine/scene/Node.hpp"

class Fighter;
class StageScene;

class Autopilot : public vx::Node {
public:
    static constexpr const char* kNodeName = "autopilot";

    enum class Profile { Exact, Casual };
    // The profile a command-line value names ("" and "exact": the exact one);
    // false for a name that is none.
    static bool parseProfile(const std::string& name, Profile* profile);
    static const char* profileName(Profile profile);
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

    // The casual profile: frames between seeing and acting, its step per
    // frame (300 units a second), its aim error (units either side, redrawn
    // every so many frames) and its later bomb.
    static constexpr int kCasualReactionFrames = 12;
    static constexpr float kCasualMaxStep = 7;
    static constexpr float kCasualAimError = 40;
    static constexpr int kCasualAimFrames = 45;
    static constexpr float kCasualImminentTime = 0.1f;

    static constexpr int kSkillBomb = StageEvents::kSkillBomb;
    static constexpr int kSkillShield = StageEvents::kSkillShield;

    static Autopilot* create(Profile profile = Profile::Exact);
    // Adds an autopilot to the stage's gaming layer unless one is there;
    // returns the stage's autopilot (null without a stage or gaming layer).
    static Autopilot* attachTo(StageScene* stage, Profile profile = Profile::Exact);
    // The HUD's own test for a skill button (1 bomb, 2 shield): it takes a
    // touch only while the HUD runs and the button is enabled and visible.
    static bool skillButtonAccepts(const StageEvents* hud, int skill);

    bool init() override;
    bool init(Profile profile);
    void update(float dt) override;

    Profile getProfile() const { return m_profile; }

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
    // The threats as this profile sees them: now, or as they were a reaction ago.
    const std::vector<Threat>& seenThreats(float* age);
    void sampleFutures(vx::Point from, const std::vector<Threat>& threats, float age);
    vx::Point chooseGoal(const StageScene& stage, vx::Point from) const;
    vx::Point aimError();
    Outcome evaluate(vx::Point from, vx::Point step) const;
    float maxStep() const { return m_profile == Profile::Casual ? kCasualMaxStep : kMaxStep; }
    float imminentTime() const { return m_profile == Profile::Casual ? kCasualImminentTime : kImminentTime; }
    vx::Point boundedStep(vx::Point from, vx::Point move) const;
    vx::Point clampToPlayfield(vx::Point p) const;
    bool useSkill(StageScene& stage, const Fighter& fighter);

    Profile m_profile = Profile::Exact;
    std::array<vx::Point, kCandidateCount> m_candidates{};
    // The bullets gathered this frame, and (casual) those of the frames
    // before it, a ring of kCasualReactionFrames + 1 frames.
    std::vector<Threat> m_threats;
    std::array<std::vector<Threat>, kCasualReactionFrames + 1> m_history;
    size_t m_historyNext = 0;
    int m_historyFrames = 0;
    // Per sample time, where the bullets that can come near any candidate
    // will be: the same for every candidate move. A bullet farther from the
    // fighter than every candidate can get, plus the safe clearance, cannot
    // change a candidate's outcome, so it is left out of that sample.
    // Coordinates apart, so that the nearest-bullet loop runs four lanes at once.
    struct SamplePoints {
        std::vector<float> xs;
        std::vector<float> ys;
        bool empty() const { return xs.empty(); }
        // The squared distance from `self` to the nearest point (FLT_MAX for none).
        float nearestSquared(vx::Point self) const;
    };
    std::array<SamplePoints, kSamples> m_futures;
    vx::Size m_window;
    vx::Point m_aimError;
    int m_aimFramesLeft = 0;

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
