// The dispatch follows the left operand's kind after two adjustments: the bitwise operators take
// reals rounded to long integers, and a long integer facing another kind is promoted (to 64 bits
// facing a 64-bit integer, else to a real). Long integers and reals, the common case, are served
// before any adjustment.
#include "language/core/BinaryOperators.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "language/core/PictureOperatorServices.h"
#include "language/core/RealComparison.h"
#include "language/core/ValueCopies.h"
#include "platform/porting/TbFloat.h"

namespace {

// The setters write the tag and the one member that goes with it, and release nothing the result
// held before.
void SetBoolean(LangValue& result, bool on) {
  result.tag = kLangBoolean;
  result.boolean = on ? 1 : 0;
}

void SetReal(LangValue& result, double x) {
  result.tag = kLangReal;
  result.real = x;
}

void SetLong(LangValue& result, int32_t x) {
  result.tag = kLangLong;
  result.longValue = x;
}

// A time lives in the same member as a long integer, so only the tag tells the two apart.
void SetTime(LangValue& result, int32_t x) {
  result.tag = kLangTime;
  result.longValue = x;
}

void SetLong8(LangValue& result, int64_t x) {
  result.tag = kLangLong8;
  result.long8 = x;
}

// Two's complement arithmetic without overflow in the language of the compiler.
int32_t Wrap(int64_t x) { return int32_t(uint32_t(uint64_t(x))); }
// The arithmetic is done unsigned, where overflow is defined to wrap, so the largest 64-bit
// integer plus 1 gives the smallest.
int64_t Wrap64Add(int64_t a, int64_t b) { return int64_t(uint64_t(a) + uint64_t(b)); }
int64_t Wrap64Subtract(int64_t a, int64_t b) { return int64_t(uint64_t(a) - uint64_t(b)); }
int64_t Wrap64Multiply(int64_t a, int64_t b) { return int64_t(uint64_t(a) * uint64_t(b)); }

}  // namespace

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// NaN and the limits are sorted out before the cast, because converting a double outside the range
// of int32_t is undefined; 3e9 answers 2147483647.
int32_t RoundToLongByRounding(double x) {
  double r = std::nearbyint(x);
  if (std::isnan(r)) return 0;
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -2147483648.0) return INT32_MIN;
  return int32_t(r);
}

namespace {

bool IsNumber(uint8_t tag) { return tag == kLangReal || tag == kLangLong || tag == kLangLong8; }

// 64-bit integers beyond 2^53 may lose their low digits here. The 0.0 for other kinds is no
// conversion rule: Dispatch checks the tag before it calls.
double AsReal(const LangValue& v) {
  switch (v.tag) {
    case kLangReal: return v.real;
    case kLangLong:
    case kLangTime: return v.longValue;
    case kLangLong8: return double(v.long8);
    default: return 0.0;
  }
}

bool IsBitwise(uint8_t op) { return IsBitwiseOperator(op); }

void Negate(LangValue& v) {
  switch (v.tag) {
    case kLangReal: v.real = -v.real; break;
    // Widened before the sign changes, since the opposite of -2147483648 does not fit 32 bits; it
    // wraps back to -2147483648.
    case kLangLong: v.longValue = Wrap(-int64_t(v.longValue)); break;
    case kLangLong8: v.long8 = int64_t(0 - uint64_t(v.long8)); break;
    default: break;
  }
}

// A shallow copy for the adjustments; only a text made from a fixed string is owned.
void ShallowCopy(const LangValue& from, LangValue& to) {
  if (from.tag == kLangFixedString || from.tag == kLangShortString) std::memcpy(static_cast<void*>(&to), &from, sizeof to);
  else WriteStoredValue(from, &to);
}

// Picks the operator group from the two tags after the caller's adjustments, so it relies on them:
// a long integer on the left has already been promoted unless the right is one too, and a fixed
// string never meets a text.
int16_t Dispatch(LangValue& a, LangValue& b, uint8_t op, LangValue& result) {
  const PictureOperatorServices& pictures = Installed<PictureOperatorServices>();
  switch (a.tag) {
    case kLangReal:
      // Only a left long integer is promoted beforehand, so a right one is converted here: 2.5 + 3
      // arrives as a real and a long and is computed as 2.5 + 3.0.
      if (IsNumber(b.tag) || b.tag == kLangTime) return ApplyRealOperator(a.real, AsReal(b), op, result);
      // The groups for texts, dates and pictures take their own kind first, so the operands change
      // places here and the group does not see which side the number stood on.
      if (b.tag == kLangText) return ApplyTextRepeat(b, a.real, op, result);
      if (b.tag == kLangDate) return ApplyDateOperator(b, a.real, op, result);
      if (b.tag == kLangPicture) return pictures.pictureNumber(b, a.real, op, result);
      break;
    case kLangText:
      if (IsNumber(b.tag)) return ApplyTextRepeat(a, AsReal(b), op, result);
      if (b.tag == kLangText) return ApplyTextOperator(a, b, op, result);
      break;
    case kLangDate:
      if (IsNumber(b.tag)) return ApplyDateOperator(a, AsReal(b), op, result);
      if (b.tag == kLangDate) return ApplyDateDateOperator(a, b, op, result);
      break;
    case kLangBoolean:
      if (b.tag == kLangBoolean) return ApplyBooleanOperator(a.boolean != 0, b.boolean != 0, op, result);
      break;
    case kLangLong:
      // Two plain longs were served before the copies were made; a pair gets here when a bitwise
      // operator had a real rounded, as in 5.4 and 3.
      if (b.tag == kLangLong) return ApplyLongOperator(a.longValue, b.longValue, op, result);
      break;
    case kLangPicture:
      if (IsNumber(b.tag)) return pictures.pictureNumber(a, AsReal(b), op, result);
      if (b.tag == kLangPicture) return pictures.picturePicture(a, b, op, result);
      break;
    case kLangTime:
      // A time with a number is computed as reals and gives a real: time 3600 plus 1 answers the
      // real 3601, not a time.
      if (IsNumber(b.tag)) return ApplyRealOperator(a.longValue, AsReal(b), op, result);
      if (b.tag == kLangTime) return ApplyTimeOperator(a.longValue, b.longValue, op, result);
      break;
    case kLangPointer:
      if (b.tag == kLangPointer) return ApplyPointerOperator(a, b, op, result);
      break;
    case kLangFixedString:
      if (b.tag == kLangFixedString) return ApplyStringOperator(a, b, op, result);
      break;
    case kLangLong8:
      if (b.tag == kLangLong8) return ApplyLong8Operator(a.long8, b.long8, op, result);
      // A 64-bit integer keeps its kind facing a long, which widens without loss; facing any other
      // kind it was already made a real.
      if (b.tag == kLangLong) return ApplyLong8Operator(a.long8, b.longValue, op, result);
      break;
    default: break;
  }
  // The result keeps the undefined tag set at the start of ApplyBinaryOperator.
  return kOperatorNoRule;
}

}  // namespace

