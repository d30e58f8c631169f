/*
 * Keeps the set of held keys and the stick's position for polling, and calls delegates for each
 * key event. Every event is reported to the input journal first, then the state changes, then the
 * handlers run, so a handler that asks isKeyDown sees the new state. Delegates are raw pointers
 * that the dispatcher doesn't own.
 */
#include "engine/input/Keyboard.hpp"
#include "engine/input/InputJournal.hpp"

#include <algorithm>

namespace vx {

// Removes the delegate from both lists, so that no later key reaches a destroyed object.
KeyboardDelegate::~KeyboardDelegate() { KeyboardDispatcher::shared().removeDelegate(this); }

KeyboardDispatcher& KeyboardDispatcher::shared()
{
    static KeyboardDispatcher dispatcher;
    return dispatcher;
}

void KeyboardDispatcher::addDelegate(KeyboardDelegate* delegate)
{
    if (delegate && std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end())
        m_delegates.push_back(delegate);
}

void KeyboardDispatcher::addModalDelegate(KeyboardDelegate* delegate)
{
    // A modal delegate joins the ordinary list as well, since that is the list keyUp walks. Adding
    // one that is already modal doesn't move it to the top.
    addDelegate(delegate);
    if (delegate && std::find(m_modals.begin(), m_modals.end(), delegate) == m_modals.end())
        m_modals.push_back(delegate);
}

void KeyboardDispatcher::removeDelegate(KeyboardDelegate* delegate)
{
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
    m_modals.erase(std::remove(m_modals.begin(), m_modals.end(), delegate), m_modals.end());
}

void KeyboardDispatcher::setStick(Point axes)
{
    reportInput({InputEvent::Kind::Stick, 0, axes, {}});
    m_stick = axes;
}

void KeyboardDispatcher::keyDown(const std::string& key)
{
    reportInput({InputEvent::Kind::KeyDown, 0, {}, key});
    // A key that repeats while held is stored once, so one keyUp clears it, but the handlers are
    // still called for each repeat.
    if (!isKeyDown(key))
        m_down.push_back(key);
    if (!m_modals.empty()) {
        m_modals.back()->onKeyDown(key);
        return;
    }
    // A snapshot: a handler may add or remove delegates.
    const std::vector<KeyboardDelegate*> delegates = m_delegates;
    // Each delegate is looked up again in the live list: one removed by an earlier handler,
    // perhaps already destroyed, is skipped. One added meanwhile waits for the next key.
    for (KeyboardDelegate* d : delegates)
        if (std::find(m_delegates.begin(), m_delegates.end(), d) != m_delegates.end())
            d->onKeyDown(key);
}

void KeyboardDispatcher::keyUp(const std::string& key)
{
    reportInput({InputEvent::Kind::KeyUp, 0, {}, key});
    m_down.erase(std::remove(m_down.begin(), m_down.end(), key), m_down.end());
    const std::vector<KeyboardDelegate*> delegates = m_delegates;
    for (KeyboardDelegate* d : delegates)
        if (std::find(m_delegates.begin(), m_delegates.end(), d) != m_delegates.end())
            d->onKeyUp(key);
}

bool KeyboardDispatcher::isKeyDown(const std::string& key) const
{
    return std::find(m_down.begin(), m_down.end(), key) != m_down.end();
}

void KeyboardDispatcher::reset()
{
    // Held keys are forgotten without any onKeyUp call, and the delegates stay registered.
    m_down.clear();
    m_stick = {};
}

} // namespace vx
