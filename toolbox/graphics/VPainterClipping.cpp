// The painter's clipping: the stack of saved clip regions and the clip operations frames use
// while painting, on rectangles and regions in local or device coordinates and on frames.
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostRegions.h"
#include "toolbox/graphics/FrameGeometryServices.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"

// Saves, narrows, replaces and tests the clip region of the current device context. PushClip and
// PopClip must be paired: the stack owns the saved region until the pop selects it back and
// deletes it, and a null entry means there was no clip, which selecting null restores. The clip
// operations convert their argument in different ways, then meet in ApplyClipRect or
// ApplyClipRegion, which intersect with the present clip or replace it.
void VPainter::PushClip(bool exclude) {
  HRGN copy = nullptr;
  if (fCurrentDC) {
    copy = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 when a clip exists; on 0 (none) or -1 (error) there is nothing to keep,
    // so null is pushed.
    if (copy && GetClipRgn(fCurrentDC, copy) != 1) {
      DeleteObject(copy);
      copy = nullptr;
    }
  }
  fClipStack.Push(reinterpret_cast<intptr_t>(copy));
  if (exclude && copy) {
    RECT box;
    GetRgnBox(copy, &box);
    POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
    // The region's box is in device units, while ExcludeClipRect takes logical ones.
    DPtoLP(fCurrentDC, corners, 2);
    ExcludeClipRect(fCurrentDC, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
  }
}

void VPainter::PopClip() {
  auto region = reinterpret_cast<HRGN>(fClipStack.Pop());
  if (fCurrentDC) SelectClipRgn(fCurrentDC, region);
  if (region) DeleteObject(region);
}

void VPainter::GetClipRegion(VRegion& region) const {
  HRGN target = region.GetHandle();
  // Without a clip to read, the region becomes the rectangle from -32768 to 32767 on both axes.
  if (!fCurrentDC || !target || GetClipRgn(fCurrentDC, target) != 1)
    SetRectRgn(target, -32768, -32768, -32768 + 65535, -32768 + 65535);
  region.UpdateBounds();
}

int VPainter::ApplyClipRect(const RECT& r, bool intersect) {
  if (!fCurrentDC) return 0;
  if (intersect) return IntersectClipRect(fCurrentDC, r.left, r.top, r.right, r.bottom);
  HRGN region = CreateRectRgn(r.left, r.top, r.right, r.bottom);
  int result = SelectClipRgn(fCurrentDC, region);
  if (region) DeleteObject(region);
  return result;
}

int VPainter::ApplyClipRegion(HRGN region, bool intersect) {
  if (!fCurrentDC) return 0;
  // GDI copies the region in both calls, so the caller still owns the handle.
  return intersect ? ExtSelectClipRgn(fCurrentDC, region, RGN_AND) : SelectClipRgn(fCurrentDC, region);
}

int VPainter::ClipRect(const VShape& rect, bool intersect) {
  return ApplyClipRect(ClipTransformRect(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight()),
                       intersect);
}

int VPainter::ClipRectDevice(const VShape& rect, bool intersect) {
  RECT r{rect.GetLeft(), rect.GetTop(), rect.GetLeft() + rect.GetWidth(), rect.GetTop() + rect.GetHeight()};
  return ApplyClipRect(r, intersect);
}

int VPainter::ClipRegion(const VRegion& region, bool intersect) {
  VRegion copy(region);
  if (fScaleActive || fZoomActive) {
    // Scaling must come before the origin is added, because the origin is already in device units:
    // left 10 with factor 2 and origin 7 gives 27, not 34.
    copy.SetPosition(int32_t(copy.GetLeft() * AxisFactorX()), int32_t(copy.GetTop() * AxisFactorY()));
    copy.SetSize(int32_t(copy.GetWidth() * AxisFactorX()), int32_t(copy.GetHeight() * AxisFactorY()));
  }
  copy.SetPosition(copy.GetLeft() + fOriginX, copy.GetTop() + fOriginY);
  return ApplyClipRegion(copy.GetHandle(), intersect);
}

int VPainter::SetClipRegion(const VRegion& region, bool intersect) {
  return ApplyClipRegion(region.GetHandle(), intersect);
}

int VPainter::ClipToFrame(VFrame& frame, const VShape* rect, bool intersect) {
  int32_t fx = 0;
  int32_t fy = 0;
  GetFrameWindowPosition(frame, &fx, &fy);
  int32_t bx = 0;
  int32_t by = 0;
  GetBufferPosition(&bx, &by);
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = GetFrameWidth(frame);
  int32_t height = GetFrameHeight(frame);
  if (rect) {
    left = rect->GetLeft();
    top = rect->GetTop();
    width = rect->GetWidth();
    height = rect->GetHeight();
    // Scrolling shifts only a rectangle inside the frame; the frame's own bounds, used when rect
    // is null, stay put.
    if (IsFrameScrolledView(frame)) {
      int32_t sx = 0;
      int32_t sy = 0;
      GetFrameScrollPosition(frame, &sx, &sy);
      left -= sx;
      top -= sy;
    }
  }
  double s = fScaleActive ? fScaleX : 1.0;
  double sy = fScaleActive ? fScaleY : 1.0;
  double z = fZoomActive ? fZoomX : 1.0;
  double zy = fZoomActive ? fZoomY : 1.0;
  RECT r;
  // The buffer position is subtracted after scaling. With left 10, fx 30, zoom 2, no scale and bx
  // 15, the left edge is 2 * 40 - 15 = 65; a width of 20 then puts the right edge at 105.
  r.left = int32_t(z * ((double(left) + fx) * s) - bx);
  r.top = int32_t(zy * ((double(top) + fy) * sy) - by);
  r.right = int32_t(width * s * z + r.left);
  r.bottom = int32_t(height * sy * zy + r.top);
  return ApplyClipRect(r, intersect);
}

bool VPainter::IsFrameVisible(VFrame& frame) const {
  if (!fCurrentDC) return false;
  int32_t fx = 0;
  int32_t fy = 0;
  GetFrameWindowPosition(frame, &fx, &fy);
  int32_t bx = 0;
  int32_t by = 0;
  GetBufferPosition(&bx, &by);
  double zx = fZoomActive ? fZoomX : 1.0;
  double zy = fZoomActive ? fZoomY : 1.0;
  RECT r;
  r.left = int32_t((fx - bx) * zx);
  r.top = int32_t((fy - by) * zy);
  r.right = r.left + int32_t(GetFrameWidth(frame) * zx);
  r.bottom = r.top + int32_t(GetFrameHeight(frame) * zy);
  return RectVisible(fCurrentDC, &r);
}

bool VPainter::IsRectVisible(const VShape& rect) const {
  if (!fCurrentDC) return false;
  // This is the transform ClipRect uses, so the test and the clip agree on the pixels.
  RECT r = ClipTransformRect(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight());
  return RectVisible(fCurrentDC, &r);
}
