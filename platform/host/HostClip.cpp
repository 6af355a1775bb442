// The clip of a context: its visible area (set by whoever owns the surface: a window's rectangle
// on the screen), the clip region callers select, and the device's own bounds. Regions callers
// pass are in device pixels; while a metafile plays they are mapped like everything else.
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiInternal.h"
#include "platform/host/HostMetafileRecords.h"
#include "platform/host/HostRegions.h"

namespace {

// Limits coordinates to 134,217,728 either way, so the widest box is 2 * kPlane = 268,435,456 and
// its size still fits an int32_t.
constexpr int32_t kPlane = 1 << 27;

// A metafile context is bounded by the whole plane; its width and height are not consulted.
cairo_rectangle_int_t DeviceBounds(HDC dc) {
  if (dc->kind == DCKind::kMetafile) return cairo_rectangle_int_t{-kPlane, -kPlane, 2 * kPlane, 2 * kPlane};
  return cairo_rectangle_int_t{0, 0, dc->width, dc->height};
}

// A rectangle of device pixels cut to the plane, so that its size fits whatever a caller or a
// metafile gives.
cairo_rectangle_int_t PlaneBox(const RECT& r) {
  // Edges are clamped before they are subtracted: a left of -2^31 with a right of 2^31 - 1 would
  // overflow, but here gives 2 * kPlane. An inverted rectangle keeps a negative size, which
  // GdiRectDrawable refuses.
  const int32_t left = std::clamp(r.left, -kPlane, kPlane), right = std::clamp(r.right, -kPlane, kPlane);
  const int32_t top = std::clamp(r.top, -kPlane, kPlane), bottom = std::clamp(r.bottom, -kPlane, kPlane);
  return cairo_rectangle_int_t{left, top, right - left, bottom - top};
}

bool Identity(const DCAffine& a) { return a.sx == 1 && a.sy == 1 && a.dx == 0 && a.dy == 0; }

// A region of the caller's device space in the context's device pixels.
cairo_region_t* ToDevice(HDC dc, const cairo_region_t* region) {
  // Every path answers a new region that the caller owns, even when nothing has to be mapped.
  const DCAffine& a = dc->s.outer;
  if (Identity(a)) return cairo_region_copy(region);
  if (a.sx == 1 && a.sy == 1) {
    cairo_region_t* copy = cairo_region_copy(region);
    cairo_region_translate(copy, int(std::lround(a.dx)), int(std::lround(a.dy)));
    return copy;
  }
  // Under a scale the edges are rounded, not the sizes, so that neighbours still touch: at sx 1.5,
  // the spans 0 to 3 and 3 to 5 become 0 to 5 and 5 to 8.
  int n = cairo_region_num_rectangles(region);
  std::vector<cairo_rectangle_int_t> rects;
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region, i, &r);
    int32_t x0 = int32_t(std::lround(r.x * a.sx + a.dx)), y0 = int32_t(std::lround(r.y * a.sy + a.dy));
    int32_t x1 = int32_t(std::lround((r.x + r.width) * a.sx + a.dx));
    int32_t y1 = int32_t(std::lround((r.y + r.height) * a.sy + a.dy));
    // A negative scale mirrors the rectangle, so its edges change places.
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    // A rectangle that rounds to nothing is dropped: at sx 0.25, the span 0 to 1 becomes 0 to 0.
    if (x1 > x0 && y1 > y0) rects.push_back(cairo_rectangle_int_t{x0, y0, x1 - x0, y1 - y0});
  }
  return rects.empty() ? cairo_region_create() : cairo_region_create_rectangles(rects.data(), int(rects.size()));
}

int Complexity(const cairo_region_t* region) {
  int n = cairo_region_num_rectangles(region);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Takes ownership of clip; null means no clip region. The old region is destroyed first, so the
// context's own region must never be passed back in, only a copy such as CurrentOrDevice gives.
void SetClip(HDC dc, cairo_region_t* clip) {
  if (dc->s.clip) cairo_region_destroy(dc->s.clip);
  dc->s.clip = clip;
  GdiClipChanged(dc);
}

// The current clip as a region to combine with; without a clip region, the whole device.
cairo_region_t* CurrentOrDevice(HDC dc) {
  // The visible area is left out here, because GdiEffectiveClip cuts to it separately.
  if (dc->s.clip) return cairo_region_copy(dc->s.clip);
  cairo_rectangle_int_t bounds = DeviceBounds(dc);
  return cairo_region_create_rectangle(&bounds);
}

// A null region is recorded as the mode alone, without data.
void RecordRegion(HDC dc, int mode, HRGN rgn) {
  if (!rgn) {
    GdiRecord(dc, kRecSelectClipRgn, {mode});
    return;
  }
  // The first call only asks for the size; the second fills the buffer.
  std::vector<uint8_t> data(GetRegionData(rgn, 0, nullptr));
  GetRegionData(rgn, uint32_t(data.size()), data.data());
  GdiRecord(dc, kRecSelectClipRgn, {mode}, data.data(), data.size());
}

}  // namespace

