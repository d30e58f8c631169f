/*
 * Reads a line-based script into steps and plays them against the running game. parseScript splits
 * the text into lines and parseLine turns a command into one or more steps, so a mistake in the
 * wording is reported before anything runs. ScriptPlayer::runDue then walks the steps against the
 * director's frame count, running them until one has to wait and resuming there on a later call.
 * Checks and commands return a reason that is empty on success; the first reason that is not stops
 * the script, with the file and line in front.
 */
#include "host/common/Script.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/director/Director.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/platform/PrintableText.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/textures/PngIO.hpp"
#include "host/common/SceneInspect.hpp"
#include "host/common/ScriptHooks.hpp"
#include "host/common/TextParse.hpp"

namespace vxhost {

namespace {

// Scripted touches share this one id, so a script plays a single finger.
constexpr int kTouchId = 0;
constexpr size_t kMaxScriptSize = 4u << 20; // far beyond any hand-written script
constexpr float kMaxPosition = 1e9f;
constexpr int kJsonIndent = 2;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

using Kind = ScriptStep::Kind;
using Words = std::vector<std::string>;

// ---- built-in expect subjects ----

const char* const kNodeStates[] = {"visible", "hidden", "exists", "missing"};

std::string checkScene(const Words& args)
{
    // A registered scene name wins over the class name of the running scene, which is the
    // fallback. Reading args[0] relies on the argument count that parseExpect checked.
    std::string running = registeredSceneName();
    if (running.empty())
        running = runningSceneClass();
    return running == args[0] ? std::string{} : "the running scene is " + running;
}

std::string validateNodeState(const Words& args)
{
    const bool known = std::find(std::begin(kNodeStates), std::end(kNodeStates), args[1]) != std::end(kNodeStates);
    return known ? std::string{} : "the state must be visible, hidden, exists or missing, not '" + args[1] + "'";
}

// A node counts as hidden when it or an ancestor is invisible, and "exists" accepts such a node as
// well. For a node under a hidden parent, "hidden" and "exists" hold while "visible" and "missing"
// do not.
std::string checkNode(const Words& args)
{
    const vx::Node* node = findNodeByName(vx::Director::shared().getRunningScene(), args[0]);
    const std::string& state = args[1];
    const std::string found = !node ? "missing" : isShown(node) ? "visible" : "hidden";
    const bool holds = state == "exists" ? node != nullptr : state == found;
    return holds ? std::string{} : "node '" + args[0] + "' is " + found;
}

std::string notAFrameCount(const std::string& word)
{
    return "'" + word + "' is not a frame count (a whole number from 0 to " + std::to_string(kMaxFrameCount) + ")";
}

std::string validateFrames(const Words& args)
{
    return parseFrameCount(args[0]) ? std::string{} : notAFrameCount(args[0]);
}

std::string checkFrames(const Words& args)
{
    const unsigned long frames = vx::Director::shared().getTotalFrames();
    // Dereferenced without a test because validateFrames accepted the same word when the script
    // was parsed. The match is exact: expect frames 60 fails at 59 and at 61.
    return *parseFrameCount(args[0]) == frames ? std::string{} : std::to_string(frames) + " frames have run";
}

const ExpectSubject* findExpectSubject(const std::string& subject)
{
    // Built-in names are searched first, so a registered subject of the same name is not reached.
    // The table is static, which keeps the returned pointer valid after the call. The two numbers
    // are the least and the most arguments.
    static const std::vector<std::pair<std::string, ExpectSubject>> builtIn = {
        {"scene", {"expect scene NAME", 1, 1, nullptr, checkScene}},
        {"node", {"expect node NAME visible|hidden|exists|missing", 2, 2, validateNodeState, checkNode}},
        {"frames", {"expect frames N", 1, 1, validateFrames, checkFrames}},
    };
    for (const auto& [name, definition] : builtIn)
        if (name == subject)
            return &definition;
    return findRegisteredExpectSubject(subject);
}

// ---- parsing ----

const std::pair<const char*, Kind> kWindowCommands[] = {
    {"focus-lost", Kind::FocusLost},
    {"focus-gained", Kind::FocusGained},
    {"minimise", Kind::Minimise},
    {"restore", Kind::Restore},
};

Words splitWords(std::string_view line)
{
    // A # starts a comment wherever it stands, even inside a word, and there is no quoting, so
    // names and paths cannot contain # or spaces. Without a # find gives npos and the whole line
    // is kept. The split at whitespace also drops the carriage return of a CRLF line.
    line = line.substr(0, line.find('#'));
    Words words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The helpers for one line of the script. It holds references to the words and the step list, so
// it must not outlive them.
struct LineParser {
    const Words& words; // words[0] is the command
    int line;
    std::vector<ScriptStep>& out;

    ScriptStep step(Kind kind) const
    {
        ScriptStep s;
        s.kind = kind;
        s.line = line;
        return s;
    }
    void add(Kind kind, vx::Point point = {}) const
    {
        ScriptStep s = step(kind);
        s.point = point;
        out.push_back(std::move(s));
    }
    void addText(Kind kind, const std::string& text) const
    {
        ScriptStep s = step(kind);
        s.text = text;
        out.push_back(std::move(s));
    }
    void addWait(unsigned long frames) const
    {
        ScriptStep s = step(Kind::Wait);
        s.frames = frames;
        out.push_back(std::move(s));
    }

    std::string arity(size_t n, const char* usage) const
    {
        // words has at least the command, as parseScript skips lines without words, so size() - 1
        // cannot wrap below 0.
        if (words.size() - 1 == n)
            return {};
        return words[0] + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments") + ": " + usage;
    }
    // The positions of words[first, first + n); empty reason on success.
    std::string positions(size_t first, size_t n, std::vector<float>& values) const
    {
        // Callers check arity first, so on success they find n values; the test against
        // words.size() keeps the loop inside the list otherwise.
        for (size_t i = first; i < first + n && i < words.size(); ++i) {
            const auto v = parseNumber(words[i]);
            if (!v)
                return "'" + words[i] + "' is not a number";
            // Far beyond any screen: a larger one is a typing mistake, and would overflow where it is rounded.
            if (std::fabs(*v) > kMaxPosition)
                return "'" + words[i] + "' is not a position (a number within 1000000000 of 0)";
            values.push_back(*v);
        }
        return {};
    }
    std::string count(const std::string& word, unsigned long& value) const
    {
        const auto v = parseFrameCount(word);
        if (!v)
            return notAFrameCount(word);
        value = *v;
        return {};
    }
};

std::string parseWait(const LineParser& p)
{
    unsigned long frames = 0;
    // The later checks run only while error is empty, so words[1] is read after arity has made
    // sure that it exists. parseTouch and parseDrag chain their checks in the same way.
    std::string error = p.arity(1, "wait N");
    if (error.empty())
        error = p.count(p.words[1], frames);
    if (error.empty())
        p.addWait(frames);
    return error;
}

std::string parseTouch(const LineParser& p, Kind kind, const char* usage)
{
    std::vector<float> v;
    std::string error = p.arity(2, usage);
    if (error.empty())
        error = p.positions(1, 2, v);
    if (error.empty())
        p.add(kind, {v[0], v[1]});
    return error;
}

std::string parseDrag(const LineParser& p)
{
    std::vector<float> v;
    unsigned long moves = 0;
    std::string error = p.arity(5, "drag X1 Y1 X2 Y2 N");
    if (error.empty())
        error = p.positions(1, 4, v);
    if (error.empty())
        error = p.count(p.words[5], moves);
    // count lets 0 through, since wait 0 is allowed, so drag has to refuse it here.
    if (error.empty() && moves == 0)
        error = "drag needs at least 1 frame";
    if (!error.empty())
        return error;
    // Kept as one step that dragFrame plays over several frames, instead of N touch moves in the
    // list.
    ScriptStep s = p.step(Kind::Drag);
    s.point = {v[0], v[1]};
    s.to = {v[2], v[3]};
    s.frames = moves;
    p.out.push_back(std::move(s));
    return {};
}

std::string parseTap(const LineParser& p)
{
    // A single argument is taken as a name, even if it is a number: tap 5 looks for something
    // called 5.
    if (p.words.size() == 2) {
        p.addText(Kind::TapNameDown, p.words[1]);
        // The wait puts press and release in different frames, so the game runs with the finger
        // down in between.
        p.addWait(1);
        // Carries no name: execute releases at the point stored by the press, even if the widget
        // has moved or gone by then.
        p.add(Kind::TapNameUp);
        return {};
    }
    std::vector<float> v;
    std::string error = p.arity(2, "tap X Y or tap NAME");
    if (error.empty())
        error = p.positions(1, 2, v);
    if (!error.empty())
        return error;
    p.add(Kind::TouchDown, {v[0], v[1]});
    p.addWait(1);
    p.add(Kind::TouchUp, {v[0], v[1]});
    return {};
}

std::string parseKey(const LineParser& p)
{
    std::string error = p.arity(1, "key NAME");
    // Checked while parsing, so a mistyped key fails before the run instead of in the middle of
    // it.
    if (error.empty() && !isKnownKeyName(p.words[1]))
        error = "unknown key '" + p.words[1] + "'";
    if (!error.empty())
        return error;
    p.addText(Kind::KeyDown, p.words[1]);
    p.addWait(1);
    p.addText(Kind::KeyUp, p.words[1]);
    return {};
}

std::string parsePath(const LineParser& p, Kind kind, const char* usage)
{
    std::string error = p.arity(1, usage);
    if (error.empty())
        p.addText(kind, p.words[1]);
    return error;
}

std::string parseExpect(const LineParser& p)
{
    if (p.words.size() < 2)
        return "expect needs a subject: scene, node, frames or one the game adds";
    const std::string& subject = p.words[1];
    // Looked up at parse time, so a subject that the game adds must be registered before the
    // script is parsed.
    const ExpectSubject* definition = findExpectSubject(subject);
    if (!definition)
        return "unknown expect subject '" + subject + "'";
    const Words args(p.words.begin() + 2, p.words.end());
    if (args.size() < definition->minArgs || args.size() > definition->maxArgs)
        return "wrong number of arguments: " + definition->usage;
    // Runs after the count test because the validators index args directly. A subject without a
    // validator has its arguments looked at first when its check runs.
    if (definition->validate)
        if (std::string reason = definition->validate(args); !reason.empty())
            return reason;
    ScriptStep s = p.step(Kind::Expect);
    s.text = subject;
    s.args = args;
    p.out.push_back(std::move(s));
    return {};
}

// wait-for N SUBJECT ARGS...: the expectation's words after a frame bound.
std::string parseWaitFor(const LineParser& p)
{
    if (p.words.size() < 3)
        return "wait-for takes a frame count and an expectation: wait-for N SUBJECT ...";
    unsigned long frames = 0;
    if (std::string error = p.count(p.words[1], frames); !error.empty())
        return error;
    // wait-for 30 node menu visible is parsed as expect node menu visible, with the same checks
    // and messages. The one step that parseExpect adds is then turned into a WaitFor bounded by 30
    // frames.
    Words expectation{"expect"};
    expectation.insert(expectation.end(), p.words.begin() + 2, p.words.end());
    // An index stays valid when push_back moves the steps to new memory; a pointer taken earlier
    // would not.
    const size_t before = p.out.size();
    if (std::string error = parseExpect(LineParser{expectation, p.line, p.out}); !error.empty())
        return error;
    p.out[before].kind = Kind::WaitFor;
    p.out[before].frames = frames;
    return {};
}

std::string parseLine(const LineParser& p)
{
    const std::string& command = p.words[0];
    if (command == "wait")
        return parseWait(p);
    if (command == "touch-down")
        return parseTouch(p, Kind::TouchDown, "touch-down X Y");
    if (command == "touch-move")
        return parseTouch(p, Kind::TouchMove, "touch-move X Y");
    if (command == "touch-up")
        return parseTouch(p, Kind::TouchUp, "touch-up X Y");
    if (command == "drag")
        return parseDrag(p);
    if (command == "tap")
        return parseTap(p);
    if (command == "key")
        return parseKey(p);
    if (command == "dump")
        return parsePath(p, Kind::Dump, "dump PATH");
    if (command == "screenshot")
        return parsePath(p, Kind::Screenshot, "screenshot PATH");
    if (command == "expect")
        return parseExpect(p);
    if (command == "wait-for")
        return parseWaitFor(p);
    for (const auto& [name, kind] : kWindowCommands)
        if (command == name) {
            std::string error = p.arity(0, name);
            if (error.empty())
                p.add(kind);
            return error;
        }
    return "unknown command '" + command + "'";
}

// ---- running ----

std::string writeDump(const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << sceneSnapshot().dump(kJsonIndent) << "\n";
    // Closing flushes, so the test of out covers the open, the write and the flush.
    out.close();
    return out ? std::string{} : "cannot write the dump to '" + path + "'";
}

std::string writeScreenshot(const std::string& path)
{
    vx::Renderer* renderer = vx::Director::shared().getRenderer();
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    if (!renderer || !renderer->readPixels(rgba, width, height))
        return "screenshot: no pixels are available (this renderer does not draw)";
    std::string error;
    if (!vx::writePng(path, width, height, rgba, &error))
        return "screenshot: cannot write '" + path + "': " + error;
    return {};
}

std::optional<vx::Point> findTapTarget(const std::string& name)
{
    // Names registered by the game come before the names of nodes.
    if (auto point = findRegisteredName(name))
        return point;
    return findShownNodeCentre(name);
}

} // namespace

bool isKnownKeyName(const std::string& name)
{
    static const char* const kNamed[] = {"left",      "right",    "up",     "down",     "escape",   "space",
                                         "return",    "f11",      "pad-a",  "pad-b",    "pad-x",    "pad-y",
                                         "pad-start", "pad-back", "pad-up", "pad-down", "pad-left", "pad-right"};
    // Letters must be lower case: a is a key and A is not.
    if (name.size() == 1)
        return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9');
    return std::find(std::begin(kNamed), std::end(kNamed), name) != std::end(kNamed);
}

// All or nothing: the first bad line ends the parse and the steps read before it are dropped, so a
// script with an error cannot run in part.
ParsedScript parseScript(std::string_view text, const std::string& file)
{
    ParsedScript result;
    result.script.file = file;
    // Left in place, the mark would become part of the first word and make its command unknown.
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    int line = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++line;
        const size_t end = text.find('\n');
        const std::string_view current = text.substr(0, end);
        // Without a newline this was the last line, and the empty view ends the loop; npos + 1
        // would wrap to 0 and read the same line again.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const Words words = splitWords(current);
        if (words.empty())
            continue;
        const LineParser parser{words, line, result.script.steps};
        if (std::string reason = parseLine(parser); !reason.empty()) {
            // The reason quotes the file's own words: escaped before they reach a terminal.
            result.error = file + ":" + std::to_string(line) + ": " + vx::printableText(reason);
            result.script.steps.clear();
            return result;
        }
    }
    return result;
}

ParsedScript loadScript(const std::string& path)
{
    std::string error;
    const auto data = vx::FileUtils::readFile(path, &error, kMaxScriptSize);
    if (!data) {
        ParsedScript result;
        result.script.file = path;
        result.error = path + ": cannot read the script: " + error;
        return result;
    }
    return parseScript(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), path);
}

