/*
 * Replaces the toolbox's event traps with routines that serve a process from its own event queue,
 * and keeps the replaced addresses for calls that must still reach the toolbox. A get-next or
 * wait-next call is tested in a fixed order: scheduler fiber, blocking wait, abort inside a
 * dialog, nested call or special mask, and only then poll count and queue. The depth set around
 * the saved routines sends nested calls down the toolbox path. Installation must fill the saved
 * addresses before it changes a trap, and removal must use them before it clears them.
 */
#include "toolbox/system/SchedulerPatches.h"

#include "toolbox/system/NetworkState.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/SchedulerState.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbTraps.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/system/VQ9Event.h"
#include "toolbox/system/WindowTraps.h"

namespace {

constexpr int16_t kDepthGetNextEvent = 3;
constexpr int16_t kDepthWaitNextEvent = 4;
constexpr int16_t kDepthStillDown = 6;
constexpr int16_t kDepthWaitMouseUp = 7;
constexpr uint16_t kUpdatesAndActivations = kTbUpdateMask | kTbActivateMask;

EventPatchState& State() { return CurrentSchedulerState().eventPatches; }

// Marks a toolbox routine as running for the lifetime of the object. Event calls made meanwhile
// see a nonzero depth and go to the saved routines instead of the process queue. The former depth
// is put back, not 0, so that an inner mark does not end an outer one.
struct AtDepth {
  explicit AtDepth(int16_t depth) : fSaved(EventCallDepth()) { SetEventCallDepth(depth); }
  ~AtDepth() { SetEventCallDepth(fSaved); }
  int16_t fSaved;
};

// The saved addresses are null before installation and after removal; these three then fall back
// to the layer's own routines, so the Saved calls work at any time.
TbGetNextEventProc GetNext() { return State().saved.getNext ? State().saved.getNext : TbOwnGetNextEvent; }
TbWaitNextEventProc WaitNext() { return State().saved.waitNext ? State().saved.waitNext : TbOwnWaitNextEvent; }
TbEventAvailProc Avail() { return State().saved.eventAvail ? State().saved.eventAvail : TbOwnEventAvail; }

// The restoring branch has no fallback for null addresses, so callers must check that the patches
// are installed first. The modal-dialog trap is not switched here.
void SetEventTraps(bool patched) {
  if (patched) {
    TbSetTrapAddress(TbAsTrap(PatchedGetNextEvent), kTrapGetNextEvent, kTbToolTrap);
    TbSetTrapAddress(TbAsTrap(PatchedWaitNextEvent), kTrapWaitNextEvent, kTbToolTrap);
    TbSetTrapAddress(TbAsTrap(PatchedEventAvail), kTrapEventAvail, kTbToolTrap);
    TbSetTrapAddress(TbAsTrap(PatchedStillDown), kTrapStillDown, kTbToolTrap);
    TbSetTrapAddress(TbAsTrap(PatchedWaitMouseUp), kTrapWaitMouseUp, kTbToolTrap);
  } else {
    TbSetTrapAddress(TbAsTrap(State().saved.getNext), kTrapGetNextEvent, kTbToolTrap);
    TbSetTrapAddress(TbAsTrap(State().saved.waitNext), kTrapWaitNextEvent, kTbToolTrap);
    TbSetTrapAddress(TbAsTrap(State().saved.eventAvail), kTrapEventAvail, kTbToolTrap);
    TbSetTrapAddress(TbAsTrap(State().saved.stillDown), kTrapStillDown, kTbToolTrap);
    TbSetTrapAddress(TbAsTrap(State().saved.waitMouseUp), kTrapWaitMouseUp, kTbToolTrap);
  }
}

// An aborted process inside a modal dialog is given the key that cancels it (Escape, or Return
// when the dialog has one item), so that it leaves the dialog without confirming it.
bool LeaveDialogKey(TbEventRecord* record) {
  TbWindowPtr front = TbOwnFrontWindow();
  bool cancel = TbIsDialog(front) && TbCountDialogItems(front) >= 2;
  TbMakeEvent(record, kTbKeyDown, cancel ? 0x351B : 0x240D);
  return true;
}

// RunModalDialogStep raises modalDepth while its dialog is up, so an abort requested outside a
// dialog does not produce a key.
bool AbortedInModalDialog(const ProcessEntry* e) {
  return e->modalDepth > 0 && gCurrentTaskUser && gCurrentTaskUser->fAbortRequested;
}

// A tight polling loop without input gives the processor away once per call.
bool PollTooLong(ProcessEntry* e) {
  State().activationPolls = 0;
  ++e->pollsSinceInput;
  // Both limits must be passed: the 61st poll yields only if more than 30 ticks have gone by since
  // the last input, so a quick burst of calls keeps its slice.
  return e->pollsSinceInput > kInputPollsBeforeYield &&
         TbTickDistance(TbTickCount(), e->lastInputTick) > kInputTicksBeforeYield;
}

// A loop that asks only for activations could wait forever for one that does not come. After 500
// such calls in a row, the 501st gets a made-up activate event for the front window; a call with
// another mask starts the count again.
bool ScheduleFiberGetNextEvent(uint16_t mask, TbEventRecord* record) {
  if (mask == kTbActivateMask) {
    if (++State().activationPolls > kActivationPollsLimit) {
      TbMakeEvent(record, kTbActivateEvt, TbWindowToMessage(TbOwnFrontWindow()));
      record->modifiers = kTbActiveFlag;
      return true;
    }
  } else {
    State().activationPolls = 0;
  }
  return SavedGetNextEvent(mask, record);
}

// Tells RunModalDialogStep that a hit on item 1 must be ignored because the control is inactive.
bool IsInactiveFirstControl(TbDialogPtr dialog) {
  int16_t kind;
  TbRect r;
  if (!TbGetDialogItem(dialog, 1, &kind, &r)) return false;
  // Bit 7 is the toolbox's flag for a disabled item; without this mask a disabled button would
  // fall outside the range tested below.
  kind &= 0x7F;
  return kind >= kTbButtonItem && kind <= kTbResourceControlItem && TbGetDialogItemHilite(dialog, 1) == kTbInactiveHilite;
}

}  // namespace