// Must follow every change to the visible area or the clip region. The cached effective clip and
// each caller's applied generation are compared with this counter, and would stay stale without
// it.
void GdiClipChanged(HDC dc) { ++dc->clipGeneration; }

// The answer belongs to the context and lasts only until the clip is next recomputed, so callers
// must not destroy or keep it.
const cairo_region_t* GdiEffectiveClip(HDC dc) {
  if (dc->effective && dc->effectiveGeneration == dc->clipGeneration) return dc->effective;
  if (dc->effective) cairo_region_destroy(dc->effective);
  cairo_rectangle_int_t bounds = DeviceBounds(dc);
  dc->effective = cairo_region_create_rectangle(&bounds);
  // A null visible area or clip region sets no limit of its own.
  if (dc->visible) cairo_region_intersect(dc->effective, dc->visible);
  if (dc->s.clip) cairo_region_intersect(dc->effective, dc->s.clip);
  dc->effectiveGeneration = dc->clipGeneration;
  return dc->effective;
}

// appliedGeneration remembers which clip cr already has, so repeated drawing under an unchanged
// clip costs one comparison.
void GdiApplyClip(HDC dc, cairo_t* cr, uint32_t* appliedGeneration) {
  if (*appliedGeneration == dc->clipGeneration) return;
  *appliedGeneration = dc->clipGeneration;
  // cairo_clip can only narrow the clip already set, so a wider new clip needs the reset first.
  cairo_reset_clip(cr);
  const cairo_region_t* clip = GdiEffectiveClip(dc);
  // Here the effective clip is just the device bounds, and cr stays unclipped.
  if (!dc->visible && !dc->s.clip && dc->deviceOffset.x == 0 && dc->deviceOffset.y == 0) return;
  int n = cairo_region_num_rectangles(clip);
  // All rectangles join one path, since clipping to them one by one would leave their
  // intersection. cairo_clip consumes the current path, so this has to run before the caller
  // builds its own.
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(clip, i, &r);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  }
  // An empty clip must still clip: the empty rectangle makes cairo_clip shut out all drawing.
  if (n == 0) cairo_rectangle(cr, 0, 0, 0, 0);
  cairo_clip(cr);
}

// A partial overlap counts as drawable.
bool GdiRectDrawable(HDC dc, const cairo_rectangle_int_t& device) {
  if (device.width <= 0 || device.height <= 0) return false;
  return cairo_region_contains_rectangle(GdiEffectiveClip(dc), &device) != CAIRO_REGION_OVERLAP_OUT;
}

int SelectClipRgn(HDC dc, HRGN rgn) { return ExtSelectClipRgn(dc, rgn, RGN_COPY); }

int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode) {
  if (!GdiIsLiveDC(dc)) return RGN_ERROR;
  if (rgn && (!GdiIsLiveObject(rgn) || rgn->kind != GdiKind::kRegion)) return RGN_ERROR;
  // Null is accepted only with RGN_COPY, where it removes the clip region.
  if (!rgn && mode != RGN_COPY) return RGN_ERROR;
  // The region is recorded as the caller gave it, before ToDevice maps it.
  if (dc->recorder) RecordRegion(dc, mode, rgn);
  if (!rgn) {
    SetClip(dc, nullptr);
    return Complexity(GdiEffectiveClip(dc));
  }
  // This function owns operand: RGN_COPY hands it on to SetClip, the other modes destroy it after
  // combining.
  cairo_region_t* operand = ToDevice(dc, rgn->region);
  cairo_region_t* result = nullptr;
  if (mode == RGN_COPY) {
    result = operand;
  } else {
    // With no clip region yet, the modes work on the whole device: RGN_DIFF then leaves everything
    // but the operand.
    result = CurrentOrDevice(dc);
    switch (mode) {
      case RGN_AND: cairo_region_intersect(result, operand); break;
      case RGN_OR: cairo_region_union(result, operand); break;
      case RGN_XOR: cairo_region_xor(result, operand); break;
      case RGN_DIFF: cairo_region_subtract(result, operand); break;
      default:
        cairo_region_destroy(result);
        cairo_region_destroy(operand);
        return RGN_ERROR;
    }
    cairo_region_destroy(operand);
  }
  SetClip(dc, result);
  // The answer describes the effective clip, not the region selected: two rectangles of which only
  // one lies in the visible area give SIMPLEREGION.
  return Complexity(GdiEffectiveClip(dc));
}

