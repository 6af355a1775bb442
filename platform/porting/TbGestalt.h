// TbGestalt: the system's answers to four-character selectors, taken from what Linux tells: the
// kernel's release (uname), the memory and swap (sysconf, /proc/meminfo). A selector this system
// has no answer for is refused, so that a caller can tell "not known" from a zero answer.
#pragma once

#include <cstdint>

constexpr int16_t kTbGestaltUnknownSelector = -5551;
constexpr int32_t kTbPortingLayerVersion = 0x0100;  // 1.0.0, what 'dllv' answers

// 'sysv': the kernel's release as major × 256 + minor × 16 + patch (minor and patch each at most
//         15, the major at most 255), so 6.8.12 answers 0x068F;
// 'dllv': the porting layer's version;
// 'ram ': the physical memory in bytes, at most 2^31 - 1;
// 'vm  ': bit 0 set when swap space is configured.
// Answers 0 with the value in *response, or kTbGestaltUnknownSelector leaving it unchanged.
int16_t TbGestalt(uint32_t selector, int32_t* response);

// The 'sysv' encoding of a kernel release text ("6.8.0-45-generic"); 0 when it holds no number.
int32_t TbSystemVersionOfRelease(const char* release);
