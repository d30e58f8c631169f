/*
 * Creates bullet events; init has nothing to set up and always succeeds.
 */
#include "BulletEvent.hpp"

BulletEvent* BulletEvent::create() { return vx::createAutoreleased<BulletEvent>(); }

bool BulletEvent::init() { return true; }
