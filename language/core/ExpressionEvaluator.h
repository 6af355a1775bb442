// ExpressionEvaluator: a line executed as a statement or evaluated as a value, and the expression
// evaluator, which combines operands strictly from left to right (the language has no operator
// precedence, only parentheses). Operands are constants, variables and their elements, fields,
// method parameters, named constants, the results of commands, project methods and plug-in
// routines, parenthesised expressions, pointers and what they point to.
#pragma once

#include <cstdint>

#include "language/core/EvalCursor.h"
#include "toolbox/values/LangValue.h"

enum : int16_t {
  kStatementMode = 0,
  kValueMode = 1,
};

constexpr int32_t kExpressionStackNeed = 8000;

// Sets the result undefined, then runs the line in the call (a temporary call made from the
// arguments when call is null): nothing when the process is being stopped (pending error 4448) or
// an error is pending. A line of compiled code cannot run here and raises error 48.
void EvaluateLine(TbHandle line, void* recordContext, void* formData, int16_t mode, LangValue* result,
                  int16_t defaultTable, uint8_t formEvent, void* entryContext, int16_t paramCount, TbHandle params,
                  MethodCall* call);
// Evaluates from the cursor up to the first terminator; sets endedBySeparator and endedByClose.
void EvaluateExpression(LangValue& result, EvalCursor& cursor);
// A cursor at the start of a line of the call; the line is locked while the cursor is used.
void InitCursor(EvalCursor& cursor, TbHandle line, MethodCall* call);
// The cursor's token data and bounds from the line.
void InitCursorTokens(EvalCursor& cursor, TbHandle line);
