// ProcessSelectors: plug-ins start, pause, resume and delay processes, yield, post and take events,
// offer events to the engine's dialogs, and keep the scheduler's list of process windows right for
// the windows they make; a plug-in with an event loop of its own switches the porting layer's event
// routines to the scheduler's.
#include <cstring>

#include "language/callback/CallBackServices.h"
#include "language/callback/SelectorGuard.h"
#include "language/callback/SelectorTable.h"
#include "language/core/LanguageTask.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/FrontWindows.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/SchedulerPatches.h"
#include "toolbox/system/VQ9Event.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/system/WindowTraps.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int16_t kEnvironmentProcess = -2;
constexpr int32_t kStartedByPlugin = -9;  // the process record's origin value
constexpr int32_t kProcessNameBytes = 32;
constexpr int16_t kStackAlert = -9996;
constexpr uint32_t kDefaultSlice = 4;  // ticks

TbWindowPtr WindowOf(const EngineBlock& block) { return reinterpret_cast<TbWindowPtr>(block.handle); }
int16_t ProcessOf(intptr_t word) { return int16_t(word); }

void SelGetProcessAreaA(int16_t, EngineBlock& block) {
  if (!ProcessRefusesEngineCalls()) block.handle = reinterpret_cast<intptr_t>(CurrentLanguageTask()->pluginAreaA);
}

void SelGetProcessAreaB(int16_t, EngineBlock& block) {
  if (!ProcessRefusesEngineCalls()) block.handle = reinterpret_cast<intptr_t>(CurrentLanguageTask()->pluginAreaB);
}

void SelShowProgress(int16_t, EngineBlock& block) {
  if (ProcessRefusesEngineCalls() || !gCurrentTaskUser) return;
  gCurrentTaskUser->fProgress.shown = block.first != 0 ? 1 : 0;
}

void SelGetWindowMode(int16_t, EngineBlock& block) { block.first = Installed<CallBackServices>().formWindowMode(); }
void SelGetWindowPort(int16_t, EngineBlock& block) {
  block.handle = reinterpret_cast<intptr_t>(Installed<CallBackServices>().formWindowPort());
}

// A new process's time slice is the starting process's (the scheduler's own fiber has none).
uint32_t StartingSlice() {
  const ProcessEntry* e = LiveProcessEntry(CurrentProcessNumber());
  return e && e->timeSlice ? e->timeSlice : kDefaultSlice;
}

// 85 and 158 (SelStartProcessAlt) start a process alike. The process's name is kept in 32 bytes:
// a length byte and at most 31 characters.
void SelStartProcess(int16_t, EngineBlock& block) {
  unsigned char name[kProcessNameBytes];
  name[0] = block.secondText[0] < kProcessNameBytes ? block.secondText[0] : uint8_t(kProcessNameBytes - 1);
  std::memcpy(name + 1, block.secondText + 1, name[0]);
  const intptr_t stack = block.third < 0 ? -block.third : block.third;
  auto start = reinterpret_cast<LanguageProcessStart>(block.handle);
  const int16_t n = start ? NewLanguageProcess(start, StartingSlice(), uint32_t(stack), name) : 0;
  block.first = n;
  if (n > 0) SetProcessRecordValue(FindRecordOfProcess(n), kStartedByPlugin);
}

void SelReactivateProcess(int16_t, EngineBlock&) { YieldAndMarkProcess(); }
void SelPauseProcess(int16_t, EngineBlock& block) { PauseProcess(ProcessOf(block.first)); }
void SelResumeProcess(int16_t, EngineBlock& block) { ResumeProcess(ProcessOf(block.first)); }
void SelDelayProcess(int16_t, EngineBlock& block) { DelayProcess(ProcessOf(block.first), uint32_t(block.second)); }

void SelGetWindowProcess(int16_t, EngineBlock& block) {
  if (block.handle == 0)
    block.handle = reinterpret_cast<intptr_t>(block.second == 1 ? GetFrontDocumentWindow() : FindFrontVisibleWindow());
  block.first = GetWindowOwner(WindowOf(block));
}

void SelCurrentProcess(int16_t, EngineBlock& block) { block.first = CurrentProcessNumber(); }

void SelSetWindowProcess(int16_t, EngineBlock& block) {
  if (TbWindowPtr window = WindowOf(block)) {
    GetWindowEntryPtr(window, true);
    SetWindowProcess(window, ProcessOf(block.first));
  }
}

void SelYieldIfSliceOver(int16_t, EngineBlock&) { YieldIfSliceOver(); }
void SelYield(int16_t, EngineBlock&) { YieldToScheduler(); }

void SelGetProcessInfo(int16_t, EngineBlock& block) {
  const int16_t n = ProcessOf(block.first);
  if (n < 1 || n > ProcessCount()) return;
  const TaskUserBasic* record = GetProcessRecord(n);
  std::memset(block.secondText, 0, sizeof block.secondText);
  if (record) std::memcpy(block.secondText, record->fName, sizeof record->fName);
  block.second = GetProcessState(n);
  int32_t value = int32_t(block.fourth);
  block.third = int32_t(TakeProcessPendingValue(n, &value));
  block.fourth = value;
}