ScriptPlayer::ScriptPlayer(Script script, vx::Application* app) : m_script(std::move(script))
{
    // Without an application m_window stays empty, and the window commands fail with a reason.
    if (app)
        m_window.emplace(*app);
}

void ScriptPlayer::touch(vx::InputEvent::Kind kind, vx::Point point)
{
    // Remembers whether the finger is down and where, so that windowStep can cancel the touch at
    // its last position. An end or a cancel clears the flag.
    m_touching = kind == vx::InputEvent::Kind::TouchBegan || kind == vx::InputEvent::Kind::TouchMoved;
    m_touchPoint = point;
    vx::dispatchInput({kind, kTouchId, point, {}});
}

std::string ScriptPlayer::windowStep(const ScriptStep& step)
{
    if (!m_window)
        return "there is no window: no application runs";
    switch (step.kind) {
    case Kind::FocusLost:
        // As the window does: the touch under way ends with the focus.
        if (m_window->isFocused() && m_touching)
            touch(vx::InputEvent::Kind::TouchCancelled, m_touchPoint);
        // Comes after the cancel, so that the touch ends while the window still has the focus.
        m_window->setFocused(false);
        return {};
    case Kind::FocusGained: m_window->setFocused(true); return {};
    case Kind::Minimise: m_window->setMinimised(true); return {};
    case Kind::Restore: m_window->setMinimised(false); return {};
    default: return {};
    }
}

