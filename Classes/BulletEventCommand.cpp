/*
 * Creates bullet event commands; init has nothing to prepare and always succeeds.
 */
#include "BulletEventCommand.hpp"

BulletEventCommand* BulletEventCommand::create() { return vx::createAutoreleased<BulletEventCommand>(); }

bool BulletEventCommand::init() { return true; }
