// The operators of texts, fixed strings, dates and pointers. A text result never holds more than
// 32000 characters: a concatenation cuts the right text, a repetition repeats fewer times.
#include <cmath>
#include <cstring>

#include "language/core/BinaryOperators.h"
#include "language/core/LanguageTextCompare.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/DateArithmetic.h"

namespace {

constexpr int16_t kStringResultCapacity = 255;

void SetBoolean(LangValue& result, bool on) {
  result.tag = kLangBoolean;
  result.boolean = on ? 1 : 0;
}

// The characters of a text value, bounded by its handle.
int32_t TextLength(const LangValue& v) {
  // The smaller of the stored length and the handle's size: a length of 100 over a 60-byte handle
  // answers 60, so copies of this many bytes stay inside the block.
  if (!v.text.handle || v.text.length <= 0) return 0;
  int32_t size = TbGetHandleSize(v.text.handle);
  return v.text.length < size ? v.text.length : size;
}

// A text value of n characters, null handle when empty; false when memory is short.
bool MakeText(LangValue& result, int32_t n) {
  // Tag and empty payload are set before the allocation, so short memory leaves a valid empty
  // text. n must fit the 16-bit length, which the callers' limits see to.
  result.tag = kLangText;
  result.text = LangTextPayload{0, nullptr};
  if (n <= 0) return true;
  TbHandle h = NewMemHandle(n);
  if (!h) return false;
  result.text = LangTextPayload{int16_t(n), h};
  return true;
}

// The comparison operators over an order answer of the language.
bool Compares(uint8_t op) {
  return op == kOpLess || op == kOpGreater || op == kOpEqual || op == kOpNotEqual || op == kOpLessOrEqual ||
         op == kOpGreaterOrEqual;
}

bool FromOrder(int16_t order, uint8_t op) {
  switch (op) {
    case kOpLess: return order == kCompareBefore;
    case kOpGreater: return order == kCompareAfter;
    case kOpEqual: return order == kCompareEqual;
    case kOpNotEqual: return order != kCompareEqual;
    case kOpLessOrEqual: return order != kCompareAfter;
    // Any operator not named above is answered as greater or equal, so callers ask Compares first.
    default: return order != kCompareBefore;
  }
}

bool SameField(const PointerRecord& a, const PointerRecord& b) {
  if (a.field.table != b.field.table || a.field.field != b.field.field || a.field.pathLength != b.field.pathLength) {
    return false;
  }
  // The lengths are known to be equal here, so one serves for both. It is held to 0 to 13 steps,
  // which bounds the comparison whatever length is stored.
  int32_t n = a.field.pathLength < 0 ? 0 : a.field.pathLength > 13 ? 13 : a.field.pathLength;
  return std::memcmp(a.field.path, b.field.path, size_t(n) * 2) == 0;
}

bool ReadPointer(const LangValue& v, PointerRecord* record) {
  // Filled before the checks, so the record has definite contents even when the answer is false.
  std::memset(record, 0, sizeof *record);
  record->element = -1;
  if (!v.pointer || TbGetHandleSize(v.pointer) < kPointerRecordSize) return false;
  std::memcpy(record, *v.pointer, sizeof *record);
  return true;
}

}  // namespace

void StringToText(const LangValue& string, LangValue& text) {
  int32_t n = string.fixed.string[0];
  // The first byte of a fixed string is its length, so the characters start at 1; an empty string
  // gives a text with a null handle.
  if (MakeText(text, n) && n > 0) std::memcpy(*text.text.handle, string.fixed.string + 1, size_t(n));
}

int16_t ApplyTextOperator(const LangValue& left, const LangValue& right, uint8_t op, LangValue& result) {
  int32_t la = TextLength(left), lb = TextLength(right);
  if (op == kOpAdd) {
    if (la > kMaxTextResult) la = kMaxTextResult;
    // The left text has priority: with 31990 characters on the left and 50 on the right, 10 of the
    // right ones are kept.
    if (la + lb > kMaxTextResult) lb = kMaxTextResult - la;
    // Short memory also answers done, with the empty text that MakeText left in the result.
    if (!MakeText(result, la + lb)) return kOperatorDone;
    // The operands' handles are dereferenced only now, after the allocation, which may have moved
    // their blocks.
    if (la > 0) std::memcpy(*result.text.handle, *left.text.handle, size_t(la));
    if (lb > 0) std::memcpy(*result.text.handle + la, *right.text.handle, size_t(lb));
    return kOperatorDone;
  }
  if (!Compares(op)) return kOperatorNotForTexts;
  // The comparison works on raw pointers into both blocks, so the savers are made before the
  // pointers are taken and last until the return.
  HandleStateSaver lockA(left.text.handle), lockB(right.text.handle);
  // Gives an empty text an address to compare from, since its handle may be null.
  static const uint8_t kNone = 0;
  const uint8_t* a = la ? reinterpret_cast<const uint8_t*>(*left.text.handle) : &kNone;
  const uint8_t* b = lb ? reinterpret_cast<const uint8_t*>(*right.text.handle) : &kNone;
  SetBoolean(result, FromOrder(CompareTextRuns(a, b, la, lb), op));
  return kOperatorDone;
}

