#include "platform/host/HostKeyboard.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kLayoutNameLength = 8;

char gActiveLayout[kLayoutNameLength + 1] = "00000409";

}  // namespace

HKL LoadKeyboardLayoutA(const char* name, uint32_t) {
  if (!name || std::strlen(name) != kLayoutNameLength) return 0;
  for (int i = 0; i < kLayoutNameLength; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return 0;
  HKL layout = HKL(std::strtoul(name, nullptr, 16) & 0xFFFF);
  if (layout == 0) return 0;
  for (int i = 0; i < kLayoutNameLength; ++i) gActiveLayout[i] = char(std::toupper(static_cast<unsigned char>(name[i])));
  return layout;
}

bool GetKeyboardLayoutNameA(char* name) {
  if (!name) return false;
  std::memcpy(name, gActiveLayout, sizeof gActiveLayout);
  return true;
}
