// Utf8Conversion: UTF-8 to and from UTF-16, strictly: a malformed sequence (an overlong form, an
// encoded surrogate, a missing continuation byte, a lone surrogate) becomes U+FFFD. A sequence or a
// pair cut by the end of the source, or that does not fit, is left unread (true). A code point
// above U+10FFFF stops the decoding with false.
#pragma once

#include <cstdint>

bool Utf8ToUtf16(const uint8_t* source, int32_t sourceLength, int32_t* bytesRead, char16_t* destination,
                 int32_t capacity, int32_t* unitsWritten);
bool Utf16ToUtf8(const char16_t* source, int32_t count, int32_t* unitsRead, uint8_t* destination, int32_t capacity,
                 int32_t* bytesWritten);
