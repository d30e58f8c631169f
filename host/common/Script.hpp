#pragma once
// The headless script language (docs/scripting.md): parsing into a flat list
// of steps, and the player that carries them out frame by frame.
//
// A whole file is parsed before the run starts, so a bad line stops the run
// before its first frame. Commands that take time are expanded into steps
// separated by waits: `tap X Y` is down, wait 1, up. A drag stays one step
// that the player walks through a frame at a time (down, then one move per
// frame, the last with the up), so its length costs no memory. Frame counts
// are at most kMaxFrameCount (a day); a leading UTF-8 byte-order mark is skipped.
// `wait-for` is one step that the player retries once a frame until its
// check holds or its frames run out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputJournal.hpp"
#include "engine/input/WindowFocus.hpp"
#include "engine/math/Types.hpp"

namespace vxhost {

struct ScriptStep {
    enum class Kind {
        Wait,        // frames
        TouchDown,   // point
        TouchMove,   // point
        TouchUp,     // point
        Drag,        // point to `to` in `frames` moves
        TapNameDown, // text: the widget name; the point is found when the step runs
        TapNameUp,   // lifts at the point TapNameDown found
        KeyDown,     // text
        KeyUp,       // text
        Dump,        // text: path
        Screenshot,  // text: path
        Expect,      // text: subject; args
        WaitFor,     // frames: the most to wait; text: subject; args
        FocusLost,   // the window's focus goes (a touch under way is cancelled)
        FocusGained, // and comes back
        Minimise,    // the window is minimised
        Restore,     // and restored
    };
    Kind kind = Kind::Wait;
    int line = 0;
    unsigned long frames = 0;
    vx::Point point;
    vx::Point to;
    std::string text;
    std::vector<std::string> args;
};

struct Script {
    std::string file; // as given, for messages
    std::vector<ScriptStep> steps;
};

struct ParsedScript {
    Script script;
    std::string error; // "FILE:LINE: reason", or "FILE: reason" when unreadable
    bool ok() const { return error.empty(); }
};

ParsedScript parseScript(std::string_view text, const std::string& file);
ParsedScript loadScript(const std::string& path);

// The key names `key` accepts (those of engine/input/Keyboard.hpp).
bool isKnownKeyName(const std::string& name);

// Plays a script against the director, the touch and keyboard dispatchers,
// and the application's window (focus and minimising, as the desktop window
// tells them: vx::WindowFocus). Call runDue() before every frame's update;
// the steps due at that frame run.
class ScriptPlayer {
public:
    // Without an application the window's steps fail.
    explicit ScriptPlayer(Script script, vx::Application* app = nullptr);

    // False when a step failed (an expectation or a command that could not be
    // carried out); failure() says why as "FILE:LINE: reason". Nothing runs after.
    bool runDue();
    // Every step has run and the frames of the last wait have passed.
    bool isFinished() const;
    // "FILE:LINE" of the first step not yet run that is more than a wait (a
    // check, an input, a dump); empty when only waits are left. A run the
    // game ends early fails with it: what the script meant to do or check
    // after that point never happened.
    std::string firstStepLeft() const;
    bool hasFailed() const { return !m_failure.empty(); }
    const std::string& failure() const { return m_failure; }

private:
    // Empty on success, else the reason.
    std::string execute(const ScriptStep& step);
    // The drag's part for this frame; true once its last move and the up are done.
    bool dragFrame(const ScriptStep& step);
    std::string expect(const ScriptStep& step) const;
    // True when the step is done (its check holds, or it failed for good).
    bool waitFor(const ScriptStep& step, unsigned long now);
    std::string windowStep(const ScriptStep& step);
    // The script's one touch, kept so that a focus loss can cancel it.
    void touch(vx::InputEvent::Kind kind, vx::Point point);

    Script m_script;
    size_t m_next = 0;
    unsigned long m_resumeAt = 0; // director frame count at which the next step is due
    std::optional<vx::WindowFocus> m_window;
    vx::Point m_tapPoint;
    bool m_touching = false;
    vx::Point m_touchPoint;
    unsigned long m_dragMoves = 0; // moves of the current drag made so far
    std::string m_failure;
    bool m_waiting = false;        // a wait-for is under way
    unsigned long m_waitSince = 0; // the frame it began
};

} // namespace vxhost
