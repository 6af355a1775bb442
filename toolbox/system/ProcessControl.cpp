/*
 * Reads and changes process table entries by process number: run state, waits, visibility, menu
 * bar, alert flag and stack room. Each kind of wait has its own field, and GetProcessState reduces
 * them to one code by a fixed order of tests. The running process's task record, variables and
 * last error are in globals, while an entry's context holds a saved set, so some getters choose
 * between the two. EnterProcessContext and LeaveWindowProcessContext lend another process's
 * context by exchanging these globals, and are to be called in pairs.
 */
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/SystemState.h"

#include "toolbox/system/DebuggerServices.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessRecords.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/VQ9MenuBar.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"

namespace {

// The full record of process n, or of the running one for 0; null when it is missing, inactive or
// only a basic record. The IsFullRecord test must come before the cast, which checks nothing
// itself.
taskuser* ActiveRecordOf(int16_t n) {
  TaskUserBasic* r = n == 0 ? gCurrentTaskUser : GetProcessRecord(n);
  if (!r || r->fInactive || !r->IsFullRecord()) return nullptr;
  return static_cast<taskuser*>(r);
}

}  // namespace

// Several conditions can hold at once and the first test that matches decides: a paused process
// with a delay of 60 answers kProcessStatePaused, not kProcessStateDelayed.
int16_t GetProcessState(int16_t n) {
  ProcessEntry* e = ProcessTableEntry(n);
  if (!e) return kProcessStateOutside;
  if (!e->alive) return kProcessStateNotAlive;
  if (e->paused) return kProcessStatePaused;
  if (e->waitingForEvent) return e->hidden ? kProcessStateHidden : kProcessStateWaitingEvent;
  if (e->ioWait) return kProcessStateInputOutputWait;
  if (e->flagWait) return kProcessStateFlagWait;
  if (e->delay) return kProcessStateDelayed;
  // Being hidden is not enough here: with a modalDepth of 0 a hidden process that waits for
  // nothing still counts as runnable.
  if (e->hidden && e->modalDepth > 0) return kProcessStateHidden;
  return kProcessStateRunnable;
}

void PauseProcess(int16_t n) {
  if (ProcessEntry* e = ProcessTableEntry(n)) e->paused = 1;
}

void ResumeProcess(int16_t n) {
  // INT16_MIN is refused because its negation, 32768, does not fit the 16-bit process number.
  if (n == 0 || n == INT16_MIN) return;
  ProcessEntry* e = ProcessTableEntry(int16_t(n < 0 ? -n : n));
  if (!e) return;
  e->paused = 0;
  if (n > 0) e->delay = 0;
}

void DelayProcess(int16_t n, uint32_t ticks) {
  if (ProcessEntry* e = ProcessTableEntry(n)) {
    // The delay is kept as a length and a start, so a new call counts afresh from now instead of
    // adding to the old delay.
    e->delay = ticks;
    e->delayStart = TbTickCount();
  }
}

void SetProcessTimeSlice(int16_t n, uint32_t ticks) {
  if (ProcessEntry* e = ProcessTableEntry(n)) e->timeSlice = ticks;
}

uint32_t TakeProcessPendingValue(int16_t n, int32_t* value) {
  ProcessEntry* e = ProcessTableEntry(n);
  if (!e) return 0;
  // The value passed in selects the action: -2 reads the ticks and lets the count run on, -1 or a
  // null pointer leaves it alone, and any other value reads it and sets it back to 0. The answer
  // is ticksUsed in all these cases.
  if (value && *value == -2) {
    *value = int32_t(e->ticksSinceTaken);
  } else if (value && *value != -1) {
    *value = int32_t(e->ticksSinceTaken);
    e->ticksSinceTaken = 0;
  }
  return e->ticksUsed;
}

uint32_t GetProcessDelayStart(int16_t n) {
  ProcessEntry* e = LiveProcessEntry(n);
  return e ? e->delayStart : 0;
}

void SetProcessRunStart(int16_t n, uint32_t tick) {
  if (ProcessEntry* e = ProcessTableEntry(n)) e->runStart = tick;
}

void SetProcessAlternatePass(int16_t n, int16_t value) {
  // Only 0 and 1 are stored: -3 becomes 0 and 5 becomes 1.
  if (ProcessEntry* e = ProcessTableEntry(n)) e->alternatePass = value < 0 ? 0 : (value >= 2 ? 1 : value);
}

int16_t GetProcessAlternatePass(int16_t n) {
  ProcessEntry* e = ProcessTableEntry(n);
  return e ? e->alternatePass : 0;
}

bool IsProcessHidden(int16_t n) {
  ProcessEntry* e = ProcessTableEntry(n);
  return e && e->hidden;
}

