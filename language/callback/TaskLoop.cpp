// The task loop: the body of every task process. It takes the task from the registered runner,
// runs its start hook and signals, then either serves the task's windows or, for a task without
// windows, runs its steps, until the task's state reaches 5. Serving windows, it waits for the
// process's events, offers each to the engine's dialogs, and hands clicks, keys, updates and mouse
// moves to the task's windows (events of other windows are left alone). At the end it runs the end
// hook, deletes a task that deletes itself, and ends the process.
#include "language/callback/VEngineTaskRunner.h"
#include "language/callback/VTask.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbNativeMenuBar.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VScreenPainter.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VTip.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr int32_t kStopState = 5;
constexpr uint16_t kEveryEvent = 0xFFFF;
constexpr int16_t kQuitEvent = 33;
constexpr int16_t kInZoomIn = 7;
constexpr int16_t kInZoomOut = 8;
constexpr int32_t kMostTaskWindows = 64;
constexpr int16_t kNoPosition = -32000;

EngineBlock Call(int16_t selector, EngineBlock block) {
  VEngine::GetCallBack()(int16_t(-selector), &block);
  return block;
}

bool WaitProcessEvent(uint32_t sleep, TbEventRecord& event) {
  EngineBlock block;
  block.first = kEveryEvent;
  block.second = sleep;
  block.third = 0;
  block.handle = reinterpret_cast<intptr_t>(&event);
  block = Call(kSelWaitNextEvent, block);
  if (block.error != 0 || int16_t(block.fourth) == 0) event = TbEventRecord{};
  return block.error == 0;
}

// The engine's dialogs take their own events first.
bool DialogTookEvent(TbEventRecord& event) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(&event);
  block.first = 0;
  block = Call(kSelRouteEvent, block);
  return block.error == 0 && block.second != 0;
}

bool IsActiveWindow(VWindow* window) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(window->GetMacWindow());
  block = Call(kSelIsWindowShown, block);
  return block.error == 0 && block.flag != 0;
}

bool AbortRequested() {
  EngineBlock block;
  block.first = 0;
  block = Call(kSelIsProcessAborted, block);
  return block.error == 0 && block.flag != 0;
}

// Presses, releases, keys and the quit event hide the help tip: the next tip waits for the mouse
// to rest again.
void HideTip() {
  if (gVTip) gVTip->SetDelay(true);
}

TbPoint GlobalMouse() {
  TbPoint mouse{};
  TbGetGlobalMouse(&mouse);
  return mouse;
}

class TaskWindows {
 public:
  explicit TaskWindows(VTask* task) : fCount(VWindow::CollectTaskWindows(task, fWindows, kMostTaskWindows)) {}
  int32_t Count() const { return fCount; }
  VWindow* At(int32_t i) const { return fWindows[i]; }
  VWindow* Find(TbWindowPtr native) const {
    for (int32_t i = 0; native && i < fCount; ++i)
      if (fWindows[i]->GetMacWindow() == native) return fWindows[i];
    return nullptr;
  }
  // The active-state notice, each window with its port current: its views hear of it, and a false
  // notice lets the window's focus manager give a pending focus first.
  void NotifyActive(bool active) const {
    for (int32_t i = 0; i < fCount; ++i) {
      if (TbWindowPtr native = fWindows[i]->GetMacWindow()) TbSetPort(&native->port);
      fWindows[i]->IdleAll(active);
    }
  }

 private:
  VWindow* fWindows[kMostTaskWindows];
  int32_t fCount;
};

// What the loop keeps from one event to the next.
struct LoopState {
  TbPoint lastMouse{kNoPosition, kNoPosition};
  TbWindowPtr previousUnderMouse = nullptr;
  bool mouseDown = false;  // the last event served was a press
};

// A move of the mouse over one of the task's windows: right after a press, to the frame under the
// point when that frame follows the mouse, in its own coordinates; otherwise to the window.
void MouseMoved(VWindow* window, TbPoint mouse, bool afterPress) {
  TbEventRecord moved{};
  moved.what = kTbNullEvent;
  moved.where = mouse;
  VClic clic(moved, window->GetMacWindow());
  VFrame* frame = afterPress ? window->FindClickTarget(clic, false) : nullptr;
  if (frame && frame->IsTrackingMouse()) {
    VClic inFrame(clic);
    inFrame.Set(clic.GetX() - frame->GetWindowX(), clic.GetY() - frame->GetWindowY());
    frame->TrackMouse(inFrame);
    return;
  }
  window->HandleMouseMoved(clic);
}

void IdleEvent(VTask* task, LoopState& state, TbPort* port) {
  task->Idle();
  const TbPoint mouse = GlobalMouse();
  TbWindowPtr under = nullptr;
  TbFindWindow(mouse, &under);
  const TaskWindows windows(task);
  VWindow* target = windows.Find(under);
  if (!target) target = windows.Find(state.previousUnderMouse);
  if (target && (mouse.h != state.lastMouse.h || mouse.v != state.lastMouse.v)) {
    MouseMoved(target, mouse, state.mouseDown);
    state.lastMouse = mouse;
  }
  windows.NotifyActive(false);
  TbSetPort(port);
  state.mouseDown = false;
}

// A press on the menu bar from a task: the classic bar's choice goes to the shell for this process;
// a native bar is tracked and let go, its choice dropped.
void PressInMenuBar(const TaskWindows& windows, const TbEventRecord& event) {
  if (!windows.Find(TbFrontWindow())) return;
  if (TbClassicMenuBarShown()) TakeMenuBarPress(&event);
  else TbTrackMenuBarWithoutChoice(event.where);
}

