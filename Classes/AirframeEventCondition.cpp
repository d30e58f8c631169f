/*
 * Creates script conditions, autoreleased, with all values zero.
 */
#include "AirframeEventCondition.hpp"

AirframeEventCondition* AirframeEventCondition::create() { return vx::createAutoreleased<AirframeEventCondition>(); }

bool AirframeEventCondition::init() { return true; }
