#pragma once
// What the C++ library of Debian's emscripten (3.1.6) lacks of C++20 and the
// sources use, filled in from the compiler's own builtins. The web build
// includes this first in every source (scripts/web); the desktop never sees it.
#include <version>

#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif

// Floating-point from_chars came to libc++ in 17; the text parser reads
// floats with it. The same rules: no leading space or '+', no hex, the C locale.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 17000
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace std {
inline from_chars_result from_chars(const char* first, const char* last, float& value)
{
    constexpr size_t kLongest = 64;
    char text[kLongest + 1];
    const size_t length = static_cast<size_t>(last - first);
    const bool plain = length > 0 && length <= kLongest && first[0] != ' ' && first[0] != '+' &&
                       !(length > 1 && first[1] == 'x') && !(length > 2 && first[2] == 'x');
    if (!plain)
        return {first, errc::invalid_argument};
    memcpy(text, first, length);
    text[length] = '\0';
    char* end = nullptr;
    errno = 0;
    const float parsed = strtof(text, &end);
    if (end == text || isspace(static_cast<unsigned char>(text[0])))
        return {first, errc::invalid_argument};
    if (errno == ERANGE)
        return {first + (end - text), errc::result_out_of_range};
    value = parsed;
    return {first + (end - text), errc{}};
}
} // namespace std
#endif
