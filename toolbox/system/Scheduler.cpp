/*
 * Runs the cooperative scheduler: it fetches toolbox events, routes them to processes and gives
 * each process that may run one slice per pass. RunSchedulerPass drives it, first looping over
 * housekeeping, readiness tests and FetchAndRouteEvent, then walking the process table. Processes
 * come back here through YieldToScheduler or YieldIfSliceOver. Settings, the exclusive and forced
 * processes, the quit flag and the sleep quantum are shared in the scheduler's loop state, so
 * InitSchedulerSettings has to run before the first pass.
 */
#include "toolbox/system/Scheduler.h"

#include <algorithm>

#include "toolbox/system/EventRouting.h"
#include "toolbox/system/HelpTipServices.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostStationSettings.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/NetworkServices.h"
#include "toolbox/system/NetworkState.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/SchedulerAccounting.h"
#include "toolbox/system/SchedulerPatches.h"
#include "toolbox/system/SchedulerState.h"
#include "toolbox/system/ServerListenerState.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/ShellServices.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/VQ9EventQueue.h"
#include "toolbox/system/WebListenerState.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/system/WindowTraps.h"

namespace {

constexpr uint32_t kExclusiveStarvation = 900;
constexpr uint32_t kNoDeadline = 0xFFFFFFFFu;
constexpr uint32_t kPurgeInterval = 600;
constexpr uint32_t kReserveRetry = 600;
constexpr int32_t kReserveProbeSize = 128000;

SchedulerLoopState& State() { return CurrentSchedulerState().loop; }

// The settings' ranges: the wait grows by at least 1/256 of a tick and never stops at less than a
// tick (the smallest of the presets), so that the idle program sleeps; the least interval between
// fetches is at most 60 ticks, as the database's scheduler record reads it back.
constexpr int32_t kLeastMaxTime = 256;
constexpr int32_t kMostTicksBetween = 60;

// The clamp works on the 32-bit value before it is narrowed, so a setting of 70000 with a limit of
// 32767 gives 32767 and does not wrap to 4464.
int16_t ReadSetting(const char* key, int16_t defaultValue, int32_t least, int32_t most) {
  const int32_t value = ReadStationSetting(key, defaultValue);
  return int16_t(std::clamp(value, least, most));
}

// Windows that exist when the scheduler starts belong to process 1.
void RegisterStartupWindows() {
  if (!gShellWindows.frameWindow) return;
  // Process 1 is named current only while the windows are registered and the frame's handler is
  // set; the former number goes back at the end.
  int16_t saved = CurrentProcessNumber();
  SetCurrentProcessForContext(1);
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
    if (!FindWindowEntry(w)) RegisterWindow(0, w, 1, true);
  if (gShellOptions.frameUpdate) {
    TbWindowPtr oldRoutineWindow = gShellWindows.frameWindow;
    WindowHandler oldHandler;
    int32_t oldData;
    SetWindowHandlerPair(oldRoutineWindow, gShellOptions.frameUpdate, 0, &oldHandler, &oldData);
  }
  SetCurrentProcessForContext(saved);
}

taskuser* SavedRecord(const ProcessEntry* e) { return e->context.task; }

bool IsWebListener(int16_t n) { return gWebListener.process > 0 && n == gWebListener.process; }
bool IsServerListener(int16_t n) { return ProgramIsServer() && gServerListener.process > 0 && n == gServerListener.process; }

// Tells whether the exclusive process has barred the others for too long. The first call with a
// holder only starts the timer and answers false. With a start at tick 1000 the answer is still
// false at 1900 and becomes true at 1901.
bool ExclusiveStarved(uint32_t now) {
  if (State().exclusiveOverride) return false;
  if (State().exclusive == 0) {
    State().exclusiveTimerRunning = false;
    return false;
  }
  if (!State().exclusiveTimerRunning) {
    State().exclusiveTimerRunning = true;
    State().exclusiveTimerStart = now;
    return false;
  }
  return TbTickDistance(now, State().exclusiveTimerStart) > kExclusiveStarvation;
}

// The same test without starting the timer, for the readiness test.
bool ExclusiveHasStarved(uint32_t now) {
  return !State().exclusiveOverride && State().exclusive != 0 && State().exclusiveTimerRunning &&
         TbTickDistance(now, State().exclusiveTimerStart) > kExclusiveStarvation;
}

// When the processes that the exclusive one bars may run again: 900 ticks after its timer started
// (at the next pass when it has not started), never while the override holds the timer.
uint32_t TicksUntilExclusiveStarves(uint32_t now) {
  if (State().exclusiveOverride) return kNoDeadline;
  if (!State().exclusiveTimerRunning) return kExclusiveStarvation + 1;
  uint32_t elapsed = TbTickDistance(now, State().exclusiveTimerStart);
  // The 1 added matches the strict comparison in the starvation test: after 100 ticks 801 are
  // left, and at 901 elapsed the bar is lifted.
  return elapsed > kExclusiveStarvation ? 0 : kExclusiveStarvation - elapsed + 1;
}

// Decides whether the exclusive process keeps process i from running. Nobody is barred once the
// program quits, so that all can finish. On the server only the first process can be exempt;
// otherwise a mark in the process's record or the shell's exempt number also lets it through.
bool ExcludedByExclusive(int16_t i, const ProcessEntry* e, bool starved) {
  if (State().quit || State().exclusive == 0 || starved || i == State().exclusive) return false;
  if (ProgramIsServer()) return !(i == gShellWindows.firstProcess && !State().exclusiveExcludesFirst);
  taskuser* t = SavedRecord(e);
  if (t && t->fRunsDespiteExclusivity) return false;
  if (i == gSchedulerShellFlags.exemptProcess) return false;
  return !(i == gShellWindows.firstProcess && !State().exclusiveExcludesFirst);
}

// The comparison is strict: a delay of 10 begun at tick 100 has expired at 111, not at 110.
bool DelayExpired(const ProcessEntry* e, uint32_t now) { return TbTickDistance(now, e->delayStart) > e->delay; }

bool QueueHolds(const ProcessEntry* e) {
  VQ9EventIterator it(e->eventQueue, e->waitMask);
  return it.Current() != nullptr;
}

// A waiting process wakes for what it would be handed: its queue, and the activations and update
// records that are synthesised for it.
bool EventThereFor(int16_t i, const ProcessEntry* e) {
  if (QueueHolds(e)) return true;
  // This event only proves that there is something to hand over, so it is released at once.
  VQ9Event* next = GetProcessEvent(i, e->waitMask, false);
  if (!next) return false;
  next->Release();
  return true;
}

// More than a test: a pending request is moved into the handed-over fields and its pending mark
// cleared, which frees the single slot for the next poll. Call it only when the listener is really
// about to run; ProcessIsReady looks at the fields instead.
bool WebListenerMayRun() {
  if (gWebListener.callback) return true;
  if (gWebListener.pending && !gWebListener.serving) {
    gWebListener.handedCallback = gWebListener.pendingCallback;
    for (int k = 0; k < 4; ++k) gWebListener.handedWords[k] = gWebListener.pendingWords[k];
    gWebListener.handedOver = 1;
    gWebListener.pending = 0;
    return true;
  }
  if (State().quit || gWebListener.stopFlag) {
    // On quit or stop the listener runs without a request, so an earlier handover must not be left
    // standing.
    gWebListener.handedOver = 0;
    return true;
  }
  return gWebListener.handedOver != 0;
}

bool ServerListenerMayRun() {
  if (gServerListener.busy) return true;
  if (gServerListener.pending) {
    gServerListener.handedWords[0] = gServerListener.pendingWords[0];
    gServerListener.handedWords[1] = gServerListener.pendingWords[1];
    gServerListener.handedOver = 1;
    gServerListener.pending = 0;
    return true;
  }
  return gServerListener.handedOver != 0;
}

// In a pass of the scheduler, the waits decide whether process i runs.
bool WaitsAllowRunning(int16_t i, ProcessEntry* e, uint32_t now) {
  taskuser* t = SavedRecord(e);
  bool aborting = t && t->fAbortRequested;
  // The waits are tested in a fixed order and the first one that is set decides. Beside a flag
  // wait, the delay serves as a time limit: zero means none, and clearing it on waking keeps it
  // from holding the process again as a plain delay.
  if (e->flagWait) {
    if (*e->flagWait == 0 || (t && t->fWakeOnQuit && (State().quit || aborting)) ||
        (IsWebListener(i) && gWebListener.stopFlag)) {
      e->delay = 0;
      return true;
    }
    if (e->delay && (DelayExpired(e, now) || State().quit)) {
      e->delay = 0;
      return true;
    }
    return aborting;
  }
  // A positive value means that the operation still runs; zero or a negative value ends the wait.
  if (e->ioWait)
    return *e->ioWait <= 0 || aborting || (ProgramIsServer() && t && t->fSecondAbortMark);
  if (e->delay) {
    // For a process that also waits for events the delay is the longest wait, and an event ends it
    // early.
    if (DelayExpired(e, now) || (e->waitingForEvent && EventThereFor(i, e)) || State().quit) {
      e->delay = 0;
      return true;
    }
    return false;
  }
  // Inside a window handler, or while non-waiting calls are counted, the event wait does not hold
  // the process back.
  if (e->waitingForEvent && !e->inWindowHandler && NonWaitingCallCount() == 0)
    return EventThereFor(i, e) || State().quit || aborting;
  if (IsWebListener(i)) return WebListenerMayRun();
  if (IsServerListener(i)) return ServerListenerMayRun();
  return true;
}

// Answers for the sleep decision, without clearing delays or handing requests to the listeners. An
// expired delay is not reported here: TicksUntilNextDeadline returns 0 for it, which cuts the
// sleep to nothing.
bool ProcessIsReady(int16_t i, const ProcessEntry* e) {
  if (e->flagWait) return *e->flagWait == 0;
  if (e->ioWait) return *e->ioWait <= 0;
  if (e->delay) return e->waitingForEvent && EventThereFor(i, e);
  if (e->waitingForEvent && NonWaitingCallCount() == 0) return EventThereFor(i, e);
  if (IsWebListener(i)) return gWebListener.callback || gWebListener.pending;
  if (IsServerListener(i)) return gServerListener.pending || gServerListener.busy;
  return true;
}

// The activity table is a ring indexed by tick. On entering a new slot, the 30 after it are
// cleared, so counts from the previous round are not taken for recent ones. Further calls within
// the same slot change nothing.
void ClearActivitySlotsAhead(uint32_t now) {
  int32_t slot = int32_t(now % kNetworkActivitySlots);
  if (slot == State().lastActivitySlot) return;
  State().lastActivitySlot = slot;
  for (int k = 1; k <= 30; ++k) NetworkActivityTable[(slot + k) % kNetworkActivitySlots] = 0;
}

bool RecentActivity(uint32_t now) {
  // The server looks back over 20 slots; the other program over 2 when a least wait is set, else
  // over 4. From slot 1 a span of 4 reads slots 1 and 0 and then the last two of the ring.
  int span = ProgramIsServer() ? 20 : (State().settings.minTime != 0 ? 2 : 4);
  for (int k = 0; k < span; ++k) {
    // Counting back from the current slot, not from the tick: the tick may be about to wrap.
    int slot = (int(now % kNetworkActivitySlots) + kNetworkActivitySlots - k) % kNetworkActivitySlots;
    if (NetworkActivityTable[slot] > 0) return true;
  }
  return false;
}

void ServeWebListener() {
  if (gWebListener.process == 0 || !ProcessIsAlive(gWebListener.process)) {
    if (NetworkOpenConnections > 0) NetworkIdleRoutine();
    return;
  }
  // There is room for one request, so a new connection is polled for only when none is pending,
  // handed over or being served; otherwise its words would be overwritten.
  if (!gWebListener.pending && !gWebListener.handedOver && !gWebListener.serving) {
    WebConnectionRequest request{};
    if (PollWebConnection(&request, gWebListener.process) == 0 && request.callback) {
      gWebListener.pending = 1;
      gWebListener.pendingCallback = request.callback;
      for (int k = 0; k < 4; ++k) gWebListener.pendingWords[k] = request.words[k];
    }
  }
  if (gWebListener.pending || gWebListener.handedOver || gWebListener.serving) NetworkIdleRoutine();
}

// Polled at every pass, not once per tick: the listener takes every connection waiting once it is
// handed the first, so the poll decides how soon a burst of connections is served.
void ServeServerListener(uint32_t now) {
  if (!ProgramIsServer() || gServerListener.process == 0 || !gServerListener.poll) return;
  // The two words have a single place, so nothing more is accepted until the listener has dealt
  // with the last request.
  if (gServerListener.pending || gServerListener.handedOver) return;
  gServerListener.lastPollTick = now;
  int32_t words[2] = {0, 0};
  if (gServerListener.poll(words) == 0) {
    gServerListener.pending = 1;
    gServerListener.pendingWords[0] = words[0];
    gServerListener.pendingWords[1] = words[1];
  }
}

void RenewMemoryReserve(uint32_t now) {
  if (MemoryReserveBlock || LowMemoryState) return;
  // Attempts lie more than 600 ticks apart. The separate mark lets the first one through, when no
  // earlier tick is known.
  if (State().reserveTried && TbTickDistance(now, State().lastReserveTick) <= kReserveRetry) return;
  State().reserveTried = true;
  State().lastReserveTick = now;
  // The reserve is taken back only if a block of 128000 can be had first; the probe is freed
  // before the reserve itself is requested.
  TbHandle probe = NewMemHandleQuiet(kReserveProbeSize);
  if (!probe) return;
  DisposeMemHandle(probe);
  MemoryReserveBlock = NewMemHandleQuiet(kMemoryReserveSize);
  if (MemoryReserveBlock) LowMemoryWarningFlag = 0;
}

struct EventCallDepthSetter {
  explicit EventCallDepthSetter(int16_t depth) : fSaved(EventCallDepth()) { SetEventCallDepth(depth); }
  ~EventCallDepthSetter() { SetEventCallDepth(fSaved); }
  int16_t fSaved;
};

}  // namespace