bool ScriptPlayer::runDue()
{
    // Read once, so the steps run by one call share the same now. A wait 5 met at frame 10 sets
    // m_resumeAt to 15, and calls at frames 11 to 14 do nothing.
    const unsigned long now = vx::Director::shared().getTotalFrames();
    while (!hasFailed() && m_next < m_script.steps.size() && now >= m_resumeAt) {
        const ScriptStep& step = m_script.steps[m_next];
        // Drag and WaitFor keep m_next in place until they report that they are done, sleeping
        // until the next frame in between. The other kinds are taken once and passed.
        if (step.kind == Kind::Drag) {
            // The steps after a drag run in the frame of its last move.
            if (dragFrame(step))
                ++m_next;
            else
                m_resumeAt = now + 1;
            continue;
        }
        if (step.kind == Kind::WaitFor) {
            if (waitFor(step, now))
                ++m_next;
            else
                m_resumeAt = now + 1;
            continue;
        }
        // Moved on before the step runs, so a step that fails is not run again; step still refers
        // to the current one.
        ++m_next;
        if (step.kind == Kind::Wait) {
            // wait 0 makes m_resumeAt equal to now, so the loop goes straight on.
            m_resumeAt = now + step.frames;
            continue;
        }
        if (std::string reason = execute(step); !reason.empty())
            m_failure = m_script.file + ":" + std::to_string(step.line) + ": " + vx::printableText(reason);
    }
    return !hasFailed();
}

