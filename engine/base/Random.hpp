#pragma once
// The one random source of the simulation (the C library's 48-bit generator)
// and the one clock that seeds it. Tests and replays fix the clock so that a
// run is the same every time.
#include <cstdint>

namespace vx {

struct TimeOfDay {
    long seconds = 0;
    long microseconds = 0;
};

class Clock {
public:
    // The current time of day, or the fixed value when one is set.
    static TimeOfDay now();
    // Fixes the clock; every later now() returns this value.
    static void fix(TimeOfDay t);
    static void unfix();
    static bool isFixed();
};

// Seeds the generator from the clock, as the game does: seconds + microseconds.
void seedRandomFromClock();
void seedRandom(long seed);
// lrand48(): uniform in [0, 2^31).
long random31();
// random31() * 2^-31: uniform in [0, 1).
double random01();

} // namespace vx
