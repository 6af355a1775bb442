/*
 * Sorts incoming events into process queues and chooses the next one for a process. Activations
 * passed to EnqueueProcessEvent are not queued but kept as window references in the shared event
 * state, from which GetProcessEvent makes events on demand; updates can likewise go to update
 * records. The same state holds the menu bar's owner, the process that receives all events and the
 * suspended flag. Windows are kept as references and looked up at each use, so one that has gone
 * reads as null. When a window or process ends, the Forget functions clear what still refers to
 * it.
 */
#include "toolbox/system/ProcessEvents.h"


#include "toolbox/system/FrontWindows.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/ShellServices.h"
#include "toolbox/system/SystemState.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/VQ9EventQueue.h"
#include "toolbox/system/VQ9MenuBar.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"

namespace {

ProcessEventState& Events() { return CurrentSystemState().events; }

TbWindowPtr W(uint32_t ref) { return TbWindowFromMessage(ref); }

bool IsWindowEventKind(int16_t what) {
  return what == kTbUpdateEvt || what == kTbActivateEvt || what == kEventActivationNotice;
}

// The kinds that may be thrown away when a queue grows too long; anything else stays queued.
bool IsTrimmedKind(int16_t what) {
  return what == kTbMouseDown || what == kTbMouseUp || what == kTbKeyDown || what == kTbAutoKey ||
         what == kEventActivationNotice;
}

// Removes at most one event, the oldest of a trimmed kind, which is enough as it runs after each
// Append in EnqueueProcessEvent. If the queue holds no such kind, it stays over the limit.
void Trim(VQ9EventQueue* queue) {
  if (queue->Count() <= kProcessQueueLimit) return;
  for (int32_t i = 0; i < queue->Count(); ++i) {
    if (IsTrimmedKind(queue->At(i)->GetKind())) {
      queue->TakeAt(i)->Release();
      return;
    }
  }
}

// Notes an activation for later instead of queuing it. Only visible, document-like windows count:
// an activation must be for the front document window, and a deactivation of that window is noted
// only while the application is suspended.
void RememberActivation(const TbEventRecord& r) {
  TbWindowPtr w = W(r.message);
  if (w && TbIsWindowVisible(w) && IsDocumentLikeKind(FindWindowEntry(w))) {
    bool front = w == GetFrontDocumentWindow();
    if (r.modifiers & kTbActiveFlag) {
      if (front) {
        if (r.message != Events().lastActivated || Events().pendingActivated == 0) {
          Events().lastActivated = Events().pendingActivated = r.message;
        } else if (Events().pendingActivated != r.message) {
          Events().pendingActivated = 0;
        }
      }
    } else if (!(front && !Events().suspended)) {
      Events().pendingDeactivated = r.message;
    }
  }
  // Off and on for the same window cancel out: with 7 pending as deactivated, an activation of 7
  // clears both, and the process sees neither. lastActivated still becomes 7.
  if (Events().pendingDeactivated == Events().pendingActivated) Events().pendingDeactivated = Events().pendingActivated = 0;
}

// Two notices for one window that disagree cancel out.
bool CancelsANotice(VQ9EventQueue* queue, const TbEventRecord& r) {
  for (int32_t i = 0; i < queue->Count(); ++i) {
    const TbEventRecord& q = queue->At(i)->GetRecord();
    if (q.what == kEventActivationNotice && q.message == r.message &&
        ((q.modifiers ^ r.modifiers) & kTbActiveFlag)) {
      // Only the waiting notice is removed here; the answer true makes the caller drop the new one
      // too.
      queue->TakeAt(i)->Release();
      return true;
    }
  }
  return false;
}

bool HoldsAutoKey(VQ9EventQueue* queue) {
  VQ9EventIterator it(queue, kTbAutoKeyMask);
  return it.Current() != nullptr;
}

// The deactivation comes first, so a process that owns both windows is told of the old one before
// the new one. Without forget the reference stays, and a later call makes the event again.
VQ9Event* SynthesizedActivation(int16_t n, bool forget) {
  TbEventRecord r;
  TbWindowPtr deactivated = W(Events().pendingDeactivated), activated = W(Events().pendingActivated);
  if (deactivated && GetWindowOwner(deactivated) == n) {
    TbMakeEvent(&r, kTbActivateEvt, Events().pendingDeactivated);
    r.modifiers = 0x80;
    if (forget) Events().pendingDeactivated = 0;
  } else if (activated && GetWindowOwner(activated) == n) {
    TbMakeEvent(&r, kTbActivateEvt, Events().pendingActivated);
    r.modifiers = 0x81;
    if (forget) Events().pendingActivated = 0;
  } else {
    return nullptr;
  }
  return new VQ9Event(r);
}

}  // namespace

