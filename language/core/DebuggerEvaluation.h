// DebuggerEvaluation: an expression evaluated for the debugger (a watch, a catch condition) in a
// stopped process without disturbing it: its trace flags, current call, pending error and port are
// put back afterwards, nothing the evaluation runs stops in the debugger, and an error of the
// evaluation is answered, never shown.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"

struct MethodCall;

// Evaluates the tokenised expression in the frame's method context (the current context without
// one); answers the evaluation's pending error, 0 when none. The value is undefined on an error;
// the caller disposes it.
int16_t EvaluateForDebugger(MethodCall* frame, TbHandle code, LangValue& value);
