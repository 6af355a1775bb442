// WordResolver: what a word of method text names, as both tokenisers resolve it: a field (with its
// subtable path), a table, a command, a project method, a plug-in command, a control keyword, a
// named constant, a number or a process variable; a word naming nothing known, or refused by the
// command filter, is an unknown word (kind 27) that keeps its text.
#pragma once

#include <cstdint>

#include "design/methods/LineStream.h"
#include "platform/porting/TbTypes.h"

class ACommandEnabler;
struct NameTranslation;

// Errors of a parse.
enum : int16_t {
  kParseNoError = 0,
  kParseStrayQuestionMark = 1,
  kParseBadBracket = 2,
  kParseNameTooLong = 3,
  kParseLineTooLong = 4,  // the tokens pass what one line holds: the line is refused, never cut
};

struct ResolveOptions {
  TbHandle defaultTable = nullptr;  // the table descriptor fields without a table belong to
  int16_t defaultTableNumber = 0;
  const ACommandEnabler* filter = nullptr;
  const NameTranslation* translation = nullptr;  // display names, when in use
  bool storeTableNumber = false;  // fields of the default table keep its number
  bool byteText = false;          // the rules of the byte-text tokeniser
  bool methodsByIndex = true;     // project methods through the method list's name index, else in list order
};

struct Resolution {
  TokenRecord record;
  int16_t error = kParseNoError;
};

// The word as a length-prefixed Macintosh text of at most 255 bytes, trimmed; kind 8 (no token)
// for an empty word.
Resolution ResolveWord(const unsigned char* word, const ResolveOptions& options);
