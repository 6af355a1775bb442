// TextDigits: reading digit runs out of length-prefixed texts, shared by the date and time readers.
// The readers accept the digits of three digit sets, each given by the character of its zero;
// in the Roman script of this system all three are '0'.
#pragma once

#include <cstdint>

// The digit's value, or -1 when the byte is no digit.
int32_t DigitValue(unsigned char c);

// From position *pos (1-based) of the text: skips non-digits, then reads a run of digits, keeping
// at most 20 of them. False when the text ended before a digit was found.
bool ReadDigitRun(const unsigned char* text, int32_t* pos, int64_t* value);