void InstallSchedulerPatches() {
  // A second installation would save the patched addresses as the toolbox's own, and each patch
  // would then call itself.
  if (State().installed) return;
  State().saved.getNext = TbTrapAs<TbGetNextEventProc>(kTrapGetNextEvent);
  State().saved.waitNext = TbTrapAs<TbWaitNextEventProc>(kTrapWaitNextEvent);
  State().saved.eventAvail = TbTrapAs<TbEventAvailProc>(kTrapEventAvail);
  State().saved.stillDown = TbTrapAs<TbButtonStateProc>(kTrapStillDown);
  State().saved.waitMouseUp = TbTrapAs<TbButtonStateProc>(kTrapWaitMouseUp);
  State().saved.modalDialog = TbTrapAs<TbModalDialogProc>(kTrapModalDialog);
  SetEventTraps(true);
  TbSetTrapAddress(TbAsTrap(RunModalDialogStep), kTrapModalDialog, kTbToolTrap);
  InstallWindowTraps();
  State().installed = true;
  State().activationPolls = 0;
  // Removal adds one switch lock and installation takes one away; the test keeps the count from
  // going below zero when no lock is held.
  if (SwitchLockCount() > 0) ChangeSwitchLock(-1);
}

void RemoveSchedulerPatches() {
  if (!State().installed) return;
  SetEventTraps(false);
  TbSetTrapAddress(TbAsTrap(State().saved.modalDialog), kTrapModalDialog, kTbToolTrap);
  RemoveWindowTraps();
  DisposeUpdateRecords();
  State().saved = SavedEventRoutines{};
  State().installed = false;
  ChangeSwitchLock(1);
}

bool SchedulerPatchesInstalled() { return State().installed; }

// Guards must not be nested: the end of an inner one puts the patches back while the outer one
// still counts on the toolbox's traps.
ToolboxEventTraps::ToolboxEventTraps() {
  if (State().installed) SetEventTraps(false);
}

ToolboxEventTraps::~ToolboxEventTraps() {
  if (State().installed) SetEventTraps(true);
}

bool SavedGetNextEvent(uint16_t mask, TbEventRecord* record) {
  AtDepth depth(kDepthGetNextEvent);
  return GetNext()(mask, record);
}

bool SavedWaitNextEvent(uint16_t mask, TbEventRecord* record, uint32_t sleep, TbRegion* mouseRgn) {
  AtDepth depth(kDepthWaitNextEvent);
  return WaitNext()(mask, record, sleep, mouseRgn);
}

bool SavedEventAvail(uint16_t mask, TbEventRecord* record) { return Avail()(mask, record); }

