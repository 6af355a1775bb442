/*
 * Turns a language value into the tagged form that a field type uses, and pairs array tags with
 * field types. The conversion reads texts through one 255-character buffer and numbers through one
 * shared reader, then branches on the field type. The field type alone picks the result's tag; the
 * source tag decides whether a conversion exists at all. Nothing is kept between calls.
 */
#include "language/core/FieldKindValues.h"

#include <cstring>

#include "language/core/NameComparisonModes.h"
#include "language/core/RealTextConversion.h"
#include "language/core/TableDescriptors.h"
#include "language/core/ValueTexts.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/NumberTexts.h"
#include "toolbox/values/ScalarConversions.h"
#include "toolbox/values/TimeTexts.h"

namespace {
constexpr int kNameLimit = 80;
}  // namespace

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

// The result is reset first, and most branches set its tag before they look at the source kind.
// After a false answer it may therefore carry a tag without a meaningful value, so use it only
// when true comes back.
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
      // Cutting the length byte is enough, because the copy below is sized by it: a text of 200
      // characters gives its first 80.
      if (text[0] > kNameLimit) text[0] = kNameLimit;
      std::memcpy(out.string, text, size_t(text[0]) + 1);
      return true;
    case kFieldReal: {
      out.tag = kLangReal;
      if (isNumber) out.real = Number(value);
      else if (isText) {
        double read = 0;  // the packed value's real is misaligned
        TextToReal(text, &read, false);
        out.real = read;
      } else {
        return false;
      }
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
      // A text that is not accepted gives 0 here, not a refusal.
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
        // Reals have their own conversion; the other kinds pass through a double, which holds each
        // 32-bit integer exactly.
        n = value.tag == kLangReal ? TruncateRealToLong(value.real) : int32_t(Number(value));
      } else if (isText) {
        if (type == kFieldTime) PStringToTime(text, &n);
        else n = PStringToLong(text);
      } else {
        return false;
      }
      // Narrowing keeps the low 16 bits: 70000 becomes 4464.
      if (type == kFieldInteger) out.integer = int16_t(n);
      else out.longValue = n;
      return true;
    }
    default: return false;
  }
}

bool ArrayFitsField(uint8_t arrayTag, uint8_t type) {
  switch (arrayTag) {
    case kLangRealArray: return type == kFieldReal;
    case kLangIntegerArray: return type == kFieldInteger;
    // Time values are held as longs, so a long array serves both types.
    case kLangLongArray: return type == kFieldLong || type == kFieldTime;
    case kLangDateArray: return type == kFieldDate;
    case kLangTextArray:
    // A text field matches no array kind here; only alpha fields do.
    case kLangStringArray: return type == kFieldAlpha;
    case kLangBooleanArray: return type == kFieldBoolean;
    case kLangLong8Array: return type == kFieldLong8;
    default: return false;
  }
}