void InitSchedulerSettings() {
  ClearMenuBarOwner();
  ClearActivationState();
  ClearAlertCount();
  ResetUpdateNesting();
  StartSchedulerAccounting();
  // The longest wait is read first because it bounds the least wait and the step: with MAXTIME
  // 512, a MINTIME of 600 becomes 512.
  State().settings.maxTime = ReadSetting("MAXTIME", 2048, kLeastMaxTime, INT16_MAX);
  State().settings.minTime = ReadSetting("MINTIME", 0, 0, State().settings.maxTime);
  State().settings.ticksBetween = ReadSetting("TICKSBETWEEN", 0, 0, kMostTicksBetween);
  State().settings.stepTime = ReadSetting("STEPTIME", 128, 1, State().settings.maxTime);
  State().exclusive = 0;
  State().exclusiveTimerRunning = false;
  State().forced = 0;
  SetAllEventsProcess(0);
  DisposeUpdateRecords();
  ResetSchedulerModalCount();
  State().exclusiveExcludesFirst = false;
  State().quantum = 0;
  State().parity = 0;
  State().quit = false;
  State().reserveTried = false;
  State().lastPurgeTick = TbTickCount();
  // No slot has the number -1, so the first housekeeping clears the slots ahead.
  State().lastActivitySlot = -1;
  State().deactivatedWindow = 0;
  CreateWindowTable();
  CreateProcessTable();
  InstallSchedulerPatches();
  State().tablesCreated = true;
  // Comes last, since registering windows needs the window table made above.
  RegisterStartupWindows();
}

