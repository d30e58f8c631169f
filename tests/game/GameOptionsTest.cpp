// The player's options as values: a key moved to another action never does
// two things, only the keyboard's ordinary keys can be bound, and numbers
// out of range come back into it.
#include <gtest/gtest.h>

#include "GameOptions.hpp"

namespace {

TEST(GameOptions, BindingAKeyInUseHandsItsActionTheOldKey)
{
    KeyBindings keys;
    keys.bind(KeyAction::Skill1, "c"); // skill 2's key
    EXPECT_EQ(keys.of(KeyAction::Skill1), "c");
    EXPECT_EQ(keys.of(KeyAction::Skill2), "x");
    keys.bind(KeyAction::Left, "j");
    EXPECT_TRUE(keys.isBound("j"));
    EXPECT_FALSE(keys.isBound("left"));
    keys.bind(KeyAction::Left, "j"); // again: nothing moves
    EXPECT_EQ(keys.of(KeyAction::Left), "j");
    keys.reset();
    EXPECT_EQ(keys, KeyBindings{});
}

TEST(GameOptions, OnlyOrdinaryKeysCanBeBound)
{
    for (const char* key : {"a", "z", "0", "9", "left", "down", "space"})
        EXPECT_TRUE(KeyBindings::isBindable(key)) << key;
    for (const char* key : {"escape", "return", "f11", "pad-a", "", "ab", "A", "-"})
        EXPECT_FALSE(KeyBindings::isBindable(key)) << key;
}

TEST(GameOptions, ClampingBringsEveryNumberIntoItsRange)
{
    GameOptions wild;
    wild.musicVolume = -5;
    wild.effectVolume = 250;
    wild.backgroundDim = 95;
    wild.gameSpeed = 10;
    wild.keys.keys[0] = "escape";
    const GameOptions tame = wild.clamped();
    EXPECT_EQ(tame.musicVolume, 0);
    EXPECT_EQ(tame.effectVolume, 100);
    EXPECT_EQ(tame.backgroundDim, 80);
    EXPECT_EQ(tame.gameSpeed, 50);
    EXPECT_EQ(tame.keys.of(KeyAction::Left), "left");
    EXPECT_TRUE(tame.isAssisted());
    EXPECT_FALSE(GameOptions{}.isAssisted());
}

} // namespace
