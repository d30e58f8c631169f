/*
 * Makes autoreleased path nodes; set-up is the base node's alone.
 */
#include "TraceNode.hpp"

TraceNode* TraceNode::create() { return vx::createAutoreleased<TraceNode>(); }

bool TraceNode::init() { return vx::Node::init(); }
