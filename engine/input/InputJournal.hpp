#pragma once
// Every input a host feeds the game, as events: touches, keys (the keyboard's
// and the gamepad's buttons), the gamepad's stick, and the window's changes
// that reach the application (focus lost or gained, gone into the background
// or back). The touch and keyboard dispatchers, and dispatchWindowEvent for
// the window's changes, tell the journal's one listener of each event as it
// arrives, before they hand it on, so that a run's input can be recorded; a
// recorded event is fed back the same way with dispatchInput.
#include <functional>
#include <string>

#include "engine/math/Types.hpp"

namespace vx {

class Application;

struct InputEvent {
    enum class Kind {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        KeyDown,
        KeyUp,
        Stick,
        // The window's changes, each one call of the application:
        FocusLost,   // applicationDidChangeFocus(false)
        FocusGained, // applicationDidChangeFocus(true)
        Background,  // applicationDidEnterBackground
        Foreground,  // applicationWillEnterForeground
    };
    Kind kind = Kind::TouchBegan;
    int id = 0;      // the touch
    Point point;     // the touch's location, or the stick's axes
    std::string key; // KeyDown, KeyUp
};

// Empty: nobody listens (the default).
void setInputListener(std::function<void(const InputEvent&)> listener);
// Called by the dispatchers.
void reportInput(const InputEvent& event);
// Tells the listener of a window change, then makes its call of `app`.
void dispatchWindowEvent(Application& app, InputEvent::Kind kind);
// Hands a recorded event to its dispatcher, as the host once did; a window
// change goes to `app` (and nowhere when it is null).
void dispatchInput(const InputEvent& event, Application* app = nullptr);
// FocusLost, FocusGained, Background, Foreground.
bool isWindowEvent(InputEvent::Kind kind);

const char* inputKindName(InputEvent::Kind kind);
// The kind of a name that inputKindName gives; false for any other text.
bool inputKindFromName(const std::string& name, InputEvent::Kind& kind);

} // namespace vx
