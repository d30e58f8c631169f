/*
 * Makes autoreleased paths; set-up is just the scene node's own.
 */
#include "Trace.hpp"

Trace* Trace::create() { return vx::createAutoreleased<Trace>(); }

bool Trace::init() { return vx::Node::init(); }
