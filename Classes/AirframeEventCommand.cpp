/*
 * Turns a type code from the level file into an empty command of the matching subclass.
 */
#include "AirframeEventCommand.hpp"

AirframeEventCommand* AirframeEventCommand::createWithType(int commandType)
{
    // The result has only default values; the caller fills in the payload through the concrete
    // subclass, which getCommandType identifies.
    switch (commandType) {
    case kMove: return AirframeEventCommandMove::create();
    case kTrace: return AirframeEventCommandTrace::create();
    case kScale: return AirframeEventCommandScale::create();
    case kOpacity: return AirframeEventCommandOpacity::create();
    case kRotate: return AirframeEventCommandRotate::create();
    case kShoot: return AirframeEventCommandShoot::create();
    case kVariable: return AirframeEventCommandVariable::create();
    case kCustom: return AirframeEventCommandCustom::create();
    default: return nullptr;
    }
}
