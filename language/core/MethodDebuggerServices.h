// MethodDebuggerServices: what the method runner and the runtime errors need of the debugger, which sits
// above the language core (the breakpoints, the debugger window, its trace list and call-chain
// views), and of the structure editor's interrupt window. The debugger installs them; without it
// a one-time stop turns trace mode on and is consumed, no window opens, and nothing may trace.
#pragma once

#include <cstdint>

#include "language/core/LanguageCoreState.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

class VQ9Variables;
struct MethodCall;

// A call's entry in the debugger's chain that the runner holds in the call's frame instead of
// pushing it, while the debugger had nothing to do for the call: the debugger makes the entries
// its chain lacks from the task's held ones (outermost first) when it next reads the chain (a stop,
// a line check, an error's trace, other code's push, the explorer). The runner takes a made entry
// away at the call's end (leaveLateMethod with id).
struct HeldChainEntry {
  HeldChainEntry* outer;
  MethodCall* frame;
  TbHandle code;                // the call's line handles
  VQ9Variables* callerLocals;   // the caller's locals when it called
  int16_t methodNumber;
  int16_t lineCountPlusOne;
  int32_t id;                   // the made entry's
  bool made;
};

struct MethodDebuggerServices {
  // False when the line stops: marker -3 (a one-time stop) turns trace mode on; 0 never stops.
  bool (*checkLineBreakpoint)(MethodCall* call, int16_t marker);
  // code: the call's line handles, whose heads hold the marks; answers the end-of-method mark.
  int32_t (*enterMethod)(MethodCall* call, TbHandle code, int16_t lineCountPlusOne);
  void (*leaveMethod)(int32_t id);
  // Shows the debugger at the line (the end of the method with atEnd) and runs it until the user
  // steps or continues; nothing with skip.
  void (*showAtLine)(int16_t line, bool skip, bool atEnd, MethodCall* call);
  void (*closePendingWindow)();
  void (*pushCallContext)(MethodCall* call);
  void (*popCallContext)();
  void (*pushTraceList)(int16_t methodNumber, const unsigned char* name);
  void (*popTraceList)();
  void (*forgetBreakpoints)(TbHandle code);
  bool (*mayTrace)();  // the process's debugger context lets it trace
  void (*requestTrace)(int16_t mode, int16_t processNumber);
  void (*openForInterrupt)();
  // A method's code unpacked: the debugger writes its breakpoints' marks into the line heads.
  void (*registerMethodCode)(int16_t methodNumber, TbHandle code);
  // A form loaded, and released: the debugger learns the form's number from the loaded form's
  // address, as the descriptors of a form's and an object's method ask for it.
  void (*registerForm)(int16_t formNumber, const void* form);
  void (*unregisterForm)(const void* form);
  // True while nothing in the process could stop or look at a call's frame (no breakpoint or catch
  // armed, no step pending, no debugger window): a call may leave its entry out, held by the runner
  // once its frame is made whole (HeldChainEntry).
  bool (*nothingToDo)();
  // leaveMethod and popTraceList in one, for a call that left its entry in the chain out: takes away
  // the entry the debugger made of a held one.
  void (*leaveLateMethod)(int32_t id);
  // The code about to run described in the call chain: what a form context runs by its method number
  // (the form's method or an object's), a table's trigger, a database method by its kind (1 to 10).
  // Each answers whether it made an entry, which popTraceList takes away once the code has run.
  bool (*pushFormCode)(void* formContext, int16_t methodNumber);
  bool (*pushTrigger)(int16_t table);
  bool (*pushDatabaseMethod)(int16_t kind);
  // A project method run by its name, a formula applied to a table's records, an expression run as
  // text, a plug-in's call-back (its routine): each answers whether it made an entry, which
  // popTraceList takes away once the code has run.
  bool (*pushProjectMethodByName)(const unsigned char* name);
  bool (*pushTableFormula)(int16_t table);
  bool (*pushExpression)(TbHandle tokens);
  bool (*pushPluginCallback)(void* routine);
};
template <>
const MethodDebuggerServices ServiceHook<MethodDebuggerServices>::kStandard;

constexpr int16_t kOneTimeStopMarker = -3;