void DisposeSchedulerTables() {
  // The mark makes a repeated call skip the tables and patches. Processes are deleted while the
  // window table still exists.
  if (State().tablesCreated) {
    DisposeProcessTable();
    DisposeWindowTable();
    RemoveSchedulerPatches();
    State().tablesCreated = false;
  }
  ClearMenuBarOwner();
  ClearAlertCount();
  ResetUpdateNesting();
}

bool SchedulerTablesExist() { return State().tablesCreated; }

const SchedulerSettings& GetSchedulerSettings() { return State().settings; }

void SetSchedulerTimeSharing(int16_t ticksBetween, int16_t minTime, int16_t maxTime) {
  // The maximum is set first, as it bounds the minimum. The step is left as it was: a larger one
  // does no harm, because RunSchedulerPass caps the quantum at the maximum.
  State().settings.maxTime = std::clamp<int16_t>(maxTime, kLeastMaxTime, INT16_MAX);
  State().settings.minTime = std::clamp<int16_t>(minTime, 0, State().settings.maxTime);
  State().settings.ticksBetween = std::clamp<int16_t>(ticksBetween, 0, kMostTicksBetween);
}

// With wait set, events are fetched and routed until none is left or the next fetch is not yet
// due; without it the pass goes straight to the processes. The answer is the parity of this pass.
int16_t RunSchedulerPass(bool wait) {
  while (wait) {
    int16_t housekeeping = SchedulerHousekeeping();
    // During an update no further events are fetched, unless a process is in an alert, which needs
    // them to be answered.
    if (UpdateNesting() != 0 && !AnyProcessInAlert()) break;
    bool ready = housekeeping == 2 || AnyProcessReady() || NetworkKeepsAwake();
    int32_t leastInterval;
    if (ready) {
      State().quantum = State().settings.minTime;
      // While something is ready, at least one tick must pass between fetches, so a second round
      // within the same tick breaks off and the processes get their turn.
      leastInterval = State().settings.ticksBetween > 1 ? State().settings.ticksBetween : 1;
    } else {
      // The quantum counts 1/256 ticks. With the default step 128 and maximum 2048, successive
      // idle rounds sleep 0, 1, 1, 2 ticks and so on, up to 8 from the sixteenth round.
      State().quantum += State().settings.stepTime;
      if (State().quantum > State().settings.maxTime) State().quantum = State().settings.maxTime;
      leastInterval = State().settings.ticksBetween;
    }
    uint32_t now = TbTickCount();
    if (int64_t(TbTickDistance(now, State().lastFetchTick)) < leastInterval) break;
    State().lastFetchTick = now;
    uint32_t sleep = uint32_t(State().quantum < 0 ? 0 : State().quantum) >> 8;
    if (!ready) {
      // A long sleep would overrun a delay: with 3 ticks left on the nearest one, a sleep of 8
      // becomes 3.
      uint32_t deadline = TicksUntilNextDeadline();
      if (deadline < sleep) sleep = deadline;
    }
    if (!FetchAndRouteEvent(sleep)) break;
  }
  // The parity alternates between 0 and 1. A process with alternatePass 1 is skipped at parity 0
  // and so runs in every second pass, while one with 0 can run in each.
  State().parity = int16_t(State().parity ^ 1);
  // The count and the entry are fetched anew at each step, because a slice may lead to a new
  // process and the table may move as it grows. The tick is also read again, since slices take
  // time.
  for (int32_t i = 1; i <= ProcessCount(); ++i) {
    uint32_t now = TbTickCount();
    bool starved = ExclusiveStarved(now);
    ProcessEntry* e = ProcessTableEntry(i);
    if (State().forced != 0) {
      // A forced process runs alone, whatever its pause, waits or the exclusive process say; only
      // the test that it is alive still applies.
      if (i != State().forced) continue;
    } else {
      if (!e->alive) continue;
      if ((e->paused || e->alternatePass > State().parity) && !State().quit) continue;
      if (ExcludedByExclusive(i, e, starved)) continue;
      if (!WaitsAllowRunning(i, e, now)) continue;
    }
    if (!e->alive) continue;
    if (RunProcessSlice(i) > 0) --i;  // a process created at i's request: i goes on in this pass
  }
  return State().parity;
}

