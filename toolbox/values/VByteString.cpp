// VByteString: the single characters of the 8-bit strings, seen as UTF-16 through the default
// international manager.
#include <cstdint>

#include "toolbox/values/StringConversion.h"
#include "toolbox/values/VString.h"

char16_t VByteString::GetUniChar(int32_t n) const {
  if (n < 1 || n > GetLength()) return 0;
  const auto* p = static_cast<const uint8_t*>(LockChars());
  uint8_t byte = p[n - 1];
  UnlockChars();
  char16_t c = 0;
  ConvertInto(&byte, 1, GetCharSet(), kCharSetUnicode, nullptr, &c, 1);
  return c;
}

void VByteString::SetUniChar(int32_t n, char16_t c) {
  if (n < 1 || n > GetLength()) return;
  uint8_t bytes[2] = {0, 0};
  if (ConvertInto(&c, 1, kCharSetUnicode, GetCharSet(), nullptr, bytes, 2) == 0) return;
  auto* p = static_cast<uint8_t*>(LockChars());
  p[n - 1] = bytes[0];
  UnlockChars();
}
