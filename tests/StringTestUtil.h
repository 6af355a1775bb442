// Helpers of the string tests: UTF-16 literals into strings and the text of a string back.
#pragma once

#include <string>

#include "toolbox/values/VString.h"

inline std::u16string U(const VString& s) {
  std::u16string out;
  for (int32_t i = 1; i <= s.GetLength(); ++i) out += s.GetUniChar(i);
  return out;
}

// The string's own 8-bit characters, unconverted.
inline std::string Bytes(const VString& s) {
  const char* p = static_cast<const char*>(s.LockChars());
  std::string out(p, size_t(s.GetLength()));
  s.UnlockChars();
  return out;
}

template <typename S>
S Make(const char16_t* text) {
  S s;
  s.FromUniCString(text);
  return s;
}
