// LanguageTask: the language state of one process beyond the toolbox's taskuser record: its
// variable tables, its current method call and call chain, the error method, the debugger's flags,
// the element context and reference registers that references and commands share, the dialog and
// web flags that decide whether a runtime error is shown, and its window stack. The running
// process's record is the language's companion word of the process context, which the scheduler
// switches with the process; the scheduler's own fiber has one record of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolbox/values/LangValue.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "platform/porting/TbWindows.h"

class VQ9Variables;
struct MethodCall;
struct HeldChainEntry;

constexpr uint8_t kScopeLocal = 0;
constexpr uint8_t kScopeProcess = 1;
constexpr uint8_t kScopeInterprocess = 2;

// The field a reference reached through a pointer: table -1 when none.
struct FieldRegister {
  int16_t field = 0;
  int16_t table = -1;
  int16_t pathLength = 0;
  int16_t path[13] = {0};
};

// What a subsystem above the language core keeps for each process (the command library's scratch
// values and settings); the record deletes it with itself.
struct LanguageTaskExtension {
  virtual ~LanguageTaskExtension() = default;
};

struct LanguageTask {
  LanguageTask();
  ~LanguageTask();
  LanguageTask(const LanguageTask&) = delete;
  LanguageTask& operator=(const LanguageTask&) = delete;

  VQ9Variables* localVariables = nullptr;    // the running call's, replaced by each call
  VQ9Variables* processVariables = nullptr;  // made with the record
  MethodCall* currentCall = nullptr;
  // The local tables of the running calls, outermost first: call level L is entry L - 1.
  std::vector<VQ9Variables*> callChain;
  // The innermost of the calls' entries the runner holds for the debugger's chain (HeldChainEntry).
  HeldChainEntry* heldChain = nullptr;
  int32_t stackReserve = 0;
  char* stackLimit = nullptr;  // the fiber's, null on the scheduler's own stack
  // Lines the runner may run before it looks at the clock and the flags below again; zero or less
  // when they are due at the next line (SetInterruptFlag makes it so).
  int32_t linesUntilChecks = 0;

  // The innermost compiled call running on the process (its stop flag and abort request).
  struct CompiledContext* compiledContext = nullptr;
  uint8_t abortAsked = 0;  // another process asked this one to abort (written by SetInterruptFlag)
  void* selfObject = nullptr;
  uint8_t errorMethodArmed = 0;
  uint8_t errorMethodStarting = 0;
  unsigned char errorMethodName[32] = {0};
  int16_t deferredError = 0;

  // Set by the Trace button and the trace command, cleared at each line; both written by SetInterruptFlag.
  uint8_t traceRequest = 0;
  uint8_t traceMode = 0;
  uint8_t debuggerRunning = 0;
  uint8_t debuggable = 1;
  uint8_t debuggerPending = 0;
  uint32_t lastDebuggerTick = 0;
  uint8_t breakRequested = 0;      // the runtime-error dialog's Edit button
  uint8_t ownDebuggerContext = 1;  // 0: the Edit button is refused to the process
  int16_t interruptedMethod = 0;
  int16_t interruptedLine = 0;

  int16_t okFlag = 0;
  // Set when the order-by editor a sort opened was cancelled; the sort reads it (OK becomes 0) and clears it.
  uint8_t sortCancelled = 0;
  uint8_t fixedTypeFlag = 0;  // the fixed-type bit of the variable read last

  // The element context of reads and writes through references.
  uint8_t elementScope = kScopeProcess;
  int32_t element = -1;
  int32_t secondElement = -1;
  // The registers of the last reference parsed.
  uint8_t refScope = kScopeProcess;
  int32_t refElement = -1;
  int32_t refSecondElement = -1;
  int32_t refLevel = 0;
  FieldRegister fieldRegister;
  uint8_t referenceModeRequest = 0;   // consumed by the next evaluation
  uint8_t suppressNonArrayError = 0;  // error 52 is not raised while set
  uint8_t reachedThroughMethod = 0;   // the last reference parsed came through a method's result

