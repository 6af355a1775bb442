// NameComparison: the one comparison of names (methods, variables, semaphores, design objects)
// so that look-ups and sorted lists agree. Names compare byte by byte without regard to the case
// of letters.
#pragma once

#include <cstdint>

// 0 when equal, 1 when a sorts after b, 2 when before.
int16_t CompareNames(const unsigned char* a, const unsigned char* b);
