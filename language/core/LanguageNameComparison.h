// LanguageNameComparison: the language's comparison of names (methods, variables, semaphores,
// design objects), which the core installs as the toolbox's CompareNames so that every look-up and
// sorted list agrees: the language's text order with its wildcard rules; in compact-name mode
// (compiled code only) a 5-byte compact name compares by its number.
#pragma once

#include <cstdint>

// 0 when equal, 1 when a sorts after b, 2 when before.
int16_t CompareLanguageNames(const unsigned char* a, const unsigned char* b);
