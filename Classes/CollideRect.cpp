/*
 * Creates rectangles through an init() that always succeeds, leaving every field zero.
 */
#include "CollideRect.hpp"

CollideRect* CollideRect::create() { return vx::createAutoreleased<CollideRect>(); }

bool CollideRect::init() { return true; }
