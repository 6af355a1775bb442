// How many times the stack a process asks for it is given: the address sanitizer's frames are
// several times larger, so its builds give each process that much more room, and the stack check
// measures against the room given, so that a process goes as deep there as in the release build.
#pragma once

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define Q9_PROCESS_STACK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define Q9_PROCESS_STACK_ASAN 1
#endif
#endif

#if defined(Q9_PROCESS_STACK_ASAN)
constexpr uint32_t kSanitizerStackFactor = 4;
#else
constexpr uint32_t kSanitizerStackFactor = 1;
#endif
