/*
 * Reads a number out of a value by switching on its tag, and stores a long in the form the slot's
 * tag already asks for.
 */
#include "language/core/NumberResults.h"

#include "toolbox/system/NumericUtilities.h"
#include "toolbox/values/ScalarConversions.h"

int32_t ValueToLong(const LangValue& value) {
  switch (value.tag) {
    case kLangReal: return TruncateRealToLong(value.real);
    case kLangInteger: return value.integer;
    case kLangLong:
    case kLangTime: return value.longValue;
    case kLangLong8: return Long8ToLong(&value.long8);
    default: return 0;
  }
}

void SetLongResult(int32_t number, LangValue& result) {
  if (result.tag == kLangLong8) {
    result.long8 = LongToLong8(number);
  } else if (result.tag == kLangLong) {
    result.longValue = number;
  } else {
    // A time slot also lands here: 3600 stored into a kLangTime slot leaves the real 3600.0,
    // although ValueToLong reads times as longs.
    result.tag = kLangReal;
    result.real = number;
  }
}

bool IsNumberKind(uint8_t tag) {
  return tag == kLangReal || tag == kLangInteger || tag == kLangLong || tag == kLangTime || tag == kLangLong8;
}

double ValueToReal(const LangValue& value) {
  switch (value.tag) {
    case kLangReal: return value.real;
    case kLangInteger: return value.integer;
    case kLangLong:
    case kLangTime: return value.longValue;
    case kLangLong8: return Long8ToReal(&value.long8);
    default: return 0.0;
  }
}
