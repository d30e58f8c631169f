#include "engine/platform/StopRequest.hpp"

#include <csignal>

namespace vx {

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void onStopSignal(int) { g_stopRequested = 1; }

void installOn(int signal)
{
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // The handler runs once: a second signal has its default effect, so a
    // run stuck in its shut-down can still be interrupted.
    action.sa_flags = SA_RESETHAND;
    sigaction(signal, &action, nullptr);
}

} // namespace

void installStopSignals()
{
    installOn(SIGINT);
    installOn(SIGTERM);
}

void requestStop() { g_stopRequested = 1; }

bool stopRequested() { return g_stopRequested != 0; }

void clearStopRequest() { g_stopRequested = 0; }

} // namespace vx
