#include "toolbox/views/TaskWindowEvents.h"

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbTextConversion.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VScreenPainter.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/FrameTextDrop.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr int16_t kNullEvent = 0;
constexpr int32_t kMostTaskWindows = 64;

struct TaskWindows {
  const VTask_Root* task;
  VWindow* windows[kMostTaskWindows];
  int32_t count;

  explicit TaskWindows(const VTask_Root* owner)
      : task(owner), count(VWindow::CollectTaskWindows(owner, windows, kMostTaskWindows)) {}

  bool Holds(const VWindow* window) const {
    for (int32_t i = 0; i < count; ++i)
      if (windows[i] == window) return true;
    return false;
  }
  // One window's idle pass may close another (a floating toolbar docked again by its idle pass): each
  // is asked only while the task still has it.
  void IdleAll(bool mouseDown) const {
    for (int32_t i = 0; i < count; ++i)
      if (TaskWindows(task).Holds(windows[i])) windows[i]->IdleAll(mouseDown);
  }
  // The front window when it is one of them, else the only one, else the first active one.
  VWindow* Active() const {
    if (VWindow* front = VWindow::FromMacWindow(TbFrontWindow()); front && Holds(front)) return front;
    if (count == 1) return windows[0];
    for (int32_t i = 0; i < count; ++i)
      if (windows[i]->IsFocused()) return windows[i];
    return nullptr;
  }
  VWindow* Under(const TbPoint& where, int16_t* part) const {
    TbWindowPtr mac = nullptr;
    *part = TbFindWindow(where, &mac);
    VWindow* window = VWindow::FromMacWindow(mac);
    return Holds(window) ? window : nullptr;
  }
};

void DeliverNull(const TaskWindows& task, const TbEventRecord& event) {
  for (int32_t i = 0; i < task.count; ++i) {
    VClic clic(event, task.windows[i]->GetMacWindow());
    task.windows[i]->HandleMouseMoved(clic);
  }
  task.IdleAll(false);
}

void DeliverMouseDown(const TaskWindows& task, const TbEventRecord& event) {
  task.IdleAll(true);
  int16_t part = 0;
  VWindow* window = task.Under(event.where, &part);
  if (!window) return;
  VClic clic(event, window->GetMacWindow());
  switch (part) {
    case kTbInContent:
      if (!window->IsInActiveWindow()) {
        window->TakeFocus();
        return;
      }
      clic.CountClicks();
      window->HandleClick(clic);
      return;
    case kTbInDrag:
      window->DragWindow(clic);
      return;
    case kTbInGrow:
      window->GrowWindow(clic);
      return;
    case kTbInGoAway:
      if (TbTrackGoAway(window->GetMacWindow(), event.where)) window->SendMessage(window, kMsgCloseRequest, 0);
      return;
    case kTbInZoomIn:
    case kTbInZoomOut:
      if (TbTrackBox(window->GetMacWindow(), event.where, part)) window->Zoom();
      return;
    default:
      return;
  }
}

void DeliverMouseUp(const TaskWindows& task, const TbEventRecord& event) {
  int16_t part = 0;
  VWindow* window = task.Under(event.where, &part);
  if (!window) window = task.Active();
  if (!window) return;
  VClic clic(event, window->GetMacWindow());
  window->HandleClick(clic);
}

// The wheel goes to the content of the window under the mouse, whichever is active.
void DeliverWheel(const TaskWindows& task, const TbEventRecord& event) {
  int16_t part = 0;
  VWindow* window = task.Under(event.where, &part);
  if (!window || part != kTbInContent) return;
  VClic clic(event, window->GetMacWindow());
  window->RouteWheel(clic);
}

void DeliverKey(const TaskWindows& task, const TbEventRecord& event) {
  VWindow* window = task.Active();
  if (!window) return;
  VKeySwitch key(event, 0);
  window->HandleKey(key);
}

void DeliverDrop(const TaskWindows& task, const TbEventRecord& event) {
  int16_t part = 0;
  DeliverDropToWindow(task.Under(event.where, &part), event);
}

void DeliverUpdate(const TaskWindows& task, const TbEventRecord& event) {
  TbWindowPtr mac = TbWindowFromMessage(event.message);
  VWindow* window = VWindow::FromMacWindow(mac);
  if (!window || !task.Holds(window)) return;
  task.IdleAll(true);
  if (TaskWindows(task.task).Holds(window)) PaintWindowUpdate(window);
}

}  // namespace

// A drop goes to the frame under its point, then to that frame's parents, until one takes it. The drop's
// data is taken even when it lands on no window of the caller's.
bool DeliverDropToWindow(VWindow* window, const TbEventRecord& event) {
  uint8_t kind = 0;
  std::string utf8, rtf;
  if (!DisplayTakeDrop(event.message, &kind, &utf8, &rtf) || !window) return false;
  TbWindowPtr under = nullptr;
  if (TbFindWindow(event.where, &under) != kTbInContent || under != window->GetMacWindow()) return false;
  const DisplayPoint global = TbToDisplay(event.where);
  int32_t wx = 0, wy = 0;
  window->GetScreenPosition(&wx, &wy);
  FrameTextDrop drop;
  drop.file = kind == kDisplayDropFile;
  drop.copy = (event.modifiers & kTbControlKey) != 0;
  drop.text = TbUtf8ToUtf16(utf8);
  drop.richText = std::move(rtf);
  for (VFrame* frame = window->HitTest(VPoint(global.h - wx, global.v - wy)); frame; frame = frame->GetParent()) {
    int32_t fx = 0, fy = 0;
    frame->GetScreenPosition(&fx, &fy);
    drop.x = global.h - fx, drop.y = global.v - fy;
    if (frame->SendMessage(nullptr, kMsgDropText, reinterpret_cast<intptr_t>(&drop)) == 1) return true;
    if (frame == window) break;
  }
  return false;
}

// The scheduler keeps what a window of a process still has to draw in its update record: the update
// takes the record with the window's own region, or the window stays due and its owner gets the
// same update at every turn.
void PaintWindowUpdate(VWindow* window) {
  TbWindowPtr mac = window->GetMacWindow();
  VScreenPainter painter(TbGetPortHDCOf(&mac->port));
  painter.SetLook(VEngine::GetFormLookKind());
  BeginWindowUpdate(mac);
  painter.BeginFrame(window);
  window->Paint(painter);
  painter.FlushAll(false);
  EndWindowUpdate(mac);
}

void DeliverTaskEvent(VTask_Root* task, const TbEventRecord& event) {
  const TaskWindows windows(task);
  switch (event.what) {
    case kNullEvent:
      DeliverNull(windows, event);
      return;
    case kTbMouseDown:
      DeliverMouseDown(windows, event);
      return;
    case kTbMouseUp:
      DeliverMouseUp(windows, event);
      return;
    case kTbKeyDown:
    case kTbAutoKey:
      DeliverKey(windows, event);
      return;
    case kTbUpdateEvt:
      DeliverUpdate(windows, event);
      return;
    case kTbDropEvent:
      DeliverDrop(windows, event);
      return;
    case kTbWheelEvent:
      DeliverWheel(windows, event);
      return;
    default:
      return;
  }
}
