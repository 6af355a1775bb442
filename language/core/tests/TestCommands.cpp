/*
 * Supplies small command routines that tests can call from interpreted code, together with the
 * syntax lines that describe their parameters. RegisterTestCommands ties command numbers to the
 * routines, and TestSyntaxList writes one line per number, so the two have to agree on the numbers
 * of the enum. A routine finds its arguments in the CommandCall and answers through call.result,
 * through a variable passed by reference, or through the shared list that TestLog returns. That
 * list collects the logged texts in call order, and nothing here empties it.
 */
#include "language/core/tests/TestCommands.h"

#include <cstring>

#include "language/core/CommandDispatch.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodRunner.h"
#include "language/core/NumberResults.h"
#include "language/core/RealTextConversion.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/ValueCopies.h"
#include "language/core/ValueTexts.h"
#include "language/core/VQ9Variables.h"
#include "language/core/VariableReferences.h"
#include "toolbox/system/Scheduler.h"

namespace {

void Sum(CommandCall& call) {
  // Both numbers are read into locals before the result is written. The addition is done unsigned
  // because signed overflow is undefined in C++: 2147483647 + 1 comes back as -2147483648.
  int32_t a = ValueToLong(*ParamValue(call, 0)), b = ValueToLong(*ParamValue(call, 1));
  call.result->tag = kLangLong;
  SetLongResult(int32_t(uint32_t(a) + uint32_t(b)), *call.result);  // wraps as the machine does
}

// The new value is copied before the old one is released, so setting a variable to its own value
// still works. A whole variable (element -1) has its old value disposed and takes over the copy.
// For an element the fetched value is cleared instead, and the copy is still this routine's to
// dispose after the store.
void Set(CommandCall& call) {
  VariableRef ref;
  MakeVariableRef(*ParamReference(call, 0), ref);
  LangValue copy;
  CopyValue(*ParamValue(call, 1), copy);
  LangValue old;
  GetReferencedVariable(ref, old);
  if (ref.element == -1) DisposeValue(old);
  else ClearFetchedValue(ref, old);
  SetReferencedVariable(ref, copy);
  if (ref.element != -1) DisposeValue(copy);
}

void Raise(CommandCall& call) { RaiseMethodError(int16_t(ValueToLong(*ParamValue(call, 0)))); }

void Count(CommandCall& call) { SetLongResult(call.paramCount, *call.result); }

// The count is tested before parameter 1 is touched, as it may be absent. One parameter gives 100,
// two with "abc" give 203, and an empty text that was passed gives 200, which tells it from one
// left out.
void Optional(CommandCall& call) {
  int32_t length = call.paramCount > 1 ? ParamValue(call, 1)->text.length : 0;
  SetLongResult(call.paramCount * 100 + length, *call.result);
}

// Declared ahead because Evaluate logs a value before the definition below; the overload for
// CommandCall forwards to this one.
void Log(const LangValue& v);

// The parameters here are not values: the first slot holds the code line's handle and the second a
// token position stored in the pointer itself. Each of the two rounds starts a new cursor at that
// same position, so the expression runs again from its beginning, and its value is disposed once
// logged.
void Evaluate(CommandCall& call) {
  TbHandle line = reinterpret_cast<TbHandle>(call.params[0]);
  int16_t position = int16_t(reinterpret_cast<intptr_t>(call.params[1]));
  for (int i = 0; i < 2; ++i) {
    LangValue value;
    EvalCursor cursor;
    InitCursor(cursor, line, call.callerCall);
    cursor.position = position;
    EvaluateExpression(value, cursor);
    Log(value);
    DisposeValue(value);
  }
}

void Yield(CommandCall&) { YieldToScheduler(); }

void Alternative(CommandCall& call) { SetLongResult(ParamValue(call, 0)->tag == kLangText ? 2 : 1, *call.result); }

void Field(CommandCall& call) {
  const ValueReference* r = ParamReference(call, 0);
  SetLongResult(r->field.table * 1000 + r->field.field, *call.result);
}

void Log(CommandCall& call) { Log(*ParamValue(call, 0)); }

// Texts are tried first, then numbers by way of a double, then Booleans; other kinds are logged as
// "?". The buffer starts with a length byte. Both Boolean literals fill exactly 6 bytes: "true"
// brings its closing zero along, "false" has 5 letters after its length.
void Log(const LangValue& v) {
  unsigned char text[256];
  if (!GetValueText255(v, text)) {
    if (IsNumberKind(v.tag)) RealToText(ValueToReal(v), text, true);
    else if (v.tag == kLangBoolean) std::memcpy(text, v.boolean ? "\x04true" : "\x05" "false", 6);
    else std::memcpy(text, "\x01?", 2);
  }
  TestLog().emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
}

void Stop(CommandCall&) { PendingRuntimeError() = kErrorAbortedByCommand; }

void Parameter(CommandCall& call) {
  const ValueReference* r = ParamReference(call, 0);
  SetLongResult(r->kind == kReferenceParameter ? r->parameter : 0, *call.result);
}

// 1 and 2 pick the first two flags; other numbers fall through to the trace request.
void Interrupt(CommandCall& call) {
  const int32_t which = ValueToLong(*ParamValue(call, 0));
  const InterruptFlag flag = which == 1 ? InterruptFlag::kAbortAsked
                             : which == 2 ? InterruptFlag::kTraceMode
                                          : InterruptFlag::kTraceRequest;
  SetInterruptFlag(CurrentLanguageTask(), flag, 1);
}

void Forget(CommandCall& call) {
  unsigned char name[256];
  GetValueText255(*ParamValue(call, 0), name);
  CurrentLanguageTask()->processVariables->RemoveVariable(name);
}

void Star(CommandCall& call) {
  int32_t result = 0;
  // Sign blocks must be recognised before ParamValue is asked for a value. A sign other than the
  // star adds nothing. The number 4 followed by the star gives 10 x 4 + 1 = 41.
  for (int16_t i = 0; i < call.paramCount; ++i) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(call.params[i]);
    if (b[0] == 0 && b[1] != 0) result += b[2] == 3 ? 1 : 0;  // a sign block: the star's operator code
    else if (IsNumberKind(ParamValue(call, i)->tag)) result += 10 * ValueToLong(*ParamValue(call, i));
  }
  SetLongResult(result, *call.result);
}

