// VFrame: drawing, invalidation and the visible part. An immediate redraw paints the frame into an
// offscreen buffer of its size, clipped to what later siblings leave visible, and validates what it
// drew, so that the window's next update does not paint it again.
#include "platform/host/HostBlit.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostRegions.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "toolbox/graphics/GraphicsGlobals.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VFrame.h"
#include "toolbox/views/VView.h"

// Default look for a frame whose class draws nothing of its own. The rectangle starts at (0, 0)
// because drawing is in local coordinates, wherever the frame lies in its parent.
void VFrame::Draw(VPainter& painter) {
  painter.SetLineSize(1);
  painter.SetLineColor(10);
  painter.SetFillColor(0);
  painter.PaintRectCoords(0, 0, fWidth, fHeight);
}

// Through the parents, the request climbs to the root, so that a parent on the way can override
// InvalidateChildFrame and act on it. The root's default answers with Invalidate(kRedrawLater),
// which takes the other branch here, so the two methods do not call each other endlessly.
void VFrame::Invalidate(int16_t mode) {
  if (mode == kRedrawThroughParents)
    InvalidateChildFrame(this);
  else
    InvalidateRect(0, 0, fWidth, fHeight, mode);
}

// Takes a rectangle in local coordinates. An immediate redraw paints the whole frame, not just
// that rectangle; when it fails, drawn stays false and the rectangle is invalidated for a later
// update instead.
void VFrame::InvalidateRect(int32_t x, int32_t y, int32_t width, int32_t height, int16_t mode) {
  if (mode == kRedrawNone) return;
  HWND native = GetNativeWindow();
  if (!native) return;
  bool drawn = false;
  // Local to window coordinates: with the frame at (30, 40) in the window, a local corner (5, 5)
  // becomes (35, 45).
  const VRect place(x + fWindowX, y + fWindowY, width, height);
  VRegion covered;
  if (mode == kRedrawNow) {
    VRegion visible;
    GetVisibleRegion(visible);
    // Nothing of the frame shows, so there is nothing to draw and no update to ask for.
    if (visible.IsEmpty()) return;
    drawn = RedrawNow(visible);
    // What later siblings cover of the frame was not drawn here: validated with the rest, they
    // would miss an update they still owe.
    if (drawn && fParent) {
      // The parent's region still includes the frame's siblings, so cutting it to the rectangle
      // and taking away what the frame could draw leaves the covered part. If a later sibling lies
      // over the right 30 of a frame 100 wide, that is the strip from 70 to 100.
      fParent->GetVisibleRegion(covered);
      covered.Intersect(place.GetLeft(), place.GetTop(), place.GetWidth(), place.GetHeight());
      covered.Subtract(visible);
    }
  }
  // This must come before the covered part is invalidated below: validating the whole rectangle
  // afterwards would cancel that request.
  InvalidateNativeRect(native, place, drawn);
  if (covered.IsEmpty()) return;
  const VRect owed(covered.GetLeft(), covered.GetTop(), covered.GetWidth(), covered.GetHeight());
  InvalidateNativeRect(native, owed, false);
}

// Returns false before anything is pushed, so the caller can fall back to a later update. Past
// that point, each push needs its pop, and ReleasePainter answers GetPainter.
bool VFrame::RedrawNow(const VRegion& visible) {
  VPainter* painter = GetPainter();
  if (!painter) return false;
  painter->PushClip(false);
  painter->SetClipRegion(visible, false);
  if (fTransparent && fParent) {
    // GetPainter left the origin at this frame's corner; the opposite offset takes it back to the
    // parent's, where the parent must paint to supply the background. This branch does not call
    // the frame's own Paint, so the parent's Paint has to reach it. The flushed rectangle is
    // therefore at (fX, fY), not (0, 0).
    painter->PushOrigin(-fX, -fY);
    painter->BeginFrame(fParent);
    painter->ClipToFrame(*this, nullptr, true);
    fParent->Paint(*painter);
    const VRect place(fX, fY, fWidth, fHeight);
    painter->FlushRect(&place, false);
    painter->PopOrigin();
  } else {
    painter->BeginFrame(this);
    Paint(*painter);
    painter->FlushAll(false);
  }
  painter->PopClip();
  ReleasePainter();
  return true;
}

void VFrame::InvalidateShape(const VShape& shape) {
  if (fParent) fParent->InvalidateShape(shape);
}

void VFrame::InvalidateChildFrame(VFrame* frame) {
  if (fParent)
    fParent->InvalidateChildFrame(frame);
  else if (frame)
    frame->Invalidate(kRedrawLater);
}

// The window's content is its port's: window coordinates lie at the port rectangle's corner.
void VFrame::InvalidateNativeRect(HWND window, const VRect& rect, bool validate) {
  // The request climbs to the root, which alone looks up the window. A root without a window, or
  // whose window is not the one named, ignores it.
  if (fParent) {
    fParent->InvalidateNativeRect(window, rect, validate);
    return;
  }
  TbWindowPtr mac = GetMacWindow();
  if (!mac || TbGetWindowHWND(mac) != window) return;
  const TbRect& port = mac->port.portRect;
  // TbRect takes top, left, bottom, right, in 16 bits, so the sums must fit that range. With the
  // port's corner at left 20, top 50, a window point (10, 10) becomes left 30, top 60.
  TbRect local{int16_t(rect.GetTop() + port.top), int16_t(rect.GetLeft() + port.left),
               int16_t(rect.GetBottom() + port.top), int16_t(rect.GetRight() + port.left)};
  if (!validate) {
    TbInvalWindowRect(mac, &local);
    return;
  }
  TbRegion* area = TbNewRgn();
  TbRectRgn(area, &local);
  TbValidWindowRgn(mac, area);
  TbDisposeRgn(area);
}

