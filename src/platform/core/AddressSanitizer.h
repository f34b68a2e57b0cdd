#pragma once

// ENGINE_ADDRESS_SANITIZER is 1 in a build instrumented by AddressSanitizer, whichever compiler
// made it: GCC defines __SANITIZE_ADDRESS__, clang answers through __has_feature. (The nested
// #if keeps GCC, which has no __has_feature, from parsing the call.)
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ENGINE_ADDRESS_SANITIZER
#define ENGINE_ADDRESS_SANITIZER 0
#endif
