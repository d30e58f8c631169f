#pragma once
// What a run did, counted by the stage and shown by the result screen
// beside the score: enemies destroyed, hits the fighter took (the last one
// included), bombs fired and the time played.
struct RunStats {
    int enemiesDestroyed = 0;
    int hitsTaken = 0;
    int bombsUsed = 0;
    float seconds = 0;
    bool operator==(const RunStats&) const = default;
};
