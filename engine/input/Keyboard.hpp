#pragma once
// Keyboard and gamepad input reaches the game as named keys, the same names
// the headless scripts use with `key NAME`: "left", "right", "up", "down",
// "a".."z", "0".."9", "escape", "space", "return", "f11", and for a gamepad
// "pad-a", "pad-b", "pad-x", "pad-y", "pad-start", "pad-back", "pad-up",
// "pad-down", "pad-left", "pad-right". A gamepad's left stick is an axis pair
// in [-1, 1] (x right, y up).
#include <string>
#include <vector>

#include "engine/math/Types.hpp"

namespace vx {

class KeyboardDelegate {
public:
    virtual ~KeyboardDelegate();
    virtual void onKeyDown(const std::string& /*key*/) {}
    virtual void onKeyUp(const std::string& /*key*/) {}
};

class KeyboardDispatcher {
public:
    static KeyboardDispatcher& shared();

    void addDelegate(KeyboardDelegate* delegate);
    // A modal delegate (a dialog over a screen) takes every key down alone
    // while it is registered; the latest modal one wins. Key ups still reach
    // every delegate, so that no one is left holding a key.
    void addModalDelegate(KeyboardDelegate* delegate);
    void removeDelegate(KeyboardDelegate* delegate);

    void keyDown(const std::string& key);
    void keyUp(const std::string& key);
    bool isKeyDown(const std::string& key) const;

    void setStick(Point axes);
    Point getStick() const { return m_stick; }

    void reset();

private:
    std::vector<KeyboardDelegate*> m_delegates;
    std::vector<KeyboardDelegate*> m_modals;
    std::vector<std::string> m_down;
    Point m_stick;
};

} // namespace vx
