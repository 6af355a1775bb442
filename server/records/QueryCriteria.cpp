// QueryCriteria: every comparison goes through one typed order, so that the index path (IndexKeys'
// orders) and the record-by-record path agree on each record.
#include "server/records/QueryCriteria.h"

#include <cstring>

#include "language/core/TableDescriptors.h"
#include "server/index/IndexKeys.h"
#include "toolbox/values/RawValues.h"

namespace {

// A companion's 12 bytes are a 16-bit count and five 16-bit fields, 2 + 5 * 2; a higher limit
// would run into the companion of the next line.
constexpr int32_t kMaxPathSteps = 5;

// The line's kind alone chooses how the bytes are read, so it must be the kind the value was
// written in. A kind not listed leaves the value as LangValue starts.
LangValue DecodeValue(uint8_t kind, const uint8_t* p) {
  LangValue v;
  switch (kind) {
    case kFieldAlpha: case kFieldText: {
      v.tag = kLangFixedString;
      v.fixed.capacity = 255;
      // The length byte comes from the line and may exceed its room: a length of 200 is read as
      // 83, the bytes left after the length byte, so the copy ends within the value.
      const uint8_t n = p[0] <= kCriterionValueSize - 1 ? p[0] : uint8_t(kCriterionValueSize - 1);
      v.fixed.string[0] = n;
      std::memcpy(v.fixed.string + 1, p + 1, n);
      break;
    }
    case kFieldReal: v.tag = kLangReal; v.real = LoadValue<double>(p); break;
    case kFieldDate: v.tag = kLangDate; v.date = LoadValue<LangDatePayload>(p); break;
    case kFieldBoolean: v.tag = kLangBoolean; v.boolean = LoadValue<int16_t>(p) != 0; break;
    case kFieldInteger: v.tag = kLangInteger; v.integer = LoadValue<int16_t>(p); break;
    case kFieldLong: v.tag = kLangLong; v.longValue = LoadValue<int32_t>(p); break;
    case kFieldTime: v.tag = kLangTime; v.longValue = LoadValue<int32_t>(p); break;
    case kFieldLong8: v.tag = kLangLong8; v.long8 = LoadValue<int64_t>(p); break;
    default: break;
  }
  return v;
}

// Goes by the value's tag where DecodeValue goes by the line's kind, so a value returns unchanged
// only when the two agree. Clearing the area first leaves zeros, not leftovers, after a short
// value.
void EncodeValue(const LangValue& v, uint8_t* p) {
  std::memset(p, 0, kCriterionValueSize);
  switch (v.tag) {
    case kLangFixedString: {
      const uint8_t n = v.fixed.string[0] < 80 ? v.fixed.string[0] : 80;
      p[0] = n;
      std::memcpy(p + 1, v.fixed.string + 1, n);
      break;
    }
    case kLangReal: StoreValue(p, v.real); break;
    case kLangDate: StoreValue(p, v.date); break;
    case kLangBoolean: StoreValue<int16_t>(p, v.boolean ? 1 : 0); break;
    case kLangInteger: StoreValue(p, v.integer); break;
    case kLangLong: case kLangTime: StoreValue(p, v.longValue); break;
    case kLangLong8: StoreValue(p, v.long8); break;
    default: break;
  }
}

// A 16-bit, long or time value as a whole number.
bool WholeOf(const LangValue& v, int32_t* whole) {
  switch (v.tag) {
    case kLangInteger: *whole = v.integer; return true;
    case kLangLong: case kLangTime: *whole = v.longValue; return true;
    // A 64-bit value is not among them, so a long 5 and a 64-bit 5 do not compare (-2).
    default: return false;
  }
}

}  // namespace

// 16-bit, long and time values compare with one another as whole numbers: a 16-bit 5 against a
// long 7 gives -1. Every other kind compares with its own kind only.
int CompareNonTextValues(const LangValue& a, const LangValue& b) {
  int32_t wa = 0, wb = 0;
  if (WholeOf(a, &wa)) return WholeOf(b, &wb) ? ThreeWayOrder(wa, wb) : -2;
  switch (a.tag) {
    case kLangReal: return b.tag == kLangReal ? ThreeWayOrder(a.real, b.real) : -2;
    case kLangDate:
      if (b.tag != kLangDate) return -2;
      if (a.date.year != b.date.year) return ThreeWayOrder(a.date.year, b.date.year);
      if (a.date.month != b.date.month) return ThreeWayOrder(a.date.month, b.date.month);
      return ThreeWayOrder(a.date.day, b.date.day);
    case kLangBoolean: return b.tag == kLangBoolean ? ThreeWayOrder(a.boolean ? 1 : 0, b.boolean ? 1 : 0) : -2;
    case kLangLong8: return b.tag == kLangLong8 ? ThreeWayOrder(a.long8, b.long8) : -2;
    default: return -2;
  }
}

