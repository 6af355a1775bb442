// ApplicationQuit: the close of the database follows the order a close must keep: the exit method
// runs while every other process still works (it may read what they hold), then the others are
// stopped within fixed limits, and only then does the caller release the database's objects. The
// close waits by yielding in a process and by scheduler passes on the main fiber, so that what it
// waits for keeps running.
#include "app/shell/ApplicationQuit.h"

#include <cstdio>
#include <cstring>

#include "design/structure/HelpMenuRoutines.h"
#include "app/connection/ClientRegistration.h"
#include "app/network/ClientServerProtocol.h"
#include "app/shell/AppShellState.h"
#include "design/methods/MacroFiles.h"
#include "design/methods/TipsManager.h"
#include "language/core/LanguageProcessEnd.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "services/xml/XmlDocuments.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/LanguageProcesses.h"

#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/NetworkServices.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/streams/SecureSocketLibrary.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/WebListenerState.h"

namespace {

ApplicationQuitState& Quit() { return CurrentAppShellState().quit; }

bool OtherProcessAlive() {
  int16_t self = CurrentProcessNumber();
  for (int32_t n = 1; n <= ProcessCount(); ++n)
    if (n != self && ProcessTableEntry(n)->alive) return true;
  return false;
}

constexpr int16_t kExitStackKind = 3;
constexpr int32_t kExitProcessKind = -10;
constexpr int32_t kNoWaitForStart = -1;


// Waits one step for what runs beside: a yield inside a process, a scheduler pass on the main fiber.
void WaitStep() {
  if (InsideProcess()) YieldToScheduler();
  else RunSchedulerPass(true);
}

int16_t ExitMethodNumber() {
  TbHandle methods = GetPseudoResource(kDatabaseMethodType, 0, false);
  constexpr int32_t at = 2 * (kExitMethodKind - 1);
  int16_t method = 0;
  if (methods && *methods && TbGetHandleSize(methods) >= at + 2) std::memcpy(&method, *methods + at, 2);
  return method;
}

void RunExitMethodProcess() {
  LanguageProcessStarted();
  {
    LanguageTaskScope scope;
    RunProjectMethod(Quit().exitMethod, 0, nullptr);
  }
  Quit().databaseClose.exitState = 2;
}

bool ProcessRecordLive(const TaskUserBasic* r) { return r && !r->fInactive && ProcessIsAlive(r->fProcessNumber); }

// Paused first, so that it runs no further; its record ends and its fiber goes.
void StopProcessAtOnce(int16_t slot) {
  TaskUserBasic* r = TaskUserListAt(slot);
  if (!r || r->fInactive) return;
  const int16_t process = r->fProcessNumber;
  if (process > 0) PauseProcess(process);
  EndLanguageProcess(slot);
  if (process > 0) KillProcess(process);
}

// The stop mark, and after kAbortAfterTicks the abort: a method running in it stops at its next line.
void AskToStop(TaskUserBasic* r, uint32_t elapsed) {
  r->fAbortRequested = 1;
  if (elapsed > kAbortAfterTicks) AbortProcess(r->fLanguageNumber);
  ResumeProcess(r->fProcessNumber);
  DelayProcess(r->fProcessNumber, 0);
}

void StopWebListener() {
  while (gWebListener.process != 0 && ProcessIsAlive(gWebListener.process) &&
         gWebListener.process != CurrentProcessNumber()) {
    gWebListener.stopFlag = 1;
    WaitStep();
  }
}

constexpr uint32_t kQuitMessage = TbFourCC("QUIT");

}  // namespace

int16_t PostQuitRequest() {
  if (CurrentProcessNumber() != 0) {
    const int16_t one = 1;
    if (TbHandle reply = SendServerRequest(kRequestPoll, &one, 2, kTemplateWord, 0)) TbDisposeHandle(reply);
  }
  PostProcessMessage(0, kQuitMessage, 0);
  return 0;
}

void PrepareShellQuit() { gShellOptions.quitting = 1; }

void CleanUpShell() {
  if (gShellOptions.quitting) {
    UnloadSecureSocketLibrary();
    ReleaseInterprocessVariables();
  }
  ClearSecureSocketPaths();
  EndHelp();
  DisposeSchedulerTables();
  std::fflush(nullptr);
}

void StopServicesBeforeClose() {
  const int16_t registration = RegisteredClientProcess();
  if (registration == 0) return;
  StopClientRegistration(true);
  // At quit the process is not woken by the request to stop: its poll wait ends now.
  DelayProcess(registration, 0);
  while (RegisteredClientProcess() == registration && ProcessIsAlive(registration)) {
    if (InsideProcess()) YieldToScheduler();
    else RunSchedulerPass(true);
  }
}

DatabaseCloseState& DatabaseClose() { return Quit().databaseClose; }