// The result must be a different object from both operands, because its tag is overwritten before
// theirs are read. Whatever it held is not released here.
int16_t ApplyBinaryOperator(LangValue& left, LangValue& right, uint8_t op, LangValue& result, bool negateRight) {
  result.tag = kLangUndefined;
  // Done before the short roads so that they see the negated value too. The caller's operand stays
  // negated, so a second call with the flag set on the same value would turn it back.
  if (negateRight) Negate(right);
  if (left.tag == kLangLong && right.tag == kLangLong) return ApplyLongOperator(left.longValue, right.longValue, op, result);
  // Two reals under a bitwise operator are rounded to longs below, as a real and a long are.
  if (left.tag == kLangReal && right.tag == kLangReal && !IsBitwise(op))
    return ApplyRealOperator(left.real, right.real, op, result);
  // Undefined times a value answers a copy of that value, as undefined * 5 gives 5. With another
  // operator an undefined left operand ends in kOperatorNoRule.
  if (left.tag == kLangUndefined && op == kOpMultiply) {
    CopyValue(right, result);
    return kOperatorDone;
  }
  // The adjustments below change kinds, so they work on copies and the caller's operands keep
  // theirs.
  LangValue a, b;
  ShallowCopy(left, a);
  ShallowCopy(right, b);
  // Rounding has to come before the promotion: 5.4 and 3 become 5 and 3, a pair of longs that the
  // next step leaves alone. The other way round, the 3 would become a real, which has no bitwise
  // operators.
  if (IsBitwise(op)) {
    if (a.tag == kLangReal) SetLong(a, RoundToLong(a.real));
    if (b.tag == kLangReal) SetLong(b, RoundToLong(b.real));
  }
  // The promotion applies facing kinds that are not numbers as well, so 3 * "ab" reaches the real
  // case of Dispatch, which knows texts, dates and pictures.
  if (a.tag == kLangLong && b.tag != kLangLong) {
    if (b.tag == kLangLong8) SetLong8(a, a.longValue);
    else SetReal(a, a.longValue);
  } else if (a.tag == kLangLong8 && b.tag != kLangLong8 && b.tag != kLangLong) {
    SetReal(a, double(a.long8));
  }
  LangValue temporary;
  // When just one side is a fixed string it becomes a text, even facing a number, so that
  // repeating it goes through the text group. Two fixed strings stay as they are and have their
  // own group.
  if ((a.tag == kLangFixedString) != (b.tag == kLangFixedString)) {
    LangValue& string = a.tag == kLangFixedString ? a : b;
    StringToText(string, temporary);
    ShallowCopy(temporary, string);
  }
  int16_t answer = Dispatch(a, b, op, result);
  // Released only after the dispatch, since the converted operand is a shallow copy that shares
  // this text's handle.
  DisposeValue(temporary);
  return answer;
}

