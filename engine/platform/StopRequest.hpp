#pragma once
// A request to end the run, checked by the hosts' frame loops once a frame.
// SIGINT and SIGTERM only set it (nothing else is safe inside a signal
// handler); the loop then ends the run on its own thread, through the
// application's shut-down, as a closed window does. The game may set it too.
namespace vx {

// SIGINT and SIGTERM request a stop; a second one ends the process at once.
void installStopSignals();
void requestStop();
bool stopRequested();
// Forgets a request (for a new run in the same process).
void clearStopRequest();

} // namespace vx
