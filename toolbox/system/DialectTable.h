// DialectTable: the Windows dialects that the keyboard settings name, each with its locale and the
// Macintosh keyboard layout that matches it (empty, with the flag clear, when none does). The
// engine side lists every row in "KeyboardMapping.xml", and the code-page diagnostics tool offers
// the dialects.
#pragma once

#include <cstdint>

struct DialectEntry {
  const char* name;
  int32_t lcid;
  const char* macLayout;
  int32_t macKeyboard;  // the layout's 16-bit number
  int32_t hasMacLayout;
};

constexpr int32_t kDialectCount = 105;

extern const DialectEntry kDialectTable[kDialectCount];
