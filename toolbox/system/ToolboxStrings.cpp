#include "ToolboxStrings.h"

#include <cstring>

#include "TbNumbers.h"

int16_t FindPStringInPString(const unsigned char* pattern, const unsigned char* text) {
  int p = pattern[0];
  int t = text[0];
  if (p == 0) return 0;
  for (int i = 1; i <= t - p + 1; ++i) {
    if (std::memcmp(text + i, pattern + 1, size_t(p)) == 0) return int16_t(i);
  }
  return 0;
}

void NumToPString(int32_t number, unsigned char* text) { TbNumToString(number, text); }

void PStringFromNum(unsigned char* text, int32_t number) { TbNumToString(number, text); }
