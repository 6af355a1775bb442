// CommandCaller: the call of a built-in command from a method line. The command's entry in the
// syntax resource 'SYNT' says which parameters it takes; the caller parses them from the tokens
// that follow (evaluating values, taking references, operators and unevaluated code), puts each
// in a parameter block of its own, hands the list to the dispatcher and disposes the blocks after.
#pragma once

#include <cstdint>

#include "language/core/EvalCursor.h"
#include "toolbox/values/LangValue.h"

// The command number is taken from CurrentCommandNumber, which the caller sets.
void CallCommand(LangValue* result, MethodCall* caller, EvalCursor* cursor);