// A process leaves its fiber and is resumed by a later slice; on the scheduler fiber there is
// nothing to leave, so a whole pass runs in place.
void YieldToScheduler() {
  if (CurrentProcessNumber() != 0) SwitchToSchedulerFiber();
  else RunSchedulerPass(true);
}

bool YieldsSuppressed() {
  ProcessEntry* e = ProcessTableEntry(CurrentProcessNumber());
  return e && (e->inWindowHandler || e->inClickHandler);
}

// Called after nearly every command: a process within its slice leaves at the first test.
void YieldIfSliceOver() {
  // Signed example: with the slice ending at 5 just after the wrap and the clock at 0xFFFFFFFB,
  // the difference is -10, so the slice still runs.
  const int16_t current = CurrentProcessNumber();
  // Milliseconds wrap after 49 days: the slice is over when the signed distance says so.
  if (current != 0 && int32_t(HostCoarseMilliseconds() - ProcessSliceEnd()) < 0) return;
  // A process in a window or click handler keeps control even when its slice is over.
  if (YieldsSuppressed()) return;
  if (current == 0) {
    RunSchedulerPass(true);
    return;
  }
  SwitchToSchedulerFiber();
}

// Naming the present holder again leaves its timer running; 0 means that no process is exclusive.
void SetExclusiveProcess(int16_t n) {
  if (n != State().exclusive) State().exclusiveTimerRunning = false;  // a new holder gets its own 900 ticks
  State().exclusive = n;
}
int16_t ExclusiveProcess() { return State().exclusive; }
void SetExclusiveExcludesFirst(bool excludes) { State().exclusiveExcludesFirst = excludes; }
void SetExclusiveOverride(bool on) { State().exclusiveOverride = on; }
void ResetExclusiveTimer() { State().exclusiveTimerRunning = false; }
// The number stays in force for every pass until it is set to 0.
void SetForcedNextProcess(int16_t n) { State().forced = n; }
int16_t ForcedNextProcess() { return State().forced; }
void SetSchedulerQuitFlag(bool quit) { State().quit = quit; }
bool SchedulerQuitFlag() { return State().quit; }