// Dividing by zero is no error here: it follows floating-point rules and gives an infinity or NaN.
int16_t ApplyRealOperator(double a, double b, uint8_t op, LangValue& result) {
  switch (op) {
    case kOpAdd: SetReal(result, a + b); return kOperatorDone;
    case kOpSubtract: SetReal(result, a - b); return kOperatorDone;
    case kOpDivide: SetReal(result, a / b); return kOperatorDone;
    case kOpMultiply: SetReal(result, a * b); return kOperatorDone;
    case kOpLess: SetBoolean(result, RealIsBelow(a, b)); return kOperatorDone;
    case kOpGreater: SetBoolean(result, RealIsAbove(a, b)); return kOperatorDone;
    case kOpEqual: SetBoolean(result, RealsNearlyEqual(a, b)); return kOperatorDone;
    case kOpNotEqual: SetBoolean(result, !RealsNearlyEqual(a, b)); return kOperatorDone;
    case kOpPower: SetReal(result, TbPower(a, b)); return kOperatorDone;
    // Built as the negation of RealIsAbove, so for any pair exactly one of "greater" and "less or
    // equal" holds; the next case mirrors it.
    case kOpLessOrEqual: SetBoolean(result, !RealIsAbove(a, b)); return kOperatorDone;
    case kOpGreaterOrEqual: SetBoolean(result, !RealIsBelow(a, b)); return kOperatorDone;
    // Rounds down, so -7.0 by 2.0 gives -4.0, while the long operator cuts toward zero and gives
    // -3.
    case kOpIntegerDivide: SetReal(result, std::floor(a / b)); return kOperatorDone;
    case kOpModulo: SetReal(result, RealModulo(a, b)); return kOperatorDone;
    default: return kOperatorNotForNumbers;
  }
}

// Both operands are widened so that sums, differences and products are exact before Wrap keeps the
// low 32 bits: 2147483647 + 1 gives -2147483648. Plain division answers a real, 7 / 2 being 3.5.
int16_t ApplyLongOperator(int32_t a, int32_t b, uint8_t op, LangValue& result) {
  const int64_t x = a, y = b;
  switch (op) {
    case kOpAdd: SetLong(result, Wrap(x + y)); return kOperatorDone;
    case kOpSubtract: SetLong(result, Wrap(x - y)); return kOperatorDone;
    case kOpDivide: SetReal(result, double(x) / double(y)); return kOperatorDone;
    case kOpMultiply: SetLong(result, Wrap(x * y)); return kOperatorDone;
    case kOpLess: SetBoolean(result, a < b); return kOperatorDone;
    case kOpGreater: SetBoolean(result, a > b); return kOperatorDone;
    case kOpEqual: SetBoolean(result, a == b); return kOperatorDone;
    case kOpNotEqual: SetBoolean(result, a != b); return kOperatorDone;
    case kOpLessOrEqual: SetBoolean(result, a <= b); return kOperatorDone;
    case kOpGreaterOrEqual: SetBoolean(result, a >= b); return kOperatorDone;
    case kOpAnd: SetLong(result, a & b); return kOperatorDone;
    case kOpOr: SetLong(result, a | b); return kOperatorDone;
    case kOpExclusiveOr: SetLong(result, a ^ b); return kOperatorDone;
    case kOpPower: SetReal(result, TbPower(double(a), double(b))); return kOperatorDone;
    case kOpIntegerDivide: SetLong(result, y == 0 ? 0 : Wrap(x / y)); return kOperatorDone;
    // A divisor of -1 is answered apart because the smallest long by -1 overflows the 32-bit
    // division; the remainder is 0 anyway. Otherwise it takes the sign of the dividend: -7 modulo
    // 3 is -1.
    case kOpModulo: SetLong(result, b == 0 || b == -1 ? 0 : a % b); return kOperatorDone;
    // Comparing the count as unsigned sends negative counts to 0 along with those of 32 and more.
    // The shift fills with zeros, not the sign: -1 shifted right by 28 gives 15.
    case kOpShiftRight: SetLong(result, uint32_t(b) >= 32 ? 0 : int32_t(uint32_t(a) >> b)); return kOperatorDone;
    case kOpShiftLeft: SetLong(result, uint32_t(b) >= 32 ? 0 : int32_t(uint32_t(a) << b)); return kOperatorDone;
    // Bit numbers are taken modulo 32, so 33 means bit 1.
    case kOpSetBit: SetLong(result, int32_t(uint32_t(a) | (1u << (uint32_t(b) & 31)))); return kOperatorDone;
    case kOpClearBit: SetLong(result, int32_t(uint32_t(a) & ~(1u << (uint32_t(b) & 31)))); return kOperatorDone;
    case kOpTestBit: SetBoolean(result, (uint32_t(a) >> (uint32_t(b) & 31)) & 1); return kOperatorDone;
    default: return kOperatorNotForNumbers;
  }
}

