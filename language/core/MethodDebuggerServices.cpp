/*
 * Supplies the debugger services in force while no debugger is installed, so that the runner can
 * call through the table without testing for one. Most entries do nothing or answer that nothing
 * was done; the line check alone acts, by turning trace mode on. The rest gives access to the
 * debugger flags of the current core state and describes project method calls in the trace list.
 */
#include "language/core/MethodDebuggerServices.h"

#include "language/core/LanguageCoreState.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodLookup.h"
#include "toolbox/values/LangValue.h"

namespace {
// True lets the line run. A marker of -3 answers false; others, 0 included, answer true.
bool CheckLine(MethodCall*, int16_t marker) {
  if (marker == kOneTimeStopMarker) {
    SetInterruptFlag(CurrentLanguageTask(), InterruptFlag::kTraceMode, 1);
    return false;
  }
  return true;
}
int32_t Enter(MethodCall*, TbHandle, int16_t) { return 0; }
void Register(int16_t, TbHandle) {}
void NoFormRegistry(int16_t, const void*) {}
void NoFormRelease(const void*) {}
void Leave(int32_t) {}
void Show(int16_t, bool, bool, MethodCall*) {}
void Nothing() {}
void Push(MethodCall*) {}
void PushTrace(int16_t, const unsigned char*) {}
void Forget(TbHandle) {}
bool No() { return false; }
bool Yes() { return true; }
void Request(int16_t, int16_t) {}
// False from the push entries means no entry was made, so the caller has none to pop.
bool NoFormCode(void*, int16_t) { return false; }
bool NoCode(int16_t) { return false; }
bool NoNamedCode(const unsigned char*) { return false; }
bool NoExpression(TbHandle) { return false; }
bool NoCallback(void*) { return false; }

}  // namespace

template <>
const MethodDebuggerServices ServiceHook<MethodDebuggerServices>::kStandard = {
    .checkLineBreakpoint = CheckLine,
    .enterMethod = Enter,
    .leaveMethod = Leave,
    .showAtLine = Show,
    .closePendingWindow = Nothing,
    .pushCallContext = Push,
    .popCallContext = Nothing,
    .pushTraceList = PushTrace,
    .popTraceList = Nothing,
    .forgetBreakpoints = Forget,
    .mayTrace = No,
    .requestTrace = Request,
    .openForInterrupt = Nothing,
    .registerMethodCode = Register,
    .registerForm = NoFormRegistry,
    .unregisterForm = NoFormRelease,
    .nothingToDo = Yes,
    .leaveLateMethod = Leave,
    .pushFormCode = NoFormCode,
    .pushTrigger = NoCode,
    .pushDatabaseMethod = NoCode,
    .pushProjectMethodByName = NoNamedCode,
    .pushTableFormula = NoCode,
    .pushExpression = NoExpression,
    .pushPluginCallback = NoCallback,
};

// A reference into the current state, so callers set the flag through it too.
bool& DebuggerChecksEveryLine() { return CurrentLanguageCoreState().debuggerChecksEveryLine; }
bool& DebuggerMayHaveWork() { return CurrentLanguageCoreState().debuggerMayHaveWork; }

void PushMethodCallDesc(int16_t position) {
  if (!CompiledCodeHook) DebuggerPushTraceList(ProjectMethodAt(position).number, nullptr);
}

// Tests the same hook as the push, which must not change between the two, or the trace list loses
// its balance.
void PopMethodCallDesc() {
  if (!CompiledCodeHook) DebuggerPopTraceList();
}

void ClosePendingDebugWindow() { Installed<MethodDebuggerServices>().closePendingWindow(); }
