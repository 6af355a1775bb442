// VFrame: what a frame does with the clicks, keys, wheel steps and drags that the tree routes to
// it, and its cursor.
#include "toolbox/graphics/VPainter.h"
#include "toolbox/views/CursorServices.h"
#include "toolbox/views/DropTargetServices.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VFrame.h"

namespace {

// Pixels for one unit of wheel delta; the sign is reversed, so a delta of 2 asks for -96.
constexpr int32_t kWheelStepPixels = -48;
constexpr int32_t kWheelMinimumHeight = 5;  // frames this low or lower ignore the wheel

}  // namespace

void VFrame::HandleWheel(VClic& clic) {
  if (fHeight <= kWheelMinimumHeight) return;
  const intptr_t pixels = intptr_t(clic.GetWheelDelta()) * kWheelStepPixels;
  SendMessage(this, clic.IsShift() ? kMsgScrollHorizontally : kMsgScrollVertically, pixels);
}

int16_t VFrame::HandleKey(VKeySwitch&) { return kKeyNotHandled; }

// Offers the key along the successor chain until a frame answers something other than
// kKeyNotHandled. The successor is read after HandleKey returns, so a handler that deletes its
// frame must report the key as handled. The chain must not form a ring, or an unhandled key would
// circle forever.
int16_t VFrame::DispatchKey(VKeySwitch& key) {
  int16_t result = kKeyNotHandled;
  for (VFrame* frame = this; frame; frame = frame->fKeySuccessor) {
    result = frame->HandleKey(key);
    if (result != kKeyNotHandled) return result;
  }
  return result;
}

void VFrame::MouseMoved(VClic& clic, bool entered) {
  if (entered)
    AdjustCursor(clic);
  else
    MouseMovedInside(clic);
}

void VFrame::AdjustCursor(VClic& clic) { SetFrameCursor(GetCursorIdAt(clic)); }

// By default the cursor is chosen again on each move, so GetCursorIdAt may answer differently for
// parts of one frame.
void VFrame::MouseMovedInside(VClic& clic) { AdjustCursor(clic); }

VFrame* VFrame::HitTest(const VPoint& point) { return IsVisible() && ContainsLocalPoint(point) ? this : nullptr; }

VFrame* VFrame::FindDropTarget(VDragger* drag, const VPoint& point) {
  if (!IsVisible()) return nullptr;
  VDragDropProperties* properties = GetDragDropProperties();
  if (!properties || !DropPropertiesActive(*properties)) return nullptr;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  // The margins widen the target beyond the frame: with width 100, left 4 and right 6, x from -4
  // to 105 counts as inside. AcceptsDrop is asked last, for points that passed this test.
  GetDropHitMargins(*properties, &left, &top, &right, &bottom);
  const bool inside = point.GetX() >= -left && point.GetX() < fWidth + right && point.GetY() >= -top &&
                      point.GetY() < fHeight + bottom;
  return inside && AcceptsDrop(drag, point) ? this : nullptr;
}

bool VFrame::AcceptsDrop(VDragger* drag, const VPoint&) {
  VDragDropProperties* properties = GetDragDropProperties();
  return properties && DropPropertiesAccept(*properties, drag);
}

// The point is not tested here, so the caller must already know that it lies in the frame.
VFrame* VFrame::FindClickTarget(const VPoint&, bool needClickable) {
  if (!IsVisible() || (needClickable && !fClickable)) return nullptr;
  return this;
}

bool VFrame::HandleClick(VClic& clic) {
  if (!clic.IsUp()) return clic.IsRight() ? RightMouseDown(clic) : MouseDown(clic);
  return clic.IsRight() ? RightMouseUp(clic) : MouseUp(clic);
}

void VFrame::TrackMouseStillDown(VClic& clic) { MouseStillDown(clic); }

// The drawing settings are put in place after DrawDropFeedback, so whatever that changed is
// overwritten for the caller's further drawing. The painter may be null, and overrides of
// DrawDropFeedback receive it as it is.
void VFrame::ShowDropFeedback(VDragger* drag, int32_t a, int32_t b, VPainter* painter, int32_t value) {
  DrawDropFeedback(drag, a, b, painter, value);
  if (!painter) return;
  painter->SetDrawMode(2);
  painter->SetLineColor(10);
  painter->SetLinePattern(3);
}
