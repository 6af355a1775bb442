/*
 * Runs processes as fibers under one scheduler fiber and keeps their state in a locked, growing
 * table. Creation fills an entry and runs the first slice at once; later slices restore the
 * process's saved globals, switch to its fiber and save them again afterwards. A process that
 * wants a new process or a call on the scheduler's stack files a request in the shared state,
 * switches to the scheduler fiber and finds the answer when it is resumed. The current number is 0
 * while the scheduler's own code runs, and several functions choose their path by it.
 */
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/SystemState.h"

#include <cstring>
#include <new>

#include "platform/host/HostClock.h"
#include "platform/host/HostExit.h"
#include "platform/host/HostFiber.h"
#include "toolbox/system/LanguageServices.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessStackFactor.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/SchedulerAccounting.h"
#include "toolbox/system/SchedulerState.h"
#include "toolbox/system/ServerListenerState.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/ShellServices.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/VQ9EventQueue.h"
#include "toolbox/system/VQ9MenuBar.h"
#include "toolbox/system/WindowHooks.h"
#include "toolbox/system/WindowLayers.h"

namespace {

constexpr size_t kCommittedStack = 16384;
constexpr uint32_t kStackReserveExtra = 40960;
constexpr uint32_t kMillisecondsPerTick = 16;

ProcessTableState& State() { return CurrentSchedulerState().processes; }

// Growing the table can move its block, so entry pointers are looked up again after anything that
// may create a process.
ProcessEntry* Entries() { return State().table ? reinterpret_cast<ProcessEntry*>(*State().table) : nullptr; }

// An entry is free only when it is not alive and has no fiber. A process in its first slice has a
// fiber but is not yet alive, so both are tested. Answers 0 when the table cannot grow.
int16_t FreeEntryOrGrow() {
  int16_t count = ProcessCount();
  for (int32_t n = 1; n <= count; ++n)
    if (!Entries()[n - 1].alive && !Entries()[n - 1].fiber) return int16_t(n);
  if (count == INT16_MAX) return 0;
  // The table is kept locked so that entry pointers stay valid; the lock is lifted only for the
  // resize.
  TbHUnlock(State().table);
  SetMemHandleSize(State().table, int32_t(count + 1) * int32_t(sizeof(ProcessEntry)));
  TbHLock(State().table);
  if (LastMemError != 0) return 0;
  State().entryCount = int16_t(count + 1);
  std::memset(&Entries()[count], 0, sizeof(ProcessEntry));
  return int16_t(count + 1);
}

// A negative number means no file to choose and leaves the current one in place.
void UseResFileIfDifferent(int16_t refNum) {
  if (refNum >= 0 && TbCurResFile() != refNum) TbUseResFile(refNum);
}

void AddElapsed(ProcessEntry* e) {
  // A slice begun at tick 100 and left at tick 107 adds 7 to both counters.
  uint32_t elapsed = TbTickDistance(TbTickCount(), e->runStart);
  e->ticksUsed += elapsed;
  e->ticksSinceTaken += elapsed;
}

// The slice begins: its start in ticks; its end in milliseconds of the coarse clock, which the
// check after each command reads (so that a slice of 0 is over at the first check).
void StartSlice(ProcessEntry* e) {
  e->runStart = HostTicksAt(HostNanoseconds());
  // A slice of 3 ends 48 milliseconds after the coarse clock's present reading.
  State().sliceEnd = HostCoarseMilliseconds() + e->timeSlice * kMillisecondsPerTick;
}

// The new fiber's first frame: the stack limit is measured from here.
void ProcessFiberStart(void* parameter) {
  // The address of this local stands for the top of the stack. With a stack size of 65536 and a
  // factor of 1, the limit lies 57341 bytes below it, well inside the larger reserve made at
  // creation.
  char here = 0;
  ProcessEntry* e = ProcessTableEntry(State().current);
  e->stackLimit = &here + 8195 - size_t(e->stackSize) * kSanitizerStackFactor;
  reinterpret_cast<ProcessStartRoutine>(parameter)();
  // A start routine that returns ends its process all the same. Its fiber returns to the scheduler
  // that resumed it, which deletes the process as it would a marked one: nothing is left on the stack
  // to unwind, and a fiber deleted suspended would be unwound by an exception (a busy web server
  // ends a process per request).
  if (State().current == 0) {
    RunSchedulerPass(true);
    return;
  }
  ProcessTableEntry(State().current)->endMark = 1;
  EndSchedulerCategory();
}

void CarryOutCreationRequest(int16_t* answer) {
  if (!State().pendingCreation.requested) return;
  // The request is copied and cleared before it is carried out, because the new process runs its
  // first slice inside the call and may file a request of its own in the same slot.
  PendingProcessCreation p = State().pendingCreation;
  State().pendingCreation = PendingProcessCreation{};
  int16_t made = CreateProcessFiber(p.start, p.timeSlice, p.stackSize, p.keepResFile);
  if (p.result) *p.result = made;
  if (answer) *answer = made;
}

// Runs the current process until it gives control back for good: a quit asked from the process
// ends the program here, and a scheduler call it asked for runs before it goes on.
void SwitchAndServe(void* fiber) {
  for (;;) {
    BeginSchedulerCategory(kSchedulerCategoryProcess);
    SwitchToFiber(fiber);
    // The quit is finished here, on the scheduler's stack, and not on that of the process that
    // asked.
    if (State().quitFromProcess) {
      ShellCleanUp();
      ExitProcess(0);
    }
    // Without a pending call the slice is over. With one, the call is served and the same process
    // resumed at once, still within its slice.
    if (!State().pendingCall.requested) return;
    BeginSchedulerCategory(kSchedulerCategoryHousekeeping);
    RunPendingSchedulerCall();
    EndSchedulerCategory();
  }
}

// Handlers are held off while the current record forbids them, while the process is creating
// another, or while a different process has exclusive use.
bool MayRunPendingHandlers(int16_t n) {
  if (gCurrentTaskUser && gCurrentTaskUser->fNoHandlerCalls) return false;
  if (taskuser* creator = FullRecordAt(n); creator && creator->fCreatingProcess) return false;
  int16_t exclusive = ExclusiveProcess();
  return exclusive == 0 || exclusive == n;
}

}  // namespace

