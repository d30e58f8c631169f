/*
 * Creates autoreleased points; init() has nothing to prepare and succeeds.
 */
#include "ShootPoint.hpp"

ShootPoint* ShootPoint::create() { return vx::createAutoreleased<ShootPoint>(); }

bool ShootPoint::init() { return true; }
