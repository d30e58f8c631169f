// The keyboard dispatcher: which keys are held, who hears them, and the stick.
#include "engine/input/Keyboard.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records what it hears as "down:key" / "up:key" into a shared log, tagged
// with its name, and runs an optional hook inside the key-down handler.
class Listener : public vx::KeyboardDelegate {
public:
    Listener(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    void onKeyDown(const std::string& key) override
    {
        m_log.push_back(m_name + " down:" + key);
        if (m_onDown)
            m_onDown();
    }
    void onKeyUp(const std::string& key) override { m_log.push_back(m_name + " up:" + key); }
    std::function<void()> m_onDown;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { keys().reset(); }
    void TearDown() override { keys().reset(); }
    static vx::KeyboardDispatcher& keys() { return vx::KeyboardDispatcher::shared(); }
    std::vector<std::string> m_log;
};

TEST_F(KeyboardTest, HeldKeysFollowDownAndUp)
{
    keys().keyDown("left");
    keys().keyDown("pad-a");
    keys().keyDown("left"); // a second press of a held key is still one held key
    EXPECT_TRUE(keys().isKeyDown("left"));
    EXPECT_TRUE(keys().isKeyDown("pad-a"));
    EXPECT_FALSE(keys().isKeyDown("right"));

    keys().keyUp("left");
    EXPECT_FALSE(keys().isKeyDown("left"));
    EXPECT_TRUE(keys().isKeyDown("pad-a"));

    keys().keyUp("escape"); // releasing a key never pressed changes nothing
    EXPECT_TRUE(keys().isKeyDown("pad-a"));
}

TEST_F(KeyboardTest, DelegatesHearKeysInOrderUntilRemoved)
{
    Listener a("a", m_log);
    Listener b("b", m_log);
    keys().addDelegate(&a);
    keys().addDelegate(&b);
    keys().addDelegate(&a); // added once only
    keys().keyDown("space");
    keys().keyUp("space");
    keys().removeDelegate(&a);
    keys().keyDown("x");
    keys().removeDelegate(&b);
    keys().keyDown("y");
    EXPECT_EQ(m_log,
              (std::vector<std::string>{"a down:space", "b down:space", "a up:space", "b up:space", "b down:x"}));
}

TEST_F(KeyboardTest, TheLatestModalDelegateTakesKeyDownsAloneUntilRemoved)
{
    Listener screen("screen", m_log);
    Listener dialog("dialog", m_log);
    Listener second("second", m_log);
    keys().addDelegate(&screen);
    keys().addModalDelegate(&dialog);
    keys().keyDown("escape");
    keys().addModalDelegate(&second);
    keys().keyDown("return");
    keys().keyUp("return"); // ups reach everyone
    keys().removeDelegate(&second);
    keys().keyDown("a");
    keys().removeDelegate(&dialog);
    keys().keyDown("b");
    EXPECT_EQ(m_log,
              (std::vector<std::string>{"dialog down:escape", "second down:return", "screen up:return",
                                        "dialog up:return", "second up:return", "dialog down:a", "screen down:b"}));
}

TEST_F(KeyboardTest, ADestroyedDelegateLeavesTheDispatcher)
{
    {
        Listener gone("gone", m_log);
        keys().addDelegate(&gone);
    }
    keys().keyDown("a"); // would reach freed memory if the delegate stayed
    EXPECT_TRUE(m_log.empty());
}

TEST_F(KeyboardTest, DelegatesAddedOrRemovedDuringDispatch)
{
    Listener first("first", m_log);
    Listener second("second", m_log);
    Listener late("late", m_log);
    keys().addDelegate(&first);
    keys().addDelegate(&second);
    // The first handler removes the second and adds a late one: the removed one
    // is not called for this key, the added one only from the next key on.
    first.m_onDown = [&] {
        keys().removeDelegate(&second);
        keys().addDelegate(&late);
        first.m_onDown = nullptr;
    };
    keys().keyDown("return");
    keys().keyDown("escape");
    EXPECT_EQ(m_log, (std::vector<std::string>{"first down:return", "first down:escape", "late down:escape"}));
    keys().removeDelegate(&first);
    keys().removeDelegate(&late);
}

TEST_F(KeyboardTest, ADelegateMayRemoveItselfWhileHandling)
{
    Listener once("once", m_log);
    Listener other("other", m_log);
    keys().addDelegate(&once);
    keys().addDelegate(&other);
    once.m_onDown = [&] { keys().removeDelegate(&once); };
    keys().keyDown("p");
    keys().keyDown("q");
    EXPECT_EQ(m_log, (std::vector<std::string>{"once down:p", "other down:p", "other down:q"}));
    keys().removeDelegate(&other);
}

TEST_F(KeyboardTest, StickHoldsItsAxesUntilReset)
{
    EXPECT_EQ(keys().getStick().x, 0.0f);
    EXPECT_EQ(keys().getStick().y, 0.0f);
    keys().setStick({-0.5f, 1.0f});
    EXPECT_EQ(keys().getStick().x, -0.5f);
    EXPECT_EQ(keys().getStick().y, 1.0f);

    // Reset lets go of the held keys and the stick but keeps the delegates.
    Listener l("l", m_log);
    keys().addDelegate(&l);
    keys().keyDown("up");
    keys().reset();
    EXPECT_FALSE(keys().isKeyDown("up"));
    EXPECT_EQ(keys().getStick().x, 0.0f);
    EXPECT_EQ(keys().getStick().y, 0.0f);
    keys().keyDown("down");
    EXPECT_EQ(m_log, (std::vector<std::string>{"l down:up", "l down:down"}));
}

} // namespace
