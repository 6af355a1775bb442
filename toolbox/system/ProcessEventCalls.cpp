/*
 * Gives the running process its next event, either at once from its own queue or after yielding to
 * the scheduler. A waiting call marks the entry, yields, and on its return copies whatever stands
 * in pendingEvent. That field owns the event last given until the next call releases it, while the
 * caller gets a copy of the record. Code running without a table entry falls back on the saved
 * toolbox calls.
 */
#include "toolbox/system/ProcessEventCalls.h"

#include "toolbox/system/LanguageServices.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/SchedulerPatches.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/SystemState.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/VQ9Event.h"
#include "toolbox/system/WindowTable.h"

namespace {

ProcessEventState& Events() { return CurrentSystemState().events; }

// Counts by scope, so the count falls again on every way out, and it stays raised while the call
// has yielded.
struct NonWaitingCall {
  NonWaitingCall() { ++Events().nonWaitingCalls; }
  ~NonWaitingCall() { --Events().nonWaitingCalls; }
};

// Always fills the record: without a pending event it gets a null event, and the answer is false.
bool CopyPending(ProcessEntry* e, TbEventRecord* record) {
  if (!e || !e->pendingEvent) {
    MakeNullProcessEvent(record);
    return false;
  }
  *record = e->pendingEvent->GetRecord();
  return record->what != kTbNullEvent;
}

void HandleLanguageWork() {
  DeliverProcessResourceMessages();
  if (ProcessEntry* e = ProcessTableEntry(CurrentProcessNumber())) e->inWindowHandler = 0;
  HandleLanguageNotifications();
}

}  // namespace

int16_t EventCallDepth() { return Events().eventCallDepth; }

void SetEventCallDepth(int16_t depth) { Events().eventCallDepth = depth; }

int32_t NonWaitingCallCount() { return Events().nonWaitingCalls; }

void MakeNullProcessEvent(TbEventRecord* record) {
  if (!record) return;
  record->what = kTbNullEvent;
  record->message = 0;
  record->when = TbTickCount();
  TbGetGlobalMouse(&record->where);
  uint8_t keys[16];
  TbGetKeys(keys);
  uint16_t m = 0;
  // The key map has one bit for each key code, eight to a byte: byte 6, bit 7 is key 6 * 8 + 7 =
  // 55, and the four keys after it, 56 to 59, open byte 7.
  if (keys[6] & 0x80) m |= kTbCmdKey;
  if (keys[7] & 0x01) m |= kTbShiftKey;
  if (keys[7] & 0x02) m |= kTbAlphaLock;
  if (keys[7] & 0x04) m |= kTbOptionKey;
  if (keys[7] & 0x08) m |= kTbControlKey;
  record->modifiers = m;
}

bool ReadProcessEvent(uint32_t sleepTicks, uint16_t mask, TbEventRecord* record) {
  int16_t n = CurrentProcessNumber();
  ProcessEntry* e = ProcessTableEntry(n);
  if (!e) return SavedWaitNextEvent(mask, record, sleepTicks);
  ReleaseEvent(&e->pendingEvent);
  if (sleepTicks > 0) {
    e->waitingForEvent = 1;
    e->waitMask = mask;
    DelayProcess(n, sleepTicks);
    YieldToScheduler();
    // Other processes ran during the yield, so the entry is looked up again instead of reusing the
    // old pointer.
    e = ProcessTableEntry(n);
  } else {
    VQ9Event* next = GetProcessEvent(n, mask, true);
    e = ProcessTableEntry(n);
    e->pendingEvent = next;
  }
  if (!CopyPending(e, record)) return false;
  if (record->what == kTbUpdateEvt) {
    TbWindowPtr w = TbWindowFromMessage(record->message);
    if (w && !WasRegisteredAtStartup(w)) ApplyUpdateRecord(w);
  }
  return true;
}

bool PeekProcessEvent(uint16_t mask, TbEventRecord* record) {
  int16_t n = CurrentProcessNumber();
  if (VQ9Event* next = GetProcessEvent(n, mask, false)) {
    *record = next->GetRecord();
    // A peek also hands over a reference, which must be given back once the record is copied.
    next->Release();
    return true;
  }
  if (!YieldsSuppressed()) YieldIfSliceOver();
  return SavedEventAvail(mask, record);
}

bool WaitForProcessEvent(uint16_t mask, TbEventRecord* record) {
  int16_t n = CurrentProcessNumber();
  ProcessEntry* e = ProcessTableEntry(n);
  if (n == 0 || !e) return SavedWaitNextEvent(mask, record, 0);
  // The event of the previous call is released before the wait, so a stale one cannot be taken for
  // the answer.
  ReleaseEvent(&e->pendingEvent);
  e->waitingForEvent = 1;
  e->waitMask = mask;
  YieldToScheduler();
  return CopyPending(ProcessTableEntry(n), record);
}

bool WaitForProcessEventBreak(int32_t mask, TbEventRecord* record) {
  HandleLanguageWork();
  return WaitForProcessEvent(mask == -2 ? uint16_t(kTbEveryEvent) : uint16_t(mask), record);
}

bool WaitForProcessEventBusy(int32_t mask, TbEventRecord* record) {
  NonWaitingCall busy;
  return WaitForProcessEventBreak(mask, record);
}

bool WaitNextProcessEvent(uint16_t mask, TbEventRecord* record, uint32_t sleepTicks) {
  int16_t n = CurrentProcessNumber();
  bool got;
  if (sleepTicks > 0) {
    if (!YieldsSuppressed()) YieldIfSliceOver();
    VQ9Event* next = GetProcessEvent(n, mask, true);
    ProcessEntry* e = ProcessTableEntry(n);
    // The reference from GetProcessEvent moves into pendingEvent, so it is not released here. With
    // nothing queued, the delay set below puts a limit on the wait.
    if (next && e) {
      ReleaseEvent(&e->pendingEvent);
      e->pendingEvent = next;
      e->waitMask = mask;
      *record = next->GetRecord();
      got = record->what != kTbNullEvent;
    } else {
      if (next) next->Release();
      DelayProcess(n, sleepTicks);
      got = WaitForProcessEvent(mask, record);
    }
  } else {
    NonWaitingCall busy;
    got = WaitForProcessEventBreak(mask, record);
  }
  ProcessEntry* e = LiveProcessEntry(n);
  // The event gets a chance to handle itself; if it does, the caller sees a null event. The
  // process chosen to receive all events is exempt and gets them unhandled.
  if (e && e->pendingEvent && n != GetAllEventsProcess() && got) {
    if (e->pendingEvent->HandleSelf()) {
      record->what = kTbNullEvent;
      got = false;
    }
  }
  // A call that brings nothing is used for the language's waiting work. With a sleep of 0 that
  // work has already run once before the wait.
  if (!got) HandleLanguageWork();
  return got;
}
