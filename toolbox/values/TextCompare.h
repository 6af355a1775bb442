// TextCompare: the byte-text routines (Macintosh set, texts with a length) with which the language
// compares and searches the texts of fields and variables: the wildcard matcher over a pair of
// 256-entry tables, the comparison through a database's own sort tables, the sharp-s rule, the
// weighted comparison and search of double-byte scripts, single-character case and the date check.
// The byte comparisons answer 0 equal (or matching), 1 the first (tested) text is greater, 2 it
// is smaller; the script comparisons answer -1, 0 or 1 as each says.
#pragma once

#include <cstdint>

#include "toolbox/values/DateRec.h"

enum : int32_t {
  kTextsEqual = 0,
  kTextGreater = 1,
  kTextSmaller = 2,
};

// The pattern is the second text; '@' stands for any run of characters (an ordinary character
// in the middle of a pattern when the wildcard counts at the ends only).
int32_t MatchWildcardByTables(const uint8_t* text, int32_t textLength, const uint8_t* pattern, int32_t patternLength,
                              const uint8_t* foldTable, const uint8_t* orderTable);
int32_t CompareByTwoTables(int32_t firstLength, int32_t secondLength, const uint8_t* equivalenceTable,
                           const uint8_t* orderTable, const uint8_t* first, const uint8_t* second);
// Sharp s (0xA7) counts as "ss" in both texts; then the wildcard matcher, or the database's sort
// tables when it has them (without wildcards when noWildcard is set).
int32_t CompareWithSharpS(int32_t firstLength, const uint8_t* first, const uint8_t* second, int32_t secondLength,
                          bool noWildcard);

// 1 when the first text is smaller, -1 when it is greater, 0 when equal.
int32_t CompareScriptTexts(const uint8_t* second, const uint8_t* first, int32_t secondLength, int32_t firstLength);
// 0 when the text matches the pattern (a negative pattern length lets the text go on after it); 1
// when the text is greater or goes on past the pattern; -1 when it is smaller or shorter.
int32_t CompareScriptPattern(int32_t patternLength, const uint8_t* text, const uint8_t* pattern, int32_t textLength,
                             bool literal);
// The 1-based byte position of the first match, 0 when none; a negative text length asks for a
// match that runs to the end of the text.
int32_t FindScriptPattern(int32_t patternLength, int32_t textLength, const uint8_t* text, const uint8_t* pattern,
                          bool literal);

uint8_t UpperChar(uint8_t c);
uint8_t LowerChar(uint8_t c);
// In place for byte searches; the length is kept in the language's shared normalised length.
void NormalizeText(uint8_t* text, int32_t length);
// A real calendar date (years 0 to 22000), or the all-zero date.
bool IsValidDate(const DateRec* date);
