// AreaWindowDrops: a plug-in area in a window of its own as the target of a drag from a form. The
// window takes part where the area's drop margins (its drag-and-drop record) hold the mouse; the area
// itself says whether it takes the drag (its drag-over answer 'OK'), draws its own marks or lets the
// window be framed, and gets the drop as its drop event with the point in its window.
#pragma once

#include <cstdint>

#include "platform/porting/TbWindows.h"
#include "toolbox/views/FrameQ9.h"

// The area's answer by which it refuses a drag (it takes one with 'OK'), and the event that asks it
// to mark the point under the mouse itself.
constexpr uint32_t kAreaRefusesDrag = 0x4E4F;
constexpr int16_t kAreaDragFeedbackEvent = 83;

class FrameQ9External : public FrameQ9 {
 public:
  FrameQ9External(TbWindowPtr window, int32_t areaValue);
  ~FrameQ9External() override;

  bool AcceptsDrop(VDragger* drag, const VPoint& point) override;
  void DrawDropFeedback(VDragger* drag, int32_t x, int32_t y, VPainter* painter, int32_t phase) override;
  void DeliverDrop(VDragger* drag, FrameQ9* source) override;
  int32_t GetSourceArea() const override { return fAreaValue; }
  bool AreaHandles() const { return fAreaHandles; }

 private:
  // The area's event at a point of the frame; its answer, 0 when the area is gone.
  uint32_t Send(int16_t what, uint32_t message, int32_t x, int32_t y);
  void ToggleFrame();

  int32_t fAreaValue;
  bool fAreaHandles = false;
  bool fFramed = false;
};

// The plug-in window that is the native window, when its area's drop margins hold the point (in the
// window's frame coordinates): true, with the area's value.
bool AreaWindowTakesPoint(HWND window, const VPoint& point, TbWindowPtr* areaWindow, int32_t* areaValue);
