// Whether this build runs under AddressSanitizer: GCC says so by a macro,
// clang by a feature. The sanitized build is a test build; what it changes
// keeps a page or a font doing the same as in the game's own build.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define LB_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LB_ADDRESS_SANITIZED 1
#endif
#endif
