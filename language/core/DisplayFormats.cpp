/*
 * Fills an alpha format's placeholders with the text's characters in a local copy of the format,
 * then writes the result over the text.
 */
#include "language/core/DisplayFormats.h"

#include <cstring>

#include "toolbox/values/PStrings.h"

namespace {
constexpr int kMaxFormatted = 80;
constexpr unsigned char kNamedFormatMark = '|';
// On single-byte systems only this placeholder counts when the unfilled ones are removed.
constexpr unsigned char kRemovablePlaceholder = '#';

bool IsPlaceholder(unsigned char c) {
  for (unsigned char p : gFormatCharacters.placeholders) {
    if (c == p) return true;
  }
  return false;
}
}  // namespace

void ApplyAlphaFormat(unsigned char* text, const unsigned char* format) {
  if (format[0] <= 1 || text[0] == 0 || format[1] == kNamedFormatMark) return;
  unsigned char out[256];
  std::memcpy(out, format, size_t(format[0]) + 1);
  bool filled[256] = {false};
  int next = text[0];
  // From the right, "##-##" with "123" gives "#1-23", then "1-23"; with more characters than
  // placeholders, the leftmost are dropped.
  for (int i = out[0]; i >= 1 && next >= 1; --i) {
    if (!IsPlaceholder(out[i])) continue;
    out[i] = text[next--];
    filled[i] = true;
  }
  int first = 0;
  int last = 0;
  for (int i = 1; i <= out[0]; ++i) {
    if (!filled[i] && out[i] == kRemovablePlaceholder) {
      if (first == 0) first = i;
      last = i;
    }
  }
  // One deletion spans first to last, so literals between unfilled '#' go too: "#-#-#" with "1"
  // gives "-1".
  if (first != 0) DeletePChars(out, int16_t(first), int16_t(last - first + 1));
  CopyPString(out, text, kMaxFormatted + 1);
}
