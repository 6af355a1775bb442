// SystemStrings: the language's separators and symbols that selector 505 hands out: the 46 items
// of string list 104, and as number 47 the decimal separator of the system's number format.
#pragma once

#include <cstdint>

constexpr int16_t kSystemStringCount = 47;
constexpr int16_t kTableNameOpen = 2;
constexpr int16_t kTableNameClose = 3;

// False (and an empty text) for a number outside 1 to 47.
bool GetSystemString(int16_t number, unsigned char* text);
