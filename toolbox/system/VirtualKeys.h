// VirtualKeys: the Windows virtual keys that the system services test, and where each lies in the
// classic key map of the display (the Macintosh key code of the same key).
#pragma once

#include <cstdint>

enum : uint8_t {
  kVKShift = 0x10,
  kVKControl = 0x11,
  kVKMenu = 0x12,  // Alt
  kVKCapital = 0x14,
  kVKNumLock = 0x90,
};

constexpr uint8_t kNoMacKey = 0xFF;

// The Macintosh key code of a virtual key, kNoMacKey for a key the display has not got.
uint8_t MacKeyOfVirtualKey(uint8_t virtualKey);
