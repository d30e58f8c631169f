/*
 * Makes autoreleased commands; init has nothing to prepare and reports success.
 */
#include "EmitterEventCommand.hpp"

EmitterEventCommand* EmitterEventCommand::create() { return vx::createAutoreleased<EmitterEventCommand>(); }

bool EmitterEventCommand::init() { return true; }
