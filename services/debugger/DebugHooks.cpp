/*
 * Keeps the debugger's chain of calls in step with the methods the language runs, and decides at
 * marked lines whether to ask for a stop. A call is first described by one of the push functions,
 * then EnterMethod gives the waiting entry its frame; LeaveMethod ends the call and PopTraceList
 * removes the entry. The push functions do nothing while compiled code is in use.
 * DebuggerMethodServices hands these functions to the language as one table.
 */
#include "services/debugger/DebugHooks.h"

#include <cstring>

#include "language/core/ApplicationServices.h"
#include "language/core/CodeDescriptors.h"
#include "language/core/CompiledCodeServices.h"
#include "language/core/FormServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/TableDescriptors.h"
#include "services/debugger/ABreakManager.h"
#include "services/debugger/ADebugWindow.h"
#include "services/debugger/AStack.h"
#include "services/debugger/DebuggerState.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/LangValue.h"

bool CompiledCodeRuns() { return Installed<CompiledCodeServices>().compiledCodeInUse(); }

namespace {

bool Compiled() { return CompiledCodeRuns(); }

// CurrentStack, its answer taken without its calls when it is the last one's.
inline AStack* Chain(const DebuggerState& state = CurrentDebuggerState()) {
  const int16_t n = CurrentProcessNumber();
  LanguageTask* task = CurrentLanguageTask();
  // Even on this short way the remembered stack goes through WithHeldEntries, so entries held for
  // the task are not passed over.
  if (LastStackIsCurrent(state, n, task)) return WithHeldEntries(state.lastStack, task);
  return CurrentStack();
}

// Whether any process's debugger has work: a window shown or a step asked.
bool AnyProcessWatched(const DebuggerState& state) {
  // A process may have no stack yet, hence the pointer test before its stop depth is read.
  for (const auto& [number, process] : state.processes)
    if (process.shown || (process.stack && process.stack->StopDepth() != 0)) return true;
  return false;
}

// PushProjectMethod once compiled code is known not to run.
int32_t PushInterpretedMethod(int16_t methodNumber) {
  AStack* stack = Chain();
  if (!stack) return 0;
  // The flag is cleared only by a call that starts an empty chain; nested calls leave it as it is.
  if (stack->Count() == 0) stack->IgnoreTrace() = false;
  return stack->PushMethod(methodNumber);
}

// Takes over the descriptor: it goes to the stack, or is deleted here when there is none, so
// callers must not use it afterwards.
int32_t PushDesc(ACodeDesc* code) {
  AStack* stack = Chain();
  if (!stack || !code) {
    delete code;
    return 0;
  }
  return stack->PushCall(code);
}

// A call that no caller described (a method run by its number from outside the language) is
// described at its entry: a database method's code as that database method, else as a project method.
ACodeDesc* DescriptorAtEntry(int16_t methodNumber) {
  if (const int16_t kind = DatabaseMethodKindOf(methodNumber); kind > 0) return new ADBProcDesc(kind);
  return new AProcDesc(methodNumber, true);
}

int32_t EnterMethod(MethodCall* frame, TbHandle code, int16_t lineCountPlusOne) {
  if (Compiled()) return 0;
  AStack* stack = Chain();
  if (!stack) return 0;
  AStackDesc* top = stack->Top();
  // An entry without a frame was pushed by the caller for this very call. If the top already has a
  // frame, it belongs to a method that is running, and this call still needs an entry of its own.
  if (!top || top->frame) {
    stack->PushCall(DescriptorAtEntry(frame->methodNumber));
    top = stack->Top();
    // Tells LeaveMethod to pop the entry itself, because no caller pushed it and none will pop it.
    top->pushedAtEntry = true;
  }
  stack->EnterCall(frame, code, int16_t(lineCountPlusOne - 1));
  top = stack->Top();
  top->endMark = GetEndMark(frame, lineCountPlusOne);
  return top->endMark;
}

void LeaveMethod(int32_t endMark) {
  if (Compiled()) return;
  AStack* stack = Chain();
  if (!stack || !stack->Top()) return;
  // Read before LeaveCall, so that nothing it does to the chain can change the answer.
  const bool pushedAtEntry = stack->Top()->pushedAtEntry;
  stack->LeaveCall();
  if (endMark > 0) DebugMethodEnd(int16_t(endMark));
  if (pushedAtEntry) stack->PopCall();
}

// LeaveMethod and PopTraceList for an entry made of a held one.
void LeaveLateMethod(int32_t endMark) {
  if (Compiled()) return;
  AStack* stack = Chain();
  if (!stack || !stack->Top()) return;
  stack->LeaveCall();
  if (endMark > 0) DebugMethodEnd(int16_t(endMark));
  stack->PopCall();
}

bool PushFormCode(void* formContext, int16_t methodNumber) {
  if (Compiled()) return false;
  // Filled in by the form services, and used only when they report that they could describe the
  // code.
  FormCodeIdentity identity;
  if (!Installed<FormServices>().describeFormCode(formContext, methodNumber, &identity)) return false;
  TbHandle table = identity.table > 0 ? TableDescriptor(identity.table) : nullptr;
  const int32_t pushed = identity.object
                             ? PushObjectMethod(table, identity.form, methodNumber, identity.objectName)
                             : PushFormMethod(table, identity.form);
  return pushed != 0;
}

bool PushTriggerOf(int16_t table) { return PushTrigger(table > 0 ? TableDescriptor(table) : nullptr) != 0; }

bool PushDatabaseMethodOfKind(int16_t kind) { return PushDatabaseMethod(kind) != 0; }

void PushTraceList(int16_t methodNumber, const unsigned char* name) {
  if (Compiled()) return;
  // A positive number wins over the name: 12 with a name pushes method 12, while 0 with a name
  // pushes by name. Without a name the number is passed on even when it is 0.
  if (methodNumber > 0 || !name) PushInterpretedMethod(methodNumber);
  else PushProjectMethodByName(name);
}

bool PushNamedMethod(const unsigned char* name) { return PushProjectMethodByName(name) != 0; }
bool PushFormulaOf(int16_t table) { return PushTableFormula(table > 0 ? TableDescriptor(table) : nullptr) != 0; }
bool PushExpressionTokens(TbHandle tokens) { return PushExpression(tokens) != 0; }
bool PushCallback(void* routine) { return PushPluginCallback(routine) != 0; }

void PopTraceList() {
  // Mirrors the push functions, which added no entry while compiled code was in use; popping then
  // would take away one that belongs to another call.
  if (!Compiled()) PopCall();
}

void ShowAtLine(int16_t line, bool withoutMarks, bool atEnd, MethodCall* frame) {
  ShowDebugger(line, withoutMarks, atEnd, frame);
}

void ForgetBreakpoints(TbHandle code) { TheBreakManager().UnregisterMethodCode(code); }

void RegisterCode(int16_t methodNumber, TbHandle code) { TheBreakManager().RegisterMethodCode(methodNumber, code); }

bool MayTrace() { return Installed<ApplicationServices>().mayUseDebugger(); }

// Asked at a call while the debugger may have work: the chain's entry that CurrentStack found tells
// whether a window is shown. Once no process has any, the calls stop asking until some is made.
bool NothingToDo() {
  DebuggerState& state = CurrentDebuggerState();
  // Read through the pointer, so a manager not made yet simply counts as having no breakpoints or
  // catches. One breakpoint or catch is enough to keep the calls asking.
  if (ABreakManager* manager = state.breakManager.get();
      manager && (manager->Breakpoints().GetCount() > 0 || manager->Catches().GetCount() > 0)) {
    return false;
  }
  if (DebuggerChecksEveryLine()) return false;
  AStack* stack = Chain(state);
  // Chain has to run first, as lastEntry is the entry found by that lookup. With no stack the
  // first test settles it and lastEntry is not touched.
  const bool idle = !stack || (stack->StopDepth() == 0 && !state.lastEntry->shown);
  // An idle process is not enough to clear the flag: if another one has its window shown, this
  // call answers true but later calls keep asking.
  if (idle && !AnyProcessWatched(state)) DebuggerMayHaveWork() = false;
  return idle;
}

// The mode is the stop kind: 1 the trace command, 2 the trace button of an error.
void RequestTrace(int16_t mode, int16_t processNumber) { RequestStop(mode, processNumber); }

}  // namespace

