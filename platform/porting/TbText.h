// TbText: the porting layer's text services on Macintosh-set bytes: case change, the system's
// ordering of texts and the normal form for byte searches. Accented letters order with their base
// letter; case and accents only break ties, so the order is total and stable.
#pragma once

#include <cstdint>

enum : int16_t {
  kTbUpperCase = 0,
  kTbLowerCase = 1,
};

// The length-prefixed string in place; bytes without a case stay as they are.
void TbChangeCase(unsigned char* text, int16_t mode);
unsigned char TbUpperChar(unsigned char c);
unsigned char TbLowerChar(unsigned char c);
// -1, 0 or 1: a is before, equal to or after b.
int16_t TbCompareText(const void* a, const void* b, int16_t aLength, int16_t bLength);
// Each byte becomes its comparison form (upper case, accents removed); answers the new length.
int32_t TbNormalizeText(unsigned char* text, int32_t length);