void ErrorMethod(CommandCall& call) {
  unsigned char name[256];
  GetValueText255(*ParamValue(call, 0), name);
  InstallErrorMethod(name);
}

}  // namespace

// The list is created on the first call and lives until the program ends, so texts of an earlier
// test stay in it until a caller clears them.
std::vector<std::string>& TestLog() {
  static std::vector<std::string> log;
  return log;
}

void RegisterTestCommands() {
  RegisterCommandRoutine(kTestSum, Sum);
  RegisterCommandRoutine(kTestSet, Set);
  RegisterCommandRoutine(kTestRaise, Raise);
  RegisterCommandRoutine(kTestCount, Count);
  RegisterCommandRoutine(kTestOptional, Optional);
  RegisterCommandRoutine(kTestEvaluate, Evaluate);
  RegisterCommandRoutine(kTestYield, Yield);
  RegisterCommandRoutine(kTestAlternative, Alternative);
  RegisterCommandRoutine(kTestField, Field);
  // Log has two overloads; the routine type that registration expects selects the one taking a
  // CommandCall.
  RegisterCommandRoutine(kTestLog, Log);
  RegisterCommandRoutine(kTestStop, Stop);
  RegisterCommandRoutine(kTestParameter, Parameter);
  RegisterCommandRoutine(kTestStar, Star);
  RegisterCommandRoutine(kTestErrorMethod, ErrorMethod);
  RegisterCommandRoutine(kTestInterrupt, Interrupt);
  RegisterCommandRoutine(kTestForget, Forget);
}

std::string TestSyntaxList() {
  // A command's number is its line's position, so the gaps up to 155 are filled with "UNUSED:"
  // lines. Without them ON ERR CALL would move up to a lower number.
  std::vector<std::string> lines(kTestErrorMethod, "UNUSED:");
  lines[kTestSum - 1] = "TEST SUM: L;L";
  lines[kTestSet - 1] = "TEST SET: V;e";
  lines[kTestRaise - 1] = "TEST RAISE: L";
  lines[kTestCount - 1] = "TEST COUNT: {e}";
  lines[kTestOptional - 1] = "TEST OPTIONAL: L;A'  // the text may be left out";
  lines[kTestEvaluate - 1] = "TEST EVALUATE: Z";
  lines[kTestYield - 1] = "TEST YIELD:";
  lines[kTestAlternative - 1] = "TEST ALTERNATIVE: L|A";
  lines[kTestField - 1] = "TEST FIELD: F";
  lines[kTestLog - 1] = "TEST LOG: e";
  lines[kTestStop - 1] = "TEST STOP:";
  lines[kTestParameter - 1] = "TEST PARAMETER: y";
  lines[kTestNoCommand - 1] = "TEST NO COMMAND: L";
  lines[kTestInterrupt - 1] = "TEST INTERRUPT: L";
  lines[kTestForget - 1] = "TEST FORGET: A";
  lines[kTestStar - 1] = "TEST STAR: X|(L';B';*')";
  lines[kTestErrorMethod - 1] = "ON ERR CALL: A";
  std::string text;
  // The last line needs its carriage return too, as the list analyser drops a line without an end.
  for (const std::string& l : lines) text += l + "\r";
  return text;
}