// The steps every method call takes, left out while the standard's, which do nothing (enterMethod
// answers 0), are in force: a call costs a few of them, each an indirect call. With no table
// installed at all, each is one test of the same flag.
inline bool DebuggerAbsent() {
  return &Installed<MethodDebuggerServices>() == &ServiceHook<MethodDebuggerServices>::kStandard;
}
inline int32_t DebuggerEnterMethod(MethodCall* call, TbHandle code, int16_t lineCountPlusOne) {
  if (DebuggerAbsent()) return 0;
  const MethodDebuggerServices& d = Installed<MethodDebuggerServices>();
  if (d.enterMethod == ServiceHook<MethodDebuggerServices>::kStandard.enterMethod) return 0;
  return d.enterMethod(call, code, lineCountPlusOne);
}
inline void DebuggerLeaveLateMethod(int32_t id) {
  if (!DebuggerAbsent()) Installed<MethodDebuggerServices>().leaveLateMethod(id);
}
inline void DebuggerRegisterMethodCode(int16_t methodNumber, TbHandle code) {
  if (DebuggerAbsent() || !code) return;
  Installed<MethodDebuggerServices>().registerMethodCode(methodNumber, code);
}
inline void DebuggerRegisterForm(int16_t formNumber, const void* form) {
  if (!DebuggerAbsent() && form) Installed<MethodDebuggerServices>().registerForm(formNumber, form);
}
inline void DebuggerUnregisterForm(const void* form) {
  if (!DebuggerAbsent() && form) Installed<MethodDebuggerServices>().unregisterForm(form);
}
// Whether a call may run light: no debugger, or one with nothing to do for it. The flag spares the
// question while the debugger has no work anywhere.
inline bool DebuggerIdle() {
  if (DebuggerAbsent() || !CurrentLanguageCoreState().debuggerMayHaveWork) return true;
  return Installed<MethodDebuggerServices>().nothingToDo();
}
// Set by the debugger whenever it may have work for a call (a breakpoint or catch made, a window
// shown, a step asked); cleared by its nothingToDo once no process has any.
bool& DebuggerMayHaveWork();
// Set by the debugger while a catch command is armed: every line of a method is checked, not only
// the lines that hold a mark.
bool& DebuggerChecksEveryLine();
inline void DebuggerLeaveMethod(int32_t id) {
  if (DebuggerAbsent()) return;
  const MethodDebuggerServices& d = Installed<MethodDebuggerServices>();
  if (d.leaveMethod != ServiceHook<MethodDebuggerServices>::kStandard.leaveMethod) d.leaveMethod(id);
}
inline void DebuggerPushCallContext(MethodCall* call) {
  if (DebuggerAbsent()) return;
  const MethodDebuggerServices& d = Installed<MethodDebuggerServices>();
  if (d.pushCallContext != ServiceHook<MethodDebuggerServices>::kStandard.pushCallContext) d.pushCallContext(call);
}
inline void DebuggerPopCallContext() {
  if (DebuggerAbsent()) return;
  const MethodDebuggerServices& d = Installed<MethodDebuggerServices>();
  if (d.popCallContext != ServiceHook<MethodDebuggerServices>::kStandard.popCallContext) d.popCallContext();
}
inline void DebuggerPushTraceList(int16_t methodNumber, const unsigned char* name) {
  if (DebuggerAbsent()) return;
  const MethodDebuggerServices& d = Installed<MethodDebuggerServices>();
  if (d.pushTraceList != ServiceHook<MethodDebuggerServices>::kStandard.pushTraceList) d.pushTraceList(methodNumber, name);
}
inline void DebuggerPopTraceList() {
  if (DebuggerAbsent()) return;
  const MethodDebuggerServices& d = Installed<MethodDebuggerServices>();
  if (d.popTraceList != ServiceHook<MethodDebuggerServices>::kStandard.popTraceList) d.popTraceList();
}

inline bool DebuggerPushFormCode(void* formContext, int16_t methodNumber) {
  return !DebuggerAbsent() && formContext && Installed<MethodDebuggerServices>().pushFormCode(formContext, methodNumber);
}
inline bool DebuggerPushTrigger(int16_t table) {
  return !DebuggerAbsent() && Installed<MethodDebuggerServices>().pushTrigger(table);
}
inline bool DebuggerPushDatabaseMethod(int16_t kind) {
  return !DebuggerAbsent() && Installed<MethodDebuggerServices>().pushDatabaseMethod(kind);
}
inline bool DebuggerPushProjectMethodByName(const unsigned char* name) {
  if (DebuggerAbsent() || !name) return false;
  const auto push = Installed<MethodDebuggerServices>().pushProjectMethodByName;
  return push && push(name);
}
inline bool DebuggerPushTableFormula(int16_t table) {
  if (DebuggerAbsent()) return false;
  const auto push = Installed<MethodDebuggerServices>().pushTableFormula;
  return push && push(table);
}
inline bool DebuggerPushExpression(TbHandle tokens) {
  if (DebuggerAbsent()) return false;
  const auto push = Installed<MethodDebuggerServices>().pushExpression;
  return push && push(tokens);
}
inline bool DebuggerPushPluginCallback(void* routine) {
  if (DebuggerAbsent()) return false;
  const auto push = Installed<MethodDebuggerServices>().pushPluginCallback;
  return push && push(routine);
}

// The debugger's view of a call a process makes of a project method by its position in the list:
// described in the process's call chain unless compiled code runs; the last one described removed
// again.
void PushMethodCallDesc(int16_t position);
void PopMethodCallDesc();
// Closes the debugger window left pending for the running process (or hands it back to the
// debugger); nothing when none is pending.
void ClosePendingDebugWindow();