// Some events never reach the queue: activations, repeated auto-keys, cancelled notices, and
// updates while update records are on. Nothing is released when an event is dropped, so the caller
// still has to release its own reference, as PostEventToProcess does.
void EnqueueProcessEvent(VQ9Event* event, VQ9EventQueue* queue) {
  if (!event || !queue) return;
  const TbEventRecord& r = event->GetRecord();
  switch (r.what) {
    case kTbAutoKey:  // repeats of a key already waiting are dropped
      if (HoldsAutoKey(queue)) return;
      break;
    case kTbUpdateEvt:
      if (Events().updateRecordsOn) {
        TakeWindowUpdateIntoRecord(W(r.message));
        return;
      }
      break;
    case kTbActivateEvt:
      RememberActivation(r);
      return;
    case kEventActivationNotice:
      if (CancelsANotice(queue, r)) return;
      break;
    default:
      break;
  }
  queue->Append(event);
  Trim(queue);
}

bool HasPendingActivation(int16_t n) {
  TbWindowPtr deactivated = W(Events().pendingDeactivated), activated = W(Events().pendingActivated);
  return (deactivated && GetWindowOwner(deactivated) == n) || (activated && GetWindowOwner(activated) == n);
}

// Answers an event the caller must release, or null. Queued events come first, then a pending
// activation, then an update. With remove false the queue and the pending activations are left as
// they are.
VQ9Event* GetProcessEvent(int16_t n, uint16_t mask, bool remove) {
  ProcessEntry* e = LiveProcessEntry(n);
  if (!e || !e->eventQueue) return nullptr;
  bool activations = mask & kTbActivateMask, updates = mask & kTbUpdateMask;
  VQ9Event* answer = nullptr;
  for (;;) {
    // The iterator is made anew in each round, because a round that repeats has taken an event out
    // of the queue.
    VQ9EventIterator it(e->eventQueue, mask);
    VQ9Event* queued = it.Current();
    if (!queued) {
      if (activations) answer = SynthesizedActivation(n, remove);
      if (!answer && updates) answer = NewUpdateEventForProcess(n);
      break;
    }
    int16_t what = queued->GetKind();
    // Input waits behind activations and updates, so that windows are current before a click or
    // key is handled. updateGiven stops updates from holding input back for ever: with a
    // mouse-down queued and a window to redraw, the first call gives the update, the second the
    // mouse-down.
    if (what >= kTbMouseDown && what <= kTbAutoKey) {
      if (activations && HasPendingActivation(n)) answer = SynthesizedActivation(n, remove);
      if (!answer && updates && !e->updateGiven) answer = NewUpdateEventForProcess(n);
      if (answer) break;
    }
    if (!remove) {
      queued->Retain();
      answer = queued;
      break;
    }
    answer = it.TakeCurrent();
    if (IsWindowEventKind(what) && !W(answer->GetRecord().message)) {  // its window is gone
      ReleaseEvent(&answer);
      continue;
    }
    break;
  }
  // Only a call that removes counts as giving an update; a peek must not change whose turn it is.
  if (remove) e->updateGiven = answer && answer->GetKind() == kTbUpdateEvt;
  // The buttons are read when the mouse-down is taken, not when it was queued. The two flags then
  // keep their value until the next mouse-down is taken.
  if (remove && answer && answer->GetKind() == kTbMouseDown)
    e->secondaryClick = e->secondaryClickForMenu = VSystem::IsRightButtonDown() && !VSystem::IsLeftButtonDown();
  return answer;
}

bool IsSecondaryClick(int16_t n) {
  const ProcessEntry* e = LiveProcessEntry(n);
  return e && e->secondaryClick;
}

