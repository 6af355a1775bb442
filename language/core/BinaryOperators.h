// BinaryOperators: every binary operator of the language (arithmetic, comparison, logical,
// bitwise, text, date, time, pointer and picture operators) over two typed values. The expression
// evaluator runs it for every operator of every expression, so it lives with the evaluator; the
// picture operators, which draw, come from the data-entry layer through PictureOperatorServices.
// Integer division and modulo never trap: by zero they answer 0, and the smallest long integer
// divided by -1 wraps to itself. 64-bit integers compute with real 64-bit arithmetic.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

enum : uint8_t {
  kOpAdd = 0,
  kOpSubtract = 1,
  kOpDivide = 2,
  kOpMultiply = 3,
  kOpLess = 4,
  kOpGreater = 5,
  kOpEqual = 6,
  kOpNotEqual = 7,
  kOpAnd = 8,
  kOpOr = 9,
  kOpPower = 10,
  kOpLessOrEqual = 11,
  kOpGreaterOrEqual = 12,
  kOpNone = 13,
  kOpScaleWidth = 14,
  kOpScaleHeight = 15,
  kOpIntegerDivide = 16,
  kOpModulo = 17,
  kOpExclusiveOr = 18,
  kOpShiftRight = 20,
  kOpShiftLeft = 21,
  kOpSetBit = 22,
  kOpClearBit = 23,
  kOpTestBit = 24,
};

// Result codes; they are raised as runtime errors.
enum : int16_t {
  kOperatorDone = 0,
  kOperatorNotForBooleans = 11,
  kOperatorNotForNumbers = 12,
  kOperatorNotForTexts = 13,
  kOperatorNotForDates = 14,
  kOperatorNoRule = 15,
  kOperatorNotForPictures = 70,
};

constexpr int32_t kMaxTextResult = 32000;

// The bitwise operators, which take reals rounded to long integers.
inline bool IsBitwiseOperator(uint8_t op) {
  return op == kOpAnd || op == kOpOr || op == kOpExclusiveOr || (op >= kOpShiftRight && op <= kOpTestBit);
}

// The result is set undefined first; a negate flag negates a real, long or 64-bit right operand in
// place. The caller's operands are otherwise left as they are.
int16_t ApplyBinaryOperator(LangValue& left, LangValue& right, uint8_t op, LangValue& result, bool negateRight);
// The same in the argument order of the evaluator.
inline int16_t ApplyOperator(uint8_t op, LangValue& left, LangValue& right, bool negateRight, LangValue& result) {
  return ApplyBinaryOperator(left, right, op, result, negateRight);
}
// Two pointer values designate the same variable (name and element) or field (table, field, path).
bool ComparePointers(const LangValue& left, const LangValue& right);
// A fixed string made a text value in a new handle.
void StringToText(const LangValue& string, LangValue& text);

// A real rounded to the nearest long integer (halves to even), saturated; NaN gives 0. A whole number
// inside the range is its own rounding, as counters and constants mostly are: it is taken without
// the call to the rounding routine.
int32_t RoundToLongByRounding(double x);
[[gnu::always_inline]] inline int32_t RoundToLong(double x) {
  if (x > -2147483648.0 && x < 2147483647.0) {
    const int32_t whole = int32_t(x);
    if (double(whole) == x) return whole;
  }
  return RoundToLongByRounding(x);
}
// The modulo of reals: both rounded to longs; the remainder by a divisor of 0 or -1 is 0, any other
// fits the long division.
[[gnu::always_inline]] inline double RealModulo(double a, double b) {
  const int32_t x = RoundToLong(a), y = RoundToLong(b);
  return y == 0 || y == -1 ? 0.0 : double(x % y);
}

// The operator groups, by operand kinds.
int16_t ApplyRealOperator(double a, double b, uint8_t op, LangValue& result);
int16_t ApplyLongOperator(int32_t a, int32_t b, uint8_t op, LangValue& result);
// Two numbers, each a long integer or a real, as ApplyBinaryOperator combines them: two longs by the
// long operator, otherwise both as reals, for every operator but the bitwise ones when a real is
// among them (the caller takes the general road for those: false). The operands are values or
// records of the same members.
template <class Left, class Right>
inline bool ApplyNumberOperator(const Left& a, const Right& b, uint8_t op, LangValue& result, int16_t* code) {
  if (a.tag == kLangLong && b.tag == kLangLong) {
    // Addition and subtraction, the loops' own, wrap here as the long operator wraps them.
    if (op == kOpAdd || op == kOpSubtract) {
      const uint32_t x = uint32_t(a.longValue), y = uint32_t(b.longValue);
      result.tag = kLangLong;
      result.longValue = int32_t(op == kOpAdd ? x + y : x - y);
      *code = kOperatorDone;
      return true;
    }
    *code = ApplyLongOperator(a.longValue, b.longValue, op, result);
    return true;
  }
  if (IsBitwiseOperator(op)) return false;
  const double x = a.tag == kLangReal ? a.real : double(a.longValue);
  const double y = b.tag == kLangReal ? b.real : double(b.longValue);
  if (op <= kOpMultiply) {
    // The four arithmetic operators of reals, as the real operator computes them.
    result.tag = kLangReal;
    result.real = op == kOpAdd ? x + y : op == kOpSubtract ? x - y : op == kOpDivide ? x / y : x * y;
    *code = kOperatorDone;
    return true;
  }
  *code = ApplyRealOperator(x, y, op, result);
  return true;
}
inline bool IsLongOrReal(uint8_t tag) { return tag == kLangLong || tag == kLangReal; }
int16_t ApplyTimeOperator(int32_t a, int32_t b, uint8_t op, LangValue& result);
int16_t ApplyLong8Operator(int64_t a, int64_t b, uint8_t op, LangValue& result);
int16_t ApplyBooleanOperator(bool a, bool b, uint8_t op, LangValue& result);
int16_t ApplyTextOperator(const LangValue& left, const LangValue& right, uint8_t op, LangValue& result);
int16_t ApplyTextRepeat(const LangValue& text, double count, uint8_t op, LangValue& result);
int16_t ApplyStringOperator(const LangValue& left, const LangValue& right, uint8_t op, LangValue& result);
int16_t ApplyDateOperator(const LangValue& date, double days, uint8_t op, LangValue& result);
int16_t ApplyDateDateOperator(const LangValue& left, const LangValue& right, uint8_t op, LangValue& result);
int16_t ApplyPointerOperator(const LangValue& left, const LangValue& right, uint8_t op, LangValue& result);
