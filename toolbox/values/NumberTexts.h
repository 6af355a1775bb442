// NumberTexts: the integer and Boolean texts of the older code, as length-prefixed Macintosh texts.
#pragma once

#include <cstdint>

// All the digits in order form the number; each "-" anywhere flips the sign; the rest is skipped.
int32_t PStringToLong(const unsigned char* text);
// The language's words for true and false (items 214 and 215 of its string list).
void BooleanToText(bool value, unsigned char* text);