void SelBringProcessToFront(int16_t, EngineBlock& block) {
  const int16_t n = ProcessOf(block.first);
  if (n >= 1 && n <= ProcessCount()) BringProcessToFront(n);
}

void SelInstallEventRoutines(int16_t, EngineBlock&) { InstallSchedulerPatches(); }
void SelRestoreEventRoutines(int16_t, EngineBlock&) { RemoveSchedulerPatches(); }
void SelRestoreAllEventRoutines(int16_t, EngineBlock&) {
  RemoveSchedulerPatches();
  RemoveWindowTraps();
}
void SelInstallAllEventRoutines(int16_t, EngineBlock&) {
  InstallWindowTraps();
  InstallSchedulerPatches();
  YieldToScheduler();
}

int16_t TargetProcess(intptr_t word) {
  const int16_t n = ProcessOf(word);
  if (n == kEnvironmentProcess && !ProgramIsServer()) return Installed<CallBackServices>().environmentProcess();
  return n;
}

void SelPostEvent(int16_t, EngineBlock& block) {
  const auto* record = reinterpret_cast<const TbEventRecord*>(block.handle);
  if (record) PostEventToProcess(record, TargetProcess(block.first));
}

bool IsKeyEvent(const TbEventRecord& r) { return r.what == kTbKeyDown || r.what == kTbAutoKey || r.what == kTbKeyUp; }

// A command-key shortcut other than the editing ones goes to the front document window.
bool IsMenuShortcut(const TbEventRecord& r) {
  if ((r.modifiers & kTbCmdKey) == 0 || (r.modifiers & ~(kTbCmdKey | kTbShiftKey | kTbBtnState | kTbAlphaLock)) != 0)
    return false;
  const char c = char(r.message & 0xFF);
  return std::strchr("AaCcVvXxZz", c) == nullptr || c == 0;
}

TbWindowPtr FrontProcessWindow();

void SelPostEventObject(int16_t, EngineBlock& block) {
  auto* event = reinterpret_cast<VQ9Event*>(block.handle);
  if (!event) return;
  int16_t n = ProcessOf(block.first);
  const TbEventRecord& r = event->GetRecord();
  if (IsKeyEvent(r) && (n == 0 || n != GetAllEventsProcess())) {
    TbWindowPtr receiver = IsMenuShortcut(r) ? GetFrontDocumentWindow() : FrontProcessWindow();
    n = GetWindowOwner(receiver);
  }
  if (LiveProcessEntry(n)) DeliverEventToProcess(event, n);
  event->Release();
}

void SelCheckStack(int16_t, EngineBlock& block) {
  block.second = StackSpaceLeft();
  if (block.second < block.first) {
    ShowStackOverflowAlert();
    block.error = kStackAlert;
  }
}

// 16 bytes of the record: kind, message, ticks and point.
void SelGetNextEvent(int16_t, EngineBlock& block) {
  block.flag = 0;
  auto* out = reinterpret_cast<TbEventRecord*>(block.handle);
  if (!out) return;
  const uint16_t mask = uint16_t(block.first);
  TbEventRecord taken{};
  if (InsideProcess()) {
    VQ9Event* event = GetProcessEvent(CurrentProcessNumber(), mask, true);
    if (!event) return;
    taken = event->GetRecord();
    event->Release();
  } else if (!SavedGetNextEvent(mask, &taken)) {
    return;
  }
  out->what = taken.what;
  out->message = taken.message;
  out->when = taken.when;
  out->where = taken.where;
  block.flag = 1;
}

// 361: the next event of the current process's queue, waiting up to the ticks at 276; on the main
// fiber the porting layer's own queue is asked without waiting.
void SelWaitNextEvent(int16_t, EngineBlock& block) {
  block.fourth = 0;
  auto* out = reinterpret_cast<TbEventRecord*>(block.handle);
  if (!out) return;
  const uint16_t mask = uint16_t(block.first);
  const bool taken = InsideProcess() ? WaitNextProcessEvent(mask, out, uint32_t(block.second > 0 ? block.second : 0))
                                     : SavedGetNextEvent(mask, out);
  block.fourth = taken ? 1 : 0;
}

// 360: the event at 266 offered to the registered dialogs; 276 = 1 when one took it.
void SelRouteEvent(int16_t, EngineBlock& block) {
  auto* event = reinterpret_cast<TbEventRecord*>(block.handle);
  block.second = event && RouteEventToDialog(event) ? 1 : 0;
}

// A window a list or an entry waits on (of another process) is closed by that loop as it ends.
void SelCloseWindow(int16_t, EngineBlock& block) {
  if (TbWindowPtr window = WindowOf(block); window && !PutOffWindowClose(window)) {
    HideProcessWindow(window);
    TbDisposeWindow(window);
  }
}