// Processes 0 and 1 are never hidden. The first walk looks for a dialog of the process before
// anything is changed, so a refusal leaves all its windows as they were and puts the reason in
// LastMemError.
void HideProcess(int16_t n) {
  if (n == 0 || n == 1) return;
  ProcessEntry* e = ProcessTableEntry(n);
  if (!e) return;
  for (int32_t i = 1; i <= WindowTableCount(); ++i) {
    const WindowEntry* w = WindowTableAt(i);
    if (w->owner == n && TbGetWindowKind(w->window) == kTbDialogKind) {
      LastMemError = kHideProcessHasDialog;
      return;
    }
  }
  e->hidden = 1;
  for (int32_t i = 1; i <= WindowTableCount(); ++i) {
    const WindowEntry* w = WindowTableAt(i);
    if (w->owner == n) TbHideWindow(w->window);
  }
}

void ShowProcess(int16_t n) {
  ProcessEntry* e = ProcessTableEntry(n);
  if (!e) return;
  e->hidden = 0;
  PruneWindowTable();
  for (int32_t i = 1; i <= WindowTableCount(); ++i) {
    const WindowEntry* w = WindowTableAt(i);
    // hiddenByItself marks the windows that stay hidden when their process is shown again.
    if (w->owner == n && !w->hiddenByItself) TbShowWindow(w->window);
  }
}

// The entry keeps the caller's address, not the number in it, so the counter must outlive the
// wait. A pointer that is not null is by itself what GetProcessState reports as waiting.
void SetProcessIOWait(int32_t* counter) {
  if (ProcessEntry* e = ProcessTableEntry(CurrentProcessNumber())) e->ioWait = counter;
}

void SetProcessFlagWait(int16_t* flag) {
  if (ProcessEntry* e = ProcessTableEntry(CurrentProcessNumber())) e->flagWait = flag;
}

void ClearProcessIOWait(int16_t n) {
  if (ProcessEntry* e = LiveProcessEntry(n)) e->ioWait = nullptr;
}

void ClearProcessFlagWait(int16_t n) {
  if (ProcessEntry* e = LiveProcessEntry(n)) e->flagWait = nullptr;
}

// With expected given, the call succeeds only if the process waits on that very flag. With null it
// succeeds for any live process, even one without a flag wait, where nothing is written. The wait
// itself is not cleared here.
bool SignalProcessFlag(int16_t n, int16_t value, int16_t* expected) {
  ProcessEntry* e = LiveProcessEntry(n);
  if (!e || (expected && e->flagWait != expected)) return false;
  if (e->flagWait) *e->flagWait = value;
  return true;
}

// Number 0 acts on the common switch lock instead of one entry. Blocks are counted, so two blocks
// and one unblock still leave one in force.
void BlockProcessHandlers(int16_t n, bool unblock) {
  if (n == 0) {
    ChangeSwitchLock(unblock ? -1 : 1);
    return;
  }
  if (ProcessEntry* e = ProcessTableEntry(n)) e->handlerBlockCount += unblock ? -1 : 1;
}

VQ9MenuBar* GetProcessMenuBar(int16_t n) {
  ProcessEntry* e = ProcessTableEntry(n);
  return e ? e->menuBar : nullptr;
}

void SetProcessMenuBar(int16_t n, VQ9MenuBar* bar) {
  ProcessEntry* e = LiveProcessEntry(n);
  if (!e) return;
  // The new bar is retained before the old one is released, so setting the bar already in place
  // cannot drop its last reference. A null bar is replaced by a new one, whose first reference the
  // entry keeps.
  if (bar) bar->Retain();
  else bar = new VQ9MenuBar;
  if (!bar) return;
  VQ9MenuBar* previous = e->menuBar;
  e->menuBar = bar;
  if (GetMenuBarOwner(false) == n) bar->Install();
  if (previous) previous->Release();
}

TaskUserBasic* GetProcessRecord(int16_t n) {
  if (ProcessEntry* e = LiveProcessEntry(n)) {
    // For the running process the global is used rather than the saved context. Either may belong
    // to another process, so its number is checked before it is trusted; otherwise the record list
    // is searched.
    taskuser* saved = n == CurrentProcessNumber() ? gCurrentTaskUser : e->context.task;
    if (saved && saved->fProcessNumber == n) return saved;
  }
  if (n < 1) return nullptr;
  for (int32_t i = 1; i <= TaskUserListCount(); ++i) {
    TaskUserBasic* r = TaskUserListAt(i);
    if (r && r->fProcessNumber == n) return r;
  }
  return nullptr;
}

int16_t FindLiveProcessNamed(const unsigned char* name) {
  // The walk does not stop at a match: if processes 2 and 5 share the name, the answer is 5.
  int16_t found = 0;
  for (int16_t n = 1; n <= ProcessCount(); ++n) {
    if (!ProcessIsAlive(n)) continue;
    // A record left by an ended process that had the same number is not this process's.
    TaskUserBasic* record = GetProcessRecord(n);
    if (record && !record->fInactive && CompareNames(record->fName, name) == 0) found = n;
  }
  return found;
}

