/*
 * Detaches the action's target from its parent with clean-up, doing nothing without a target.
 */
#include "RemoveSelfAndClean.hpp"

#include "engine/scene/Node.hpp"

RemoveSelfAndClean* RemoveSelfAndClean::create() { return vx::createAutoreleased<RemoveSelfAndClean>(); }

void RemoveSelfAndClean::update(float)
{
    if (vx::Node* target = getTarget())
        target->removeFromParentAndCleanup(true);
}
