// HostCollation: the locale-aware comparison of two UTF-16 texts that Windows offers as
// CompareStringW, over the ICU collator of the locale. Answers as Windows does: 1 less, 2 equal,
// 3 greater, 0 when the comparison failed.
#pragma once

#include <cstdint>

enum : uint32_t {
  kHostNormIgnoreCase = 0x00000001,
  kHostNormIgnoreKanaType = 0x00010000,
  kHostNormIgnoreWidth = 0x00020000,
};

int32_t HostCompareStringW(int32_t lcid, uint32_t flags, const char16_t* a, int32_t aLength, const char16_t* b,
                           int32_t bLength);
