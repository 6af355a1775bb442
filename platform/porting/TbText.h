// TbText: the porting layer's text services on Macintosh-set bytes: case change, the system's
// ordering of texts and the normal form for byte searches. Accented letters order with their base
// letter; case and accents only break ties, so the order is total and stable.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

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
// 0 when the texts are the same bytes (case and accents count), 1 otherwise.
int16_t TbIdenticalText(const void* a, const void* b, int16_t aLength, int16_t bLength);

// Modifiers of a transliteration target (its low byte names the target script; the Roman script
// is the only one here).
enum : int16_t {
  kTbTransLower = 0x4000,
  kTbTransUpper = int16_t(0x8000),
};
// The destination handle takes the source's text, in lower or upper case when the target asks.
TbOSErr TbTransliterateText(TbHandle source, TbHandle destination, int16_t target, int32_t sourceMask);
// Each byte becomes its comparison form (upper case, accents removed); answers the new length.
int32_t TbNormalizeText(unsigned char* text, int32_t length);
