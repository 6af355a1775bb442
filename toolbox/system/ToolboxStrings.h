// ToolboxStrings: the toolbox's wrappers for length-prefixed strings (a length byte and at most
// 255 Mac Roman characters): search, truncation, markers, numbers in decimal and hexadecimal,
// name cleaning and character codes. On a double-byte system (DoubleByteSystem, set by the shell)
// they never cut or match inside a two-byte character.
#pragma once

#include <cstdint>

// 1-based position of the first occurrence, 0 when absent or when the pattern is empty.
int16_t FindPStringInPString(const unsigned char* pattern, const unsigned char* text);
void NumToPString(int32_t number, unsigned char* text);
void PStringFromNum(unsigned char* text, int32_t number);

void TruncatePString(unsigned char* text, int16_t maximum);
// The text with its first "^" replaced by the replacement, cut at 255 characters.
void ReplaceMarkerInPString(unsigned char* out, const unsigned char* text, const unsigned char* replacement);
// Upper-case digits; with pad, "0x" and 4 digits (values up to 0xFFFF) or 8.
void LongToHexPString(uint32_t number, unsigned char* out, bool pad);
uint32_t HexPStringToLong(const unsigned char* text);  // characters other than hex digits are skipped
void CleanNamePString(unsigned char* name);
void UpperCaseBytes(unsigned char* bytes, int16_t count);  // at most 15 bytes, accents kept
void CharCodeToPString(unsigned char* out, uint32_t code);
uint32_t FirstCharCode(const unsigned char* text);
// The code of the character at offset (-1: 0) of a text that ends at end; its bytes in byteCount.
uint32_t CharCodeAt(const unsigned char* text, int32_t offset, int32_t end, int16_t* byteCount);
