// DecodedEvaluator: a decoded line run as the evaluator runs its tokens, with the same state, the
// same application of operands (OperandApplication), the same errors at the same positions and the
// same side effects, in the same order; only the reading of tokens and the search of each variable
// by name are done once. Where the evaluation of the tokens would go on in a way the items do not
// describe (an unknown method whose error the user continued), the rest of the line is evaluated
// from its tokens, from where the items stood.
#pragma once

#include <cstdint>

#include "language/core/DecodedLine.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"

struct CompiledNumber;
struct CompiledLine;
class CompiledLines;

// EvaluateLine for a line of the running call that the runner has locked and decoded: the result
// undefined, the same checks before the line runs (a stale debugger window, a process being
// stopped, a pending error) and the call current while it runs.
void EvaluateDecodedLine(DecodedLine& decoded, TbHandle line, int16_t mode, LangValue* result, MethodCall* call);

// The two fast forms of the commonest lines, for a caller that found no error pending, no process
// being stopped, no stale debugger window and no compiled code in use: each does exactly what
// EvaluateDecodedLine does for the line, or nothing and answers false, leaving the line to it.
// variable := a op b, two numbers combined over a variable holding a number of the result's kind,
// and $n := a op b over a parameter holding no value or a number (of the result's kind if typed).
bool RunPlainAssignment(DecodedLine& decoded, TbHandle line, MethodCall* call, LanguageTask* task);
// a op b as a condition, two numbers compared: on is the answer.
bool EvaluatePlainCondition(DecodedLine& decoded, TbHandle line, MethodCall* call, LanguageTask* task, bool* on);

// The line's call item when it is one project-method call, alone or assigned to a variable, each
// argument one number or two around an operator: null when the line is no call of that shape.
DecodedItem* CallOfNumbersItem(DecodedLine& decoded);
// $n := M(arguments) op N(...), the first call's arguments read by the caller as numbers: what
// EvaluateDecodedLine does for the line, from the first method's look-up on, for a caller that
// found what the two fast forms need; the second call's arguments read by the compiled line's reads
// (SecondCallArguments) when it has them. False, with nothing done but the method list brought up to
// date, when the first method is unknown.
bool RunParameterOfCalls(DecodedLine& decoded, DecodedItem* first, TbHandle line, MethodCall* call,
                         LanguageTask* task, const CompiledNumber* values, int16_t count, uint8_t flag,
                         CompiledLines* compiled, const CompiledLine* compiledLine);
// The second call of such a line when its arguments are numbers of the shapes the first's are; null
// when not.
DecodedItem* SecondCallOfNumbersItem(DecodedLine& decoded, DecodedItem* first);
// The line's first call item for RunParameterOfCalls: null when the line is no assignment of that shape.
DecodedItem* ParameterOfCallsItem(DecodedLine& decoded);