// Answers -1 for a bad handle, 0 when no clip region is set (rgn is then untouched), and 1 when
// rgn has received a copy.
int GetClipRgn(HDC dc, HRGN rgn) {
  if (!GdiIsLiveDC(dc) || !rgn || !GdiIsLiveObject(rgn) || rgn->kind != GdiKind::kRegion) return -1;
  if (!dc->s.clip) return 0;
  cairo_region_destroy(rgn->region);
  rgn->region = cairo_region_copy(dc->s.clip);
  const DCAffine& a = dc->s.outer;
  // Takes back the shift that ToDevice added.
  if (a.sx == 1 && a.sy == 1) cairo_region_translate(rgn->region, -int(std::lround(a.dx)), -int(std::lround(a.dy)));
  return 1;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  if (!GdiIsLiveDC(dc)) return RGN_ERROR;
  if (dc->recorder) GdiRecord(dc, kRecIntersectClipRect, {left, top, right, bottom});
  // The corners are mapped first and cut to the plane after, since mapping can enlarge them.
  cairo_rectangle_int_t c = PlaneBox(GdiMapRect(dc, RECT{left, top, right, bottom}));
  cairo_region_t* result = CurrentOrDevice(dc);
  cairo_region_t* box = cairo_region_create_rectangle(&c);
  cairo_region_intersect(result, box);
  cairo_region_destroy(box);
  SetClip(dc, result);
  return Complexity(GdiEffectiveClip(dc));
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  if (!GdiIsLiveDC(dc)) return RGN_ERROR;
  if (dc->recorder) GdiRecord(dc, kRecExcludeClipRect, {left, top, right, bottom});
  cairo_rectangle_int_t c = PlaneBox(GdiMapRect(dc, RECT{left, top, right, bottom}));
  cairo_region_t* result = CurrentOrDevice(dc);
  cairo_region_subtract_rectangle(result, &c);
  SetClip(dc, result);
  return Complexity(GdiEffectiveClip(dc));
}

int OffsetClipRgn(HDC dc, int dx, int dy) {
  if (!GdiIsLiveDC(dc)) return RGN_ERROR;
  if (dc->recorder) GdiRecord(dc, kRecOffsetClipRgn, {dx, dy});
  if (dc->s.clip) {
    // dx and dy are distances, so only the scale applies and no origin: 3 at a scale of 2 moves
    // the clip by 6 pixels. The region is moved in place, past SetClip, hence the explicit
    // GdiClipChanged.
    cairo_region_translate(dc->s.clip, int(std::lround(dx * GdiScaleX(dc))), int(std::lround(dy * GdiScaleY(dc))));
    GdiClipChanged(dc);
  }
  return Complexity(GdiEffectiveClip(dc));
}

int GetClipBox(HDC dc, RECT* box) {
  if (!GdiIsLiveDC(dc) || !box) return RGN_ERROR;
  const cairo_region_t* clip = GdiEffectiveClip(dc);
  if (cairo_region_is_empty(clip)) {
    *box = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  cairo_rectangle_int_t e;
  cairo_region_get_extents(clip, &e);
  // The box is answered in logical coordinates. An axis that runs the other way swaps the corners
  // in DPtoLP, so the smaller and larger values are picked afterwards.
  POINT corners[2] = {{e.x, e.y}, {e.x + e.width, e.y + e.height}};
  DPtoLP(dc, corners, 2);
  *box = RECT{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
              std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
  return Complexity(clip);
}

bool RectVisible(HDC dc, const RECT* rect) {
  if (!GdiIsLiveDC(dc) || !rect) return false;
  // Tests against the effective clip, so a rectangle outside the visible area or the device is not
  // visible either.
  return GdiRectDrawable(dc, PlaneBox(GdiMapRect(dc, *rect)));
}

bool PtVisible(HDC dc, int x, int y) {
  if (!GdiIsLiveDC(dc)) return false;
  int32_t dx, dy;
  GdiMapPoint(dc, x, y, &dx, &dy);
  return cairo_region_contains_point(GdiEffectiveClip(dc), dx, dy);
}