bool CreateProcessTable() {
  // A second call keeps the existing table and its processes.
  if (State().table) return true;
  State().table = NewMemHandle(0);
  if (!State().table) return false;
  TbHLock(State().table);
  State().entryCount = 0;
  State().current = 0;
  State().pendingCreation = PendingProcessCreation{};
  State().pendingCall = PendingSchedulerCall{};
  State().insideProcess = State().processesHaveRun = State().quitFromProcess = false;
  return true;
}

void DisposeProcessTable() {
  if (!State().table) return;
  // Processes are deleted while the table is still locked and present, since DeleteProcess works
  // through their entries.
  for (int32_t n = 1; n <= ProcessCount(); ++n)
    if (Entries()[n - 1].fiber) DeleteProcess(n);
  TbHUnlock(State().table);
  DisposeMemHandleRef(&State().table);
  State().entryCount = 0;
  State().current = 0;
  // Only a thread that was converted here is turned back; a fiber that existed before is left to
  // its owner.
  if (State().convertedThread && GetCurrentFiber() == State().schedulerFiber) ConvertFiberToThread();
  State().convertedThread = false;
  State().schedulerFiber = nullptr;
}

bool ProcessTableExists() { return State().table != nullptr; }

int16_t ProcessCount() { return State().entryCount; }

ProcessEntry* ProcessTableEntry(int16_t n) {
  if (n < 1 || n > ProcessCount()) return nullptr;
  return &Entries()[n - 1];
}

// Answers null for a process in its first slice too, as it is marked alive only when that slice
// ends.
ProcessEntry* LiveProcessEntry(int16_t n) {
  ProcessEntry* e = ProcessTableEntry(n);
  return e && e->alive ? e : nullptr;
}

bool ProcessIsAlive(int16_t n) { return LiveProcessEntry(n) != nullptr; }