int32_t PushProjectMethod(int16_t methodNumber) {
  if (Compiled()) return 0;
  return PushInterpretedMethod(methodNumber);
}

int32_t PushFormMethod(TbHandle table, const void* form) {
  if (Compiled()) return 0;
  int16_t formNumber = 0;
  // Without a table and a registered form number the form cannot be named, and the entry is pushed
  // without them, so that the later pop still has its match.
  if (InDialogVariableScope() || !table || !TheBreakManager().FindFormNumber(form, &formNumber))
    return PushDesc(new ALayoutDesc(nullptr, 0));
  return PushDesc(new ALayoutDesc(table, FindTableForm(TableFormList(table), formNumber)));
}

int32_t PushObjectMethod(TbHandle table, const void* form, int16_t methodNumber, const unsigned char* objectName) {
  if (Compiled()) return 0;
  const unsigned char none[1] = {0}, unknownForm[3] = {2, '?', '?'};
  if (!objectName) objectName = none;
  int16_t formNumber = 0;
  if (InDialogVariableScope() || !table || !TheBreakManager().FindFormNumber(form, &formNumber))
    return PushDesc(new AScriptDynaDesc(nullptr, 0, methodNumber, unknownForm, objectName));
  // The form number is not a position: FindTableForm first looks it up in the table's list, and
  // TableFormAt reads the entry there for its name.
  const TableFormListEntry entry = TableFormAt(TableFormList(table), FindTableForm(TableFormList(table), formNumber));
  return PushDesc(new AScriptDynaDesc(table, formNumber, methodNumber, entry.name, objectName));
}

