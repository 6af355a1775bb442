// NameComparison: the one comparison of names (methods, variables, semaphores, design objects), so
// that look-ups and sorted lists agree. The language core installs the language's order; without
// it names compare byte by byte without regard to the case of letters.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct NameComparisonServices {
  int16_t (*compareNames)(const unsigned char* a, const unsigned char* b);
};
template <>
const NameComparisonServices ServiceHook<NameComparisonServices>::kStandard;

// 0 when equal, 1 when a sorts after b, 2 when before.
int16_t CompareNames(const unsigned char* a, const unsigned char* b);
