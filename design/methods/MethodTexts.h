// MethodTexts: the names and symbols the tokenisers read and write, all data of the application's
// resource files: the command names (string list 8, or the names of the syntax list of the extensions
// folder where the program keeps them without it) with their order for the binary search, the
// twelve control keywords (list 34), the language's symbols (lists 104 and 404), the character
// substitution table ('Tm2w' 128) and the wildcard of the command list (item 3 of list 106); and
// the one-character conversions between the Macintosh set and UTF-16.
#pragma once

#include <cstdint>

constexpr int16_t kCommandNamesList = 8;
constexpr int16_t kKeywordsList = 34;
constexpr int16_t kSymbolsList = 104;
constexpr int16_t kMoreSymbolsList = 404;
constexpr int16_t kWildcardList = 106;

// Macintosh characters the tokenisers know by code.
enum : uint8_t {
  kMacDagger = 160,         // the time mark and the second form of "?"
  kMacSection = 164,        // "§"
  kMacPlusMinus = 177,      // "±"
  kMacLessOrEqual = 178,    // the character U+2264
  kMacGreaterOrEqual = 179, // the character U+2265
  kMacGuillemet = 200,      // "»"
  kMacEllipsis = 201,
  kMacNoBreakSpace = 202,
  kMacQuoteLeft = 212,      // the external-reference quote
  kMacLozenge = 215,        // the interprocess mark
};

char16_t MacToUnicode(uint8_t c);
// '?' for a character with no Macintosh form.
uint8_t UnicodeToMac(char16_t c);

// Item n of list 104 or 404 (empty when missing).
void LanguageSymbol(int16_t item, unsigned char* text);
void MoreSymbol(int16_t item, unsigned char* text);

// The token kinds of the keywords, item 1 to 12 of list 34.
extern const uint8_t kKeywordKinds[12];
// The keyword's kind for the word (the last equal item), 0 when none.
uint8_t FindKeyword(const unsigned char* word);
// The keyword of a token kind (empty for another kind).
void KeywordText(uint8_t kind, unsigned char* text);

// The number of the command of that name, 0 when none.
int16_t FindCommand(const unsigned char* word);
void CommandName(int16_t number, unsigned char* name);
int16_t CommandCount();

// The substitution table at a character and the two after it (-1 when there is none): the result
// and how many characters it consumes (0 when no entry matches).
int32_t Substitute(uint8_t first, int16_t second, int16_t third, uint8_t* result);
