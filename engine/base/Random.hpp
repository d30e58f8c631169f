#pragma once
// The one random source of the simulation (the 48-bit generator of the C
// library's lrand48) and the one clock that seeds it. Tests and replays fix
// the clock so that a run is the same every time.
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

namespace random48 {
// x <- a x + c (mod 2^48), the top 31 bits drawn: lrand48's generator,
// kept here and inline because particles draw thousands of numbers a
// second and the library's call took about 45 instructions a draw. The
// same numbers as lrand48 for the same seed (a test compares them).
constexpr uint64_t kMultiplier = 0x5DEECE66Dull;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask = (uint64_t{1} << 48) - 1;
constexpr uint64_t kSeedLow = 0x330E;        // the low 16 bits a seed sets
constexpr unsigned kDrawnShift = 48 - 31;    // a draw is the state's top 31 bits
inline uint64_t g_state = 0x1234ABCD330Eull; // the library's state before any seed
} // namespace random48

// Seeds the generator from the clock, as the game does: seconds + microseconds.
void seedRandomFromClock();
// As srand48: the seed's low 32 bits become the state's high 32.
void seedRandom(long seed);
// lrand48(): uniform in [0, 2^31).
inline long random31()
{
    random48::g_state = (random48::kMultiplier * random48::g_state + random48::kIncrement) & random48::kMask;
    return static_cast<long>(random48::g_state >> random48::kDrawnShift);
}
// random31() * 2^-31: uniform in [0, 1).
inline double random01() { return static_cast<double>(random31()) * (1.0 / 2147483648.0); }

} // namespace vx
