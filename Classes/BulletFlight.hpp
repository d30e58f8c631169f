#pragma once
// What the frames of a bullet's flight read and write, in one cache line:
// all that a moving bullet's step touches (BulletFlight); what accelerating,
// spinning and facing bullets add is in the bullet (BulletSteer).
//
// The records lie side by side in an arena, one per bullet (see Bullet),
// so that a step over tens of thousands of bullets reads a dense array,
// not the bullets: the node's position is bound to the one here.
#include <cstddef>
#include <cstdint>

#include "engine/math/Types.hpp"

enum class BulletStates : uint8_t { Flying = 0, Exploding = 1, Dead = 2 };

struct alignas(64) BulletFlight {
    // A heading's cosine and sine, kept for the direction they belong to
    // and recomputed as soon as it differs: exactly a full computation.
    struct Heading {
        float degrees = kNoValue;
        float cosine = 1;
        float sine = 0;
    };
    static constexpr float kNoValue = __builtin_nanf(""); // equal to nothing: forces a computation
    static constexpr int8_t kOtherKind = 127;

    // The first line: what every step of a moving bullet reads.
    float speed = 0;
    float speedDirection = 0;
    float acceleration = 0;
    float lifeDuration = 0;
    float elapsed = 0;
    float lastElapsed = 0;
    // No event can fire before this time (see bullet_events::nextCheckTime).
    float eventWake = 0;
    // The bullet's position (the node's is bound to it): a step moves the
    // bullet without touching the node.
    vx::Point position;
    Heading heading;
    // Without acceleration a moving bullet keeps its speed, and its new
    // direction depends on the direction before the step only: this one,
    // the heading's direction normalised, when steadyValid.
    float steadyResultDirection = 0;
    BulletStates state = BulletStates::Flying;
    // The kind as the step dispatches on it: the shot kinds, or kOtherKind
    // for any other number (which behaves as a plain shot).
    int8_t kind = -1;
    bool died = false;
    bool hitsPlayer = false;
    bool faceToSpeedDirection = false;
    // Whether the spin turns the picture: the angular speed or its growth is
    // not 0 (a spin of 0 that grows starts turning; one that does not, never).
    bool spins = false;
    bool hasCommands = false; // the bullet's list of running commands is not empty
    bool guided = false;      // it has a lock target
    bool steadyValid = false;
    // The pool's list of bullets in flight names this state with the
    // ticket it had when listed; leaving the list changes the ticket, so
    // the entry is seen as gone without the list being searched.
    bool listed = false;
    uint16_t ticket = 0;
};

static_assert(sizeof(BulletFlight) == 64, "a bullet's flight state is the one cache line every step reads");

// Read by accelerating, spinning and facing bullets only: kept in the
// bullet, whose record then stays one line.
struct BulletSteer {
    float accelerationDirection = 0;
    float angular = 0;
    float angularAcceleration = 0;
    float textureBaseAngle = 0;
    BulletFlight::Heading accelerationHeading;
};
