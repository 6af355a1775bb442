// HostKeyboard: the keyboard layout requests of the Windows build. The virtual screen receives
// keys already translated by the desktop (or injected by the tests), so a request changes no key
// mapping here: a well-formed layout name (eight hexadecimal digits, the layout's locale) is kept
// as the active layout, which GetKeyboardLayoutNameA answers. Input methods do not exist here.
#pragma once

#include <cstdint>

using HKL = uintptr_t;  // the layout's locale in its low word; 0 for none

enum : uint32_t {
  KLF_ACTIVATE = 0x1,
  KLF_SUBSTITUTE_OK = 0x2,
  KLF_REPLACELANG = 0x10,
};

// 0 when the name is not a layout name.
HKL LoadKeyboardLayoutA(const char* name, uint32_t flags);
// Nine bytes of room: the active layout's name, "00000409" until another is loaded.
bool GetKeyboardLayoutNameA(char* name);
