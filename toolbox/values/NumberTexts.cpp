/*
 * Reads integers out of length-prefixed texts, and fetches the words for a Boolean from the
 * current string list through the installed text services.
 */
#include "toolbox/values/NumberTexts.h"

#include "toolbox/values/LanguageStringList.h"
#include "toolbox/values/SystemTextServices.h"

namespace {
constexpr int16_t kTrueWordItem = 214;
constexpr int16_t kFalseWordItem = 215;
}  // namespace

int32_t PStringToLong(const unsigned char* text) {
  // Unsigned, so too many digits wrap instead of overflowing: "4294967297" gives 1. "1-2-3" flips
  // the sign twice and gives 123.
  uint32_t value = 0;
  bool negative = false;
  for (int i = 1; i <= text[0]; ++i) {
    unsigned char c = text[i];
    if (c >= '0' && c <= '9') {
      value = value * 10 + uint32_t(c - '0');
    } else if (c == '-') {
      negative = !negative;
    }
  }
  return int32_t(negative ? 0u - value : value);
}

void BooleanToText(bool value, unsigned char* text) {
  Installed<SystemTextServices>().getIndexedString(text, LanguageStringList, value ? kTrueWordItem : kFalseWordItem);
}
