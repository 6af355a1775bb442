// CodeTexts: tokenised code as the development tools show and take it: one token's text with its
// display category and style, a text tokenised into a line or cut into lines, a line written back as
// text, and whether a line calls a command. The tokeniser and the text writer are the method
// editor's (TokeniserServices); without them nothing tokenises and no code has a text.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

// The display categories of TokenText.
enum : int16_t {
  kTokenCategoryPlain = 0,
  kTokenCategoryField = 1,
  kTokenCategoryBadField = 2,
  kTokenCategoryProcessVariable = 3,
  kTokenCategoryMethod = 4,
  kTokenCategoryCommand = 5,
  kTokenCategoryKeyword = 6,
  kTokenCategoryPlugin = 7,
  kTokenCategoryUntokenised = 8,
  kTokenCategoryComment = 9,
  kTokenCategoryLocal = 10,
  kTokenCategoryParameter = 11,
  kTokenCategoryInterprocess = 12,
  kTokenCategorySecondTable = 13,
};

// The text of one token (a token record as a line stores it) for the default table, cut to
// maximum, with its style and display category.
void TokenText(int16_t defaultTable, const uint8_t* token, unsigned char* text, int16_t maximum, int16_t* style,
               int16_t* category);
// A new line of the text's first length bytes (Macintosh characters) for the default table, which
// the process takes for the time of the call; 0, or the tokeniser's error with *code null.
int16_t TokenizeText(int16_t table, const char* text, int32_t length, TbHandle* code);
// One line per carriage return of the text (an empty text gives one empty line); a line that does
// not tokenise is null in the list.
std::vector<TbHandle> TokenizeLines(int16_t table, const char* text, int32_t length);
// The line as text in the system's character set (CodeToText) or the Macintosh set (CodeToMacText),
// a new handle and its length; without code the handle is empty and the length 0.
void CodeToText(TbHandle code, int16_t table, TbHandle* text, int32_t* length);
void CodeToMacText(TbHandle code, int16_t table, TbHandle* text, int32_t* length);
// Whether the line calls the command; *noCommand tells whether it calls no command at all.
bool LineCallsCommand(TbHandle line, int16_t command, bool* noCommand);
