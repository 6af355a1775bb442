// RealTextConversion: the language's text of a real and its reading back. The text hides the
// binary noise of doubles: 19 significant digits, then a clean-up that rounds away a tail of
// nines or zeros that starts D digits before the end (D the database's rounding digits, 4 when
// not set); exponents beyond 15 give a six-digit floating form. Reading keeps only digits, signs,
// exponent marks and the separator and drops leading characters until a number remains.
#pragma once

#include <cstdint>

// A length-prefixed text of at most 80 characters; usePoint writes '.' whatever the system's
// separator is. A NaN gives the empty text.
void RealToText(double x, unsigned char* text, bool usePoint);
// Answers 0; an empty or unreadable text gives 0.
int16_t TextToReal(const unsigned char* text, double* value, bool usePoint);
// The database's rounding digits (the 'CUST' settings word); below 1 means 4.
void SetRealRoundingDigits(int16_t digits);
// Whether the text is a decimal number: an optional '-', digits with at most one point, and an
// optional exponent mark with an optional '-' and digits.
bool IsNumberText(const char* text, int32_t length);