int16_t CreateProcessFiber(ProcessStartRoutine start, uint32_t timeSlice, uint32_t stackSize, bool keepResFile) {
  if (State().current != 0) {  // only the scheduler fiber makes fibers: ask it, and wait for the answer
    int16_t result = 0;
    // The answer is written straight to this local. The asker's stack stays in place while it is
    // suspended, and the new process has run its first slice by the time the asker goes on.
    State().pendingCreation = PendingProcessCreation{start, timeSlice, stackSize, keepResFile, &result, true};
    SwitchToSchedulerFiber();
    return result;
  }
  if (!start || !State().table) return 0;
  if (!State().schedulerFiber) {
    // The first creation makes the calling fiber the scheduler fiber, converting the plain thread
    // when it is not a fiber yet.
    State().schedulerFiber = GetCurrentFiber();
    if (!State().schedulerFiber) {
      State().schedulerFiber = ConvertThreadToFiber(nullptr);
      State().convertedThread = State().schedulerFiber != nullptr;
    }
    if (!State().schedulerFiber) return 0;
  }
  int16_t n = FreeEntryOrGrow();
  if (n == 0) return 0;
  ProcessEntry* e = ProcessTableEntry(n);
  e->stackLimit = nullptr;
  // The size is rounded down to a multiple of 4 and the extra room added: 65538 gives 65536 +
  // 40960 = 106496 bytes, times the factor.
  const size_t reserved = (size_t(stackSize & ~3u) + kStackReserveExtra) * kSanitizerStackFactor;
  void* fiber = CreateFiberEx(kCommittedStack, reserved, 0, ProcessFiberStart, reinterpret_cast<void*>(start));
  if (!fiber) return 0;
  VQ9EventQueue* queue = new VQ9EventQueue;
  VQ9MenuBar* bar = new VQ9MenuBar;
  if (!queue || !bar) {
    delete queue;
    delete bar;
    DeleteFiber(fiber);
    return 0;
  }
  // Set before the switch, because the fiber's first frame finds its entry through the current
  // number.
  State().current = n;
  EventFetchInProgress = false;
  // Clears what an earlier process left in a reused entry, so the fields are filled in only after
  // this.
  std::memset(e, 0, sizeof(ProcessEntry));
  e->serial = ++State().processSerial;
  e->fiber = fiber;
  e->stackSize = stackSize;
  e->eventQueue = queue;
  e->menuBar = bar;
  e->timeSlice = timeSlice;
  if (!keepResFile) UseResFileIfDifferent(DefaultResourceFile());

  State().insideProcess = true;
  StartSlice(e);
  SwitchAndServe(fiber);

  State().insideProcess = false;
  State().processesHaveRun = true;
  // The process may have had other processes made during its slice, which can move the table.
  e = ProcessTableEntry(n);
  if (e->endMark) {
    DeleteProcess(n);
  } else {
    // From here on the entry counts as live and has a saved context for its next slice to restore.
    e->alive = 1;
    SaveProcessContext(e);
    e->context.language.fTaskSwitcherWord = 0;
    AddElapsed(e);
  }
  // Must be 0 before the request is carried out; otherwise the creation would take the asking path
  // and file itself again.
  State().current = 0;
  EventFetchInProgress = false;
  gCurrentTaskUser = nullptr;
  gCurrentTaskCompanion = nullptr;
  CarryOutCreationRequest(nullptr);
  return n;
}

// Does not return to a process that calls it: the scheduler sees the mark and deletes the
// suspended fiber. Called from the scheduler itself, it runs one pass and returns.
void YieldAndMarkProcess() {
  if (State().current == 0) {
    RunSchedulerPass(true);
    return;
  }
  ProcessTableEntry(State().current)->endMark = 1;
  for (;;) SwitchToSchedulerFiber();
}

void DeleteProcess(int16_t n) {
  ProcessEntry* e = ProcessTableEntry(n);
  if (!e || (!e->alive && !e->fiber)) return;
  ForgetProcessInEvents(n);
  e->alive = 0;
  if (e->menuBar) e->menuBar->Release();
  e->menuBar = nullptr;
  ReleaseEvent(&e->pendingEvent);
  delete e->eventQueue;
  e->eventQueue = nullptr;
  void* fiber = e->fiber;
  // With the field cleared before the fiber is deleted, a further call for the same process during
  // the unwinding finds nothing to do.
  e->fiber = nullptr;
  DeleteFiber(fiber);  // unwinds the process's stack
  // Its windows go after the unwinding: the dialogs on its stack close their own windows as they
  // end, and a window disposed of before would be used by them after it was freed.
  CloseProcessWindows(n);
  // A language process that did not end its record itself (it was killed, or the table is going)
  // has it ended now, when nothing of the process runs any more.
  ProcessTableEntry(n)->context.task = nullptr;
  if (int16_t slot = FindRecordOfProcess(n)) LanguageProcessEnds(slot);
}

// The current process is left alone, since its fiber cannot be deleted while it is running on it.
void KillProcess(int16_t n) {
  if (n != State().current && ProcessTableEntry(n)) DeleteProcess(n);
}

