#include "engine/platform/PrintableText.hpp"

#include <cstdint>
#include <cstdio>

namespace vx {

namespace {

constexpr char32_t kDel = 0x7F;
constexpr char32_t kLastC1 = 0x9F;

// The length of the well-formed UTF-8 sequence at `i` and its code point;
// 0 when the bytes there are not one.
size_t sequenceAt(std::string_view text, size_t i, char32_t& code)
{
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

bool prints(char32_t code) { return code == '\t' || (code >= 0x20 && code != kDel && (code < 0x80 || code > kLastC1)); }

} // namespace

std::string printableText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const size_t length = sequenceAt(text, i, code);
        if (length > 0 && prints(code)) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        // The whole sequence of a C1 control, one byte of anything else.
        const size_t escaped = length > 0 ? length : 1;
        for (size_t k = 0; k < escaped; ++k) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(static_cast<uint8_t>(text[i + k])));
            out += hex;
        }
        i += escaped;
    }
    return out;
}

} // namespace vx