// A hidden frame shows nothing: its region is empty whatever its parents leave.
void VFrame::GetVisibleRegion(VRegion& region) const {
  if (!IsVisible()) {
    region.SetEmpty();
    return;
  }
  if (!fParent) {
    region.CopyFrom(fWindowX, fWindowY, fWidth, fHeight);
    return;
  }
  // Works from the root down, in window coordinates: each level cuts the region to its own
  // rectangle, then removes the siblings that come later in its parent. A hidden or fully covered
  // ancestor thus empties the region for everything below it.
  fParent->GetVisibleRegion(region);
  if (region.IsEmpty()) return;
  region.Intersect(fWindowX, fWindowY, fWidth, fHeight);
  if (VView* view = fParent->IsView() ? static_cast<VView*>(fParent) : nullptr)
    view->SubtractLaterSiblings(this, region);
}

// The clip is pushed and popped around Draw, so a frame's clipping does not leak into the next one
// painted. The look is set per frame because the painter is shared.
void VFrame::Paint(VPainter& painter) {
  if (!IsVisible() || !painter.IsFrameVisible(*this)) return;
  painter.PushClip(false);
  painter.ClipToFrame(*this, nullptr, true);
  painter.SetLook(fLookKind);
  Draw(painter);
  painter.PopClip();
}

// Asks up to an ancestor that overrides this and has a painter, then adds one origin offset per
// level on the way back, ending at this frame's corner. A null result pushes nothing here; any
// other must be matched by ReleasePainter.
VPainter* VFrame::GetPainter() {
  VPainter* painter = fParent ? fParent->GetPainter() : nullptr;
  if (!painter) return nullptr;
  painter->SetLook(fLookKind);
  painter->PushOrigin(fX, fY);
  return painter;
}

void VFrame::ReleasePainter() {
  if (fParent) fParent->ReleasePainter();
}

// Climbs past kinds below -1, so -1 itself ends the search. Kinds -2, -2 and 3 from the frame
// upward give 3; a root that holds -2 returns it unchanged.
int16_t VFrame::GetEffectiveLookKind() const {
  const VFrame* frame = this;
  while (frame->fLookKind < -1 && frame->fParent) frame = frame->fParent;
  return frame->fLookKind;
}

VLookHandler* VFrame::GetLookHandler() const { return GetViewLookHandler(GetEffectiveLookKind()); }

void VFrame::DrawLookElement(VPainter& painter, int32_t element, int32_t state, const VString* text,
                             const VRect* rect, const void* value) {
  const VRect whole(0, 0, fWidth, fHeight);
  const VRect& place = rect ? *rect : whole;
  painter.DrawLabeledBox(element, state, place.GetLeft(), place.GetTop(), place.GetWidth(), place.GetHeight(), text,
                         value);
}

// Scrolls the frame's pixels in its window's buffer; what the scroll uncovers is given back in
// local coordinates for the caller to redraw.
void VFrame::ScrollContent(int32_t dx, int32_t dy, VRegion& uncovered) {
  // A shift by the full width or height leaves no old pixels in place, as with dx = -100 in a
  // frame 100 wide, so nothing is copied and the whole frame is to be redrawn.
  if (dx >= fWidth || -dx >= fWidth || dy >= fHeight || -dy >= fHeight) {
    uncovered.CopyFrom(0, 0, fWidth, fHeight);
    return;
  }
  uncovered.SetEmpty();
  TbWindowPtr window = GetMacWindow();
  if (!window) return;
  HDC dc = TbGetPortHDCOf(&window->port);
  if (!dc) return;
  VRegion visible;
  GetVisibleRegion(visible);
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn answers 1 when a clip was set. Otherwise saved holds nothing useful, and the clip
  // is removed afterwards by selecting null.
  const bool hadClip = GetClipRgn(dc, saved) == 1;
  // Keeps the copied pixels off later siblings and off anything outside the parents.
  SelectClipRgn(dc, visible.GetHandle());
  BitBlt(dc, fWindowX + dx, fWindowY + dy, fWidth, fHeight, dc, fWindowX, fWindowY, SRCCOPY);
  SelectClipRgn(dc, hadClip ? saved : nullptr);
  DeleteObject(saved);
  // The old rectangle minus the shifted one: for a frame 80 high and dy = -20, the strip from 60
  // to 80. It is cut to the visible part while still in window coordinates, then moved to local
  // ones.
  uncovered.CopyFrom(fWindowX, fWindowY, fWidth, fHeight);
  uncovered.Subtract(fWindowX + dx, fWindowY + dy, fWidth, fHeight);
  uncovered.Intersect(visible);
  uncovered.SetPosition(uncovered.GetLeft() - fWindowX, uncovered.GetTop() - fWindowY);
}
