// RealTexts: the language's text of a real: up to 15 significant digits without trailing zeros,
// in scientific form when the decimal exponent lies outside -15 to 15.
#pragma once

// A length-prefixed Macintosh text of at most 80 characters; empty for a value that is not a
// finite number. decimalSeparator 0 takes the system's.
void RealToText(const double* value, unsigned char* text, char decimalSeparator);
