/*
 * Supplies the time of day, real or fixed, and turns it or a given number into the generator's
 * starting state.
 */
#include "engine/base/Random.hpp"

#include <sys/time.h>

namespace vx {

namespace {
bool g_fixed = false;
TimeOfDay g_fixedTime;
} // namespace

TimeOfDay Clock::now()
{
    if (g_fixed)
        return g_fixedTime;
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return {static_cast<long>(tv.tv_sec), static_cast<long>(tv.tv_usec)};
}

void Clock::fix(TimeOfDay t)
{
    g_fixed = true;
    g_fixedTime = t;
}

void Clock::unfix() { g_fixed = false; }

bool Clock::isFixed() { return g_fixed; }

void seedRandomFromClock()
{
    const TimeOfDay t = Clock::now();
    seedRandom(t.seconds + t.microseconds);
}

void seedRandom(long seed)
{
    // The 32-bit cast drops the upper sign bits: 1 gives the state 0x1330E, and -1 gives
    // 0xFFFFFFFF330E.
    const auto high = static_cast<uint64_t>(static_cast<uint32_t>(seed));
    random48::g_state = high << 16 | random48::kSeedLow;
}

} // namespace vx
