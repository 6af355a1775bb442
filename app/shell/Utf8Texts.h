// Utf8Texts: texts of the values in and out of the UTF-8 the host's files and settings hold.
#pragma once

#include <string>
#include <vector>

#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

inline VText Utf8Text(const std::string& s) {
  VText t;
  t.FromCString(s.c_str(), kCharSetUtf8);
  return t;
}

inline std::string Utf8Of(const VString& text) {
  std::vector<char> bytes(size_t(text.GetLength()) * 4 + 1);
  text.ToCString(bytes.data(), int32_t(bytes.size()), kCharSetUtf8);
  return bytes.data();
}
