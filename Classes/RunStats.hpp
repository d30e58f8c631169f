#pragma once
// What a run did, counted by the stage and shown by the result screen
// beside the score: enemies destroyed, hits the fighter took (the last one
// included), bombs fired, the time played and the speed it was played at.
struct RunStats {
    int enemiesDestroyed = 0;
    int hitsTaken = 0;
    int bombsUsed = 0;
    float seconds = 0;
    // The game speed in percent it was played at; under 100 the run was
    // assisted (it earns money but no medals).
    int speed = 100;
    bool isAssisted() const { return speed < 100; }
    bool operator==(const RunStats&) const = default;
};
