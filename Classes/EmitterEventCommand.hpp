#pragma once

// A command of an emitter event (see ScriptEventCommand). Owned by its
// EmitterEvent; never changed after loading.

#include "ScriptEventCommand.hpp"

class EmitterEventCommand : public ScriptEventCommand {
public:
    static EmitterEventCommand* create();
    virtual bool init();

    EmitterEventCommand() = default;

protected:
    ~EmitterEventCommand() override = default;
};
