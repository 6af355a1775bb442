// OperandApplication: the evaluation state of one expression and the application of an operand to
// it, shared by the evaluator of tokens and that of decoded lines so that both combine operands in
// exactly one way. The state is the accumulator, the pending operator (3 at first, which takes the
// first operand as it is), a pending unary minus and whether an operand is expected. After every
// operand the pending operator returns to 3, so two operands in a row are multiplied. Values move
// between the operand and the accumulator without copying their handles.
#pragma once

#include <cstdint>
#include <cstring>

#include "language/core/BinaryOperators.h"
#include "toolbox/values/LangValue.h"

struct EvaluationState {
  LangValue* accumulator;
  uint8_t op = kOpMultiply;
  bool negate = false;
  bool expectOperand = true;
};

// Moves a value without touching its handles; from is left undefined.
inline void MoveValue(LangValue& from, LangValue& to) {
  if (from.tag == kLangShortString || from.tag == kLangFixedString) std::memcpy(static_cast<void*>(&to), &from, sizeof to);
  else std::memcpy(static_cast<void*>(&to), &from, kStoredValueSize);  // the stored form, copied in place
  from.tag = kLangUndefined;
}

inline void NegateInPlace(LangValue& v) {
  switch (v.tag) {
    case kLangReal: v.real = -v.real; break;
    case kLangLong: v.longValue = int32_t(0u - uint32_t(v.longValue)); break;
    case kLangLong8: v.long8 = int64_t(0 - uint64_t(v.long8)); break;
    default: break;
  }
}

// An operator token where an operand is expected (a unary minus or the ignored code 3; any other is
// error 50) or after one (the pending operator). False for error 50.
inline bool TakeOperator(EvaluationState& s, uint8_t op) {
  if (!s.expectOperand) {
    s.op = op;
    s.expectOperand = true;
    return true;
  }
  if (op == kOpSubtract) s.negate = !s.negate;
  return op == kOpSubtract || op == kOpMultiply;
}

// A failed operator: the accumulator undefined, the answer raised as a runtime error at the position.
void ApplyFailed(LangValue& accumulator, int16_t code, TbHandle line, int16_t position);

// The general application: the operator answer raised as a runtime error at the position of the
// line; both operands disposed, except the ones borrowed (see the decoded evaluator).
void ApplyGeneralOperand(EvaluationState& s, LangValue& operand, TbHandle line, int16_t position,
                         bool accumulatorBorrowed = false, bool operandBorrowed = false);

// Long integers and reals, the common case, are combined in place: neither owns a handle. A pending
// minus negates the operand first, as the general road does, where a result with a real among its
// operands is a new value without a marker.
// Its numbers' case, for a caller that runs it in its own frame: false, with nothing done, for
// operands of another kind.
[[gnu::always_inline]] inline bool ApplyNumbersOperand(EvaluationState& s, LangValue& operand, TbHandle line,
                                                       int16_t position) {
  LangValue& accumulator = *s.accumulator;
  const bool longs = accumulator.tag == kLangLong && operand.tag == kLangLong;
  if (!longs && !(IsLongOrReal(accumulator.tag) && IsLongOrReal(operand.tag) && !IsBitwiseOperator(s.op))) return false;
  const bool newValue = !longs || s.negate;
  if (s.negate) NegateInPlace(operand);
  int16_t code = kOperatorDone;
  ApplyNumberOperator(accumulator, operand, s.op, accumulator, &code);
  if (newValue) accumulator.marker = kLangMarkerNone;
  operand.tag = kLangUndefined;
  s.op = kOpMultiply;
  s.negate = false;
  s.expectOperand = false;
  if (code != kOperatorDone) ApplyFailed(accumulator, code, line, position);
  return true;
}
// The first operand of an expression (the accumulator empty, nothing pending): moved in as it is,
// what ApplyOperand does for it.
[[gnu::always_inline]] inline void ApplyFirstOperand(EvaluationState& s, LangValue& operand) {
  MoveValue(operand, *s.accumulator);
  s.expectOperand = false;
}
inline void ApplyOperand(EvaluationState& s, LangValue& operand, TbHandle line, int16_t position) {
  if (ApplyNumbersOperand(s, operand, line, position)) return;
  LangValue& accumulator = *s.accumulator;
  if (s.op == kOpMultiply && accumulator.tag == kLangUndefined) {
    if (s.negate) NegateInPlace(operand);
    MoveValue(operand, accumulator);
    s.negate = false;
    s.expectOperand = false;
    return;
  }
  ApplyGeneralOperand(s, operand, line, position);
}