int32_t PushDatabaseMethod(int16_t kind) { return Compiled() ? 0 : PushDesc(new ADBProcDesc(kind)); }

int32_t PushTrigger(TbHandle table) { return Compiled() ? 0 : PushDesc(new ATriggerDesc(table)); }

int32_t PushProjectMethodByName(const unsigned char* name) {
  if (Compiled() || !name) return 0;
  AStack* stack = Chain();
  // Repeats what PushInterpretedMethod does for a number, since this way does not pass through it.
  if (stack && stack->Count() == 0) stack->IgnoreTrace() = false;
  unsigned char shortName[32] = {0};
  // The buffer holds the length byte and 31 characters, so a name of 40 is cut to its first 31.
  shortName[0] = uint8_t(name[0] > 31 ? 31 : name[0]);
  std::memcpy(shortName + 1, name + 1, shortName[0]);
  return PushDesc(new AProcDesc(shortName));
}

int32_t PushTableFormula(TbHandle table) { return Compiled() ? 0 : PushDesc(new AFileFormulaDesc(table)); }

// Neither descriptor keeps what it was given (the tokens, the routine): the row names the code's
// kind, and their descriptors' context is a subtable's, which these run in none of.
int32_t PushExpression(TbHandle) { return Compiled() ? 0 : PushDesc(new AExpressionDesc()); }

int32_t PushPluginCallback(void*) { return Compiled() ? 0 : PushDesc(new AExternalCallBackDesc()); }

// Does not ask about compiled code; PopTraceList does that before it calls. A process without a
// chain has nothing to pop.
void PopCall() {
  if (AStack* stack = Chain()) stack->PopCall();
}

