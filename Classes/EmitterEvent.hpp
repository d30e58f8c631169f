#pragma once

// An event of an emitter script (see ScriptEvent): its conditions and the
// EmitterEventCommands run when they hold. Owned by its BulletModel.

#include "EmitterEventCommand.hpp"
#include "ScriptEvent.hpp"

class EmitterEvent : public ScriptEvent<EmitterEventCommand> {
public:
    static EmitterEvent* create();
    virtual bool init();

    EmitterEvent() = default;

protected:
    ~EmitterEvent() override = default;
};
