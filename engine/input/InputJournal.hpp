#pragma once
// Every input a host feeds the game, as events: touches, keys (the keyboard's
// and the gamepad's buttons) and the gamepad's stick. The touch and keyboard
// dispatchers tell the journal's one listener of each event as it arrives,
// before they dispatch it, so that a run's input can be recorded; a recorded
// event is fed back through the dispatcher it came from with dispatchInput.
#include <functional>
#include <string>

#include "engine/math/Types.hpp"

namespace vx {

struct InputEvent {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyDown, KeyUp, Stick };
    Kind kind = Kind::TouchBegan;
    int id = 0;      // the touch
    Point point;     // the touch's location, or the stick's axes
    std::string key; // KeyDown, KeyUp
};

// Empty: nobody listens (the default).
void setInputListener(std::function<void(const InputEvent&)> listener);
// Called by the dispatchers.
void reportInput(const InputEvent& event);
// Hands a recorded event to its dispatcher, as the host once did.
void dispatchInput(const InputEvent& event);

const char* inputKindName(InputEvent::Kind kind);
// The kind of a name that inputKindName gives; false for any other text.
bool inputKindFromName(const std::string& name, InputEvent::Kind& kind);

} // namespace vx
