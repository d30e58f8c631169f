#pragma once

// A command of a bullet event (see ScriptEventCommand). Owned by its
// BulletEvent; never changed after loading.

#include "ScriptEventCommand.hpp"

class BulletEventCommand : public ScriptEventCommand {
public:
    static BulletEventCommand* create();
    virtual bool init();

    BulletEventCommand() = default;

protected:
    ~BulletEventCommand() override = default;
};
