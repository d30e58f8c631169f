/*
 * Creates enemy event scripts, autoreleased, with empty condition and command lists.
 */
#include "AirframeEvent.hpp"

AirframeEvent* AirframeEvent::create() { return vx::createAutoreleased<AirframeEvent>(); }

bool AirframeEvent::init() { return true; }
