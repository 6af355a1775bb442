#include "forms/runtime/AreaWindowDrops.h"

#include "forms/runtime/VFormObject_Plugin.h"
#include "language/callback/PluginNotifiers.h"
#include "language/callback/PluginWindows.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbTime.h"
#include "toolbox/views/DesignWindowDrops.h"
#include "toolbox/views/VDragger.h"

namespace {

constexpr int16_t kFramePen = 2;

}  // namespace

FrameQ9External::FrameQ9External(TbWindowPtr window, int32_t areaValue) : FrameQ9(window), fAreaValue(areaValue) {}

FrameQ9External::~FrameQ9External() {
  if (fFramed && TbIsWindow(fMacWindow)) ToggleFrame();
}

uint32_t FrameQ9External::Send(int16_t what, uint32_t message, int32_t x, int32_t y) {
  // The window may have closed while the drag went on: it is found again by its area.
  const int16_t index = FindPluginWindowByAreaData(fAreaValue);
  PluginWindowEntry* entry = PluginWindowAt(index);
  if (!entry || entry->window != fMacWindow) return 0;
  TbEventRecord& event = ThePluginWindows().areaEvent;
  event = TbEventRecord{};
  event.what = what;
  event.message = message;
  event.when = TbTickCount();
  event.where = ToLocal(x, y);
  SendPluginWindowEvent(index, AreaSendMode::kCurrent);
  return ThePluginWindows().areaEvent.message;
}

// The area hears only the process that owns its window: without it, it refuses and shows nothing.
bool FrameQ9External::AcceptsDrop(VDragger*, const VPoint& point) {
  const uint32_t answer = Send(kAreaDragEnters, 0, point.GetX(), point.GetY());
  fAreaHandles = answer == kAreaTakesDrag || answer == kAreaRefusesDrag;
  return answer == kAreaTakesDrag;
}

// The window's port framed inside its edge in exclusive-or, so that a second time takes it away.
void FrameQ9External::ToggleFrame() {
  TbPort* saved = TbGetPort();
  TbSetPort(&fMacWindow->port);
  TbPenState pen{};
  TbGetPenState(&pen);
  TbPenSize(kFramePen, kFramePen);
  TbPenMode(kTbPatXor);
  const TbRect r = fMacWindow->port.portRect;
  TbFrameRect(&r);
  TbSetPenState(&pen);
  TbSetPort(saved);
  fFramed = !fFramed;
}

// The dragger's phases: 0 the drag enters, 2 it moves on, 1 it leaves (also just before the drop).
void FrameQ9External::DrawDropFeedback(VDragger*, int32_t x, int32_t y, VPainter*, int32_t phase) {
  const int16_t mode = phase == 1 ? kDropFeedbackEnd : phase == 2 ? kDropFeedbackMove : kDropFeedbackTrack;
  // The area marks the point itself, or the window is framed while the drag is over it.
  if (Send(kAreaDragFeedbackEvent, 0, x, y) == kAreaTakesDrag) return;
  const uint32_t answer = Send(kAreaDragMoves, uint32_t(mode), x, y);
  const bool wanted = answer == 0 && mode != kDropFeedbackEnd;
  if (wanted != fFramed) ToggleFrame();
}

void FrameQ9External::DeliverDrop(VDragger* drag, FrameQ9* source) {
  if (!drag || source == this) return;
  if (fFramed) ToggleFrame();
  VPoint at;
  drag->GetDropPoint(at);
  Send(kAreaDragDropped, 0, at.GetX(), at.GetY());
}

bool AreaWindowTakesPoint(HWND window, const VPoint& point, TbWindowPtr* areaWindow, int32_t* areaValue) {
  for (int16_t i = 1; i <= PluginWindowCount(); ++i) {
    const PluginWindowEntry* entry = PluginWindowAt(i);
    if (!entry || !entry->window || TbGetWindowHWND(entry->window) != window) continue;
    bool found = false;
    const AreaDragDropRecord* margins = AreaDragDropProperties(entry->areaData, &found);
    if (!margins || margins->dropArea == 0) return false;
    // The frame covers the port: its point is the port's, the margins reach past its edges.
    const TbRect& r = entry->window->port.portRect;
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    if (point.GetX() < -margins->left || point.GetX() >= width + margins->right || point.GetY() < -margins->top ||
        point.GetY() >= height + margins->bottom)
      return false;
    *areaWindow = entry->window;
    *areaValue = entry->areaData;
    return true;
  }
  return false;
}