// A window that the list does not hold is registered for the current process first.
WindowEntry* EntryOf(TbWindowPtr window) {
  if (!window) return nullptr;
  if (WindowEntry* entry = FindEntry(window)) return entry;
  RegisterWindow(0, window, CurrentProcessNumber(), false);
  return FindEntry(window);
}

void SelSetWindowActive(int16_t, EngineBlock& block) {
  TbWindowPtr window = WindowOf(block);
  if (!EntryOf(window)) return;
  const bool on = block.flag != 0;
  SetWindowActivatable(window, on);
  if (!on && TbIsWindowVisible(window)) ActivateFirstWindow(false);
}

void SelIsWindowActive(int16_t, EngineBlock& block) {
  TbWindowPtr window = WindowOf(block);
  if (!EntryOf(window)) {
    block.error = kEngineNotAvailable;
    return;
  }
  block.flag = IsWindowActivatable(window) ? 1 : 0;
}

TbWindowPtr FrontProcessWindow() {
  if (TbWindowPtr front = GetActivatedWindow()) return front;
  for (int32_t i = 1; i <= WindowTableCount(); ++i) {
    const WindowEntry* e = WindowTableAt(i);
    if (e && e->window && e->activatable && TbIsWindowVisible(e->window)) return e->window;
  }
  return nullptr;
}

void SelGetFrontProcessWindow(int16_t, EngineBlock& block) { block.handle = reinterpret_cast<intptr_t>(FrontProcessWindow()); }

void SelSelectWindow(int16_t, EngineBlock& block) {
  if (TbWindowPtr window = WindowOf(block)) SelectWindowForProcess(window);
}

void SelIsWindowShown(int16_t, EngineBlock& block) {
  TbWindowPtr window = WindowOf(block);
  if (!EntryOf(window)) {
    block.error = kEngineNotAvailable;
    return;
  }
  block.flag = TbIsWindowVisible(window) ? 1 : 0;
}

void SelGetProcessWindow(int16_t, EngineBlock& block) {
  const TaskUserBasic* record = GetProcessRecord(CurrentProcessNumber());
  block.handle = record && record->IsFullRecord() && !record->fInactive
                     ? reinterpret_cast<intptr_t>(static_cast<const taskuser*>(record)->fFrontWindow)
                     : 0;
}

void SelGetEventHandlerProcess(int16_t, EngineBlock& block) { block.first = GetAllEventsProcess(); }

void SelSetWindowKind(int16_t, EngineBlock& block) {
  if (TbWindowPtr window = WindowOf(block)) {
    if (WindowEntry* entry = EntryOf(window)) entry->kind = int32_t(uint8_t(block.first & 0xFF));
  }
}

const SelectorRow kRows[] = {
    {kSelGetProcessAreaA, SelGetProcessAreaA},
    {kSelGetProcessAreaB, SelGetProcessAreaB},
    {kSelShowProgress, SelShowProgress},
    {kSelGetWindowMode, SelGetWindowMode},
    {kSelGetWindowPort, SelGetWindowPort},
    {kSelStartProcess, SelStartProcess},
    {kSelStartProcessAlt, SelStartProcess},
    {kSelReactivateProcess, SelReactivateProcess},
    {kSelPauseProcess, SelPauseProcess},
    {kSelResumeProcess, SelResumeProcess},
    {kSelDelayProcess, SelDelayProcess},
    {kSelGetWindowProcess, SelGetWindowProcess},
    {kSelCurrentProcess, SelCurrentProcess},
    {kSelSetWindowProcess, SelSetWindowProcess},
    {kSelYieldIfSliceOver, SelYieldIfSliceOver},
    {kSelGetProcessInfo, SelGetProcessInfo},
    {kSelBringProcessToFront, SelBringProcessToFront},
    {kSelYield, SelYield},
    {kSelInstallEventRoutines, SelInstallEventRoutines},
    {kSelRestoreEventRoutines, SelRestoreEventRoutines},
    {kSelRestoreAllEventRoutines, SelRestoreAllEventRoutines},
    {kSelInstallAllEventRoutines, SelInstallAllEventRoutines},
    {kSelPostEvent, SelPostEvent},
    {kSelPostEventObject, SelPostEventObject},
    {kSelCheckStack, SelCheckStack},
    {kSelGetNextEvent, SelGetNextEvent},
    {kSelRouteEvent, SelRouteEvent},
    {kSelWaitNextEvent, SelWaitNextEvent},
    {kSelCloseWindow, SelCloseWindow},
    {kSelSetWindowActive, SelSetWindowActive},
    {kSelIsWindowActive, SelIsWindowActive},
    {kSelGetFrontProcessWindow, SelGetFrontProcessWindow},
    {kSelSelectWindow, SelSelectWindow},
    {kSelIsWindowShown, SelIsWindowShown},
    {kSelGetProcessWindow, SelGetProcessWindow},
    {kSelGetEventHandlerProcess, SelGetEventHandlerProcess},
    {kSelSetWindowKind, SelSetWindowKind},
};

}  // namespace

std::span<const SelectorRow> ProcessSelectorRows() { return kRows; }
