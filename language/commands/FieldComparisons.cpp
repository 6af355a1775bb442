/*
 * Tells which field types can be searched and orders a raw value against another, the field type
 * choosing between text, real, date and plain number comparison.
 */
#include "language/commands/FieldComparisons.h"

#include <algorithm>
#include <cstring>

#include "language/core/LanguageTextCompare.h"
#include "language/core/RealComparison.h"
#include "language/core/TableDescriptors.h"
#include "language/core/ValueTexts.h"
#include "platform/porting/TbMemory.h"

bool IsSearchable(uint8_t type) {
  switch (type) {
    case kFieldAlpha:
    case kFieldText:
    case kFieldReal:
    case kFieldDate:
    case kFieldBoolean:
    case kFieldInteger:
    case kFieldLong:
    case kFieldTime: return true;
    default: return false;
  }
}

int CompareToValue(uint8_t type, const LangValue& raw, const LangValue& value, bool language) {
  switch (type) {
    case kFieldAlpha:
    case kFieldText: {
      const uint8_t* a = nullptr;
      int32_t al = 0;
      if (raw.tag == kLangShortString) {
        a = raw.string + 1;
        al = raw.string[0];
      } else if (raw.tag == kLangText && raw.text.handle) {
        a = reinterpret_cast<const uint8_t*>(*raw.text.handle);
        // The shorter of the recorded length and the handle's real size, so nothing past the
        // handle is read.
        al = std::min<int32_t>(raw.text.length, TbGetHandleSize(raw.text.handle));
      }
      // The length is in b[0] and the characters start at b + 1; this side holds at most 255
      // characters, while the raw text keeps its whole length.
      unsigned char b[256] = {0};
      if (value.tag == kLangShortString) std::memcpy(b, value.string, size_t(value.string[0]) + 1);
      else GetValueText255(value, b);
      static const uint8_t kEmpty = 0;
      const int16_t r = CompareText(a ? a : &kEmpty, b + 1, al, b[0], language);
      return r == kCompareEqual ? 0 : r == kCompareBefore ? -1 : 1;
    }
    case kFieldReal: {
      const double x = Number(raw), y = Number(value);
      // Tested before the order, so two reals within the tolerance count as equal whichever is
      // larger.
      if (RealsNearlyEqual(x, y)) return 0;
      return x < y ? -1 : 1;
    }
    case kFieldDate: {
      // Packed so that number order is date order: 5 March 2024 becomes 20240305.
      const int32_t x = raw.date.year * 10000 + raw.date.month * 100 + raw.date.day;
      const int32_t y = value.date.year * 10000 + value.date.month * 100 + value.date.day;
      return x < y ? -1 : x > y ? 1 : 0;
    }
    default: {
      const double x = Number(raw), y = Number(value);
      return x < y ? -1 : x > y ? 1 : 0;
    }
  }
}