bool PatchedGetNextEvent(uint16_t mask, TbEventRecord* record) {
  int16_t n = CurrentProcessNumber();
  ProcessEntry* e = ProcessTableEntry(n);
  if (n == 0 || !e || !record) return ScheduleFiberGetNextEvent(mask, record);
  // The caller asks for a blocking wait through the record itself, so the what field is read
  // before it is filled and must hold a definite value on entry.
  if (record->what == kBlockingWaitMarker) return WaitForProcessEvent(mask, record);
  if (AbortedInModalDialog(e)) return LeaveDialogKey(record);
  if (mask == kTbActivateMask || mask == 0 || EventCallDepth() != 0) return ScheduleFiberGetNextEvent(mask, record);
  if (PollTooLong(e)) {
    // No yield takes place inside a network call; the poll is answered with updates and
    // activations only, so it brings no key or click.
    if (NetworkCallDepth > 0) return SavedGetNextEvent(kUpdatesAndActivations, record);
    YieldToScheduler();
  }
  return ReadProcessEvent(0, mask, record);
}

bool PatchedWaitNextEvent(uint16_t mask, TbEventRecord* record, uint32_t sleep, TbRegion* mouseRgn) {
  int16_t n = CurrentProcessNumber();
  ProcessEntry* e = ProcessTableEntry(n);
  if (n == 0 || !e || !record) return SavedWaitNextEvent(mask, record, sleep, mouseRgn);
  if (record->what == kBlockingWaitMarker) return WaitForProcessEvent(mask, record);
  if (AbortedInModalDialog(e)) return LeaveDialogKey(record);
  // Masks 0x8140 and 0x8100 bypass the process queue here, though not in PatchedGetNextEvent, and
  // such calls are not counted as polls.
  if (mask == kTbActivateMask || mask == 0 || mask == 0x8140 || mask == 0x8100 || EventCallDepth() != 0)
    return SavedWaitNextEvent(mask, record, sleep, mouseRgn);
  if (PollTooLong(e)) {
    if (NetworkCallDepth > 0) return SavedWaitNextEvent(kUpdatesAndActivations, record, sleep, mouseRgn);
    YieldToScheduler();
  }
  return ReadProcessEvent(sleep, mask, record);
}

// Unlike the two calls above, this one neither counts polls nor yields, so a loop built on it
// alone keeps the processor.
bool PatchedEventAvail(uint16_t mask, TbEventRecord* record) {
  int16_t n = CurrentProcessNumber();
  if (n == 0 || EventCallDepth() != 0) return SavedEventAvail(mask, record);
  VQ9Event* next = GetProcessEvent(n, mask, false);
  if (!next) {
    MakeNullProcessEvent(record);
    return false;
  }
  *record = next->GetRecord();
  // The record is copied out before this, since the event may not outlive its release.
  next->Release();
  return record->what != kTbNullEvent;
}

bool PatchedStillDown() {
  AtDepth depth(kDepthStillDown);
  return (State().saved.stillDown ? State().saved.stillDown : TbOwnStillDown)() != 0;
}

bool PatchedWaitMouseUp() {
  AtDepth depth(kDepthWaitMouseUp);
  return (State().saved.waitMouseUp ? State().saved.waitMouseUp : TbOwnWaitMouseUp)() != 0;
}

void RunModalDialogStep(TbModalFilterProc filter, int16_t* itemHit) {
  TbModalDialogProc saved = State().saved.modalDialog ? State().saved.modalDialog : TbOwnModalDialog;
  TbPort* port = TbGetPort();
  int16_t n = CurrentProcessNumber();
  if (n != 0) {
    if (ProcessEntry* e = ProcessTableEntry(n)) ++e->modalDepth;
    while (ProcessTableEntry(n) && ProcessTableEntry(n)->hidden) YieldToScheduler();
  } else {
    ChangeSchedulerModalCount(1);
  }
  FrontmostProcessScope inFront(n);
  TbWindowPtr front;
  // Yields until the front window is a dialog that belongs to this process or to none, so a
  // process whose dialog lies behind another's waits for its turn.
  for (;;) {
    front = SavedFrontWindow();
    if (front && TbGetWindowKind(front) == kTbDialogKind) {
      int16_t owner = GetWindowOwner(front);
      if (owner == n || owner == 0) break;
    }
    YieldToScheduler();
  }
  TbSetPort(&front->port);
  // A hit on an inactive item 1 is not reported; the step simply runs again. TbIsWindow comes
  // before the item is examined because the dialog may have been closed during the step. Without
  // itemHit the step runs once.
  do {
    saved(filter, itemHit);
  } while (itemHit && *itemHit == 1 && TbIsWindow(front) && IsInactiveFirstControl(front));
  if (n != 0) {
    // The entry is looked up again because the process has yielded since the depth was raised.
    if (ProcessEntry* e = ProcessTableEntry(n)) --e->modalDepth;
  } else {
    ChangeSchedulerModalCount(-1);
  }
  TbSetPort(port);
}
