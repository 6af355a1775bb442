// MethodTextLines: method text from outside (pasted, read from a file) cut into lines, each tokenised
// or refused with a mark the editor shows on the line. Nothing of such text reaches the tokeniser
// unchecked: the code units 0 to 4 would read as the editor's own style runs, so control characters
// are left out (and the line marked), a line that is not UTF-8 or longer than any stored line can be
// is kept as text only, with its mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

constexpr int32_t kLongestMethodLine = 32000;  // characters: longer lines cannot be stored
constexpr int16_t kLineMarksList = 873;

// Marks of a line, items of list 873 (0: none).
enum : int16_t {
  kLineTaken = 0,
  kLineControlsLeftOut = 1,  // tokenised without its control characters
  kLineNotUtf8 = 2,          // not read: bytes that are no UTF-8 (shown as U+FFFD)
  kLineLongerThanStored = 3, // not read: longer than kLongestMethodLine
  kLineRefusedByTokeniser = 4,  // not read: its tokens do not fit in one line
};

struct MethodTextLine {
  std::u16string text;    // as shown: control characters left out, bad bytes as U+FFFD
  TbHandle stream = nullptr;  // the line's tokens, the caller's; null for a line not read
  int16_t mark = kLineTaken;
  int16_t parseError = 0;     // the tokeniser's error for a line it read
};

// Lines end at CR, LF or CR LF; a final line end makes no empty line after it.
std::vector<MethodTextLine> ReadMethodTextLines(const uint8_t* utf8, size_t size, TbHandle defaultTable);
void DisposeMethodTextLines(std::vector<MethodTextLine>& lines);
// The text of a mark (empty for none).
void MethodLineMarkText(int16_t mark, unsigned char* text);