bool ScriptPlayer::dragFrame(const ScriptStep& step)
{
    using Event = vx::InputEvent::Kind;
    // m_dragMoves is the number of the move due, 0 for the press. With N = 4 from x = 0 to x =
    // 100, the first call presses at 0 and the next four move to 25, 50, 75 and 100, the last of
    // them also releasing. A drag therefore spans N + 1 frames, counting that of the press.
    if (m_dragMoves == 0) {
        touch(Event::TouchBegan, step.point);
    } else {
        const float t = static_cast<float>(m_dragMoves) / static_cast<float>(step.frames);
        // The last move uses the end point itself, since start + (end - start) * 1 can miss it
        // through float rounding.
        touch(Event::TouchMoved, m_dragMoves == step.frames ? step.to : step.point + (step.to - step.point) * t);
    }
    if (m_dragMoves < step.frames) {
        ++m_dragMoves;
        return false;
    }
    touch(Event::TouchEnded, step.to);
    // 0 is what marks the next drag as not yet begun.
    m_dragMoves = 0;
    return true;
}

bool ScriptPlayer::isFinished() const
{
    // The frame test makes a closing wait count: after a final wait 30 the script is finished 30
    // frames later, not as soon as the step is taken.
    return m_next >= m_script.steps.size() && vx::Director::shared().getTotalFrames() >= m_resumeAt;
}

