// NameComparison: the one comparison of names (methods, variables, semaphores, design objects)
// so that look-ups and sorted lists agree: the language's text order with its wildcard rules. In
// compact-name mode (compiled code only) a 5-byte compact name compares by its number.
#pragma once

#include <cstdint>

// 0 when equal, 1 when a sorts after b, 2 when before.
int16_t CompareNames(const unsigned char* a, const unsigned char* b);