// Answers 2 after recent network activity, which RunSchedulerPass treats as a reason not to
// lengthen its sleep, and 1 otherwise. Without network components the listeners are not served
// either.
int16_t SchedulerHousekeeping() {
  if (NetworkComponentCount() == 0) return 1;
  BeginSchedulerCategory(kSchedulerCategoryHousekeeping);
  uint32_t now = TbTickCount();
  NetworkIdle(NetworkOptionWord);
  // An installed hook takes the place of the web listener's service.
  if (NetworkHook) NetworkHook();
  else ServeWebListener();
  ServeServerListener(now);
  ClearActivitySlotsAhead(now);
  int16_t answer = RecentActivity(now) ? 2 : 1;
  EndSchedulerCategory();
  return answer;
}

bool AnyProcessReady() {
  if (NonWaitingCallCount() > 0 || LowMemoryState) return true;
  if (!UpdatesSuppressed()) {
    // The pass loop skips paused processes, but FetchAndRouteEvent can give a waiting one a slice
    // for its event. A paused owner of an update therefore counts as ready.
    int16_t owner = FirstUpdateOwner();
    ProcessEntry* e = LiveProcessEntry(owner);
    if (e && e->paused && e->waitingForEvent) return true;
  }
  // A process that the exclusive one keeps off the processor is not ready: counting it would keep
  // the scheduler from sleeping while the exclusive process waits.
  bool starved = ExclusiveHasStarved(TbTickCount());
  for (int32_t i = 1; i <= ProcessCount(); ++i) {
    ProcessEntry* e = ProcessTableEntry(i);
    if (e->alive && !e->paused && !ExcludedByExclusive(i, e, starved) && ProcessIsReady(i, e)) return true;
  }
  return false;
}

