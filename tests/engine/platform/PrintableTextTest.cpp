#include <gtest/gtest.h>

#include "engine/platform/PrintableText.hpp"

namespace {

TEST(PrintableText, WhatATerminalWouldActOnIsEscapedAndTheRestKept)
{
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"wait 5", "wait 5"},
        {"caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x9A\x80\tok", "caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x9A\x80\tok"},
        {"\x1B]0;owned\x07red", "\\x1B]0;owned\\x07red"}, // retitles the window
        {"a\x1B[2Jb\rc\nd", "a\\x1B[2Jb\\x0Dc\\x0Ad"},    // clears the screen, rewrites the line
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"del\x7F", "del\\x7F"},
        {"c1 \xC2\x9B"
         "31m",
         "c1 \\xC2\\x9B31m"}, // CSI as a C1 code point
        {"raw \x9B"
         "31m",
         "raw \\x9B31m"}, // CSI as a lone byte
        {"cut \xE2\x86", "cut \\xE2\\x86"},
        {"overlong \xC0\xAF \xE0\x80\xAF", "overlong \\xC0\\xAF \\xE0\\x80\\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vx::printableText(c.text), c.shown) << c.shown;
}

} // namespace
