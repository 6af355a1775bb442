/*
 * Makes, finds and releases the language records of processes. A LanguageTaskScope puts its new
 * record and variable table in the shared globals and restores the previous pair at its end. Other
 * code finds a record by process number and sets flags in it, which the runner of that process
 * sees between lines.
 */
#include "language/core/LanguageTask.h"

#include "platform/host/CompilerLibraryInterface.h"

#include "language/core/LanguageCoreState.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "language/core/VQ9Variables.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"


LanguageTask::LanguageTask() : processVariables(new VQ9Variables) {}

// The tables listed in callChain are not released here, only the two the record points at
// directly.
LanguageTask::~LanguageTask() {
  if (localVariables) localVariables->Release();
  if (processVariables) processVariables->Release();
  if (windowEntries) DisposeMemHandle(windowEntries);
}

void SetInterruptFlag(LanguageTask* task, InterruptFlag flag, uint8_t on) {
  switch (flag) {
    case InterruptFlag::kAbortAsked:
      task->abortAsked = on;
      // Compiled code running on the process takes the abort at its next command call or loop check.
      if (on && task->compiledContext) task->compiledContext->abortRequest = 1;
      break;
    case InterruptFlag::kTraceRequest: task->traceRequest = on; break;
    case InterruptFlag::kTraceMode: task->traceMode = on; break;
  }
  // Clearing a flag resets the counter too. Without this, a runner with 500 lines left would run
  // them all before it looked at the flags.
  task->linesUntilChecks = 0;
}

// The record is made on first use and stays owned by the core state, so callers must not delete
// it.
LanguageTask* SchedulerLanguageTask() {
  std::unique_ptr<LanguageTask>& task = CurrentLanguageCoreState().started.schedulerTask;
  if (!task) task = std::make_unique<LanguageTask>();
  return task.get();
}

LanguageTask* LanguageTaskOfProcess(int16_t n) {
  if (n == CurrentProcessNumber()) return CurrentLanguageTask();
  ProcessEntry* e = LiveProcessEntry(n);
  // Null also comes back when a live process has no companion in its context.
  return e ? static_cast<LanguageTask*>(e->context.taskCompanion) : nullptr;
}

LanguageTaskScope::LanguageTaskScope()
    : fTask(new LanguageTask), fSavedCompanion(gCurrentTaskCompanion), fSavedVariables(gCurrentVariables) {
  gCurrentTaskCompanion = fTask;
  gCurrentVariables = fTask->processVariables;
  fTask->stackLimit = GetProcessStackLimit();
  // A new process starts with no pending error, whatever the process that ran before it left.
  for (int16_t& word : gLanguageState.fErrorWords) word = 0;
  for (uint8_t& flag : gLanguageState.fErrorFlags) flag = 0;
}

LanguageTaskScope::~LanguageTaskScope() {
  // If another record has become current, its globals are left as they are.
  if (gCurrentTaskCompanion == fTask) {
    gCurrentTaskCompanion = fSavedCompanion;
    gCurrentVariables = fSavedVariables;
  }
  delete fTask;
}

