#pragma once

// An event of a bullet script (see ScriptEvent): its conditions and the
// BulletEventCommands run when they hold. Owned by its BulletModel.

#include "BulletEventCommand.hpp"
#include "ScriptEvent.hpp"

class BulletEvent : public ScriptEvent<BulletEventCommand> {
public:
    static BulletEvent* create();
    virtual bool init();

    BulletEvent() = default;

protected:
    ~BulletEvent() override = default;
};
