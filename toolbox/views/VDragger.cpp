// VDragger: the drag loop. Feedback is drawn through a painter over the screen-wide port, with its
// origin at the source frame's screen position, so that derived draggers draw in the source's
// coordinates. The loop polls the mouse; while nothing changes it waits at the host's wait point.
#include "toolbox/views/VDragger.h"

#include <cstdlib>

#include "platform/display/DisplayWindow.h"
#include "platform/host/HostSystemParameters.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/CursorServices.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VDropFrameLocator.h"
#include "toolbox/views/VScrolledView.h"

namespace {

constexpr int32_t kNoPosition = -32000;
constexpr int32_t kLargeStepDistance = 32;  // beyond it the view scrolls by pages
// Two milliseconds, the wait between polls of the mouse while nothing has changed.
constexpr uint64_t kIdleWaitNanoseconds = 2000000;

// The step on one axis for a mouse at m against the view's edges [low, high).
int32_t AxisStep(int32_t m, int32_t low, int32_t high, int32_t small, int32_t large) {
  // The high edge lies outside the view, so the tests differ by one to give both sides the same
  // reach: for a view [100, 200) the small step holds for 68 to 99 and for 200 to 231, and the
  // large one starts at 67 and at 232.
  if (m < low) return low - m > kLargeStepDistance ? -large : -small;
  if (m >= high) return m - high >= kLargeStepDistance ? large : small;
  return 0;
}

// A step that would go past the content's start or end is no step.
int32_t Cancelled(int32_t step, int32_t origin, int32_t viewSize, int32_t contentSize) {
  // Only a view already at its limit loses the step; one that is nearer than a step is not
  // shortened. With origin 5 a step of -16 passes whole, while with origin 80, view 100 and
  // content 180 a step of 16 becomes 0.
  if (step < 0 && origin <= 0) return 0;
  if (step > 0 && origin + viewSize >= contentSize) return 0;
  return step;
}

}  // namespace

// Without a source frame the dragger counts as tracking from the start, so SetDragCursor shows its
// cursor at once even before Track; feedback stays marked as not shown.
VDragger::VDragger() : fDragCursor(GetFrameCursor()), fSavedCursor(GetFrameCursor()), fTracking(true) {}

VDragger::VDragger(VFrame* source, const VClic& clic)
    : fStartClic(clic),
      fSourceFrame(source),
      fStartX(clic.GetX()),
      fStartY(clic.GetY()),
      fDragCursor(GetFrameCursor()),
      fSavedCursor(GetFrameCursor()),
      fFeedbackShown(true) {}

// The locator and the feedback region are owned here; the frames and the scrolled view are only
// pointed to and must outlive the drag.
VDragger::~VDragger() {
  delete fDropLocator;
  delete fFeedbackRegion;
}

VPainter* VDragger::CreatePainter(HDC dc) { return new VPainter(dc, true); }

VFrame* VDragger::LocateFrame(HWND window, const VPoint& point) {
  return fDropLocator ? fDropLocator->LocateFrame(window, point) : nullptr;
}

void VDragger::SetDropLocator(VDropFrameLocator* locator) {
  // Setting the same locator again must do nothing, or the delete would leave the dragger holding
  // a dead object.
  if (locator == fDropLocator) return;
  delete fDropLocator;
  fDropLocator = locator;
}

void VDragger::SetFeedbackRegion(VRegion* region) {
  if (region == fFeedbackRegion) return;
  delete fFeedbackRegion;
  fFeedbackRegion = region;
}

void VDragger::SetAutoScroll(VScrolledView* view, bool lockHorizontal, bool lockVertical) {
  fScrollView = view;
  fLockHorizontal = lockHorizontal;
  fLockVertical = lockVertical;
}

void VDragger::SetWatchedKeys(bool ctrl, bool alt, bool shift) {
  fWatchCtrl = ctrl;
  fWatchAlt = alt;
  fWatchShift = shift;
}