// The stop is not told by the result: it is left on the stack as a reason, or on the task as the
// trace flag. The result is false for the one-time mark and for a mark whose breakpoint no longer
// exists, and true otherwise, even when a stop was asked.
bool DebugCheckLine(MethodCall* frame, int16_t mark) {
  ABreakManager& manager = TheBreakManager();
  AStack* stack = CurrentStack();
  if (!stack) return true;
  if (manager.Catches().GetCount() > 0) {
    const AStackDesc* top = stack->Top();
    if (top && frame->lineNumber >= 1 && frame->lineNumber <= top->lineCount) {
      if (ACatchDesc* c = manager.CheckCatches(frame)) {
        const std::string reason = c->GetKindName();
        stack->SetStopReason(kStopCatch, &reason);
      }
    }
  }
  // The one-time mark has no breakpoint behind it, so it is handled before the lookup by serial.
  if (mark == kMarkStopOnce) {
    SetInterruptFlag(CurrentLanguageTask(), InterruptFlag::kTraceMode, 1);
    return false;
  }
  if (mark > 0) {
    ABreakDesc* b = manager.FindBreakpoint(mark);
    if (!b) return false;
    if (b->IsDisabled()) return true;
    // Comes after the catches, so when both apply to a line the breakpoint's reason is the last
    // one set.
    if (b->ShouldStop(frame)) {
      const std::string reason = b->GetKindName();
      stack->SetStopReason(kStopBreakpoint, &reason);
    }
  }
  return true;
}

int16_t GetEndMark(MethodCall* frame, int16_t lineCountPlusOne) {
  // Serials are passed on as 16-bit marks, with 0 meaning that no breakpoint sits at the method's
  // end.
  ABreakDesc* b = TheBreakManager().FindBreakpointAt(frame->methodNumber, lineCountPlusOne);
  return b ? int16_t(b->GetSerial()) : 0;
}

void DebugMethodEnd(int16_t endMark) {
  ABreakManager& manager = TheBreakManager();
  // A temporary breakpoint at the end of the method has served once the method is left; one that
  // is kept stays.
  if (ABreakDesc* b = endMark > 0 ? manager.FindBreakpoint(endMark) : nullptr; b && !b->IsPersistent())
    manager.RemoveBreakpoint(endMark);
}

void RequestStop(int16_t kind, int16_t processNumber) {
  if (Compiled() || !Installed<ApplicationServices>().mayUseDebugger()) return;
  // Number 0 means the current process and needs no check; another process must still be alive
  // before its stack is asked for.
  if (processNumber != 0 && !ProcessIsAlive(processNumber)) return;
  AStack* stack = processNumber == 0 ? CurrentStack() : StackOfProcess(processNumber);
  if (stack) stack->SetStopReason(kind, nullptr);
}

// Answers and clears the request in one go: after one request the first call gives true and the
// next gives false.
bool TakeTraceNextMethod() {
  bool& asked = CurrentDebuggerState().traceNextMethod;
  const bool was = asked;
  asked = false;
  return was;
}

const MethodDebuggerServices& DebuggerMethodServices() {
  // Built at the first call and shared from then on. The named fields must stay in the order in
  // which the structure declares them, or the initialiser does not compile.
  static const MethodDebuggerServices services{
      .checkLineBreakpoint = DebugCheckLine,
      .enterMethod = EnterMethod,
      .leaveMethod = LeaveMethod,
      .showAtLine = ShowAtLine,
      .closePendingWindow = HideDebugWindow,
      .pushCallContext = nullptr,
      .popCallContext = nullptr,
      .pushTraceList = PushTraceList,
      .popTraceList = PopTraceList,
      .forgetBreakpoints = ForgetBreakpoints,
      .mayTrace = MayTrace,
      .requestTrace = RequestTrace,
      .openForInterrupt = nullptr,
      .registerMethodCode = RegisterCode,
      .registerForm = [](int16_t formNumber, const void* form) { TheBreakManager().RegisterForm(formNumber, form); },
      .unregisterForm =
          [](const void* form) {
            // Goes through the pointer instead of TheBreakManager: with no manager there is no
            // registered form to forget.
            if (ABreakManager* manager = CurrentDebuggerState().breakManager.get()) manager->UnregisterForm(form);
          },
      .nothingToDo = NothingToDo,
      .leaveLateMethod = LeaveLateMethod,
      .pushFormCode = PushFormCode,
      .pushTrigger = PushTriggerOf,
      .pushDatabaseMethod = PushDatabaseMethodOfKind,
      .pushProjectMethodByName = PushNamedMethod,
      .pushTableFormula = PushFormulaOf,
      .pushExpression = PushExpressionTokens,
      .pushPluginCallback = PushCallback,
  };
  return services;
}
