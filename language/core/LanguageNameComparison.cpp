/*
 * Compares two length-prefixed names by number when compact-name mode is on and the first is
 * compact, otherwise as text in the language order, where wildcards in the second name count.
 */
#include "language/core/LanguageNameComparison.h"

#include <cstring>

#include "toolbox/values/LangValue.h"
#include "language/core/LanguageTextCompare.h"
#include "language/core/NameComparisonModes.h"

namespace {
constexpr uint8_t kCompactNameLength = 5;
constexpr uint8_t kCompactProcessKind = 1;
constexpr uint8_t kCompactInterprocessKind = 7;

bool IsCompactName(const unsigned char* name) { return name[0] == kCompactNameLength && name[1] <= 7; }

// The number sits at offset 2, after the length and kind bytes, and memcpy reads it without
// needing alignment.
int64_t CompactNumber(const unsigned char* name) {
  int32_t n;
  std::memcpy(&n, name + 2, 4);
  int64_t number = n;
  if (name[1] == kCompactProcessKind) number += CompiledStorageBase[0];
  if (name[1] == kCompactInterprocessKind) number += CompiledStorageBase[1];
  return number;
}
}  // namespace

int16_t CompareLanguageNames(const unsigned char* a, const unsigned char* b) {
  if (CompactNameModeOn() && IsCompactName(a)) {
    int64_t na = CompactNumber(a);
    // A second name that is not compact counts as 0, so a first name numbered 12 answers
    // kCompareAfter.
    int64_t nb = IsCompactName(b) ? CompactNumber(b) : 0;
    if (na == nb) return kCompareEqual;
    return na > nb ? kCompareAfter : kCompareBefore;
  }
  return CompareText255(a, b, true);
}