void VDragger::SetDragCursor(int32_t cursor) {
  fDragCursor = cursor;
  // Outside a drag the cursor is only remembered; Track shows it when it begins.
  if (fTracking) SetFrameCursor(cursor);
}

void VDragger::SetDropFrame(VFrame* frame, const VPoint& point) {
  fDropFrame = frame;
  fDropX = point.GetX();
  fDropY = point.GetY();
}

// A null answer means no frame was hit, and the point is then only a filler: -1, -1 after a step,
// -32000, -32000 before any frame was found.
VFrame* VDragger::GetDropPoint(VPoint& point) const {
  point.Set(fDropX, fDropY);
  return fDropFrame;
}

VFrame* VDragger::GetStartScreenPoint(VPoint& point) const {
  point.Set(fStartScreenX, fStartScreenY);
  return fSourceFrame;
}

// Screen distance from the press to the last mouse point handled; it is 0, 0 before Track, since
// all four values start at -32000.
void VDragger::GetMoveSinceStart(int32_t* dx, int32_t* dy) const {
  *dx = fMouseX - fStartScreenX;
  *dy = fMouseY - fStartScreenY;
}

void VDragger::AddFramePosition(const VFrame& frame, int16_t mode, VPoint& point) {
  int32_t x = 0;
  int32_t y = 0;
  if (mode == kDragInWindow)
    frame.GetWindowPosition(&x, &y);
  else if (mode == kDragInTopWindow)
    frame.GetTopWindowPosition(&x, &y);
  else if (mode == kDragOnScreen)
    frame.GetScreenPosition(&x, &y);
  // A mode other than the three adds nothing, which leaves the point in the frame's own
  // coordinates.
  point.Offset(x, y);
}

void VDragger::GetStartPoint(VPoint& point, int16_t mode) const {
  point.Set(fStartX, fStartY);
  // The frame's position is asked now, so the answer follows a source frame that has moved since
  // the press, unlike the screen point that Track stored at its start.
  if (fSourceFrame) AddFramePosition(*fSourceFrame, mode, point);
}

void VDragger::GetDropPosition(VPoint& point, int16_t mode) const {
  if (fDropFrame) {
    point.Set(fDropX, fDropY);
    AddFramePosition(*fDropFrame, mode, point);
    return;
  }
  // With no frame hit, the last mouse point stands in. On-screen mode takes it as it is; both
  // window modes make it relative to the outermost parent of the source's native window.
  point.Set(fMouseX, fMouseY);
  if (mode == kDragOnScreen || !fSourceFrame || !fSourceFrame->GetNativeWindow()) return;
  HWND top = fSourceFrame->GetNativeWindow();
  while (DisplayGetParent(top)) top = DisplayGetParent(top);
  const DisplayRect client = DisplayGetWindowBounds(top);
  point.Offset(-client.left, -client.top + GetSystemMetrics(SM_CYCAPTION));
}

void VDragger::LocateDropFrame() {
  fDropFrame = nullptr;
  TbWindowPtr window = nullptr;
  // The point's vertical part comes first.
  const TbPoint where{int16_t(fMouseY), int16_t(fMouseX)};
  TbFindWindow(where, &window);
  if (!window) return;
  TbPoint local = where;
  TbPortGlobalToLocal(&window->port, &local);
  // The port's rectangle need not start at 0, so its corner is taken off to count from the
  // window's top left.
  local.h = int16_t(local.h - window->port.portRect.left);
  local.v = int16_t(local.v - window->port.portRect.top);
  fDropFrame = LocateFrame(TbGetWindowHWND(window), VPoint(local.h, local.v));
  if (!fDropFrame) return;
  int32_t x = 0;
  int32_t y = 0;
  fDropFrame->GetScreenPosition(&x, &y);
  // The drop point is kept relative to the frame that was hit: mouse 340 over a frame at screen
  // 300 gives 40.
  fDropX = fMouseX - x;
  fDropY = fMouseY - y;
}

