#include "engine/base/Random.hpp"

#include <cstdlib>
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
    srand48(t.seconds + t.microseconds);
}

void seedRandom(long seed) { srand48(seed); }

long random31() { return lrand48(); }

double random01() { return static_cast<double>(lrand48()) * (1.0 / 2147483648.0); }

} // namespace vx