// The order must be -1, 0 or 1: callers sort out -2 first, since "not equal", "less" and "less or
// equal" would hold for it. The two "contains" operators hold for no order; TextSatisfies handles
// them before it comes here.
bool OperatorHolds(uint8_t op, int order) {
  switch (op) {
    case kQueryEqual: return order == 0;
    case kQueryNotEqual: return order != 0;
    case kQueryGreater: return order > 0;
    case kQueryGreaterOrEqual: return order >= 0;
    case kQueryLess: return order < 0;
    case kQueryLessOrEqual: return order <= 0;
    default: return false;
  }
}

// A line whose value is not a text holds for no text, not even with "not equal".
bool TextSatisfies(const uint8_t* text, int32_t length, const CriterionLine& line) {
  if (line.value.tag != kLangFixedString) return false;
  const unsigned char* value = line.value.fixed.string;
  if (line.op == kQueryContains || line.op == kQueryNotContains) {
    unsigned char pattern[256];
    // Two wildcards must fit beside the value in a text of at most 255 characters, so 253 remain.
    // The value "ab" becomes the pattern "@ab@" of length 4.
    const int32_t n = value[0] < 253 ? value[0] : 253;
    pattern[0] = uint8_t(n + 2);
    pattern[1] = kQueryWildcard;
    std::memcpy(pattern + 2, value + 1, size_t(n));
    pattern[n + 2] = kQueryWildcard;
    return TextMatchesPattern(text, length, pattern) == (line.op == kQueryContains);
  }
  // The wildcard makes a pattern only for these two operators; with "greater" or "less" the value
  // is compared as it stands. Comparing the match with the operator turns the answer round for
  // "not equal".
  if ((line.op == kQueryEqual || line.op == kQueryNotEqual) && HasWildcard(value))
    return TextMatchesPattern(text, length, value) == (line.op == kQueryEqual);
  return OperatorHolds(line.op, CompareTextsPrimary(text, length, value + 1, value[0]));
}

// "Greater or equal" gives 2 + 4 = 6 and "not equal" 1 + 4 = 5; "contains" gives 0, so a caller
// cannot test it through these bits.
uint8_t OrdersHolding(uint8_t op) {
  return uint8_t((OperatorHolds(op, -1) ? 1 : 0) | (OperatorHolds(op, 0) ? 2 : 0) | (OperatorHolds(op, 1) ? 4 : 0));
}

// Adding 32768 brings any 16-bit day or month to 0 to 65535, which fits below the next part's
// unit, so no part carries into another. From 31 December 1999 to 1 January 2000 the year adds
// 2^34 while month and day take off only 11 * 2^17 + 30, so the later date has the greater key.
int64_t DateOrderKey(int16_t day, int16_t month, int16_t year) {
  return int64_t(year) * (int64_t(1) << 34) + (int64_t(month) + 32768) * (int64_t(1) << 17) + (int64_t(day) + 32768);
}

// Fills `real` for a double and `whole` for the other forms, leaving the other one untouched; on
// false neither is set.
bool KeyOfValue(PackedFixedForm form, const LangValue& v, int64_t* whole, double* real) {
  int32_t w = 0;
  switch (form) {
    case PackedFixedForm::kWhole16: case PackedFixedForm::kWhole32:
      // The value is not narrowed to the field's 16 bits: 40000 stays 40000 and so lies above
      // every value such a field can hold.
      if (!WholeOf(v, &w)) return false;
      *whole = w;
      return true;
    case PackedFixedForm::kWhole64:
      if (v.tag != kLangLong8) return false;
      *whole = v.long8;
      return true;
    case PackedFixedForm::kBoolean16:
      if (v.tag != kLangBoolean) return false;
      *whole = v.boolean ? 1 : 0;
      return true;
    case PackedFixedForm::kDate:
      if (v.tag != kLangDate) return false;
      *whole = DateOrderKey(v.date.day, v.date.month, v.date.year);
      return true;
    case PackedFixedForm::kReal64:
      if (v.tag != kLangReal) return false;
      *real = v.real;
      return true;
    default: return false;
  }
}