int16_t ApplyTextRepeat(const LangValue& text, double count, uint8_t op, LangValue& result) {
  if (op != kOpMultiply) return kOperatorNoRule;
  int32_t length = TextLength(text);
  // In the default rounding mode a half goes to the even number: 2.5 repeats twice, 3.5 four
  // times.
  double rounded = std::nearbyint(count);
  // The range is settled before the conversion, because converting NaN or a value too large for
  // the integer type is undefined.
  int64_t n = std::isnan(rounded) || rounded <= 0 ? 0 : rounded > kMaxTextResult ? kMaxTextResult : int64_t(rounded);
  // Without repeats the copy loop does not run, so the null handle of an empty text is not
  // dereferenced.
  if (length == 0) n = 0;
  // Only whole copies are kept: 3000 characters repeated 20 times give 32000 / 3000 = 10 copies,
  // 30000 characters.
  if (n * length > kMaxTextResult) n = kMaxTextResult / length;
  if (!MakeText(result, int32_t(n * length))) return kOperatorDone;
  for (int64_t i = 0; i < n; ++i) std::memcpy(*result.text.handle + i * length, *text.text.handle, size_t(length));
  return kOperatorDone;
}

int16_t ApplyStringOperator(const LangValue& left, const LangValue& right, uint8_t op, LangValue& result) {
  const unsigned char* a = left.fixed.string;
  const unsigned char* b = right.fixed.string;
  if (op == kOpAdd) {
    int32_t total = a[0] + b[0];
    // The length byte holds up to 255: 200 + 55 characters stay a fixed string, while 200 + 56
    // become a text.
    if (total < 256) {
      result.tag = kLangFixedString;
      result.fixed.capacity = kStringResultCapacity;
      result.fixed.string[0] = uint8_t(total);
      std::memcpy(result.fixed.string + 1, a + 1, a[0]);
      std::memcpy(result.fixed.string + 1 + a[0], b + 1, b[0]);
    } else if (MakeText(result, total)) {
      std::memcpy(*result.text.handle, a + 1, a[0]);
      std::memcpy(*result.text.handle + a[0], b + 1, b[0]);
    }
    return kOperatorDone;
  }
  if (!Compares(op)) return kOperatorNotForTexts;
  SetBoolean(result, FromOrder(CompareNames(a, b), op));
  return kOperatorDone;
}

int16_t ApplyDateOperator(const LangValue& date, double days, uint8_t op, LangValue& result) {
  if (op != kOpAdd && op != kOpSubtract) return kOperatorNoRule;
  DateRec d{date.date.day, date.date.month, date.date.year};
  result.tag = kLangDate;
  result.date = date.date;
  // An empty date stays empty whatever number of days is added or taken away.
  if (IsEmptyDate(d)) return kOperatorDone;
  double number;
  DateToDays(d, &number);
  // Working on a day number leaves the ends of months and years to the two conversions.
  number = op == kOpAdd ? number + days : number - days;
  DateRec out{};
  DaysToDate(&number, &out);
  result.date = LangDatePayload{out.day, out.month, out.year};
  return kOperatorDone;
}

int16_t ApplyDateDateOperator(const LangValue& left, const LangValue& right, uint8_t op, LangValue& result) {
  DateRec a{left.date.day, left.date.month, left.date.year};
  DateRec b{right.date.day, right.date.month, right.date.year};
  switch (op) {
    // The answer is a real number of days. Empty dates are not set apart here, unlike when days
    // are added to a date.
    case kOpSubtract: {
      double da, db;
      DateToDays(a, &da);
      DateToDays(b, &db);
      result.tag = kLangReal;
      result.real = da - db;
      return kOperatorDone;
    }
    case kOpLess: SetBoolean(result, !EqualDates(a, b) && !DateIsAfter(a, b)); return kOperatorDone;
    case kOpGreater: SetBoolean(result, DateIsAfter(a, b)); return kOperatorDone;
    case kOpEqual: SetBoolean(result, EqualDates(a, b)); return kOperatorDone;
    case kOpNotEqual: SetBoolean(result, !EqualDates(a, b)); return kOperatorDone;
    case kOpLessOrEqual: SetBoolean(result, DateIsSameOrBefore(a, b)); return kOperatorDone;
    case kOpGreaterOrEqual: SetBoolean(result, DateIsSameOrAfter(a, b)); return kOperatorDone;
    default: return kOperatorNotForDates;
  }
}

bool ComparePointers(const LangValue& left, const LangValue& right) {
  PointerRecord a, b;
  bool ha = ReadPointer(left, &a), hb = ReadPointer(right, &b);
  // Two pointers that cannot be read are equal to each other, and neither equals one that can.
  if (!ha || !hb) return ha == hb;
  if (a.kind != b.kind) return false;
  if (a.kind == kPointerKindField) return SameField(a, b);
  // Compares the length byte along with at most 31 characters, so names of different lengths
  // differ at once and the bytes behind a name play no part.
  return a.scope == b.scope && a.element == b.element && a.level == b.level &&
         std::memcmp(a.name, b.name, size_t(a.name[0] > 31 ? 31 : a.name[0]) + 1) == 0;
}

int16_t ApplyPointerOperator(const LangValue& left, const LangValue& right, uint8_t op, LangValue& result) {
  // Pointers have no order, so only equality and its opposite are answered.
  if (op != kOpEqual && op != kOpNotEqual) return kOperatorNoRule;
  bool same = ComparePointers(left, right);
  SetBoolean(result, op == kOpEqual ? same : !same);
  return kOperatorDone;
}
