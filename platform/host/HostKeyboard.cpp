/*
 * Checks a requested layout name, keeps it upper-cased in the host state's settings and hands it
 * back on request; a rejected name leaves the earlier one active.
 */
#include "platform/host/HostKeyboard.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/host/HostState.h"

namespace {


// An array reference, so sizeof at the caller covers the closing zero too.
char (&ActiveLayout())[kHostLayoutNameLength + 1] { return CurrentHostState().settings.activeLayout; }

}  // namespace

HKL LoadKeyboardLayoutA(const char* name, uint32_t) {
  if (!name || std::strlen(name) != kHostLayoutNameLength) return 0;
  for (int i = 0; i < kHostLayoutNameLength; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return 0;
  // "00010409" gives 0x0409; a zero low word is refused.
  HKL layout = HKL(std::strtoul(name, nullptr, 16) & 0xFFFF);
  if (layout == 0) return 0;
  for (int i = 0; i < kHostLayoutNameLength; ++i) ActiveLayout()[i] = char(std::toupper(static_cast<unsigned char>(name[i])));
  return layout;
}

bool GetKeyboardLayoutNameA(char* name) {
  if (!name) return false;
  std::memcpy(name, ActiveLayout(), sizeof ActiveLayout());
  return true;
}
