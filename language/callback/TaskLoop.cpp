// The task loop: the body of every task process. It takes the task from the registered runner,
// runs its start hook and signals, then serves the task's windows until the task's state reaches 5:
// it waits for the process's events, offers each to the engine's dialogs, and hands clicks, keys,
// updates and mouse moves to the task's windows (events of other windows are left alone). At the
// end it runs the end hook, deletes a task that deletes itself, and ends the process.
#include "language/callback/VEngineTaskRunner.h"
#include "language/callback/VTask.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr int32_t kStopState = 5;
constexpr uint16_t kEveryEvent = 0xFFFF;
constexpr int16_t kQuitEvent = 33;
constexpr int16_t kInZoomIn = 7;
constexpr int16_t kInZoomOut = 8;
constexpr int32_t kCloseMessage = -994;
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
  void NotifyActive(bool active) const {
    for (int32_t i = 0; i < fCount; ++i) fWindows[i]->ActivateAll(active);
  }

 private:
  VWindow* fWindows[kMostTaskWindows];
  int32_t fCount;
};

// What the loop keeps from one event to the next.
struct LoopState {
  TbPoint lastMouse{kNoPosition, kNoPosition};
  TbWindowPtr previousUnderMouse = nullptr;
};

void IdleEvent(VTask* task, LoopState& state, TbPort* port) {
  task->Idle();
  TbPoint mouse{};
  TbGetMouse(&mouse);
  TbLocalToGlobal(&mouse);
  TbWindowPtr under = nullptr;
  TbFindWindow(mouse, &under);
  const TaskWindows windows(task);
  VWindow* target = windows.Find(under);
  if (!target) target = windows.Find(state.previousUnderMouse);
  if (target && (mouse.h != state.lastMouse.h || mouse.v != state.lastMouse.v)) {
    TbEventRecord moved{};
    moved.what = kTbNullEvent;
    moved.where = mouse;
    VClic clic(moved, target->GetMacWindow());
    target->HandleMouseMoved(clic);
    state.lastMouse = mouse;
  }
  windows.NotifyActive(false);
  TbSetPort(port);
}

void MouseDown(VTask* task, const TbEventRecord& event, TbPort* port) {
  const TaskWindows windows(task);
  windows.NotifyActive(true);
  TbWindowPtr native = nullptr;
  const int16_t part = TbFindWindow(event.where, &native);
  VWindow* window = windows.Find(native);
  if (window) {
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
        if (TbTrackGoAway(native, event.where)) window->SendMessage(nullptr, kCloseMessage, 0);
        break;
      case kInZoomIn:
      case kInZoomOut:
        window->Zoom();
        break;
      default:
        break;
    }
  }
  TbSetPort(port);
}

void MouseUp(VTask* task, const TbEventRecord& event) {
  TbWindowPtr native = nullptr;
  TbFindWindow(event.where, &native);
  if (VWindow* window = TaskWindows(task).Find(native)) {
    VClic clic(event, native);
    window->HandleClick(clic);
  }
}

void Key(VTask* task, const TbEventRecord& event) {
  const TaskWindows windows(task);
  VWindow* target = nullptr;
  for (int32_t i = 0; i < windows.Count() && !target; ++i)
    if (IsActiveWindow(windows.At(i))) target = windows.At(i);
  if (!target) return;
  VKeySwitch key(event, 0);
  target->HandleKey(key);
}

void Update(VTask* task, const TbEventRecord& event, TbPort* port) {
  TbWindowPtr native = TbWindowFromMessage(event.message);
  VWindow* window = TaskWindows(task).Find(native);
  if (!window) return;
  window->ActivateAll(true);
  BeginWindowUpdate(native);
  if (VPainter* painter = window->GetPainter()) {
    window->Paint(*painter);
    window->ReleasePainter();
  }
  EndWindowUpdate(native);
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
          MouseDown(task, event, port);
          break;
        case kTbMouseUp:
          MouseUp(task, event);
          break;
        case kTbKeyDown:
        case kTbAutoKey:
          Key(task, event);
          break;
        case kTbUpdateEvt:
          Update(task, event, port);
          break;
        case kQuitEvent:
          task->SetState(kStopState);
          break;
        default:
          break;
      }
    }
    if (task->GetState() >= kStopState) break;
    TbPoint mouse{};
    TbGetMouse(&mouse);
    TbLocalToGlobal(&mouse);
    TbFindWindow(mouse, &state.previousUnderMouse);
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
  if (task->GetFlag() != 0) ServeWindows(task, port);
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
