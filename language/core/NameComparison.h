// NameComparison: the one comparison of names (methods, variables, semaphores, design objects)
// so that look-ups and sorted lists agree. Names compare without regard to the case of letters;
// the language's full sort order replaces the byte order once the language core has it.
#pragma once

#include <cstdint>

// 0 when equal, 1 when a sorts after b, 2 when before.
int16_t CompareNames(const unsigned char* a, const unsigned char* b);
