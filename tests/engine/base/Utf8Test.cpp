// Telling UTF-8 from other bytes, and replacing what is not.
#include <gtest/gtest.h>

#include "engine/base/Utf8.hpp"

TEST(Utf8Test, WellFormedTextPassesAndEveryBadByteBecomesOneReplacement)
{
    const std::string r = "\xef\xbf\xbd"; // U+FFFD
    const struct {
        std::string text;
        bool valid;
        std::string replaced;
    } cases[] = {
        {"", true, ""},
        {"stage_end", true, "stage_end"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x80", true, "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x80"},
        {"a\xff"
         "b",
         false, "a" + r + "b"},
        {"\x80", false, r},                             // a stray continuation byte
        {"\xc3", false, r},                             // a sequence cut at the end
        {"\xc3(", false, r + "("},                      // a sequence cut in the middle
        {"\xc0\xaf", false, r + r},                     // an overlong '/'
        {"\xe0\x80\xaf", false, r + r + r},             // an overlong three-byte form
        {"\xed\xa0\x80", false, r + r + r},             // a surrogate
        {"\xf4\x90\x80\x80", false, r + r + r + r},     // past U+10FFFF
        {"\xf4\x8f\xbf\xbf", true, "\xf4\x8f\xbf\xbf"}, // U+10FFFF itself
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vx::isValidUtf8(c.text), c.valid) << c.text;
        EXPECT_EQ(vx::replaceInvalidUtf8(c.text), c.replaced) << c.text;
        EXPECT_TRUE(vx::isValidUtf8(vx::replaceInvalidUtf8(c.text))) << c.text;
    }
}