bool IsSecondaryClickForMenu(int16_t n) {
  const ProcessEntry* e = LiveProcessEntry(n);
  return e && e->secondaryClickForMenu;
}

void DeliverEventToProcess(VQ9Event* event, int16_t n) {
  if (ProcessEntry* e = LiveProcessEntry(n)) EnqueueProcessEvent(event, e->eventQueue);
}

void PostEventToProcess(const TbEventRecord* record, int16_t n) {
  if (!record || !LiveProcessEntry(n)) return;
  VQ9Event* event = new VQ9Event(*record);
  if (!event) return;
  DeliverEventToProcess(event, n);
  // Gives up the reference made here, whether the event was queued or dropped.
  event->Release();
}

void PostProcessMessage(int16_t n, uint32_t message, uint16_t value) {
  // Number 0 addresses the present owner of the menu bar.
  if (n == 0) n = GetMenuBarOwner(false);
  TbEventRecord r{kEventProcessMessage, message, TbTickCount(), TbPoint{0, 0}, value};
  PostEventToProcess(&r, n);
}

void PostActivateEvent(TbEventRecord* buffer, TbWindowPtr window, uint16_t modifiers) {
  ProcessEntry* e = LiveProcessEntry(GetWindowOwner(window));
  if (!e || !buffer) return;
  *buffer = TbEventRecord{kTbActivateEvt, TbWindowToMessage(window), TbTickCount(), TbPoint{0, 0}, modifiers};
  VQ9Event* event = new VQ9Event(*buffer);
  if (!event) return;
  // Appended directly, because EnqueueProcessEvent would turn an activate event into a pending
  // reference. The queue is not trimmed on this way.
  e->eventQueue->Append(event);
  event->Release();
}

void SwapWindowHilite(TbWindowPtr oldWindow, TbWindowPtr newWindow) {
  // A palette coming in front of an ordinary window leaves that window's highlighting alone.
  if (IsPaletteWindow(newWindow) && !IsPaletteWindow(oldWindow)) return;
  TbEventRecord buffer;
  if (TbIsWindowVisible(oldWindow)) {
    // The field is first set to the opposite of the state asked for, so the highlight call always
    // meets a change; the new window below is treated the same way.
    oldWindow->hilited = 1;
    TbHiliteWindow(oldWindow, false);
    PostActivateEvent(&buffer, oldWindow, 0x80);
  }
  if (TbIsWindowVisible(newWindow)) {
    newWindow->hilited = 0;
    TbHiliteWindow(newWindow, true);
    PostActivateEvent(&buffer, newWindow, 0x81);
  }
}

void FlushProcessInput() {
  if (ProcessEntry* e = LiveProcessEntry(CurrentProcessNumber())) {
    VQ9EventQueue* q = e->eventQueue;
    for (int32_t i = 0; i < q->Count();) {
      int16_t what = q->At(i)->GetKind();
      // Taking an event moves the next one to the same index, so i advances only when the event
      // stays. The range from mouse-down to auto-key includes the releases.
      if ((what >= kTbMouseDown && what <= kTbAutoKey) || what == kEventActivationNotice) q->TakeAt(i)->Release();
      else ++i;
    }
  }
  // Input the toolbox still holds is dropped too, or it would reach the process after the flush.
  TbFlushEvents(kTbMouseDownMask | kTbMouseUpMask | kTbKeyDownMask | kTbKeyUpMask | kTbAutoKeyMask, 0);
}

VQ9Event* GetCurrentPendingEvent() {
  ProcessEntry* e = LiveProcessEntry(CurrentProcessNumber());
  return e ? e->pendingEvent : nullptr;
}

void SetAllEventsProcess(int16_t n) { Events().allEventsProcess = n; }

int16_t GetAllEventsProcess() { return Events().allEventsProcess; }

