// IntlTableData: the built-in tables' data, in the layout of their resources (16-bit words in host
// order); each array with its count of words.
#pragma once

#include <cstdint>

extern const uint16_t kMacRomanToUnicode[];
extern const int32_t kMacRomanToUnicodeCount;
extern const uint16_t kWindows1252ToUnicode[];
extern const int32_t kWindows1252ToUnicodeCount;
extern const uint16_t kUnicodeToMacRoman[];
extern const int32_t kUnicodeToMacRomanCount;
extern const uint16_t kUnicodeToWindows1252[];
extern const int32_t kUnicodeToWindows1252Count;
extern const uint16_t kUpperCaseLatin[];
extern const int32_t kUpperCaseLatinCount;
extern const uint16_t kUpperCaseAll[];
extern const int32_t kUpperCaseAllCount;
extern const uint16_t kLowerCaseLatin[];
extern const int32_t kLowerCaseLatinCount;
extern const uint16_t kLowerCaseAll[];
extern const int32_t kLowerCaseAllCount;
extern const uint16_t kCharacterSet0[];
extern const int32_t kCharacterSet0Count;
extern const uint16_t kCharacterSet1[];
extern const int32_t kCharacterSet1Count;
extern const uint16_t kCharacterSet2[];
extern const int32_t kCharacterSet2Count;
extern const uint16_t kCharacterSet3[];
extern const int32_t kCharacterSet3Count;