void VDragger::ClipPainter(VPainter& painter) const {
  VRect area;
  if (fClipMode == kDragClipSource || fClipMode == kDragClipWindow) {
    const VFrame* frame = fClipMode == kDragClipWindow && fSourceFrame ? fSourceFrame->GetWindowFrame() : fSourceFrame;
    if (!frame) return;
    int32_t x = 0;
    int32_t y = 0;
    frame->GetScreenPosition(&x, &y);
    area = VRect(x, y, frame->GetWidth(), frame->GetHeight());
  } else if (fClipMode == kDragClipWorkArea && gVSystem) {
    TbRect work{};
    gVSystem->GetMainClientBounds(&work);
    area = VRect(work.left, work.top, work.right - work.left, work.bottom - work.top);
  } else {
    TbRect screen{};
    VSystem::GetScreenBounds(&screen);
    area = VRect(0, 0, screen.right - 1, screen.bottom - 1);
  }
  painter.ClipRect(area, false);
}

void VDragger::AutoScroll(VPainter& painter) {
  if (!fScrollView) return;
  int32_t left = 0;
  int32_t top = 0;
  fScrollView->GetScreenPosition(&left, &top);
  const int32_t width = fScrollView->GetWidth();
  const int32_t height = fScrollView->GetHeight();
  const bool inside = fMouseX >= left && fMouseX < left + width && fMouseY >= top && fMouseY < top + height;
  if (inside) return;
  int32_t ox = 0;
  int32_t oy = 0;
  fScrollView->GetScrollOrigin(&ox, &oy);
  int32_t dx = 0;
  int32_t dy = 0;
  if (!fLockHorizontal) {
    // The flag tells the view which direction is wanted, and each axis is judged alone, so a mouse
    // past a corner scrolls both ways in one message.
    dx = AxisStep(fMouseX, left, left + width, fScrollView->GetHorizontalLineStep(fMouseX < left),
                  fScrollView->GetHorizontalPageStep(fMouseX < left));
    dx = Cancelled(dx, ox, width, fScrollView->GetContentWidth());
  }
  if (!fLockVertical) {
    dy = AxisStep(fMouseY, top, top + height, fScrollView->GetVerticalLineStep(fMouseY < top),
                  fScrollView->GetVerticalPageStep(fMouseY < top));
    dy = Cancelled(dy, oy, height, fScrollView->GetContentHeight());
  }
  if (dx != 0 || dy != 0) ScrollTarget(painter, dx, dy);
}

void VDragger::ScrollTarget(VPainter& painter, int32_t dx, int32_t dy) {
  if (!fScrollView) return;
  // The feedback is taken down before the content moves and drawn again after it, otherwise its
  // old image would scroll along with the content.
  if (fFeedbackShown) DrawFeedback(painter, true);
  // Both steps travel in one value, dx in the upper 16 bits and dy in the lower. The casts to 16
  // bits keep a negative dy from spilling into dx: -16 and 8 give 0xFFF00008.
  const intptr_t both = intptr_t((uint32_t(uint16_t(dx)) << 16) | uint16_t(dy));
  fScrollView->SendMessage(fScrollView, kMsgScrollBoth, both);
  if (fFeedbackShown) DrawFeedback(painter, false);
}

void VDragger::TrackStep(VPainter& painter, int32_t x, int32_t y, int32_t* result) {
  const int32_t previousX = fMouseX;
  const int32_t previousY = fMouseY;
  fMouseX = x;
  fMouseY = y;
  // Scrolling comes after the new mouse point is stored, which it reads, and before the search, so
  // that the frame found is the one under the mouse once the content has moved.
  AutoScroll(painter);
  VFrame* previous = fDropFrame;
  // Stays -1, -1 when the search finds no frame.
  fDropX = fDropY = -1;
  painter.PushClip(false);
  LocateDropFrame();
  painter.PopClip();
  TrackFeedback(painter, previous, fDropFrame, fMouseX - previousX, fMouseY - previousY, result);
}