void RunExitMethod() {
  if (Quit().databaseClose.exitRunning) return;
  Quit().databaseClose.exitRunning = 1;
  const int16_t method = ExitMethodNumber();
  if (method != 0 && method != -1) {
    Quit().exitMethod = method;
    Quit().databaseClose.exitState = 1;
    static const unsigned char kName[] = "\x03" "$xx";
    const int16_t slot = NewLanguageProcess(RunExitMethodProcess, kNoWaitForStart,
                                            int32_t(GetProcessStackSize(kExitStackKind)), kName, 0, kExitProcessKind);
    if (slot > 0) {
      SetProcessRecordValue(slot, kExitProcessKind);
      const TaskUserBasic* record = TaskUserListAt(slot);
      const int16_t process = record ? record->fProcessNumber : 0;
      Quit().exitProcess = process;
      // A process that died without its method's end counts as ended.
      while (Quit().databaseClose.exitState != 2 && ProcessIsAlive(process)) WaitStep();
      Quit().exitProcess = 0;
    }
    Quit().databaseClose.exitState = 0;
  }
  Quit().databaseClose.exitRunning = 0;
}

void WaitForExitMethod() {
  if (!Quit().databaseClose.exitRunning) {
    RunExitMethod();
    return;
  }
  while (Quit().databaseClose.exitRunning && (Quit().exitProcess == 0 || Quit().exitProcess != CurrentProcessNumber())) WaitStep();
}

void AbortProcess(int16_t slot) {
  TaskUserBasic* r = TaskUserListAt(slot);
  if (!r || r->fInactive) return;
  r->fAbortRequested = 1;
  if (LanguageTask* task = LanguageTaskOfProcess(r->fProcessNumber)) SetInterruptFlag(task, InterruptFlag::kAbortAsked, 1);
}

bool StopAllProcesses(bool quitting, bool proceed) {
  StopWebListener();
  if (quitting) SetSchedulerQuitFlag(true);  // paused, delayed and waiting processes run so that they can end
  Quit().databaseClose.noNewWork = 1;
  Quit().databaseClose.processesEnded = 0;
  const TaskUserBasic* self = gCurrentTaskUser;
  const uint32_t start = TbTickCount();
  if (proceed) {
    for (;;) {
      const uint32_t elapsed = TbTickCount() - start;
      bool allStopped = true;
      for (int16_t i = 2; i <= TaskUserListCount(); ++i) {
        TaskUserBasic* r = TaskUserListAt(i);
        if (r == self || !ProcessRecordLive(r)) continue;
        AskToStop(r, elapsed);
        allStopped = false;
      }
      if (allStopped) break;
      if (elapsed >= kStopAfterTicks) {
        proceed = false;
        break;
      }
      WaitStep();
    }
  }
  if (!proceed) {
    Quit().databaseClose.noNewWork = 0;
    for (int16_t i = 2; i <= TaskUserListCount(); ++i)
      if (TaskUserListAt(i) != self) StopProcessAtOnce(i);
  }
  // The application's first process gets its own wait.
  if (!StopOneProcess(1)) proceed = false;
  Quit().databaseClose.processesEnded = 1;
  return proceed;
}

bool StopOneProcess(int16_t number) {
  TaskUserBasic* r = TaskUserListAt(number);
  if (!r || r == gCurrentTaskUser || !ProcessRecordLive(r)) return true;
  const uint32_t start = TbTickCount();
  while (ProcessRecordLive(r) && TbTickCount() - start < kStopAfterTicks) {
    AskToStop(r, TbTickCount() - start);
    WaitStep();
    r = TaskUserListAt(number);  // a process that ended has its record replaced in its slot
  }
  if (!ProcessRecordLive(r)) return true;
  StopProcessAtOnce(number);
  return false;
}

bool CloseDatabaseOrQuit(bool proceed) {
  if (Quit().databaseClose.closing) {
    if (!InsideProcess()) return false;
    TaskUserBasic* self = gCurrentTaskUser;
    if (self && self->fInactive) {
      while (Quit().databaseClose.closing) YieldToScheduler();
      return false;
    }
    if (self) EndLanguageProcess(self->fLanguageNumber);
    for (;;) YieldToScheduler();  // the close stops this process's fiber
  }
  Quit().databaseClose.closing = 1;
  if (proceed) {
    StopServicesBeforeClose();
    WaitForExitMethod();
    proceed = StopAllProcesses(true, proceed);
  }
  Quit().databaseClose.quit = 1;
  Quit().databaseClose.closing = 0;
  // The macros, the tips managers and the XML documents belong to the session of the database.
  if (proceed) {
    DeleteXMLMgr();
    DeleteMacros();
    DeleteTipsManagers();
  }
  return proceed;
}

void QuitApplication() {
  while (gWebListener.process != 0 && ProcessIsAlive(gWebListener.process) &&
         gWebListener.process != CurrentProcessNumber()) {
    gWebListener.stopFlag = 1;
    YieldToScheduler();
  }
  SetSchedulerQuitFlag(true);
  TaskUserBasic* self = gCurrentTaskUser;
  for (int32_t i = 1; i <= TaskUserListCount(); ++i) {
    TaskUserBasic* r = TaskUserListAt(i);
    if (r && r != self && !r->fInactive) r->fAbortRequested = 1;
  }
  while (OtherProcessAlive()) YieldToScheduler();
}
