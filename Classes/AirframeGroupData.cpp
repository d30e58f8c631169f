/*
 * Creates enemy group records, autoreleased, with no links.
 */
#include "AirframeGroupData.hpp"

AirframeGroupData* AirframeGroupData::create() { return vx::createAutoreleased<AirframeGroupData>(); }

bool AirframeGroupData::init() { return true; }