  // Plain switches of the process that built-in commands set and read: the command switch (set
  // by 175, cleared by 181), the one form printing reads (copied by 364) and the one 397 answers.
  uint8_t commandSwitch = 0;
  uint8_t printingSwitch = 0;
  uint8_t queriedSwitch = 0;
  uint8_t errorMethodFound = 0;   // whether the dispatcher found the error method it ran
  uint8_t refusesEngineCalls = 0;  // the environment process, once connected: the call-back refuses it
  // Two areas of the process record whose addresses plug-ins take (selectors 24 and 25).
  uint8_t pluginAreaA[256] = {0};
  uint8_t pluginAreaB[256] = {0};

  uint8_t interfaceFlag = 0;  // the process may show dialogs
  // Form loading: the form read last (the forms runtime's record; a hand-over slot that owns nothing),
  // the switch that reads forms and their code from the current resource file of the porting layer
  // instead of the structure (set while a form of the program's own resources is read), the flag that
  // keeps texts naming a string list as they are, and a one-shot ask for a fresh copy from the server.
  const void* lastLoadedForm = nullptr;
  uint8_t localResources = 0;
  uint8_t keepReferences = 0;
  uint8_t freshResourceCopy = 0;
  uint8_t drawingPhase = 0;   // set by the forms runtime while it runs a list or print phase
  int16_t webNesting = 0;     // above 0 while the web server runs a method for a request
  uint8_t modalDialogMark = 0;
  // A method asked for objects to be redrawn: the process's top entry redraws its form at its next
  // idle step and clears the modified marks then.
  uint8_t redrawRequested = 0;
  int16_t defaultTable = 0;

  // The window stack: 46-byte entries, the top one current.
  int16_t windowCount = 0;
  TbHandle windowEntries = nullptr;
  TbWindowPtr currentWindow = nullptr;
  int16_t currentWindowState = 0;
  TbWindowPtr baseWindow = nullptr;

  int16_t triggerEvent = 0;  // the database event whose trigger runs, 0 outside triggers
  // The process's channel: its serial ports when it is a serial channel (0 none).
  int16_t serialInputPort = 0;
  int16_t serialOutputPort = 0;
  std::unique_ptr<LanguageTaskExtension> commandState;
};

// The flags the runner reads between lines. Every write goes through SetInterruptFlag, which also
// makes the runner look at them before its next line: in between it tests one counter only.
enum class InterruptFlag : uint8_t { kAbortAsked, kTraceRequest, kTraceMode };
void SetInterruptFlag(LanguageTask* task, InterruptFlag flag, uint8_t on);

// The running process's record (the scheduler fiber's own when no process runs).
LanguageTask* SchedulerLanguageTask();
inline LanguageTask* CurrentLanguageTask() {
  return gCurrentTaskCompanion ? static_cast<LanguageTask*>(gCurrentTaskCompanion) : SchedulerLanguageTask();
}
// The bytes left on the running process's stack, measured from the limit its record keeps.
inline int32_t LanguageStackLeft(const LanguageTask* task) {
  char here = 0;
  return task->stackLimit ? int32_t(&here - task->stackLimit) : INT32_MAX;
}
// The record of process n: the running one's, or the one saved in its context; null when none.
LanguageTask* LanguageTaskOfProcess(int16_t n);
// Runs body with the process-variable table of the target process in place of the running one's.
template <typename Body>
void WithProcessVariablesOf(LanguageTask* target, Body body) {
  LanguageTask* own = CurrentLanguageTask();
  VQ9Variables* saved = own->processVariables;
  own->processVariables = target->processVariables;
  body();
  own->processVariables = saved;
}

// Gives the running process a language record for the time of its body: made with an empty
// process-variable table, made current, released at the end (also when the fiber is unwound).
class LanguageTaskScope {
 public:
  LanguageTaskScope();
  ~LanguageTaskScope();
  LanguageTaskScope(const LanguageTaskScope&) = delete;
  LanguageTaskScope& operator=(const LanguageTaskScope&) = delete;
  LanguageTask* Task() { return fTask; }

 private:
  LanguageTask* fTask;
  void* fSavedCompanion;
  VQ9Variables* fSavedVariables;
};

// True while the running process is being stopped (its taskuser's abort request).
[[gnu::always_inline]] inline bool ProcessBeingStopped() { return gCurrentTaskUser && gCurrentTaskUser->fAbortRequested; }