std::string ScriptPlayer::firstStepLeft() const
{
    // Waits are passed over: a run that stops with nothing but waits left has missed no action,
    // and gets an empty text.
    for (size_t i = m_next; i < m_script.steps.size(); ++i)
        if (m_script.steps[i].kind != Kind::Wait)
            return m_script.file + ":" + std::to_string(m_script.steps[i].line);
    return {};
}

std::string ScriptPlayer::execute(const ScriptStep& step)
{
    using Event = vx::InputEvent::Kind;
    vx::KeyboardDispatcher& keys = vx::KeyboardDispatcher::shared();
    switch (step.kind) {
    case Kind::Wait:
    case Kind::Drag: // walked by runDue
        return {};
    case Kind::TouchDown: touch(Event::TouchBegan, step.point); return {};
    case Kind::TouchMove: touch(Event::TouchMoved, step.point); return {};
    case Kind::TouchUp: touch(Event::TouchEnded, step.point); return {};
    case Kind::TapNameDown: {
        // Searched when the press runs, not when the script is parsed, since the widget may not
        // exist before then.
        const auto point = findTapTarget(step.text);
        if (!point)
            return "no visible widget named '" + step.text + "'";
        m_tapPoint = *point;
        touch(Event::TouchBegan, m_tapPoint);
        return {};
    }
    case Kind::TapNameUp: touch(Event::TouchEnded, m_tapPoint); return {};
    case Kind::KeyDown: keys.keyDown(step.text); return {};
    case Kind::KeyUp: keys.keyUp(step.text); return {};
    case Kind::Dump: return writeDump(step.text);
    case Kind::Screenshot: return writeScreenshot(step.text);
    case Kind::Expect: return expect(step);
    case Kind::WaitFor: return {}; // run by waitFor()
    case Kind::FocusLost:
    case Kind::FocusGained:
    case Kind::Minimise:
    case Kind::Restore: return windowStep(step);
    }
    return {};
}