// Gives control back and returns when the process is resumed with nothing left to handle. The
// scheduler may resume it just to run a window or click handler on its own stack; control then
// goes back again, and the loop repeats.
void SwitchToSchedulerFiber() {
  for (;;) {
    EndSchedulerCategory();
    SwitchToFiber(State().schedulerFiber);
    if (!WindowHandlerCallPending() && !ClickHandlerCallPending()) return;
    // An uninterruptible process goes on at once and leaves the handler call pending.
    if (gUninterruptibleProcess != 0 && gUninterruptibleProcess == State().current) return;
    if (!MayRunPendingHandlers(State().current)) {
      // A call that may not run now is dropped, so that it does not hold the process in this loop.
      DropPendingHandlerCalls();
      if (ProcessEntry* e = ProcessTableEntry(State().current)) e->inWindowHandler = 0;
      return;
    }
    if (ClickHandlerCallPending()) RunPendingClickHandler();
    else RunPendingWindowHandler();
  }
}

// Answers the number of the process made at this one's request during the slice, or 0 when there
// was none or it failed. It does nothing when called from inside a process.
int16_t RunProcessSlice(int16_t n) {
  ProcessEntry* e = ProcessTableEntry(n);
  if (!e || !e->fiber || State().current != 0) return 0;
  if (ForcedNextProcess() == n) SetForcedNextProcess(0);
  StartSlice(e);
  // The awaited event is fetched only now, as the process is about to run, with the mask it waited
  // with. A process resumed for a window handler keeps waiting, so its wait is left untouched.
  if (e->waitingForEvent && !e->inWindowHandler) {
    ReleaseEvent(&e->pendingEvent);
    e->waitingForEvent = 0;
    e->delay = 0;
    VQ9Event* next = GetProcessEvent(n, e->waitMask, true);
    e = ProcessTableEntry(n);
    e->pendingEvent = next;
  }
  RestoreProcessContext(e);
  State().insideProcess = true;
  State().current = n;
  SwitchAndServe(e->fiber);
  State().insideProcess = false;
  e = ProcessTableEntry(n);
  // The globals are saved before the lines below reset the resource file, the fetch flag and the
  // current task; saved later, the process would get the scheduler's values back.
  SaveProcessContext(e);
  State().current = 0;
  UseResFileIfDifferent(DefaultResourceFile());
  EventFetchInProgress = false;
  AddElapsed(e);
  // A process made now starts with no record or language task, not with those of the one that asked
  // for it: the asker's task dies with the asker.
  gCurrentTaskUser = nullptr;
  gCurrentTaskCompanion = nullptr;
  int16_t answer = 0;
  // Comes before the deletion below, because the answer is written to the asker's stack, which
  // goes with its fiber.
  CarryOutCreationRequest(&answer);
  e = ProcessTableEntry(n);
  if (e->endMark) DeleteProcess(n);
  if (ExclusiveProcess() == 0) ResetExclusiveTimer();
  return answer;
}

int16_t CurrentProcessNumber() { return State().current; }

namespace {
}

// Number 0 stands for the count shared by the whole program; a number outside the table changes
// nothing.
void ChangeProcessHoldCount(int16_t n, bool decrease) {
  int32_t* count = &CurrentSystemState().tables.globalHoldCount;
  if (n != 0) {
    ProcessEntry* e = ProcessTableEntry(n);
    if (!e) return;
    count = &e->holdCount;
  }
  *count += decrease ? -1 : 1;
}

int32_t ProcessHoldCount(int16_t n) {
  if (n == 0) return CurrentSystemState().tables.globalHoldCount;
  const ProcessEntry* e = ProcessTableEntry(n);
  return e ? e->holdCount : 0;
}

// A positive flag sets it; zero or a negative one clears it.
void SetProcessYieldFlag(int16_t n, int32_t flag) {
  if (ProcessEntry* e = ProcessTableEntry(n)) e->yieldFlag = flag > 0 ? 1 : 0;
}

bool ProcessYieldFlag(int16_t n) {
  const ProcessEntry* e = ProcessTableEntry(n);
  return e && e->yieldFlag != 0;
}

// Changes the number alone: no fiber is switched and no globals are saved or restored.
void SetCurrentProcessForContext(int16_t n) { State().current = n; }

// Runs the routine on the scheduler's stack and returns when it is done. The result pointer may
// point into the caller's stack, which stays in place meanwhile. Words beyond kSchedulerCallWords
// are left out.
void RunOnSchedulerFiber(SchedulerCallRoutine routine, int32_t* result, std::initializer_list<int32_t> words) {
  if (!routine) return;
  State().pendingCall = PendingSchedulerCall{};
  State().pendingCall.routine = routine;
  State().pendingCall.result = result;
  for (int32_t w : words) {
    if (State().pendingCall.count == kSchedulerCallWords) break;
    State().pendingCall.words[State().pendingCall.count++] = w;
  }
  State().pendingCall.requested = true;
  if (State().current != 0) SwitchToSchedulerFiber();
  else RunPendingSchedulerCall();  // already on the scheduler's stack
}

