#pragma once
// Whether this build runs under the address sanitizer (GCC says so with a
// macro, clang through __has_feature): code that would hide memory from it,
// or that it makes too slow, takes another way then.

namespace vx {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

} // namespace vx
