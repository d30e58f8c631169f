/*
 * Tells one listener of input events and feeds recorded events back in. Live input and replays
 * meet in the same functions: window changes pass through dispatchWindowEvent, touches and keys
 * through their dispatchers. A name table turns event kinds into text and back.
 */
#include "engine/input/InputJournal.hpp"

#include <iterator>

#include "engine/input/Keyboard.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/Application.hpp"

namespace vx {

namespace {

std::function<void(const InputEvent&)>& listener()
{
    static std::function<void(const InputEvent&)> l;
    return l;
}

// Indexed by the enum's value, so the order must follow InputEvent::Kind: KeyDown is 4 and finds
// "key-down". A new kind needs its name at the matching place.
constexpr const char* kKindNames[] = {"touch-began",  "touch-moved", "touch-ended", "touch-cancelled",
                                      "key-down",     "key-up",      "stick",       "focus-lost",
                                      "focus-gained", "background",  "foreground"};

} // namespace

void setInputListener(std::function<void(const InputEvent&)> l) { listener() = std::move(l); }

void reportInput(const InputEvent& event)
{
    // Calling an empty std::function throws, so this test is what lets input run with no listener
    // set.
    if (listener())
        listener()(event);
}

bool isWindowEvent(InputEvent::Kind kind)
{
    return kind == InputEvent::Kind::FocusLost || kind == InputEvent::Kind::FocusGained ||
           kind == InputEvent::Kind::Background || kind == InputEvent::Kind::Foreground;
}

void dispatchWindowEvent(Application& app, InputEvent::Kind kind)
{
    // Other kinds are dropped before the listener hears of them.
    if (!isWindowEvent(kind))
        return;
    InputEvent event;
    event.kind = kind;
    reportInput(event);
    switch (kind) {
    case InputEvent::Kind::FocusLost: app.applicationDidChangeFocus(false); return;
    case InputEvent::Kind::FocusGained: app.applicationDidChangeFocus(true); return;
    case InputEvent::Kind::Background: app.applicationDidEnterBackground(); return;
    case InputEvent::Kind::Foreground: app.applicationWillEnterForeground(); return;
    default: return;
    }
}

void dispatchInput(const InputEvent& event, Application* app)
{
    if (isWindowEvent(event.kind)) {
        // Without an application the event is dropped unreported, since the report is made in
        // dispatchWindowEvent.
        if (app)
            dispatchWindowEvent(*app, event.kind);
        return;
    }
    // Nothing is reported here: the touch functions do that themselves, and a second report would
    // put a replayed touch into a recording twice.
    TouchDispatcher& touches = TouchDispatcher::shared();
    KeyboardDispatcher& keys = KeyboardDispatcher::shared();
    switch (event.kind) {
    case InputEvent::Kind::TouchBegan: touches.touchBegan(event.id, event.point); return;
    case InputEvent::Kind::TouchMoved: touches.touchMoved(event.id, event.point); return;
    case InputEvent::Kind::TouchEnded: touches.touchEnded(event.id, event.point); return;
    case InputEvent::Kind::TouchCancelled: touches.touchCancelled(event.id, event.point); return;
    case InputEvent::Kind::KeyDown: keys.keyDown(event.key); return;
    case InputEvent::Kind::KeyUp: keys.keyUp(event.key); return;
    case InputEvent::Kind::Stick: keys.setStick(event.point); return;
    default: return; // the window's changes: above
    }
}

const char* inputKindName(InputEvent::Kind kind) { return kKindNames[static_cast<int>(kind)]; }

// Matches the whole name, case included. When it returns false, `kind` keeps the value it had.
bool inputKindFromName(const std::string& name, InputEvent::Kind& kind)
{
    for (int i = 0; i < static_cast<int>(std::size(kKindNames)); ++i)
        if (name == kKindNames[i]) {
            kind = static_cast<InputEvent::Kind>(i);
            return true;
        }
    return false;
}

} // namespace vx