void PressInWindow(VWindow* window, int16_t part, const TbEventRecord& event) {
  TbWindowPtr native = window->GetMacWindow();
  TbSetPort(&native->port);
  VClic clic(event, native);
  switch (part) {
    case kTbInContent:
      if (!window->IsFocused()) window->TakeFocus();
      else window->HandleClick(clic);
      break;
    case kTbInDrag:
      window->DragWindow(clic);
      break;
    case kTbInGrow:
      window->GrowWindow(clic);
      break;
    case kTbInGoAway:
      if (TbTrackGoAway(native, event.where)) window->SendMessage(nullptr, kMsgCloseRequest, 0);
      break;
    case kInZoomIn:
    case kInZoomOut:
      window->Zoom();
      break;
    default:
      break;
  }
}

void MouseDown(VTask* task, const TbEventRecord& event, TbPort* port, LoopState& state) {
  HideTip();
  const TaskWindows windows(task);
  windows.NotifyActive(true);
  TbWindowPtr native = nullptr;
  const int16_t part = TbFindWindow(event.where, &native);
  if (part == kTbInMenuBar) PressInMenuBar(windows, event);
  else if (VWindow* window = windows.Find(native)) PressInWindow(window, part, event);
  TbSetPort(port);
  state.mouseDown = true;
}

void MouseUp(VTask* task, const TbEventRecord& event, LoopState& state) {
  HideTip();
  TbWindowPtr native = nullptr;
  TbFindWindow(event.where, &native);
  if (VWindow* window = TaskWindows(task).Find(native)) {
    VClic clic(event, native);
    window->HandleClick(clic);
    state.mouseDown = false;
  }
}

// With fewer than two windows the only one takes the key when the engine calls it active; else the
// first window the engine calls active; with none the key is dropped.
void Key(VTask* task, const TbEventRecord& event) {
  HideTip();
  const TaskWindows windows(task);
  VWindow* target = nullptr;
  for (int32_t i = 0; i < windows.Count() && !target; ++i)
    if (IsActiveWindow(windows.At(i))) target = windows.At(i);
  if (!target) return;
  VKeySwitch key(event, 0);
  target->HandleKey(key);
}

// The window draws itself through a screen painter of the database's look, made for the update.
void Update(VTask* task, const TbEventRecord& event, TbPort* port) {
  TbWindowPtr native = TbWindowFromMessage(event.message);
  VWindow* window = TaskWindows(task).Find(native);
  if (!window) return;
  TbSetPort(&native->port);
  window->IdleAll(true);
  const int16_t look = VEngine::GetFormLookKind();
  TbBeginUpdate(native);
  {
    VScreenPainter painter(TbGetPortHDCOf(&native->port));
    painter.SetLook(look);
    window->Paint(painter);
  }
  TbEndUpdate(native);
  TbSetPort(port);
}

void ServeWindows(VTask* task, TbPort* port) {
  LoopState state;
  while (task->GetState() < kStopState) {
    TbEventRecord event{};
    WaitProcessEvent(task->GetSleepTime(), event);
    TbSetPort(port);
    if (!DialogTookEvent(event)) {
      switch (event.what) {
        case kTbNullEvent:
          IdleEvent(task, state, port);
          break;
        case kTbMouseDown:
          MouseDown(task, event, port, state);
          break;
        case kTbMouseUp:
          MouseUp(task, event, state);
          break;
        case kTbKeyDown:
        case kTbAutoKey:
          Key(task, event);
          break;
        case kTbUpdateEvt:
          Update(task, event, port);
          break;
        case kQuitEvent:
          HideTip();
          task->SetState(kStopState);
          break;
        default:
          break;
      }
    }
    if (task->GetState() >= kStopState) break;
    TbFindWindow(GlobalMouse(), &state.previousUnderMouse);
  }
}

// A task without windows runs its steps, giving the scheduler a turn whenever its time slice is
// over, until a step answers false or the task is stopped (also by an abort of its process).
void RunSteps(VTask* task) {
  while (task->GetState() < kStopState) {
    VEngine::Idle(1);
    if (!task->Step()) break;
    if (task->GetState() < kStopState && AbortRequested()) task->SetState(kStopState);
  }
}

}  // namespace

void TaskLoop() {
  VEngine::Idle(-1);
  VEngineTaskRunner* runner = VEngineTaskRunner::Running();
  VTask* task = runner ? runner->GetTask() : nullptr;
  if (!task) {
    VEngine::EndCurrentProcess();
    return;
  }
  TbUseResFile(TaskResFile);
  TbPort* port = TbGetPort();
  task->TaskBody();
  TbSetPort(port);
  runner->SignalStarted();
  if (task->ServesWindows()) ServeWindows(task, port);
  else RunSteps(task);
  // The loop watches the end hook for a deletion of the task; a task the hook deleted is not
  // deleted again, and a watch set by the task's owner still hears of the deletion.
  const bool deletes = task->DeletesItself();
  uint8_t* ownerWatch = task->GetDeletionWatch();
  uint8_t deleted = 0;
  task->SetDeletionWatch(&deleted);
  task->Notify();
  if (!deleted) {
    task->fProcessNumber = 0;
    task->SetDeletionWatch(ownerWatch);
    if (deletes) delete task;
  } else if (ownerWatch) {
    *ownerWatch = 1;
  }
  VEngine::EndCurrentProcess();
}
