// LanguageTextCompare: the language's comparison and search of texts (Macintosh set): the order of
// the database's sort setting and tables, the wildcard character at the ends of a pattern, the
// search of one text in another through the character table, the word-break test, and the copies
// of length-prefixed strings between the Macintosh set and the native one.
#pragma once

#include <cstdint>

// Comparison results of the language.
enum : int16_t {
  kCompareEqual = 0,
  kCompareAfter = 1,   // the first sorts after the second
  kCompareBefore = 2,  // the first sorts before the second
};

// languageOrder: the order with the wildcard rules in which names and values are compared;
// otherwise the plain order of sorts.
int16_t CompareText(const uint8_t* a, const uint8_t* b, int32_t aLength, int32_t bLength, bool languageOrder);
// Two byte runs in the language order, as the language's string equality compares them: 0 when
// equal, else the order (the second run is the pattern whose wildcards count).
int16_t CompareTextRuns(const uint8_t* a, const uint8_t* b, int32_t aLength, int32_t bLength);
int16_t CompareText255(const unsigned char* a, const unsigned char* b, bool languageOrder);
// Equal lengths: 1 when equal, 0 otherwise; else the 1-based position of the pattern in the text,
// 0 when absent. Characters are compared through the character table.
int32_t FindText(const uint8_t* pattern, const uint8_t* text, int32_t patternLength, int32_t textLength);
// The language order's equality with a key free of the wildcard, where tables decide it: a text
// equals the key when both have the same length and their bytes are the same through the table
// filled here. False when the key holds the wildcard or the order is another (the script's, or
// the one reading a sharp s as "ss"), which CompareText decides.
bool LanguageEqualityTable(const uint8_t* key, int32_t keyLength, uint8_t table[256]);
int32_t FindPText(const unsigned char* pattern, const unsigned char* text);
int16_t FindCharInPString(uint8_t c, const unsigned char* text);
// False for a character that belongs to a word, true for a break; position is 1-based.
bool IsWordBreak(const unsigned char* text, int16_t position);
// Source and destination may be the same.
void PStringToNative(const unsigned char* source, unsigned char* destination);
void PStringFromNative(const unsigned char* source, unsigned char* destination);
// Converts a block in place for comparison; the new length is left in the shared normalised length.
void ConvertTextBlock(uint8_t* text, int32_t length);