// Gives the ticks until the first running delay ends, or the largest value when there is none,
// which never shortens a sleep. A delay of 10 with 4 ticks elapsed leaves 7, in step with
// DelayExpired.
uint32_t TicksUntilNextDeadline() {
  uint32_t nearest = kNoDeadline, now = TbTickCount();
  bool starved = ExclusiveHasStarved(now);
  for (int32_t i = 1; i <= ProcessCount(); ++i) {
    ProcessEntry* e = ProcessTableEntry(i);
    if (!e->alive || !e->delay || e->paused) continue;
    uint32_t elapsed = TbTickDistance(now, e->delayStart);
    uint32_t left = elapsed > e->delay ? 0 : e->delay - elapsed + 1;
    // A process that the exclusive one bars waits for it, whatever its delay says.
    if (ExcludedByExclusive(int16_t(i), e, starved)) left = std::max(left, TicksUntilExclusiveStarves(now));
    if (left < nearest) nearest = left;
  }
  return nearest;
}

// Returns true when an event was taken, so that the caller asks for another, and false when there
// was none.
bool FetchAndRouteEvent(uint32_t sleepTicks) {
  uint32_t now = TbTickCount();
  if (State().purge && DatabaseOpenFlag && TbTickDistance(now, State().lastPurgeTick) > kPurgeInterval) {
    State().lastPurgeTick = now;
    State().purge();
  }
  RenewMemoryReserve(now);

  TbEventRecord record;
  // The former mark is put back afterwards, so a nested fetch does not clear that of the outer
  // one.
  bool fetchWas = EventFetchInProgress;
  EventFetchInProgress = true;
  BeginSchedulerCategory(kSchedulerCategoryEventWait);
  VQ9Event* event;
  {
    // The depth marks the fetch itself: a process run while the event is routed reads its own queue.
    EventCallDepthSetter depth(5);
    event = GetToolboxEvent(&record, kTbEveryEvent, sleepTicks);
  }
  EventFetchInProgress = fetchWas;
  EndSchedulerCategory();
  BeginSchedulerCategory(kSchedulerCategoryDispatch);
  if (FilterHelpTipEvent(&record) == kTbNullEvent && event) {  // the tip window's own update, drawn
    ReleaseEvent(&event);
    EndSchedulerCategory();
    return true;
  }
  if (event) UpdateMenuBarOwner();
  ShellIdleEvent(&record);
  if (!event) SetApplicationActive(false);
  else if (record.what == kTbActivateEvt) SetApplicationActive(true);
  if (!event) {
    EndSchedulerCategory();
    return false;
  }
  int16_t n = RouteEvent(&event);
  // Routing may use up the event or name no live process; then nothing is queued.
  if (ProcessEntry* e = LiveProcessEntry(n); e && event) {
    e->pollsSinceInput = 0;
    e->lastInputTick = TbTickCount();
    EnqueueProcessEvent(event, e->eventQueue);
    // A process waiting for events gets its slice at once instead of at its turn in the pass. This
    // is left out while a process is exclusive or forced, since it would bypass their precedence.
    if (e->waitingForEvent && !e->inWindowHandler && State().exclusive == 0 && State().forced == 0) RunProcessSlice(n);
  }
  ReleaseEvent(&event);
  EndSchedulerCategory();
  return true;
}

