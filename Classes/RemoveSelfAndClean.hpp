#pragma once
// An instant action that removes its target from its parent with clean-up:
// the usual last step of an effect's action sequence.
#include "engine/scene/Action.hpp"

class RemoveSelfAndClean : public vx::ActionInstant {
public:
    static RemoveSelfAndClean* create();
    bool init() { return true; }
    void update(float t) override;
};
