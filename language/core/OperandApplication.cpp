/*
 * Applies the pending operator to accumulator and operand, then resets the state so that an
 * operator or a further operand can follow.
 */
#include "language/core/OperandApplication.h"

#include "language/core/RuntimeErrors.h"

void ApplyFailed(LangValue& accumulator, int16_t code, TbHandle line, int16_t position) {
  accumulator.tag = kLangUndefined;
  ShowRuntimeError(code, 0, line, position, nullptr, 0);
}

void ApplyGeneralOperand(EvaluationState& s, LangValue& operand, TbHandle line, int16_t position,
                         bool accumulatorBorrowed, bool operandBorrowed) {
  LangValue& accumulator = *s.accumulator;
  LangValue result;
  int16_t code = ApplyOperator(s.op, accumulator, operand, s.negate, result);
  if (code != kOperatorDone) ShowRuntimeError(code, 0, line, position, nullptr, 0);
  // A borrowed value is only marked undefined, since its handle still belongs to its holder;
  // result was built apart, so both can go before it moves in.
  if (accumulatorBorrowed) accumulator.tag = kLangUndefined;
  else DisposeValue(accumulator);
  if (operandBorrowed) operand.tag = kLangUndefined;
  else DisposeValue(operand);
  MoveValue(result, accumulator);
  s.op = kOpMultiply;
  s.negate = false;
  s.expectOperand = false;
}
