/*
 * Makes autoreleased events; init has nothing to prepare and reports success.
 */
#include "EmitterEvent.hpp"

EmitterEvent* EmitterEvent::create() { return vx::createAutoreleased<EmitterEvent>(); }

bool EmitterEvent::init() { return true; }
