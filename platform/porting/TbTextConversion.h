// TbTextConversion: texts between the Macintosh character set of the program and the native code
// page of the system (UTF-8 on Linux), between UTF-16 and UTF-8, and the upper-casing of Mac Roman
// text.
#pragma once

#include <cstdint>
#include <string>

// Length-prefixed Mac Roman -> zero-terminated native text; false when it does not fit in size.
bool TbTextToNativeEx(const unsigned char* macText, char* nativeText, int32_t size);
// Zero-terminated native text -> length-prefixed Mac Roman; false (out empty) when a character
// has no Mac Roman form or the text is longer than 255 bytes.
bool TbTextToNative(const char* nativeText, unsigned char* macText);

// UTF-16 in host order and UTF-8; a text that is not well formed gives an empty one.
std::string TbUtf16ToUtf8(const std::u16string& utf16);
std::u16string TbUtf8ToUtf16(const std::string& utf8);
// UTF-8 -> Mac Roman for a reader of 8-bit text: a character without a Mac Roman form becomes its
// nearest plain form, or '?'.
std::string TbUtf8ToMacRomanApproximately(const std::string& utf8);

// Upper-cases Mac Roman bytes in place; with keepDiacritics an accented letter keeps its accent
// (otherwise it becomes the plain capital).
void TbUpperString(unsigned char* bytes, int32_t count, bool keepDiacritics);
