// ToolboxStrings: the toolbox's wrappers for length-prefixed strings that the value toolbox uses:
// a search of one string in another and decimal texts of numbers. No double-byte script is
// supported on this platform, so every byte is a character.
#pragma once

#include <cstdint>

// 1-based position of the first occurrence, 0 when absent or when the pattern is empty.
int16_t FindPStringInPString(const unsigned char* pattern, const unsigned char* text);
void NumToPString(int32_t number, unsigned char* text);
void PStringFromNum(unsigned char* text, int32_t number);
