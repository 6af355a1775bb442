// PStringUtilities: the conversions between length-prefixed and zero-terminated strings that the
// older drawing code uses in place, without a size: the callers keep strings to 255 characters.
#pragma once

#include <cstdint>

// The characters and a terminating zero into the buffer (256 bytes for a 255-character string);
// nothing without a buffer.
void PStringToCString(const unsigned char* text, char* buffer);
// count bytes (at most 255) behind the length byte of out.
void BytesToPString(const void* bytes, int16_t count, unsigned char* out);
// The zero-terminated string of the buffer becomes length-prefixed in the same buffer; null for a
// null buffer.
unsigned char* CToPascalInPlace(char* buffer);