void SetMenuBarOwner(int16_t n) {
  // Installing and drawing the menus can lead back here; the flag makes such an inner call return
  // at once. The new owner is stored last, so until then queries still answer the old one.
  if (Events().settingMenuBarOwner) return;
  if (n == 0) n = 1;
  ProcessEntry* e = LiveProcessEntry(n);
  TaskUserBasic* record = GetProcessRecord(n);
  if (n == Events().menuBarOwner || !e || !record || record->fInactive) return;
  Events().settingMenuBarOwner = true;
  // A process with no menus of its own leaves the band as it is.
  if (e->menuBar && e->menuBar->CountMenus() > 0) e->menuBar->Install();
  ShowShellProcessMenus(n);
  TbDrawMenuBar();
  PostProcessMessage(1, kMessageChangeMenuBar, 0);
  Events().menuBarOwner = n;
  Events().settingMenuBarOwner = false;
}

void UpdateMenuBarOwner() {
  if (ProcessCount() == 0) return;
  int16_t owner = GetWindowOwner(GetFrontLayeredWindow());
  // A front window without an owning process, or no front window, leaves the owner unchanged.
  if (owner != 0) SetMenuBarOwner(owner);
}

bool CurrentProcessOwnsMenuBar() { return ProcessOwnsMenuBar(CurrentProcessNumber()); }

bool ProcessOwnsMenuBar(int16_t n) {
  // Number 0 always counts as owner, and process 1 does while no owner is set. Failing that, the
  // owner of the front modal window may use the menu bar as well.
  if (n == 0 || n == Events().menuBarOwner || (Events().menuBarOwner == 0 && n == 1)) return true;
  TbWindowPtr modal = GetFrontModalWindow();
  return modal && GetWindowOwner(modal) == n;
}

int16_t GetMenuBarOwner(bool refresh) {
  // An unset owner is worked out from the front window even without refresh; the answer can still
  // be 0 when that finds none.
  if (Events().menuBarOwner == 0 || refresh) UpdateMenuBarOwner();
  return Events().menuBarOwner;
}

void ClearMenuBarOwner() {
  Events().menuBarOwner = 0;
  // The guard is dropped as well, since one left standing would make every later SetMenuBarOwner
  // return at once.
  Events().settingMenuBarOwner = false;
}

bool ApplicationSuspended() { return Events().suspended; }

void SetApplicationSuspended(bool suspended) { Events().suspended = suspended; }

TbWindowPtr PendingActivatedWindow() { return W(Events().pendingActivated); }

TbWindowPtr PendingDeactivatedWindow() { return W(Events().pendingDeactivated); }

TbWindowPtr LastActivatedWindow() { return W(Events().lastActivated); }

void SetLastActivatedWindow(TbWindowPtr window) { Events().lastActivated = TbWindowToMessage(window); }

void ForgetWindowActivations(TbWindowPtr window) {
  uint32_t ref = TbWindowToMessage(window);
  // 0 marks an empty slot, so there is nothing to forget for it.
  if (ref == 0) return;
  if (Events().pendingActivated == ref) Events().pendingActivated = 0;
  if (Events().pendingDeactivated == ref) Events().pendingDeactivated = 0;
  if (Events().lastActivated == ref) Events().lastActivated = 0;
}

// Must run while the process's windows can still be found with their owner, as the references are
// matched through GetWindowOwner. With the menu bar's owner back at 0, the next GetMenuBarOwner
// looks for a new one.
void ForgetProcessInEvents(int16_t n) {
  if (Events().allEventsProcess == n) Events().allEventsProcess = 0;
  if (Events().menuBarOwner == n) Events().menuBarOwner = 0;
  for (uint32_t* ref : {&Events().pendingActivated, &Events().pendingDeactivated, &Events().lastActivated})
    if (TbWindowPtr w = W(*ref); w && GetWindowOwner(w) == n) *ref = 0;
}

// Resets the activations, the suspended flag and the all-events process; the menu bar's owner has
// its own ClearMenuBarOwner.
void ClearActivationState() {
  Events().pendingActivated = Events().pendingDeactivated = Events().lastActivated = 0;
  Events().suspended = false;
  Events().allEventsProcess = 0;
}

// Decides where EnqueueProcessEvent sends updates from now on: into the window's update record
// when on, into the queue when off. Updates already queued stay there.
void SetUpdateRecordsSwitch(bool on) { Events().updateRecordsOn = on; }

bool UpdateRecordsSwitch() { return Events().updateRecordsOn; }