// Returns a new event, or null with the record turned into a null event, so the caller can read
// the record either way.
VQ9Event* GetToolboxEvent(TbEventRecord* record, uint16_t mask, uint32_t sleepTicks) {
  bool got;
  {
    ToolboxEventTraps toolbox;
    // The answer is kept so that the mark is cleared exactly when it was set.
    bool mark = TbPlatformShowsWindows();
    if (mark) FrameFetchMark = 1;
    got = TbWaitNextEvent(mask, record, sleepTicks, nullptr);
    if (mark) FrameFetchMark = 0;
  }
  if (!got || record->what == kTbNullEvent) {
    record->what = kTbNullEvent;
    return nullptr;
  }
  if (record->what == kTbActivateEvt) {
    if (record->modifiers & kTbActiveFlag) {
      if (State().deactivatedWindow == record->message) State().deactivatedWindow = 0;
    } else if (State().deactivatedWindow == record->message) {
      record->what = kTbNullEvent;
      return nullptr;
    } else {
      State().deactivatedWindow = record->message;
    }
  }
  VQ9Event* event = new VQ9Event(*record);
  if (!event) {
    record->what = kTbNullEvent;
    return nullptr;
  }
  *record = event->GetRecord();
  return event;
}

// In 1/256 ticks: 2048 stands for 8 ticks.
int32_t SchedulerWaitQuantum() { return State().quantum; }

// Null turns the periodic purge off.
void SetPseudoResourcePurge(PseudoResourcePurgeProc proc) { State().purge = proc; }