void RunPendingSchedulerCall() {
  if (!State().pendingCall.requested) return;
  PendingSchedulerCall call = State().pendingCall;
  // Cleared before the call, so that the routine can file another one.
  State().pendingCall = PendingSchedulerCall{};
  int16_t saved = State().current;
  // With the number at 0 the routine counts as scheduler code, and a process it creates is made
  // directly instead of being asked for.
  State().current = 0;
  ++State().switchLock;
  int32_t r = call.routine(call.count, call.words);
  if (call.result) *call.result = r;
  --State().switchLock;
  State().current = saved;
}

bool SchedulerCallPending() { return State().pendingCall.requested; }

// The shell's first quitting step runs on the caller's stack. From a process, the rest is left to
// SwitchAndServe, which sees the flag as soon as the scheduler fiber goes on.
void QuitFromProcess() {
  ShellPreQuit();
  if (State().current != 0) {
    State().quitFromProcess = true;
    EndSchedulerCategory();
    SwitchToFiber(State().schedulerFiber);
  }
  ShellCleanUp();
  ExitProcess(0);
}

void ResetProcessCallbacks() {
  if (!ProgramIsServer()) return;
  gCurrentTaskCompanion = nullptr;
  gCurrentVariables = nullptr;
  if (ProcessEntry* e = ProcessTableEntry(State().current)) {
    // The saved copies are cleared with the globals, so that restoring this context does not bring
    // the old pointers back.
    e->context.taskCompanion = nullptr;
    e->context.variables = nullptr;
  }
}

// Takes a copy of the globals that processes share, so it must run before anything else changes
// them after a slice.
void SaveProcessContext(ProcessEntry* entry) {
  if (!entry) return;
  ProcessContext& c = entry->context;
  c.port = TbGetPort();
  c.task = gCurrentTaskUser;
  c.taskCompanion = gCurrentTaskCompanion;
  c.lastError = LastMemError;
  c.resFile = TbCurResFile();
  c.variables = gCurrentVariables;
  c.eventFetch = EventFetchInProgress ? 1 : 0;
  c.language = gLanguageState;
  if (ProgramIsServer()) {
    c.serverFileRef = gServerCurrentFileRef;
    c.serverFilePosition = 0;
    // The position belongs to the open file, not to the process, so another process using the same
    // file could move it in between.
    if (c.serverFileRef != 0) TbGetFPos(c.serverFileRef, &c.serverFilePosition);
    c.serverStateWord = gServerRequestStateWord;
  }
}

// The counterpart of SaveProcessContext: each value saved there is put back here, and the server's
// file is moved to its saved position.
void RestoreProcessContext(ProcessEntry* entry) {
  if (!entry) return;
  const ProcessContext& c = entry->context;
  if (TbGetPort() != c.port) TbSetPort(c.port);
  gCurrentTaskUser = c.task;
  gCurrentTaskCompanion = c.taskCompanion;
  LastMemError = c.lastError;
  UseResFileIfDifferent(c.resFile);
  gCurrentVariables = c.variables;
  EventFetchInProgress = c.eventFetch != 0;
  gLanguageState = c.language;
  if (ProgramIsServer()) {
    gServerCurrentFileRef = c.serverFileRef;
    gServerRequestStateWord = c.serverStateWord;
    if (c.serverFileRef != 0) TbSetFPos(c.serverFileRef, kTbFsFromStart, c.serverFilePosition);
  }
}

// Keeps a later restore from selecting a port that is gone. Only the saved contexts change; the
// port in use now is the caller's concern.
void ReplaceSavedPort(TbPort* gone, TbPort* replacement) {
  if (!gone) return;
  for (int32_t n = 1; n <= ProcessCount(); ++n)
    if (Entries()[n - 1].context.port == gone) Entries()[n - 1].context.port = replacement;
}

bool InsideProcess() { return State().insideProcess; }

bool ProcessesHaveRun() { return State().processesHaveRun; }

// In milliseconds of the coarse clock, so it is to be compared with that clock and not with ticks.
uint32_t ProcessSliceEnd() { return State().sliceEnd; }

int32_t SwitchLockCount() { return State().switchLock; }

// The lock is a count, so nested holders add up: raised twice, it must be lowered twice to reach 0
// again.
void ChangeSwitchLock(int32_t delta) { State().switchLock += delta; }

int16_t DefaultResourceFile() {
  return DatabaseOpenFlag ? gShellResourceFiles.structure : gShellResourceFiles.application;
}
