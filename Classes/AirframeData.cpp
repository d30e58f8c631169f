/*
 * Creates enemy placement records, autoreleased, with their default field values.
 */
#include "AirframeData.hpp"

AirframeData* AirframeData::create() { return vx::createAutoreleased<AirframeData>(); }

bool AirframeData::init() { return true; }