// No lines give true and an empty list. On false, `out` still holds the lines read before the
// refused one, so the result must be tested before the list is used.
bool DecodeCriteria(const uint8_t* lines, int32_t count, const uint8_t* companions, std::vector<CriterionLine>* out) {
  out->clear();
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* p = lines + size_t(i) * kCriterionLineSize;
    CriterionLine line;
    line.field = LoadValue<int16_t>(p + kLineField);
    line.table = LoadValue<int16_t>(p + kLineTable);
    line.op = p[kLineOperator];
    line.kind = uint8_t(LoadValue<int16_t>(p + kLineKind));
    line.conjunction = p[kLineConjunction];
    line.value = DecodeValue(line.kind, p + kLineValue);
    // The codes run without gaps, so testing the ends is enough; a code added at an end needs its
    // bound moved here.
    if (line.op < kQueryEqual || line.op > kQueryNotContains || line.conjunction > kConjunctionExcept) return false;
    if (line.field < 0) {
      if (!companions) return false;
      // Companions are found by the line's number, so there must be one for each line, also for
      // those whose field is not negative.
      const uint8_t* c = companions + size_t(i) * kCriterionPathSize;
      const int16_t steps = LoadValue<int16_t>(c);
      // The count is tested before the steps are read: five steps end at 2 + 2 * 5 = 12, the
      // companion's last byte.
      if (steps < 1 || steps > kMaxPathSteps) return false;
      for (int16_t s = 0; s < steps; ++s) line.path.push_back(LoadValue<int16_t>(c + 2 + 2 * s));
    }
    out->push_back(line);
  }
  return true;
}

// Without a companion the path is not written, and DecodeCriteria then refuses the line if its
// field is negative.
void EncodeCriterionLine(const CriterionLine& line, uint8_t* p, uint8_t* companion) {
  std::memset(p, 0, kCriterionLineSize);
  std::memcpy(p + kLineField, &line.field, 2);
  std::memcpy(p + kLineTable, &line.table, 2);
  p[kLineOperator] = line.op;
  EncodeValue(line.value, p + kLineValue);
  const int16_t kind = line.kind;
  std::memcpy(p + kLineKind, &kind, 2);
  p[kLineConjunction] = line.conjunction;
  if (!companion) return;
  std::memset(companion, 0, kCriterionPathSize);
  // The count written is also the number of steps copied, so the two agree and stay within the
  // companion.
  const int16_t steps = int16_t(line.path.size() < size_t(kMaxPathSteps) ? line.path.size() : kMaxPathSteps);
  std::memcpy(companion, &steps, 2);
  for (int16_t s = 0; s < steps; ++s) std::memcpy(companion + 2 + 2 * s, &line.path[size_t(s)], 2);
}

// A text against anything else gives -2 whichever side it is on, as CompareNonTextValues knows no
// text.
int CompareLangValues(const LangValue& a, const LangValue& b) {
  const uint8_t* ta = nullptr;
  const uint8_t* tb = nullptr;
  int32_t na = 0, nb = 0;
  if (LangValueText(a, &ta, &na)) return LangValueText(b, &tb, &nb) ? CompareTextsPrimary(ta, na, tb, nb) : -2;
  return CompareNonTextValues(a, b);
}

// Looks only at the characters the length byte counts, so an empty text has no wildcard whatever
// follows it.
bool HasWildcard(const unsigned char* text) { return std::memchr(text + 1, kQueryWildcard, text[0]) != nullptr; }

// The value's own tag decides how it is tested; the field type passed is not used.
bool ValueSatisfies(const LangValue& field, uint8_t, const CriterionLine& line) {
  const uint8_t* text = nullptr;
  int32_t length = 0;
  if (LangValueText(field, &text, &length)) return TextSatisfies(text, length, line);
  const int order = CompareLangValues(field, line.value);
  return order != -2 && OperatorHolds(line.op, order);
}
