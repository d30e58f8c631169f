/*
 * Creates empty levels; init has nothing to prepare and reports success.
 */
#include "TalvorLevel.hpp"

TalvorLevel* TalvorLevel::create() { return vx::createAutoreleased<TalvorLevel>(); }

bool TalvorLevel::init() { return true; }
