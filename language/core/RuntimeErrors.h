// RuntimeErrors: the pending runtime error of the running process and the runtime-error dialog.
// A failing routine sets the pending code and returns; its callers test the code and stop. The
// code lives in the language's current-process state, which the scheduler switches with the
// process. Negative codes are kept as they are: folding them into 1000 - c, as the original did,
// made -1000 read as 2000 and -9001 as 10001, and overflowed below -31767.
#pragma once

#include <cstdint>

#include "toolbox/system/LanguageCurrentState.h"
#include "platform/porting/TbTypes.h"

enum : int16_t {
  kErrorAbortedByCommand = 2000,  // the abort command stopped the method chain
  kErrorDebuggerInterrupt = 2001,
  kErrorAlreadyReported = 10001,  // a memory shortage already reported
  kErrorAbortAsked = -1000,
  kErrorStackFull = -9996,
  kErrorProcessStopping = 4448,
  kErrorRefusedAccess = -9991,
};

// Runtime error codes the interpreter raises.
enum : int16_t {
  kErrorNoParenthesis = 1,
  kErrorIndexNotNumber = 7,
  kErrorNotText = 8,
  kErrorFieldKind = 18,
  kErrorUnknownPlugin = 21,
  kErrorBadSeparator = 24,
  kErrorNotStatement = 37,
  kErrorPluginHasResult = 38,
  kErrorPluginNoResult = 40,
  kErrorUnknownMethod = 44,
  kErrorBadForHeader = 45,
  kErrorElementNotNumber = 46,
  kErrorUntokenised = 48,
  kErrorAssignInExpression = 49,
  kErrorOperatorExpected = 50,
  kErrorNotAnArray = 52,
  kErrorElementOutOfRange = 53,
  kErrorWrongKind = 54,
  kErrorConditionNotBoolean = 55,
  kErrorBadPointer = 56,
  kErrorParameterEnd = 58,
  kErrorSyntax = 59,
  kErrorCompiledOnly = 60,
  kErrorDeclaredKind = 61,
  kErrorNotAvailable = 67,
};

inline int16_t& PendingRuntimeError() { return gLanguageState.fErrorWords[0]; }

// Records the code as the pending error (nothing when one is pending already) and, when the
// process may talk to the user, shows the runtime-error dialog with the message and the line;
// Continue and Trace clear the error, Edit and closing the dialog keep it. position -1 is the
// whole line; syntaxCodes lists the parameter kinds expected at a syntax error.
void ShowRuntimeError(int16_t code, int16_t table, TbHandle line, int16_t position, const uint8_t* syntaxCodes,
                      int16_t count);
// ShowRuntimeError at the running method call's current line, when a call runs.
void RaiseMethodError(int16_t code);
// The message of a code: item -code of list 35 for codes of 0 and below (its first "^" the name of
// the table when one is given), else item code of list 29; or, with syntax codes, the list of the
// parameter kinds expected.
void RuntimeErrorMessage(int16_t code, int16_t table, const uint8_t* syntaxCodes, int16_t count, unsigned char* out);
