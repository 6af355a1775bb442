// TbTextConversion: texts between the Macintosh character set of the program and the native code
// page of the system (UTF-8 on Linux), and the upper-casing of Mac Roman text.
#pragma once

#include <cstdint>

// Length-prefixed Mac Roman -> zero-terminated native text; false when it does not fit in size.
bool TbTextToNativeEx(const unsigned char* macText, char* nativeText, int32_t size);
// Zero-terminated native text -> length-prefixed Mac Roman; false (out empty) when a character
// has no Mac Roman form or the text is longer than 255 bytes.
bool TbTextToNative(const char* nativeText, unsigned char* macText);

// Upper-cases Mac Roman bytes in place; with keepDiacritics an accented letter keeps its accent
// (otherwise it becomes the plain capital).
void TbUpperString(unsigned char* bytes, int32_t count, bool keepDiacritics);