// Sums, differences, integer quotients and remainders stay times; division, product and power give
// reals.
int16_t ApplyTimeOperator(int32_t a, int32_t b, uint8_t op, LangValue& result) {
  const int64_t x = a, y = b;
  switch (op) {
    case kOpAdd: SetTime(result, Wrap(x + y)); return kOperatorDone;
    case kOpSubtract: SetTime(result, Wrap(x - y)); return kOperatorDone;
    case kOpDivide: SetReal(result, double(x) / double(y)); return kOperatorDone;
    case kOpMultiply: SetReal(result, double(x) * double(y)); return kOperatorDone;
    case kOpLess: SetBoolean(result, a < b); return kOperatorDone;
    case kOpGreater: SetBoolean(result, a > b); return kOperatorDone;
    case kOpEqual: SetBoolean(result, a == b); return kOperatorDone;
    case kOpNotEqual: SetBoolean(result, a != b); return kOperatorDone;
    case kOpLessOrEqual: SetBoolean(result, a <= b); return kOperatorDone;
    case kOpGreaterOrEqual: SetBoolean(result, a >= b); return kOperatorDone;
    case kOpPower: SetReal(result, TbPower(double(a), double(b))); return kOperatorDone;
    case kOpIntegerDivide: SetTime(result, y == 0 ? 0 : Wrap(x / y)); return kOperatorDone;
    // Computed in 64 bits, so a divisor of -1 needs no test of its own.
    case kOpModulo: SetTime(result, y == 0 ? 0 : Wrap(x % y)); return kOperatorDone;
    default: return kOperatorNotForNumbers;
  }
}

int16_t ApplyLong8Operator(int64_t a, int64_t b, uint8_t op, LangValue& result) {
  // The quotient of the smallest 64-bit integer by -1 wraps to itself, and its remainder is 0.
  const bool wraps = a == INT64_MIN && b == -1;
  switch (op) {
    case kOpAdd: SetLong8(result, Wrap64Add(a, b)); return kOperatorDone;
    case kOpSubtract: SetLong8(result, Wrap64Subtract(a, b)); return kOperatorDone;
    case kOpMultiply: SetLong8(result, Wrap64Multiply(a, b)); return kOperatorDone;
    // Both divisions cut to a whole 64-bit integer: 7 / 2 gives 3 here, where two longs give 3.5.
    case kOpDivide:
    case kOpIntegerDivide: SetLong8(result, b == 0 ? 0 : wraps ? a : a / b); return kOperatorDone;
    case kOpModulo: SetLong8(result, b == 0 || wraps ? 0 : a % b); return kOperatorDone;
    case kOpLess: SetBoolean(result, a < b); return kOperatorDone;
    case kOpGreater: SetBoolean(result, a > b); return kOperatorDone;
    case kOpEqual: SetBoolean(result, a == b); return kOperatorDone;
    case kOpNotEqual: SetBoolean(result, a != b); return kOperatorDone;
    case kOpLessOrEqual: SetBoolean(result, a <= b); return kOperatorDone;
    case kOpGreaterOrEqual: SetBoolean(result, a >= b); return kOperatorDone;
    case kOpPower: SetReal(result, TbPower(double(a), double(b))); return kOperatorDone;
    default: return kOperatorNotForNumbers;
  }
}

// Both operands arrive already evaluated, so "and" and "or" skip no evaluation. Ordering and
// arithmetic are refused.
int16_t ApplyBooleanOperator(bool a, bool b, uint8_t op, LangValue& result) {
  switch (op) {
    case kOpEqual: SetBoolean(result, a == b); return kOperatorDone;
    case kOpNotEqual: SetBoolean(result, a != b); return kOperatorDone;
    case kOpAnd: SetBoolean(result, a && b); return kOperatorDone;
    case kOpOr: SetBoolean(result, a || b); return kOperatorDone;
    default: return kOperatorNotForBooleans;
  }
}