bool VDragger::MovedToDrag(int32_t pressX, int32_t pressY, int32_t x, int32_t y, int32_t distance) {
  // Either axis is enough and the distance itself counts: with 4, a move of 3, 3 is no drag but 4,
  // 0 is.
  return std::abs(x - pressX) >= distance || std::abs(y - pressY) >= distance;
}

bool VDragger::WaitForDragStart(int32_t pressX, int32_t pressY, int32_t distance) {
  while (VSystem::IsMouseButtonDown()) {
    int16_t x = 0, y = 0;
    VSystem::GetMouseScreenPosition(&x, &y);
    if (MovedToDrag(pressX, pressY, x, y, distance)) return true;
    HostWaitForDescriptors(kIdleWaitNanoseconds);
  }
  return false;
}

int32_t VDragger::Track() {
  if (!fDropLocator) fDropLocator = new VDropFrameLocator;
  fTracking = true;
  TbPort* savedPort = TbGetPort();
  TbPort screen{};
  TbOpenPort(&screen);
  VPainter* painter = CreatePainter(TbGetPortHDCOf(&screen));
  int32_t result = 0;
  int32_t sx = 0;
  int32_t sy = 0;
  if (fSourceFrame) fSourceFrame->GetScreenPosition(&sx, &sy);
  // The mouse starts at the press, not at its present place, so the first step reports any
  // movement made since then.
  fStartScreenX = fMouseX = sx + fStartX;
  fStartScreenY = fMouseY = sy + fStartY;
  LocateDropFrame();
  if (painter) {
    // The clip area is in screen coordinates, so it must be set before the origin moves to the
    // source frame.
    ClipPainter(*painter);
    painter->PushOrigin(sx, sy);
    SetFrameCursor(fDragCursor);
    BeginFeedback(*painter, &result);
    DrawFeedback(*painter, false);
    bool ctrl = fStartClic.IsCtrl();
    bool alt = fStartClic.IsAlt();
    bool shift = fStartClic.IsShift();
    while (VSystem::IsMouseButtonDown()) {
      int16_t x = 0;
      int16_t y = 0;
      VSystem::GetMouseScreenPosition(&x, &y);
      const bool keyChanged = (fWatchCtrl && VSystem::IsControlKeyDown() != ctrl) ||
                              (fWatchAlt && VSystem::IsAltKeyDown() != alt) ||
                              (fWatchShift && VSystem::IsShiftKeyDown() != shift);
      ctrl = VSystem::IsControlKeyDown();
      alt = VSystem::IsAltKeyDown();
      shift = VSystem::IsShiftKeyDown();
      // A change of a watched key runs a step with a move of 0, 0, so feedback can react to it. A
      // mouse at rest causes no step, and therefore no further scrolling either.
      if (x != fMouseX || y != fMouseY || keyChanged)
        TrackStep(*painter, x, y, &result);
      else
        HostWaitForDescriptors(kIdleWaitNanoseconds);
    }
    DrawFeedback(*painter, true);
    // The drop frame is the one from the last step; it is not searched again at the release.
    EndFeedback(*painter, fDropFrame, &result);
    delete painter;
  }
  // The earlier port becomes current again before the local one is closed, and the painter drawing
  // on that one is already gone.
  TbSetPort(savedPort);
  TbClosePort(&screen);
  if (fDropFrame) {
    VClic at(fDropX, fDropY, VSystem::GetTicks(), true, false, false, false, false, 0, 0);
    fDropFrame->MouseMoved(at, true);
  } else {
    // The cursor from before the drag returns only when no frame was hit; otherwise the frame
    // under the mouse gets a mouse move instead.
    SetFrameCursor(fSavedCursor);
  }
  fTracking = false;
  return result;
}
