// IntlCharRoutines: the six routines that convert one character through a conversion table, flat
// (mapped from a table file, big-endian) or compact (copied from resources, host order). Each reads
// one character at the source cursor, writes its conversion at the destination cursor and advances
// both. They trust the table: its layout is checked once, when the converter data is built.
#pragma once

#include <cstdint>

// To UTF-16: reads one character, never past sourceEnd, and writes at most one unit; the caller
// makes sure there is room for it.
using IntlToUniRoutine = void (*)(const uint8_t* table, const uint8_t** source, const uint8_t* sourceEnd,
                                  char16_t** destination);

// From UTF-16: reads one unit. False, with both cursors unmoved, when its bytes do not fit before
// destinationEnd. The line-end flag (0 Mac, 1 Windows) is passed along and not used here: line
// separators are handled by the text operations.
using IntlFromUniRoutine = bool (*)(const uint8_t* table, const char16_t** source, uint8_t** destination,
                                    uint8_t* destinationEnd, int16_t lineEnd);

void FlatSingleByteToUniChar(const uint8_t* table, const uint8_t** source, const uint8_t* sourceEnd,
                             char16_t** destination);
void FlatDoubleByteToUniChar(const uint8_t* table, const uint8_t** source, const uint8_t* sourceEnd,
                             char16_t** destination);
void CompactToUniChar(const uint8_t* table, const uint8_t** source, const uint8_t* sourceEnd,
                      char16_t** destination);

bool UniCharToFlatSingleByte(const uint8_t* table, const char16_t** source, uint8_t** destination,
                             uint8_t* destinationEnd, int16_t lineEnd);
bool UniCharToFlatDoubleByte(const uint8_t* table, const char16_t** source, uint8_t** destination,
                             uint8_t* destinationEnd, int16_t lineEnd);
bool UniCharToCompact(const uint8_t* table, const char16_t** source, uint8_t** destination,
                      uint8_t* destinationEnd, int16_t lineEnd);

// Layout of the flat tables: a 12-byte header, then the body.
constexpr int32_t kFlatHeaderSize = 12;
constexpr int32_t kFlatLeadFlagsOffset = 12;
constexpr int32_t kFlatTrailFlagsOffset = 268;
constexpr int32_t kFlatDoubleByteUnitsOffset = 524;

// Reading the tables' numbers.
inline uint16_t ReadBigEndian16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t ReadBigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint16_t ReadHost16(const uint8_t* p);

// Entry width of a compact table whose characters take at most n bytes.
inline int32_t CompactEntryWidth(int32_t n) { return (n + 1) & ~1; }

// Line and paragraph separators, which the 8-bit sets write as CR (Mac) or CR LF (Windows).
inline bool IsLineSeparator(char16_t u) { return u == 0x2028 || u == 0x2029; }

// Whole texts through a routine and its table, character by character: the cursors advance past
// what was read and written; nothing is written past the destination end. False when the
// destination filled first or there is no routine.
bool ConvertTextToUni(IntlToUniRoutine routine, const uint8_t* table, const uint8_t** source,
                      char16_t** destination, char16_t* destinationEnd, int32_t length);
bool ConvertTextFromUni(IntlFromUniRoutine routine, const uint8_t* table, int16_t lineEnd, const char16_t** source,
                        uint8_t** destination, uint8_t* destinationEnd, int32_t count);

// Case mapping through a range table of size bytes: a count, then per range its first and last
// unit and the replacement of each unit; checked against the size as it is walked.
void MapThroughRanges(const uint8_t* table, int32_t size, char16_t* units, int32_t count);
