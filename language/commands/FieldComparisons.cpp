#include "language/commands/FieldComparisons.h"

#include <algorithm>
#include <cstring>

#include "language/core/LanguageTextCompare.h"
#include "language/core/NameComparisonModes.h"
#include "language/core/RealComparison.h"
#include "language/core/RealTextConversion.h"
#include "language/core/TableDescriptors.h"
#include "language/core/ValueTexts.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/NumberTexts.h"
#include "toolbox/values/ScalarConversions.h"
#include "toolbox/values/TimeTexts.h"

namespace {
constexpr int kNameLimit = 80;
}  // namespace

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


double Number(const LangValue& v) {
  switch (v.tag) {
    case kLangReal: return v.real;
    case kLangInteger: return v.integer;
    case kLangLong:
    case kLangTime: return v.longValue;
    case kLangBoolean: return v.boolean;
    default: return 0;
  }
}

bool ToFieldKind(const LangValue& value, uint8_t type, LangValue& out) {
  out = LangValue();
  unsigned char text[256] = {0};
  const bool isText = value.tag == kLangShortString || value.tag == kLangText || value.tag == kLangFixedString;
  if (isText) GetValueText255(value, text);
  const bool isNumber = value.tag == kLangReal || value.tag == kLangInteger || value.tag == kLangLong ||
                        value.tag == kLangTime;
  switch (type) {
    case kFieldAlpha:
    case kFieldText:
      if (!isText) return false;
      out.tag = kLangShortString;
      if (text[0] > kNameLimit) text[0] = kNameLimit;
      std::memcpy(out.string, text, size_t(text[0]) + 1);
      return true;
    case kFieldReal: {
      out.tag = kLangReal;
      if (isNumber) out.real = Number(value);
      else if (isText) TextToReal(text, &out.real, false);
      else return false;
      return true;
    }
    case kFieldDate: {
      out.tag = kLangDate;
      if (value.tag == kLangDate) {
        out.date = value.date;
      } else if (isText) {
        DateRec d{0, 0, 0};
        PStringToDate(text, &d);
        out.date = LangDatePayload{d.day, d.month, d.year};
      } else {
        return false;
      }
      return true;
    }
    case kFieldBoolean: {
      out.tag = kLangBoolean;
      if (value.tag == kLangBoolean) out.boolean = value.boolean;
      else if (isText) out.boolean = IsDefaultName(text, nullptr) ? 1 : 0;
      else return false;
      return true;
    }
    case kFieldInteger:
    case kFieldLong:
    case kFieldTime: {
      out.tag = type == kFieldInteger ? kLangInteger : type == kFieldTime ? kLangTime : kLangLong;
      int32_t n = 0;
      if (isNumber) {
        n = value.tag == kLangReal ? TruncateRealToLong(value.real) : int32_t(Number(value));
      } else if (isText) {
        if (type == kFieldTime) PStringToTime(text, &n);
        else n = PStringToLong(text);
      } else {
        return false;
      }
      if (type == kFieldInteger) out.integer = int16_t(n);
      else out.longValue = n;
      return true;
    }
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
        al = std::min<int32_t>(raw.text.length, TbGetHandleSize(raw.text.handle));
      }
      unsigned char b[256] = {0};
      if (value.tag == kLangShortString) std::memcpy(b, value.string, size_t(value.string[0]) + 1);
      else GetValueText255(value, b);
      static const uint8_t kEmpty = 0;
      const int16_t r = CompareText(a ? a : &kEmpty, b + 1, al, b[0], language);
      return r == kCompareEqual ? 0 : r == kCompareBefore ? -1 : 1;
    }
    case kFieldReal: {
      const double x = Number(raw), y = Number(value);
      if (RealsNearlyEqual(x, y)) return 0;
      return x < y ? -1 : 1;
    }
    case kFieldDate: {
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

