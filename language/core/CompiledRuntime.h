// CompiledRuntime: the runtime of compiled code. The table of numbered services that native code
// calls back through (the routines of the runtime table and the services this platform's native
// code adds after them), and the gate through which a method call of the program enters a compiled
// method: its call record made as an interpreted call's, its parameter block fitted to what the
// method declares, its environment set, and the method abandoned when a service stops it.
#pragma once

#include <cstdint>

#include "language/core/CommandCall.h"
#include "platform/host/CompilerLibraryInterface.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"

struct MethodCall;


// The services by slot (kRtServiceSlots of them); a slot this platform does not serve holds the
// routine that does nothing.
void* const* CompiledServiceTable();

// Runs the project method compiled when it has native code: true when it ran (its result in slot 0
// of params), false when it is to run interpreted. caller: the call whose record context, form,
// form data, event and table the method inherits, null for none.
bool RunCompiledMethodIfAny(MethodCall* caller, int16_t methodNumber, int16_t paramCount, TbHandle params);

// Routines of the runtime table that carry the language's own rules (tested on their own).
int32_t RtCompareReals(double a, double b, double epsilon);
int32_t RtCompareRealsReversed(double a, double b, double epsilon);
int32_t RtDivide(int32_t divisor, int32_t dividend);
int32_t RtModulo(int32_t divisor, int32_t dividend);
void RtRealOperation(int32_t operation, const double* left, const double* right, double* result);
void RtConvertNumber(int32_t code, const void* source, void* result);
void RtConcatTexts(const LangValue* right, const LangValue* left, LangValue* result);
double RoundReal(double x);
constexpr int32_t kMostTextLength = 32767;

// The compiled call that runs on the current process (null when none): its stop flag and its abort
// request, read by the routines of the table.
CompiledContext*& CurrentCompiledContext();
// Asks the compiled code running in the process to stop at its next command call (or loop check).
void RequestCompiledAbort(int16_t processNumber);

// An error (code > 0: the pending runtime error becomes -(20000 + code)) or a warning (code < 0,
// nothing pending) of compiled code, shown with message |code| of list 159, the method and line.
// Without a name, the method the compiled code answers as running is named.
// Nothing is shown while the process is being stopped.
void ReportCompiledError(int16_t code, const unsigned char* methodName, int16_t line);
constexpr int16_t kCompiledMessages = 159;
enum : int16_t {
  kCompiledErrorIndex = 1,
  kCompiledErrorCount = 2,
  kCompiledErrorNullPointer = 3,
  kCompiledWarningCut = 4,
  kCompiledWarningPosition = 5,
  kCompiledWarningEmptyCharacter = 6,
  kCompiledWarningKinds = 7,
  kCompiledErrorCallKinds = 8,  // a parameter of a kind the method does not take
  kCompiledErrorDivision = 11,
  kCompiledErrorModulo = 12,
};

// The rest of the runtime table, on the interpreter's value records; arguments in the order the
// compiled code passes them (right operand first). A fixed string is a record of kind 24.
int32_t RtPointersDiffer(const LangValue* a, const LangValue* b);
void RtFixedToText(const LangValue* fixed, LangValue* text);
void RtCopyText(const LangValue* source, LangValue* target);
void RtCopyFixed(const LangValue* source, LangValue* target);
void RtTextToFixed(const LangValue* text, LangValue* fixed);
void RtConcatFixedText(const LangValue* right, const LangValue* left, LangValue* result);
void RtConcatTextFixed(const LangValue* right, const LangValue* left, LangValue* result);
void RtConcatFixeds(const LangValue* right, const LangValue* left, LangValue* result);
void RtConcatTextsToFixed(const LangValue* right, const LangValue* left, LangValue* result);
void RtConcatFixedTextToFixed(const LangValue* right, const LangValue* left, LangValue* result);
void RtConcatTextFixedToFixed(const LangValue* right, const LangValue* left, LangValue* result);
void RtConcatFixedsToFixed(const LangValue* right, const LangValue* left, LangValue* result);
void RtCharOfFixed(int32_t position, const LangValue* fixed, LangValue* result);
void RtCharOfText(int32_t position, const LangValue* text, LangValue* result);
int32_t RtMultiply(int32_t a, int32_t b);
void RtStringToFixed(const unsigned char* string, LangValue* fixed);
void RtFixedToString(const LangValue* fixed, unsigned char* buffer);
void RtCopyPointer(const LangValue* source, LangValue* target);
void RtCompareDates(int16_t* result, const LangValue* a, const LangValue* b);
void RtCopyBlockValue(const LangValue* source, LangValue* target);
void RtReleaseValue(LangValue* value);
void RtAbort();
void RtSetChar(int32_t position, const LangValue* source, LangValue* target);
void RtHandleToBlockValue(const LangValue* source, LangValue* target);
void RtMoveBlockHandle(LangValue* source, LangValue* target);
void RtClearVariable(LangValue* variable);
int32_t RtCheckIndex(int32_t index, int32_t bound, uint8_t kind);
uint32_t RtCheckCount(uint32_t requested, uint32_t limit);
int32_t RtCheckStack(int32_t unused, int32_t amount);
void RtNothing(int32_t unused);
void RtDebugBreak(const unsigned char* message);
void RtDisposeHandle(TbHandle h);
void RtPower(const double* exponent, const double* base, double* result);
// Built-in commands: the call block is two unread words, the result record (or null), then the
// parameters. Slot 0 stops the method when the abort request is 1, slot 46 when it is any.
struct CompiledCallBlock {
  int32_t unused[2];
  LangValue* result;
  ParamBlock* params[1];
};
void RtCallCommand(CompiledCallBlock* block, int32_t count, int32_t command);
void RtCallCommandAbortAny(CompiledCallBlock* block, int32_t count, int32_t command);
// The same without the abort check: list[0] the result (or null), then the parameters.
void CallCommandFromRuntime(int16_t command, int16_t count, void** list);