VQ9Variables* GetProcessVariableTable(int16_t n) {
  ProcessEntry* e = ProcessTableEntry(n);
  if (!e) return nullptr;
  return n == CurrentProcessNumber() ? gCurrentVariables : e->context.variables;
}

int32_t GetProcessSavedPointer(int16_t n) {
  ProcessEntry* e = ProcessTableEntry(n);
  return e ? e->context.language.fTaskSwitcherWord : 0;
}

void* GetProcessFormRecord(int16_t n) {
  if (!LiveProcessEntry(n)) return nullptr;
  taskuser* t = ActiveRecordOf(n);
  return t ? t->fFormRecord : nullptr;
}

// Works on the context saved in the entry; the global LastMemError is not touched.
void ClearProcessErrorState(int16_t n) {
  ProcessEntry* e = ProcessTableEntry(n);
  if (!e) return;
  e->context.lastError = 0;
  for (int16_t& w : e->context.language.fErrorWords) w = 0;
  for (uint8_t& f : e->context.language.fErrorFlags) f = 0;
}

void SetProcessAlertFlag(int16_t n, bool on) {
  taskuser* t = ActiveRecordOf(n);
  // Leaving when the flag already has the wanted state keeps alertCount right: switching it on
  // twice adds 1, not 2.
  if (!t || (t->fAlertFlag != 0) == on) return;
  t->fAlertFlag = on ? 1 : 0;
  CurrentSystemState().calls.alertCount += on ? 1 : -1;
}

bool IsProcessInAlert(int16_t n) {
  taskuser* t = ActiveRecordOf(n);
  return t && t->fAlertFlag;
}

bool AnyProcessInAlert() { return CurrentSystemState().calls.alertCount > 0; }

void ClearAlertCount() { CurrentSystemState().calls.alertCount = 0; }

bool IsProcessInHandler(int16_t n) {
  ProcessEntry* e = ProcessTableEntry(n);
  return e && (e->inWindowHandler || e->inClickHandler);
}

char* GetProcessStackLimit() {
  ProcessEntry* e = ProcessTableEntry(CurrentProcessNumber());
  return e ? e->stackLimit : nullptr;
}

int32_t MeasureProcessFreeStack() {
  // The address of a local variable marks the present stack position; its distance above the limit
  // is the room left.
  char here = 0;
  char* limit = GetProcessStackLimit();
  if (!limit) return 0;
  int32_t freeBytes = int32_t(&here - limit + 7);
  RecordStackSpace(freeBytes);
  return freeBytes;
}

int32_t GetFreeStackSpace() {
  char here = 0;
  char* limit = GetProcessStackLimit();
  if (!limit) return -1;
  const int32_t freeBytes = int32_t(&here - limit);
  RecordStackSpace(freeBytes);
  return freeBytes;
}

// Measures like GetFreeStackSpace but records nothing. Without a limit it answers INT32_MAX
// instead of -1, so that a test for enough room succeeds.
int32_t StackSpaceLeft() {
  char here = 0;
  char* limit = GetProcessStackLimit();
  if (!limit) return INT32_MAX;
  return int32_t(&here - limit);
}

void EnterWindowProcessContext(WindowProcessContext* save, TbWindowPtr window) {
  EnterProcessContext(save, GetWindowOwner(window));
}

// The globals are saved before the owner is checked, so LeaveWindowProcessContext can restore them
// even when nothing was lent and borrowed stayed 0.
void EnterProcessContext(WindowProcessContext* save, int16_t owner) {
  if (!save) return;
  *save = WindowProcessContext{gCurrentTaskUser, LastMemError, gLanguageState.fWindowStateWord,
                               gCurrentTaskCompanion, CurrentProcessNumber(), 0};
  ProcessEntry* e = ProcessTableEntry(owner);
  if (!e || owner == save->processNumber) return;
  save->borrowed = owner;
  SetCurrentProcessForContext(owner);
  gCurrentTaskUser = e->context.task;
  LastMemError = e->context.lastError;
  gLanguageState.fWindowStateWord = e->context.language.fWindowStateWord;
  gCurrentTaskCompanion = e->context.taskCompanion;
}

void LeaveWindowProcessContext(WindowProcessContext* save) {
  if (!save) return;
  // What changed during the loan goes back to the lender's entry before the globals are restored;
  // the other order would store the borrower's values there. Nested loans must therefore end in
  // reverse order.
  if (ProcessEntry* e = ProcessTableEntry(save->borrowed)) {
    e->context.task = gCurrentTaskUser;
    e->context.lastError = LastMemError;
    e->context.language.fWindowStateWord = gLanguageState.fWindowStateWord;
    e->context.taskCompanion = gCurrentTaskCompanion;
  }
  gCurrentTaskUser = save->task;
  LastMemError = save->lastError;
  gLanguageState.fWindowStateWord = save->stateWord;
  gCurrentTaskCompanion = save->companion;
  SetCurrentProcessForContext(save->processNumber);
  save->borrowed = 0;
}