bool ScriptPlayer::waitFor(const ScriptStep& step, unsigned long now)
{
    // Notes the frame of the first try, because m_resumeAt moves on after a failed one and cannot
    // serve as the start.
    if (!m_waiting) {
        m_waiting = true;
        m_waitSince = now;
    }
    const std::string reason = expect(step);
    // The expectation is tried before the bound counts, so there are up to N + 1 tries: wait-for 3
    // first met at frame 10 tries at 10, 11, 12 and 13, and fails at 13. wait-for 0 tries once.
    if (reason.empty() || now - m_waitSince >= step.frames) {
        m_waiting = false;
        if (!reason.empty())
            m_failure = m_script.file + ":" + std::to_string(step.line) + ": still after " +
                        std::to_string(step.frames) + " frames: " + vx::printableText(reason);
        // True means done, whether met or not; after a failure the stored m_failure ends the loop
        // in runDue.
        return true;
    }
    return false;
}

std::string ScriptPlayer::expect(const ScriptStep& step) const
{
    // Looked up again at each try, as a registered subject can be gone by the time the step runs.
    const ExpectSubject* definition = findExpectSubject(step.text);
    if (!definition || !definition->check)
        return "expect " + step.text + ": the subject is no longer registered";
    std::string found = definition->check(step.args);
    if (found.empty())
        return {};
    // Rebuilds the script's words for the message, as in: expect node menu visible failed: node
    // 'menu' is hidden.
    std::string expected = "expect " + step.text;
    for (const std::string& arg : step.args)
        expected += " " + arg;
    return expected + " failed: " + found;
}

} // namespace vxhost
